// The ranking file: line format, merge at the right place, and the locked, atomic save.

#include "ablage/sperrdatei.h"
#include "gemeinsam/wie_fribo.h"
#include "results/rangliste.h"
#include "support/fehler.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fribo {
namespace {

using namespace testhilfen;
namespace fs = std::filesystem;

// Drives TRangliste through its three uses: merging one record into a content string, reading a
// stored line back into a record, and loading and saving a real file in a temporary directory. The
// merge tests compare whole strings, because the place of the new line, the carriage returns and
// the final \x01 byte all belong to the format. The file tests then check that a save either
// writes that merged content or throws and leaves the old bytes as they were. After a save,
// successful or not, they also list the directory, since neither lock nor temporary file may stay
// behind.
const std::string H = "Hanna;1;30;900;90;10.12.2024 09:00:00";
// The three sample lines have 900, 500 and 100 points, so H, X, L is already ranking order. They
// carry no carriage return, which lets each case choose its own line ends.
const std::string X = "Xaver;5;10;500;50;11.12.2024 10:00:00";
const std::string L = "Lutz;1;5;100;10;12.12.2024 12:00:00";

// Every failed save says that the result was not saved yet and waits in the outbox.
void SagtNichtGespeichert(const std::string& Meldung) {
    EXPECT_TRUE(Meldung.ends_with(std::string(". ") + NOCH_NICHT_GESPEICHERT)) << Meldung;
}

// Builds the line expected for the participant "Neu" at the fixed test time. The rate comes in as
// text because its written form, such as "50,01" for 50.01, is part of what is checked. The result
// ends in a carriage return but has no end marker, so it can be spliced in anywhere.
std::string Neu(int Stufe, int Richtige, int Erfolgszahl, const std::string& Quote) {
    return "Neu;" + std::to_string(Stufe) + ";" + std::to_string(Richtige) + ";" +
           std::to_string(Erfolgszahl) + ";" + Quote + ";" + ZEITSTEMPEL + "\r";
}

TEST(RanglisteDatei, WorkedExampleThenWeakerResultBelow) {
    TTestVerzeichnis Verzeichnis;
    std::tm Jetzt = Zeitpunkt(14, 12, 2024, 11, 13, 5);
    TErgebnisUmgebung Umgebung = DeutscheUmgebung(Verzeichnis.Datei());
    Umgebung.Uhr = [&Jetzt] { return Jetzt; };
    TRangliste Rangliste(Umgebung);

    SpeichereWieFribo(Rangliste, Ergebnis("Lena", 4, 18, 1250, 85.71));
    const std::string Erste = "Lena;4;18;1250;85,71;14.12.2024 11:13:05";
    ASSERT_EQ(Erste.size(), 40u);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Erste + "\x0D\x01");

    Jetzt = Zeitpunkt(15, 12, 2024, 16, 2, 40);
    SpeichereWieFribo(Rangliste, Ergebnis("Tim", 3, 20, 980, 95.24));
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()),
              Erste + "\rTim;3;20;980;95,24;15.12.2024 16:02:40\r\x01");
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
}

struct TPlatzFall {
    const char* Name;
    TDatensatz Datensatz;
    // The rate as the file must show it, with a decimal comma and no padding: 50.01 becomes
    // "50,01" and 100 stays "100".
    std::string QuoteText;
    int Platz; // index of the new line among the four
};

TEST(RanglisteMerge, NewResultGoesToItsPlace) {
    // Points decide first, then the rate, then the number of right answers; the level plays no
    // part. Against X with 500 points, rate 50 and 10 right, a rate of 50.01 or 11 right answers
    // gives place 1. A full tie gives place 2, since the stored line stays above. With a rate of
    // 49.99 even 99 right answers do not help.
    const TPlatzFall Faelle[] = {
        {"above all", Ergebnis("Neu", 1, 1, 1000, 1), "1", 0},
        {"below all", Ergebnis("Neu", 1, 1, 50, 100), "100", 3},
        {"equal points, higher rate", Ergebnis("Neu", 5, 10, 500, 50.01), "50,01", 1},
        {"equal points and rate, more right", Ergebnis("Neu", 5, 11, 500, 50), "50", 1},
        {"all three equal goes below", Ergebnis("Neu", 5, 10, 500, 50), "50", 2},
        {"higher level alone", Ergebnis("Neu", 10, 10, 500, 50), "50", 2},
        {"equal points, lower rate, more right", Ergebnis("Neu", 5, 99, 500, 49.99), "49,99", 2},
        {"rate 0", Ergebnis("Neu", 1, 0, 100, 0), "0", 3},
    };
    // The merge works on a content string and returns the new one, so this test prepares no
    // directory.
    TRangliste Rangliste(DeutscheUmgebung());
    const std::string Gespeichert = H + "\r" + X + "\r" + L + "\r\x01";
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        std::vector<std::string> Zeilen{H + "\r", X + "\r", L + "\r"};
        const TDatensatz& D = Fall.Datensatz;
        // Platz 3 inserts at the end of the vector, which is a valid position, so "below all"
        // needs no special case.
        Zeilen.insert(Zeilen.begin() + Fall.Platz,
                      Neu(D.Stufe, D.AnzahlRichtige, D.Erfolgszahl, Fall.QuoteText));
        std::string Erwartet;
        for (const auto& Zeile : Zeilen)
            Erwartet += Zeile;
        Erwartet += '\x01';
        EXPECT_EQ(Rangliste.ErgaenzeDatensatzInRangliste(D, Gespeichert), Erwartet);
    }
}

// Odd contents are brought into form; "@" stands for the new line.
TEST(RanglisteMerge, ContentIsBroughtIntoForm) {
    struct TFall {
        const char* Name;
        std::string Inhalt;
        // Picks the place of the new line: 200 falls between H with 900 and L with 100, while 2000
        // goes above both.
        int Erfolgszahl;
        std::string Erwartet;
    };
    // Empty lines passed on the way to the place are dropped, and everything from the place on is
    // copied as it is. With 200 points the two leading empty lines and the one after H vanish, but
    // the one after L stays. With 2000 the search ends at H, so only the leading two vanish. A
    // missing last carriage return or end marker is supplied.
    const TFall Faelle[] = {
        {"empty", "", 200, "@\x01"},
        {"end marker alone", "\x01", 200, "@\x01"},
        {"no end marker", H + "\r", 200, H + "\r@\x01"},
        {"last line without carriage return", H, 200, H + "\r@\x01"},
        {"last line without carriage return, with marker", H + "\x01", 200, H + "\r@\x01"},
        {"no marker, new line first", L, 200, "@" + L + "\r\x01"},
        {"empty lines above vanish, below stay", "\r\r" + H + "\r\r" + L + "\r\r\x01", 200,
         H + "\r@" + L + "\r\r\x01"},
        {"empty lines below the first line stay", "\r\r" + H + "\r\r" + L + "\r\r\x01", 2000,
         "@" + H + "\r\r" + L + "\r\r\x01"},
        {"empty lines at the end vanish when the new line goes last", H + "\r\r\r\x01", 200,
         H + "\r@\x01"},
    };
    TRangliste Rangliste(DeutscheUmgebung());
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        const std::string NeueZeile = Neu(1, 1, Fall.Erfolgszahl, "1");
        std::string Erwartet = Fall.Erwartet;
        // Each expected text must contain an "@": without one, find returns npos and replace
        // throws std::out_of_range.
        Erwartet.replace(Erwartet.find('@'), 1, NeueZeile);
        EXPECT_EQ(Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis("Neu", 1, 1, Fall.Erfolgszahl, 1),
                                                         Fall.Inhalt),
                  Erwartet);
    }
}

TEST(RanglisteMerge, EveryResultStaysBeyondTheTenth) {
    std::string Inhalt;
    // Twelve lines from P0 with 1000 points down to P11 with 989, all with rate 1 and one right
    // answer, so points alone order them.
    for (int i = 0; i < 12; ++i)
        Inhalt += "P" + std::to_string(i) + ";1;1;" + std::to_string(1000 - i) + ";1;d\r";
    Inhalt += '\x01';
    TRangliste Rangliste(DeutscheUmgebung());
    const std::string Unten =
        Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis("Neu", 1, 1, 1, 1), Inhalt);
    // Cutting the last byte removes the old end marker; the new line follows P11 and the marker is
    // set again.
    EXPECT_EQ(Unten, Inhalt.substr(0, Inhalt.size() - 1) + Neu(1, 1, 1, "1") + "\x01");
    // 995 points tie with P5 in points, rate and right answers, so the new line belongs directly
    // below P5 and above P6 with 994.
    const std::string Mitte =
        Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis("Neu", 1, 1, 995, 1), Unten);
    // Twelve lines and two additions make 14 carriage returns, so nothing was cut off at the end
    // of the list.
    EXPECT_EQ(std::count(Mitte.begin(), Mitte.end(), '\r'), 14);
    EXPECT_NE(Mitte.find("P5;1;1;995;1;d\r" + Neu(1, 1, 995, "1") + "P6;"), std::string::npos);
}

// A line that cannot be read stops the save only when the new result must pass it.
TEST(RanglisteDatei, UnreadableLineAboveThePlaceStopsTheSaveBelowItIsCopied) {
    const std::string Schlecht[] = {
        "Bad;x;1;300;1;d",         // letters in a whole number
        "Bad;1;1;300;;d",          // empty rate
        "Bad;1;1;300;1,2,3;d",     // two separators
        "Bad;1;1;300",             // fewer than six fields
        "Bad;1;1;99999999999;1;d", // beyond 32 bits
    };
    for (const auto& Zeile : Schlecht) {
        SCOPED_TRACE(Zeile);
        TTestVerzeichnis Verzeichnis;
        const std::string Inhalt = H + "\r" + Zeile + "\r" + L + "\r\x01";
        SchreibeDatei(Verzeichnis.Datei(), Inhalt);
        TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));

        try {
            SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 200, 1));
            ADD_FAILURE() << "no error";
        } catch (const TDateiFehler& Fehler) {
            const std::string Text = Fehler.what();
            EXPECT_NE(Text.find(Verzeichnis.Datei()), std::string::npos) << Text;
            EXPECT_NE(Text.find("\"" + Zeile + "\""), std::string::npos) << Text;
            SagtNichtGespeichert(Text);
        }
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Inhalt);
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});

        SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 2000, 1));
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Neu(1, 1, 2000, "1") + Inhalt);
    }
}

TEST(RanglisteDatei, MissingOrEmptyFileGetsOneLine) {
    for (const bool Leer : {false, true}) {
        SCOPED_TRACE(Leer ? "empty file" : "missing file");
        TTestVerzeichnis Verzeichnis;
        if (Leer)
            SchreibeDatei(Verzeichnis.Datei(), "");
        TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
        EXPECT_EQ(Rangliste.LadeRangliste(), "");
        SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 100));
        EXPECT_EQ(Rangliste.LadeRangliste(), Neu(1, 1, 7, "100") + "\x01");
    }
}

TEST(RanglisteDatei, NamesWithSeparatorsGiveAWellFormedFile) {
    TTestVerzeichnis Verzeichnis;
    TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
    const std::string Namen[] = {"a;b", "x\ry", "z\x01w", "t\tu\nv\x7f", "J\xC3\xBCrgen"};
    for (int i = 0; i < 5; ++i)
        SpeichereWieFribo(Rangliste, Ergebnis(Namen[i], 1, 1, 100 - i, 1));
    SpeichereWieFribo(Rangliste, Ergebnis("Letzter", 1, 1, 1, 1)); // reads every line back

    EXPECT_EQ(Rangliste.LadeRangliste(), "a,b;1;1;100;1;14.12.2024 11:13:05\r"
                                         "x y;1;1;99;1;14.12.2024 11:13:05\r"
                                         "z w;1;1;98;1;14.12.2024 11:13:05\r"
                                         "t u v ;1;1;97;1;14.12.2024 11:13:05\r"
                                         "J\xC3\xBCrgen;1;1;96;1;14.12.2024 11:13:05\r"
                                         "Letzter;1;1;1;1;14.12.2024 11:13:05\r\x01");
}

TEST(RanglisteZeile, StringToRecordReadsTheFields) {
    struct TFall {
        TRegionaleEinstellungen Regional;
        std::string Zeile;
        TDatensatz Erwartet;
        // Kept apart from the expected record because Ergebnis takes no time. The time is compared
        // as text, so "x" or an empty field is accepted.
        std::string Zeit;
    };
    const auto Deutsch = TRegionaleEinstellungen::Deutsch();
    const auto Englisch = TRegionaleEinstellungen::Englisch();
    // Point and comma both work as decimal separator under either setting. Spaces around a whole
    // number, negative numbers, an empty name and a missing carriage return are accepted, and
    // fields after the sixth are ignored.
    const TFall Faelle[] = {
        {Deutsch, "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r",
         Ergebnis("Lena", 4, 18, 1250, 85.71), "14.12.2024 11:13:05"},
        {Deutsch, "Tim;3;20;980;95.24;12/15/2024 04:02:40 PM\r", Ergebnis("Tim", 3, 20, 980, 95.24),
         "12/15/2024 04:02:40 PM"},
        {Englisch, "Lena;4;18;1250;85,71;x\r", Ergebnis("Lena", 4, 18, 1250, 85.71), "x"},
        {Deutsch, "Neg; 4 ;-3;-12;0;\r", Ergebnis("Neg", 4, -3, -12, 0), ""},
        {Deutsch, "Mehr;1;2;3;4;d;e;f\r", Ergebnis("Mehr", 1, 2, 3, 4), "d"},
        {Deutsch, ";1;2;3;100;ohne Zeilenende", Ergebnis("", 1, 2, 3, 100), "ohne Zeilenende"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Zeile);
        TErgebnisUmgebung Umgebung = DeutscheUmgebung();
        Umgebung.Regional = Fall.Regional;
        const TDatensatz D = TRangliste(Umgebung).StringToRecord(Fall.Zeile);
        EXPECT_EQ(D.Teilnehmer, Fall.Erwartet.Teilnehmer);
        EXPECT_EQ(D.Stufe, Fall.Erwartet.Stufe);
        EXPECT_EQ(D.AnzahlRichtige, Fall.Erwartet.AnzahlRichtige);
        EXPECT_EQ(D.Erfolgszahl, Fall.Erwartet.Erfolgszahl);
        // Exact comparison of doubles is intended: reading "85,71" must give the same value as the
        // literal 85.71.
        EXPECT_EQ(D.Quote, Fall.Erwartet.Quote);
        EXPECT_EQ(D.Zeit, Fall.Zeit);
    }
}

TEST(RanglisteZeile, StringToRecordRejectsWhatIsNoNumber) {
    // Near misses of a number: a leading plus, hexadecimal, nan, inf, a second separator, a
    // carriage return inside a field, and 2147483648, one more than a 32-bit int holds. Too few
    // fields, down to an empty line, must raise the same exception type.
    const std::string Zeilen[] = {
        "a;x;1;1;1;d\r",
        "a;1;1;1;1\r",
        "a;1;1;1;;d\r",
        "a;+1;1;1;1;d\r",
        "a;1;1;1;nan;d\r",
        "a;1;1;1;inf;d\r",
        "a;1;1;1;1.5.;d\r",
        "a;1\r;1;1;1;d\r",
        "a;1;1;1;0x1;d\r",
        "a;1;1;2147483648;1;d\r",
        "",
    };
    TRangliste Rangliste(DeutscheUmgebung());
    for (const auto& Zeile : Zeilen) {
        SCOPED_TRACE(Zeile);
        EXPECT_THROW(Rangliste.StringToRecord(Zeile), TUngueltigeZahl);
    }
}

TEST(RanglisteSperre, HeldLockStopsTheSaveWithAClearError) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), H + "\r\x01");
    TSperrdatei Andere(Verzeichnis.Datei() + ".lock");
    ASSERT_TRUE(Andere.Nimm(std::chrono::milliseconds(0)));
    TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
    try {
        SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 2000, 1));
        ADD_FAILURE() << "no error";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find("benutzt"), std::string::npos) << Fehler.what();
        SagtNichtGespeichert(Fehler.what());
    }
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), H + "\r\x01");
}

TEST(RanglisteDatei, DirectoryOfThatNameCountsAsNoFileAndTheSaveFails) {
    TTestVerzeichnis Verzeichnis;
    fs::create_directory(Verzeichnis.Datei());
    TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
    EXPECT_EQ(Rangliste.LadeRangliste(), "");
    try {
        SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 1));
        ADD_FAILURE() << "no error";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find("Verzeichnis"), std::string::npos)
            << Fehler.what();
        SagtNichtGespeichert(Fehler.what());
    }
    EXPECT_TRUE(fs::is_directory(Verzeichnis.Datei()));
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
}

TEST(RanglisteDatei, MissingDirectoryGivesAFileError) {
    TTestVerzeichnis Verzeichnis;
    const std::string Datei = (Verzeichnis.Pfad() / "fehlt" / "sieger.txt").string();
    TRangliste Rangliste(DeutscheUmgebung(Datei));
    EXPECT_EQ(Rangliste.LadeRangliste(), "");
    try {
        SpeichereWieFribo(Rangliste, Ergebnis("Neu", 1, 1, 7, 1));
        ADD_FAILURE() << "no error";
    } catch (const TDateiFehler& Fehler) {
        EXPECT_NE(std::string(Fehler.what()).find(Datei), std::string::npos) << Fehler.what();
        SagtNichtGespeichert(Fehler.what());
    }
    EXPECT_TRUE(Eintraege(Verzeichnis.Pfad()).empty());
}

// A save removes the named temporary file of a save that was killed before its rename (the
// old list with one more line), but never a file of the user's that only looks like one.
TEST(RanglisteDatei, LeftoverOfAKilledSaveGoesTheUsersCopiesStay) {
    TTestVerzeichnis Verzeichnis;
    TRangliste Rangliste(DeutscheUmgebung(Verzeichnis.Datei()));
    SpeichereWieFribo(Rangliste, Ergebnis("Anna", 1, 1, 50, 100));
    SpeichereWieFribo(Rangliste, Ergebnis("Ben", 1, 1, 10, 100));
    const std::string Alt = LiesDatei(Verzeichnis.Datei());
    const std::string Halb =
        Rangliste.ErgaenzeDatensatzInRangliste(Ergebnis("Cem", 1, 1, 30, 100), Alt);
    SchreibeDatei(Verzeichnis.Pfad() / "sieger.txt.Xq3v9Z", Halb);
    SchreibeDatei(Verzeichnis.Pfad() / "sieger.txt.backup", Alt);
    SchreibeDatei(Verzeichnis.Pfad() / "sieger.txt.kopie1",
                  Alt.substr(0, Alt.find('\r') + 1) + "\x01");
    SchreibeDatei(Verzeichnis.Pfad() / "sieger.txt.andere",
                  "Zoe;1;1;99;100;x\rYan;1;1;98;100;x\r" + Alt);

    SpeichereWieFribo(Rangliste, Ergebnis("Dora", 1, 1, 5, 100));

    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()),
              (std::vector<std::string>{"sieger.txt", "sieger.txt.andere", "sieger.txt.backup",
                                        "sieger.txt.kopie1"}));
    EXPECT_EQ(LiesDatei(Verzeichnis.Pfad() / "sieger.txt.backup"), Alt);
}

} // namespace
} // namespace fribo
