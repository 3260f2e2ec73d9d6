// The teacher's housekeeping of a ranking file: delete, rename, merge, take back, close a
// school year; bad input changes nothing.

#include "ablage/sperrdatei.h"
#include "gemeinsam/schreibschutz.h"
#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "results/rangliste.h"
#include "results/ranglistenpflege.h"
#include "support/fehler.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fribo;
using namespace fribo::testhilfen;
namespace fs = std::filesystem;

// Runs the housekeeping functions on real files in a temporary directory and compares the bytes
// before and after. A change returns a TPflegeergebnis with the removed lines, the new ones and
// those not found, and the undo is a second change fed from that result. Because lines are found
// by their text, the undo still works when other lines have come or gone in between. Failures
// arrive as TDateiFehler and must leave the file untouched. Backup and year's end are checked with
// fixed dates, so the file names are predictable.
const std::string A = "Lena;4;18;780;85,71;14.12.2024 11:13:05\r";
// Differs from the name in A only in case, so renaming "lena" to "Lena" joins two spellings of one
// pupil.
const std::string C = "lena;4;10;500;60;14.12.2024 11:15:05\r";
const std::string D = "Lena M.;3;9;400;50;14.12.2024 11:16:05\r";
// The letters follow the time stamps, not the rank: B was saved second but has the fewest points
// and stands last in the file.
const std::string B = "Popo;1;3;100;30;14.12.2024 11:14:05\r";
// Ranking order by points: 780, 500, 400, 100. This must stay below the four lines, because
// constants of one file are initialised from top to bottom.
const std::string DATEI = A + C + D + B + '\x01';

// Drops the last byte without looking at it, so the line passed in must end in its carriage
// return.
std::string OhneEnde(const std::string& Zeile) {
    return Zeile.substr(0, Zeile.size() - 1);
}

// std::tm counts years from 1900 and months from 0, so Tag(2026, 12) stores 126 and 11. The day is
// fixed at 16, which the name of the backup file further down relies on.
std::tm Tag(int Jahr, int Monat) {
    std::tm Zeit{};
    Zeit.tm_year = Jahr - 1900;
    Zeit.tm_mon = Monat - 1;
    Zeit.tm_mday = 16;
    return Zeit;
}

// Each change, its bytes afterwards, and its undo back to the bytes before.
TEST(Ranglistenpflege, AenderungenUndRueckgaengig) {
    struct TFall {
        const char* Name;
        std::string Vorher;
        std::function<TPflegeergebnis(const std::string&)> Aendere;
        std::string Nachher;
        std::vector<std::string> Entfernt;
        std::vector<std::string> Fehlend;
        std::function<TPflegeergebnis(const std::string&, const TPflegeergebnis&)> NimmZurueck;
    };
    const auto Loeschen = [](std::vector<std::string> Zeilen) {
        return [Zeilen](const std::string& Pfad) { return LoescheZeilen(Pfad, Zeilen, ","); };
    };
    const auto LoeschenZurueck = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        return FuegeZeilenEin(Pfad, Ergebnis.Entfernt, ",", Ergebnis.Stand);
    };
    const auto UmbenennenZurueck = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        return ErsetzeZeilen(Pfad, Ergebnis.Neu, Ergebnis.Entfernt, ",", {}, Ergebnis.Stand);
    };
    const std::string DUmbenannt = "Lena;3;9;400;50;14.12.2024 11:16:05\r";
    const TFall Faelle[] = {
        {"delete a joke name", DATEI, Loeschen({B}), A + C + D + '\x01', {B}, {}, LoeschenZurueck},
        {"delete two, one no longer there",
         DATEI,
         Loeschen({OhneEnde(C), "Weg;1;1;1;1;14.12.2024 11:00:00"}),
         A + D + B + '\x01',
         {C},
         {"Weg;1;1;1;1;14.12.2024 11:00:00"},
         LoeschenZurueck},
        {"delete one of two equal lines",
         A + B + B + '\x01',
         Loeschen({B}),
         A + B + '\x01',
         {B},
         {},
         LoeschenZurueck},
        {"rename",
         DATEI,
         [](const std::string& Pfad) { return BenenneUm(Pfad, "Popo", "Paul", ","); },
         A + C + D + "Paul;1;3;100;30;14.12.2024 11:14:05\r" + '\x01',
         {B},
         {},
         UmbenennenZurueck},
        {"merge into a name in the file",
         DATEI,
         [](const std::string& Pfad) { return BenenneUm(Pfad, "Lena M.", "Lena", ","); },
         A + C + DUmbenannt + B + '\x01',
         {D},
         {},
         UmbenennenZurueck},
        {"rename a name with an umlaut",
         "Jürgen;1;1;9;1;14.12.2024 11:13:05\r\x01",
         [](const std::string& Pfad) { return BenenneUm(Pfad, "Jürgen", "Jürgen S.", ","); },
         "Jürgen S.;1;1;9;1;14.12.2024 11:13:05\r\x01",
         {"Jürgen;1;1;9;1;14.12.2024 11:13:05\r"},
         {},
         UmbenennenZurueck},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Vorher);
        const TPflegeergebnis Ergebnis = Fall.Aendere(Verzeichnis.Datei());
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Nachher);
        EXPECT_EQ(Ergebnis.Entfernt, Fall.Entfernt);
        EXPECT_EQ(Ergebnis.Fehlend, Fall.Fehlend);
        const TPflegeergebnis Zurueck = Fall.NimmZurueck(Verzeichnis.Datei(), Ergebnis);
        EXPECT_TRUE(Zurueck.Fehlend.empty());
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Vorher);
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
    }
}

// A pupil's result saved between the teacher's change and its undo stays at its place.
TEST(Ranglistenpflege, RueckgaengigLaesstNeueErgebnisse) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    const TPflegeergebnis Geloescht = LoescheZeilen(Verzeichnis.Datei(), {A, B}, ",");
    const std::string Neu = "Tim;2;12;600;70;14.12.2024 12:00:00\r";
    FuegeZeilenEin(Verzeichnis.Datei(), {Neu}, ",");
    FuegeZeilenEin(Verzeichnis.Datei(), Geloescht.Entfernt, ",", Geloescht.Stand);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), A + Neu + C + D + B + '\x01');

    const TPflegeergebnis Umbenannt = BenenneUm(Verzeichnis.Datei(), "lena", "Lena", ",");
    LoescheZeilen(Verzeichnis.Datei(), {Neu}, ",");
    const TPflegeergebnis Zurueck = ErsetzeZeilen(Verzeichnis.Datei(), Umbenannt.Neu,
                                                  Umbenannt.Entfernt, ",", {}, Umbenannt.Stand);
    EXPECT_TRUE(Zurueck.Fehlend.empty());
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
}

// Putting lines back in one pass gives the bytes that putting them back one by one with a
// save's merge gives: for a sorted file, an unsorted one, empty lines, a file without its end
// marker or last carriage return, equal results, and lines given in any order.
TEST(Ranglistenpflege, EinfuegenWieEinzelnGespeichert) {
    const std::string E = "Eva;2;5;500;60;14.12.2024 11:17:05\r"; // equal to C
    const std::string F = "Fritz;2;5;500;55;14.12.2024 11:18:05\r";
    const std::string G = "Gabi;2;6;500;60;14.12.2024 11:19:05\r";
    struct TFall {
        const char* Name;
        std::string Inhalt;
        std::vector<std::string> Zeilen;
    };
    const TFall Faelle[] = {
        {"sorted", DATEI, {E, F, G}},
        {"given worst first", DATEI, {B, F, E, G, A}},
        {"unsorted file", B + C + A + D + '\x01', {G, E, F}},
        {"empty lines", A + "\r\r" + C + "\r" + D + "\r" + B + '\x01', {F, G}},
        {"below every line", A + "\r" + C + '\x01', {OhneEnde(B), B}},
        {"no end marker, no last carriage return", A + OhneEnde(C), {E, B}},
        {"empty file", "", {F, E, G}},
        {"equal lines", A + C + C + B + '\x01', {C, E, C}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        std::string Erwartet = Fall.Inhalt.empty() ? std::string("\x01") : Fall.Inhalt;
        for (const std::string& Zeile : Fall.Zeilen) {
            const std::string Mit = Zeile.back() == '\r' ? Zeile : Zeile + '\r';
            TZusammenfuehrung Teile;
            FuegeEin(DatensatzAus(LiesZeile(Mit, ",")), Mit, Erwartet, "x", ",", Teile);
            Erwartet = Teile.Zusammen();
        }
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Inhalt);
        FuegeZeilenEin(Verzeichnis.Datei(), Fall.Zeilen, ",");
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Erwartet);
    }
}

// An undo applies only to the file its change left: after another program closed the school
// year (a new file, empty or with this year's first result) it is refused with a message, and
// the new file stays byte for byte. A file that is gone is refused too.
TEST(Ranglistenpflege, RueckgaengigNurAufDerGeaendertenDatei) {
    const std::string Neu = "Tim;2;12;600;70;14.09.2026 12:00:00\r";
    struct TFall {
        const char* Name;
        std::function<TPflegeergebnis(const std::string&)> Aendere;
        std::function<void(const std::string&, const TPflegeergebnis&)> NimmZurueck;
        std::function<void(const std::string&)> Danach;
    };
    const auto Loeschen = [](const std::string& Pfad) { return LoescheSpieler(Pfad, "Lena", ","); };
    const auto LoeschenZurueck = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        FuegeZeilenEin(Pfad, Ergebnis.Entfernt, ",", Ergebnis.Stand);
    };
    const auto Umbenennen = [](const std::string& Pfad) {
        return BenenneUm(Pfad, "Popo", "Paul", ",");
    };
    const auto UmbenennenZurueck = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        ErsetzeZeilen(Pfad, Ergebnis.Neu, Ergebnis.Entfernt, ",", {}, Ergebnis.Stand);
    };
    const auto Schliessen = [](const std::string& Pfad) {
        SchliesseSchuljahr(Pfad, Tag(2026, 9), ",");
    };
    const auto SchliessenUndSpeichern = [&](const std::string& Pfad) {
        Schliessen(Pfad);
        FuegeZeilenEin(Pfad, {Neu}, ",");
    };
    const auto Entfernen = [](const std::string& Pfad) { fs::remove(Pfad); };
    const TFall Faelle[] = {
        {"delete, year closed", Loeschen, LoeschenZurueck, Schliessen},
        {"delete, year closed, a pupil saved", Loeschen, LoeschenZurueck, SchliessenUndSpeichern},
        {"rename, year closed, a pupil saved", Umbenennen, UmbenennenZurueck,
         SchliessenUndSpeichern},
        {"delete every line, year closed",
         [](const std::string& Pfad) {
             return LoescheZeilen(Pfad, {A, C, D, B}, ",");
         },
         LoeschenZurueck, Schliessen},
        {"delete, file removed", Loeschen, LoeschenZurueck, Entfernen},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), DATEI);
        const TPflegeergebnis Ergebnis = Fall.Aendere(Verzeichnis.Datei());
        Fall.Danach(Verzeichnis.Datei());
        const bool Vorhanden = fs::exists(Verzeichnis.Datei());
        const std::string Vorher = Vorhanden ? LiesDatei(Verzeichnis.Datei()) : "";
        try {
            Fall.NimmZurueck(Verzeichnis.Datei(), Ergebnis);
            ADD_FAILURE() << "undone on another file";
        } catch (const TDateiFehler& Fehler) {
            EXPECT_NE(std::string(Fehler.what())
                          .find("\"" + Verzeichnis.Datei() + "\" ist nicht mehr die Datei"),
                      std::string::npos)
                << Fehler.what();
        }
        EXPECT_EQ(fs::exists(Verzeichnis.Datei()), Vorhanden);
        if (Vorhanden) {
            EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Vorher);
        }
    }
}

// Bad input gets a German message, and the file stays byte for byte.
TEST(Ranglistenpflege, FalscheEingabeAendertNichts) {
    struct TFall {
        const char* Name;
        std::string Inhalt;
        std::function<void(const std::string&)> Aendere;
        const char* Meldung;
    };
    const auto Umbenennen = [](std::string Neu) {
        return [Neu](const std::string& Pfad) { BenenneUm(Pfad, "Popo", Neu, ","); };
    };
    const std::string Beschaedigt = A + "Zorro;1;1;abc;50;14.12.2024 11:13:05\r" + B + '\x01';
    const TFall Faelle[] = {
        {"empty name", DATEI, Umbenennen(""), "leer"},
        {"name with ;", DATEI, Umbenennen("a;b"), "\";\""},
        {"name with a line break", DATEI, Umbenennen("a\nb"), "Zeilenumbruch"},
        {"name with the end byte", DATEI, Umbenennen("a\x01"), "Steuerzeichen"},
        {"name too long", DATEI, Umbenennen(std::string(26, 'x')), "länger als 25"},
        {"name not in the file", DATEI,
         [](const std::string& Pfad) { BenenneUm(Pfad, "Niemand", "Paul", ","); },
         "kein Ergebnis von \"Niemand\""},
        {"damaged line, undo of a delete", Beschaedigt,
         [](const std::string& Pfad) { FuegeZeilenEin(Pfad, {C}, ","); }, "Zeile 2"},
        {"damaged line, rename", Beschaedigt, Umbenennen("Paul"), "Zorro;1;1;abc"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Inhalt);
        try {
            Fall.Aendere(Verzeichnis.Datei());
            ADD_FAILURE() << "no error";
        } catch (const TDateiFehler& Fehler) {
            EXPECT_NE(std::string(Fehler.what()).find(Fall.Meldung), std::string::npos)
                << Fehler.what();
        }
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Inhalt);
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
    }
}

// Another computer's lock and a write-protected file: a clear message, nothing changed.
TEST(Ranglistenpflege, GesperrtOderSchreibgeschuetzt) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    {
        TSperrdatei Andere(Verzeichnis.Datei() + ".lock");
        ASSERT_TRUE(Andere.Nimm(std::chrono::milliseconds(0)));
        try {
            LoescheZeilen(Verzeichnis.Datei(), {B}, ",");
            ADD_FAILURE() << "deleted under another's lock";
        } catch (const TDateiFehler& Fehler) {
            EXPECT_NE(std::string(Fehler.what()).find("benutzt"), std::string::npos)
                << Fehler.what();
        }
    }
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
    TUnveraenderlich Schutz(Verzeichnis.Datei());
    if (!Schutz.Wirksam())
        GTEST_SKIP() << "the file system has no immutable flag, or the test may not set it";
    EXPECT_THROW(BenenneUm(Verzeichnis.Datei(), "Popo", "Paul", ","), TDateiFehler);
    EXPECT_THROW(SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12), ","), TDateiFehler);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
    // The year is not closed, so there is no archive of it.
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
}

// The removed lines are kept in the teacher's data folder before the file is replaced; a
// backup that cannot be written stops the change, and a change that fails after its backup
// leaves no line of it there.
TEST(Ranglistenpflege, EntfernteZeilenWerdenGesichert) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    const std::string Ordner = (Verzeichnis.Pfad() / "daten").string();
    const TSicherung Sicherung{Ordner, "gelöscht", Tag(2026, 12)};
    const std::string Sicherungsdatei = Ordner + "/entfernt-2026-12-16.txt";
    EXPECT_EQ(LoescheZeilen(Verzeichnis.Datei(), {B}, ",", Sicherung).Sicherungsdatei,
              Sicherungsdatei);
    const std::string Erste = "gelöscht in " + Verzeichnis.Datei() + "\n" + OhneEnde(B) + "\n";
    EXPECT_NE(LiesDatei(Sicherungsdatei).find(Erste), std::string::npos);
    // A second change the same day is appended.
    BenenneUm(Verzeichnis.Datei(), "lena", "Lena", ",", {Ordner, "umbenannt", Tag(2026, 12)});
    const std::string Text = LiesDatei(Sicherungsdatei);
    EXPECT_EQ(Text.find(Erste), Text.find("gelöscht"));
    EXPECT_NE(Text.find("umbenannt in " + Verzeichnis.Datei() + "\n" + OhneEnde(C) + "\n"),
              std::string::npos)
        << Text;

    SchreibeDatei(Verzeichnis.Pfad() / "keinordner", "eine Datei");
    EXPECT_THROW(
        BenenneUm(Verzeichnis.Datei(), "Lena M.", "Lena", ",",
                  {(Verzeichnis.Pfad() / "keinordner").string(), "umbenannt", Tag(2026, 12)}),
        TDateiFehler);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()),
              A + "Lena;4;10;500;60;14.12.2024 11:15:05\r" + D + '\x01');

    // The file cannot be replaced (immutable) after the backup was written: the backup is as
    // it was, and one made for this change is gone.
    const std::string Vorher = LiesDatei(Sicherungsdatei);
    const std::string Datei = LiesDatei(Verzeichnis.Datei());
    TUnveraenderlich Schutz(Verzeichnis.Datei());
    if (!Schutz.Wirksam())
        GTEST_SKIP() << "the file system has no immutable flag, or the test may not set it";
    EXPECT_THROW(LoescheZeilen(Verzeichnis.Datei(), {D}, ",", Sicherung), TDateiFehler);
    EXPECT_EQ(LiesDatei(Sicherungsdatei), Vorher);
    EXPECT_THROW(LoescheZeilen(Verzeichnis.Datei(), {D}, ",", {Ordner, "gelöscht", Tag(2026, 11)}),
                 TDateiFehler);
    EXPECT_FALSE(fs::exists(Ordner + "/entfernt-2026-11-16.txt"));
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Datei);
}

// The school year's archive beside the file, named by the year, never over another file; the
// file itself starts empty.
TEST(Ranglistenpflege, SchuljahrAbschliessen) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    const fs::path Ordner = Verzeichnis.Pfad();
    EXPECT_EQ(SchuljahrArchiv(Verzeichnis.Datei(), Tag(2026, 7)),
              (Ordner / "sieger-2025-26.txt").string());
    EXPECT_EQ(SchuljahrArchiv(Verzeichnis.Datei(), Tag(2099, 8)),
              (Ordner / "sieger-2099-00.txt").string());

    // Names taken in any form: a file, a FIFO (writing to it would hang), a link that leads
    // nowhere (writing through it would make a file where it points).
    SchreibeDatei(Ordner / "sieger-2026-27.txt", "älter");
    ASSERT_EQ(::mkfifo((Ordner / "sieger-2026-27-2.txt").c_str(), 0600), 0);
    fs::create_symlink(Ordner / "nirgends" / "x.txt", Ordner / "sieger-2026-27-3.txt");
    const std::string Archiv = SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12), ",");
    EXPECT_EQ(Archiv, (Ordner / "sieger-2026-27-4.txt").string());
    EXPECT_EQ(LiesDatei(Archiv), DATEI);
    EXPECT_EQ(LiesDatei(Ordner / "sieger-2026-27.txt"), "älter");
    EXPECT_TRUE(fs::is_fifo(Ordner / "sieger-2026-27-2.txt"));
    EXPECT_FALSE(fs::exists(Ordner / "nirgends"));
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "\x01");

    fs::remove(Verzeichnis.Datei());
    EXPECT_THROW(SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12), ","), TDateiFehler);
}

unsigned Rechte(const fs::path& Pfad) {
    struct stat Status {};
    return ::lstat(Pfad.c_str(), &Status) == 0 ? Status.st_mode & 07777 : 0;
}

// Each of the teacher's changes, with a backup where it removes lines.
struct TVorgang {
    const char* Name;
    std::function<void(const std::string& Pfad, const TSicherung& Sicherung)> Fuehreaus;
};
const TVorgang VORGAENGE[] = {
    {"Loeschen",
     [](const std::string& Pfad, const TSicherung& S) { LoescheZeilen(Pfad, {B}, ",", S); }},
    {"Umbenennen",
     [](const std::string& Pfad, const TSicherung& S) { BenenneUm(Pfad, "Popo", "Paul", ",", S); }},
    {"LoeschenZuruecknehmen",
     [](const std::string& Pfad, const TSicherung&) { FuegeZeilenEin(Pfad, {B}, ","); }},
    {"UmbenennenZuruecknehmen",
     [](const std::string& Pfad, const TSicherung& S) {
         ErsetzeZeilen(Pfad, {B}, {"Paul;1;3;100;30;14.12.2024 11:14:05"}, ",", S);
     }},
    {"Schuljahr", [](const std::string& Pfad,
                     const TSicherung&) { SchliesseSchuljahr(Pfad, Tag(2026, 12), ","); }},
};

// A file that does not read as a ranking file, for every change: refused with a message that
// names it, the bytes as they were, and no archive and no backup made.
struct TKeineRangliste {
    const char* Name;
    std::string Inhalt;
    const char* Meldung;
};
const TKeineRangliste KEINE_RANGLISTEN[] = {
    {"Nullbytes", A + std::string("\0\0\x7f", 3) + "ELF\r\x01", "binäre Daten"},
    {"MeistBeschaedigt", A + "kaputt\r" + "Zorro;1;1;abc;50;14.12.2024 11:13:05\r" + "x;y\r\x01",
     "3 von 4 Zeilen sind beschädigt, zuerst Zeile 2: \"kaputt\""},
    {"KeinUtf8", "J\xfcrgen;1;1;9;1;14.12.2024 11:13:05\r\xff\xfe;2;2;2;2;14.12.2024 11:13:05\r",
     "2 von 2 Zeilen"},
    {"SchluesselAlsText",
     "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"
     "-----END OPENSSH PRIVATE KEY-----\n",
     "einzige Zeile ist beschädigt"},
};

class KeineRangliste : public ::testing::TestWithParam<std::tuple<TKeineRangliste, TVorgang>> {};

TEST_P(KeineRangliste, WirdNichtGeaendert) {
    const auto& [Fall, Vorgang] = GetParam();
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), Fall.Inhalt);
    try {
        Vorgang.Fuehreaus(Verzeichnis.Datei(),
                          {(Verzeichnis.Pfad() / "daten").string(), "gelöscht", Tag(2026, 12)});
        ADD_FAILURE() << "not refused";
    } catch (const TDateiFehler& Fehler) {
        const std::string Text = Fehler.what();
        EXPECT_NE(Text.find("\"" + Verzeichnis.Datei() + "\" ist keine Rangliste"),
                  std::string::npos)
            << Text;
        EXPECT_NE(Text.find(Fall.Meldung), std::string::npos) << Text;
    }
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Inhalt);
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
}

INSTANTIATE_TEST_SUITE_P(Ranglistenpflege, KeineRangliste,
                         ::testing::Combine(::testing::ValuesIn(KEINE_RANGLISTEN),
                                            ::testing::ValuesIn(VORGAENGE)),
                         [](const auto& Info) {
                             return std::string(std::get<0>(Info.param).Name) + "_" +
                                    std::get<1>(Info.param).Name;
                         });

// A few damaged lines do not make a file something else: the year is closed, and the archive
// keeps them as they were.
TEST(Ranglistenpflege, SchuljahrMitEinzelnenBeschaedigtenZeilen) {
    TTestVerzeichnis Verzeichnis;
    const std::string Inhalt = A + "kaputt\r" + B + '\x01';
    SchreibeDatei(Verzeichnis.Datei(), Inhalt);
    EXPECT_EQ(LiesDatei(SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12), ",")), Inhalt);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "\x01");
}

// Archive and backup get the ranking file's permission bits, not what the umask gives, and the
// ranking file keeps its own.
TEST(Ranglistenpflege, ArchivUndSicherungMitDenRechtenDerRangliste) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    ASSERT_EQ(::chmod(Verzeichnis.Datei().c_str(), 0640), 0);
    const mode_t Alt = ::umask(0);
    const std::string Sicherung =
        LoescheZeilen(Verzeichnis.Datei(), {B}, ",",
                      {(Verzeichnis.Pfad() / "daten").string(), "gelöscht", Tag(2026, 12)})
            .Sicherungsdatei;
    const std::string Archiv = SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12), ",");
    ::umask(Alt);
    EXPECT_EQ(Rechte(Sicherung), 0640u);
    EXPECT_EQ(Rechte(Archiv), 0640u);
    EXPECT_EQ(Rechte(Verzeichnis.Datei()), 0640u);
}

// A pupil plants a symbolic link of another account, to a file of the teacher's outside the
// class folder, as the ranking file, as the archive's name or as the backup's name. The file it
// leads to stays byte for byte and keeps its mode; the ranking file and the backup are refused
// with a message that names the link, an archive's name is passed over.
enum class TOrt { Rangliste, Archiv, Sicherung };
struct TVerknuepfung {
    const char* Name;
    TOrt Ort;
    TVorgang Vorgang;
};
const TVerknuepfung VERKNUEPFUNGEN[] = {
    {"Rangliste", TOrt::Rangliste, VORGAENGE[0]}, {"Rangliste", TOrt::Rangliste, VORGAENGE[1]},
    {"Rangliste", TOrt::Rangliste, VORGAENGE[2]}, {"Rangliste", TOrt::Rangliste, VORGAENGE[3]},
    {"Rangliste", TOrt::Rangliste, VORGAENGE[4]}, {"Archiv", TOrt::Archiv, VORGAENGE[4]},
    {"Sicherung", TOrt::Sicherung, VORGAENGE[0]}, {"Sicherung", TOrt::Sicherung, VORGAENGE[1]},
};

void PrintTo(const TVerknuepfung& Fall, std::ostream* Aus) {
    *Aus << Fall.Name << " " << Fall.Vorgang.Name;
}

class FremdeVerknuepfung : public ::testing::TestWithParam<TVerknuepfung> {};

TEST_P(FremdeVerknuepfung, LaesstDasZielUnveraendert) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another account needs root (lchown)";
    const TVerknuepfung& Fall = GetParam();
    TTestVerzeichnis Verzeichnis;
    const fs::path Klasse = Verzeichnis.Pfad() / "klasse";
    const fs::path Daten = Verzeichnis.Pfad() / "daten";
    const fs::path Privat = Verzeichnis.Pfad() / "privat";
    for (const fs::path& Ordner : {Klasse, Daten, Privat})
        fs::create_directory(Ordner);
    // The teacher's own file, a valid ranking file of another class: only the link's owner
    // tells it from the real one.
    const fs::path Ziel = Privat / "andere-klasse.txt";
    const std::string Geheim = A + C + B + '\x01';
    SchreibeDatei(Ziel, Geheim);
    ASSERT_EQ(::chmod(Ziel.c_str(), 0600), 0);
    const fs::path Rangliste = Klasse / "sieger.txt";
    const fs::path Gepflanzt = Fall.Ort == TOrt::Rangliste ? Rangliste
                               : Fall.Ort == TOrt::Archiv  ? Klasse / "sieger-2026-27.txt"
                                                           : Daten / "entfernt-2026-12-16.txt";
    if (Fall.Ort != TOrt::Rangliste)
        SchreibeDatei(Rangliste, DATEI);
    fs::create_symlink(Ziel, Gepflanzt);
    ASSERT_EQ(::lchown(Gepflanzt.c_str(), 65534, 65534), 0);

    std::string Meldung;
    try {
        Fall.Vorgang.Fuehreaus(Rangliste.string(), {Daten.string(), "gelöscht", Tag(2026, 12)});
    } catch (const TDateiFehler& Fehler) {
        Meldung = Fehler.what();
    }
    EXPECT_EQ(LiesDatei(Ziel), Geheim);
    EXPECT_EQ(Rechte(Ziel), 0600u);
    EXPECT_EQ(Eintraege(Privat), std::vector<std::string>{"andere-klasse.txt"});
    EXPECT_TRUE(fs::is_symlink(Gepflanzt));
    if (Fall.Ort == TOrt::Archiv) {
        EXPECT_EQ(Meldung, "");
        EXPECT_EQ(LiesDatei(Klasse / "sieger-2026-27-2.txt"), DATEI);
        EXPECT_EQ(LiesDatei(Rangliste), "\x01");
        return;
    }
    EXPECT_NE(Meldung.find("\"" + Gepflanzt.string() + "\""), std::string::npos) << Meldung;
    if (Fall.Ort == TOrt::Sicherung) {
        EXPECT_EQ(LiesDatei(Rangliste), DATEI);
    } else {
        EXPECT_TRUE(Eintraege(Daten).empty()); // a refused change keeps nothing
    }
    EXPECT_EQ(Eintraege(Klasse), std::vector<std::string>{"sieger.txt"});
}

INSTANTIATE_TEST_SUITE_P(Ranglistenpflege, FremdeVerknuepfung, ::testing::ValuesIn(VERKNUEPFUNGEN),
                         [](const auto& Info) {
                             return std::string(Info.param.Name) + "_" + Info.param.Vorgang.Name;
                         });

// A damaged line goes by its text, exactly that line: the other lines, damaged ones included,
// stay byte for byte; a pupil's save works again afterwards. Its undo brings back the lines
// that read and leaves the damaged one out (in the backup).
TEST(Ranglistenpflege, BeschaedigteZeileLoeschen) {
    const std::string Z = "Hacker;1;1;abc;50;14.12.2024 11:13:05\r";
    const std::string Y = "Hacker;1\n;1;9;5;14.12.2024 11:13:06\r"; // a line feed inside
    struct TFall {
        const char* Name;
        std::string Vorher;
        std::vector<std::string> Zeilen;
        std::string Nachher;
        std::vector<std::string> Beschaedigt;
    };
    const TFall Faelle[] = {
        {"the damaged line", A + Z + B + '\x01', {OhneEnde(Z)}, A + B + '\x01', {OhneEnde(Z)}},
        {"a good line beside a damaged one", A + Z + B + '\x01', {B}, A + Z + '\x01', {}},
        {"one of two equal damaged lines",
         Z + A + Z + B + C + '\x01',
         {Z},
         A + Z + B + C + '\x01',
         {OhneEnde(Z)}},
        {"with a line feed inside",
         A + Y + B + '\x01',
         {OhneEnde(Y)},
         A + B + '\x01',
         {OhneEnde(Y)}},
        {"last line, no end marker", A + OhneEnde(Z), {OhneEnde(Z)}, A + '\x01', {OhneEnde(Z)}},
        {"damaged and good at once", A + Z + B + '\x01', {Z, A}, B + '\x01', {OhneEnde(Z)}},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Vorher);
        const TPflegeergebnis Ergebnis = LoescheZeilen(Verzeichnis.Datei(), Fall.Zeilen, ",");
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Nachher);
        EXPECT_EQ(Ergebnis.Beschaedigt, Fall.Beschaedigt);
        EXPECT_TRUE(Ergebnis.Fehlend.empty());
    }

    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), A + Z + B + '\x01');
    const TPflegeergebnis Ergebnis = LoescheZeilen(Verzeichnis.Datei(), {Z, B}, ",");
    FuegeZeilenEin(Verzeichnis.Datei(), {C}, ","); // a pupil's save passes again
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), A + C + '\x01');
    const TPflegeergebnis Zurueck =
        FuegeZeilenEin(Verzeichnis.Datei(), Ergebnis.Entfernt, ",", Ergebnis.Stand);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), A + C + B + '\x01');
    EXPECT_EQ(Zurueck.Beschaedigt, std::vector<std::string>{OhneEnde(Z)});
}

// A rename refused for a damaged line quotes that line once, not wrapped in a second pair of
// quotes.
TEST(Ranglistenpflege, BeschaedigteZeileEinmalZitiert) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), A + "Hacker;1;1;abc;50;14.12.2024 11:13:05\r" + B + '\x01');
    try {
        BenenneUm(Verzeichnis.Datei(), "Popo", "Paul", ",");
        ADD_FAILURE() << "renamed";
    } catch (const TDateiFehler& Fehler) {
        const std::string Text = Fehler.what();
        const std::string Zitat = "\"Hacker;1;1;abc;50;14.12.2024 11:13:05\"";
        EXPECT_NE(Text.find(Zitat), std::string::npos) << Text;
        EXPECT_EQ(Text.find(Zitat, Text.find(Zitat) + 1), std::string::npos) << Text;
        EXPECT_EQ(Text.find("\"\""), std::string::npos) << Text;
    }
}

// The school-year close moves the record's folder to the archive's name; its undo brings file
// and folder back byte for byte and removes the archive, as long as nothing of the new year
// was saved. Afterwards it is refused with a message, and everything stays as it is.
TEST(Ranglistenpflege, SchuljahrZuruecknehmen) {
    const std::string Aufgabe = std::string(AUFGABEN_KOPFZEILE) +
                                "1;Lena;14.12.2024 11:13:05;4;"
                                "10;nein;*;7;8;56;richtig;900\r\n";
    struct TFall {
        const char* Name;
        std::function<void(const fs::path& Ordner)> ImNeuenJahr;
        const char* Meldung; // nullptr: taken back
    };
    const TFall Faelle[] = {
        {"nothing saved", [](const fs::path&) {}, nullptr},
        {"an empty record folder made",
         [](const fs::path& Ordner) { fs::create_directory(Ordner / "aufgaben"); }, nullptr},
        {"a pupil's result",
         [](const fs::path& Ordner) { FuegeZeilenEin((Ordner / "sieger.txt").string(), {C}, ","); },
         "enthält schon ein Ergebnis des neuen Schuljahrs"},
        {"practice saved in the record",
         [&](const fs::path& Ordner) {
             fs::create_directory(Ordner / "aufgaben");
             SchreibeDatei(Ordner / "aufgaben" / "PC1-2026-09-01.csv", Aufgabe);
         },
         "schon Aufgaben"},
        {"archive removed",
         [](const fs::path& Ordner) { fs::remove(Ordner / "sieger-2026-27.txt"); },
         "gibt es nicht mehr"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        const fs::path Ordner = Verzeichnis.Pfad();
        SchreibeDatei(Verzeichnis.Datei(), DATEI);
        fs::create_directory(Ordner / "aufgaben");
        SchreibeDatei(Ordner / "aufgaben" / "PC1-2026-08-31.csv", Aufgabe);
        const std::string Archiv = SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 9), ",");
        EXPECT_EQ(Archiv, (Ordner / "sieger-2026-27.txt").string());
        EXPECT_EQ(LiesDatei(Ordner / "aufgaben-2026-27" / "PC1-2026-08-31.csv"), Aufgabe);
        EXPECT_FALSE(fs::exists(Ordner / "aufgaben"));
        Fall.ImNeuenJahr(Ordner);
        const std::vector<std::string> Vorher = Eintraege(Ordner);
        const std::string Neu = LiesDatei(Verzeichnis.Datei());
        try {
            NimmSchuljahrZurueck(Verzeichnis.Datei(), Archiv, ",");
            EXPECT_EQ(Fall.Meldung, nullptr) << "taken back";
            EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
            EXPECT_EQ(LiesDatei(Ordner / "aufgaben" / "PC1-2026-08-31.csv"), Aufgabe);
            EXPECT_EQ(Eintraege(Ordner), (std::vector<std::string>{"aufgaben", "sieger.txt"}));
        } catch (const TDateiFehler& Fehler) {
            ASSERT_NE(Fall.Meldung, nullptr) << Fehler.what();
            EXPECT_NE(std::string(Fehler.what()).find(Fall.Meldung), std::string::npos)
                << Fehler.what();
            EXPECT_EQ(Eintraege(Ordner), Vorher);
            EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Neu);
        }
    }
}

// A record file named after the archive's folder makes the archive take the next number, so
// the record never goes into another folder.
TEST(Ranglistenpflege, SchuljahrArchivMitFreiemAufgabenordner) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Pfad() / "aufgaben-2026-27", "fremd");
    EXPECT_EQ(SchuljahrArchiv(Verzeichnis.Datei(), Tag(2026, 12)),
              (Verzeichnis.Pfad() / "sieger-2026-27-2.txt").string());
    EXPECT_EQ(ArchivierterAufgabenordner(Verzeichnis.Datei(),
                                         (Verzeichnis.Pfad() / "sieger-2026-27-2.txt").string()),
              (Verzeichnis.Pfad() / "aufgaben-2026-27-2").string());
}

// The task record follows the teacher's changes of pupils: file by file, bytes before and after,
// the removed task lines in the backup, and the undo back to the bytes before, a line that a
// computer appended in the meantime included.
TEST(Ranglistenpflege, AufgabenFolgenDenAenderungen) {
    const auto Zeilen = [](const std::string& Name, const std::string& Zeit, const char* Zahl) {
        TUebungsangaben Uebung{Name, Zeit, 4, 10, false};
        TAufgabenEintrag Eintrag{"*", "7", Zahl, "56", TUrteil::Richtig, 900};
        return FormatiereAufgaben(Uebung, {Eintrag, Eintrag});
    };
    const std::string Kopf(AUFGABEN_KOPFZEILE);
    const std::string LenaA = Zeilen("Lena", "14.12.2024 11:13:05", "8");
    const std::string LenaC = Zeilen("lena", "14.12.2024 11:15:05", "8");
    const std::string LenaD = Zeilen("Lena M.", "14.12.2024 11:16:05", "9");
    const std::string PopoB = Zeilen("Popo", "14.12.2024 11:14:05", "3");
    const std::string Erste = Kopf + LenaA + PopoB + LenaD;
    const std::string Zweite = Kopf + LenaC + PopoB;
    struct TFall {
        const char* Name;
        std::function<TPflegeergebnis(const std::string&, const TSicherung&)> Aendere;
        std::string ErsteNachher;
        std::string ZweiteNachher;
        std::size_t Zeilenzahl;
        std::function<void(const std::string&, const TPflegeergebnis&)> NimmZurueck;
        std::string Gesichert; // two equal task lines that go to the backup
    };
    const auto Loeschen = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        FuegeZeilenEin(Pfad, Ergebnis.Entfernt, ",", Ergebnis.Stand);
    };
    const auto Umbenennen = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        ErsetzeZeilen(Pfad, Ergebnis.Neu, Ergebnis.Entfernt, ",", {}, Ergebnis.Stand);
    };
    const TFall Faelle[] = {
        {"delete a pupil",
         [](const std::string& Pfad, const TSicherung& S) {
             return LoescheSpieler(Pfad, "Popo", ",", S);
         },
         Kopf + LenaA + LenaD, Kopf + LenaC, 4, Loeschen, PopoB},
        {"delete a pupil's last result",
         [](const std::string& Pfad, const TSicherung& S) {
             return LoescheZeilen(Pfad, {D, B}, ",", S);
         },
         Kopf + LenaA, Kopf + LenaC, 6, Loeschen, LenaD},
        {"rename",
         [](const std::string& Pfad, const TSicherung& S) {
             return BenenneUm(Pfad, "Popo", "Paul", ",", S);
         },
         Kopf + LenaA + Zeilen("Paul", "14.12.2024 11:14:05", "3") + LenaD,
         Kopf + LenaC + Zeilen("Paul", "14.12.2024 11:14:05", "3"), 4, Umbenennen, PopoB},
        {"merge into a name in the file",
         [](const std::string& Pfad, const TSicherung& S) {
             return BenenneUm(Pfad, "Lena M.", "Lena", ",", S);
         },
         Kopf + LenaA + PopoB + Zeilen("Lena", "14.12.2024 11:16:05", "9"), Zweite, 2, Umbenennen,
         LenaD},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), DATEI);
        const fs::path Ordner = Verzeichnis.Pfad() / "aufgaben";
        fs::create_directory(Ordner);
        SchreibeDatei(Ordner / "PC1-2024-12-14.csv", Erste);
        SchreibeDatei(Ordner / "PC2-2024-12-14.csv", Zweite);
        SchreibeDatei(Ordner / "PC3-2024-12-14.csv", Kopf + LenaA);
        const std::string Daten = (Verzeichnis.Pfad() / "daten").string();
        const TPflegeergebnis Ergebnis =
            Fall.Aendere(Verzeichnis.Datei(), {Daten, "gelöscht", Tag(2026, 12)});
        EXPECT_EQ(LiesDatei(Ordner / "PC1-2024-12-14.csv"), Fall.ErsteNachher);
        EXPECT_EQ(LiesDatei(Ordner / "PC2-2024-12-14.csv"), Fall.ZweiteNachher);
        EXPECT_EQ(LiesDatei(Ordner / "PC3-2024-12-14.csv"), Kopf + LenaA);
        EXPECT_EQ(Ergebnis.Aufgabenzeilen, Fall.Zeilenzahl);
        EXPECT_TRUE(Ergebnis.Aufgabenfehler.empty());
        // The task lines removed or replaced stand in the backup, under their file's name.
        const std::string Sicherung = LiesDatei(Daten + "/entfernt-2026-12-16.txt");
        for (const TAufgabenaenderung& Aenderung : Ergebnis.Aufgaben)
            EXPECT_NE(Sicherung.find("in " + Aenderung.Datei + "\n"), std::string::npos);
        const std::string Erste_ = Fall.Gesichert.substr(0, Fall.Gesichert.find("\r\n")) + "\n";
        EXPECT_NE(Sicherung.find("\n" + Erste_ + Erste_), std::string::npos) << Sicherung;
        // PC2 saves another exercise before the undo: kept after it.
        const std::string Spaeter = Zeilen("Tim", "14.12.2024 12:00:00", "5");
        SchreibeDatei(Ordner / "PC2-2024-12-14.csv", Fall.ZweiteNachher + Spaeter);
        Fall.NimmZurueck(Verzeichnis.Datei(), Ergebnis);
        EXPECT_TRUE(NimmAufgabenZurueck(Ergebnis.Aufgaben).empty());
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
        EXPECT_EQ(LiesDatei(Ordner / "PC1-2024-12-14.csv"), Erste);
        EXPECT_EQ(LiesDatei(Ordner / "PC2-2024-12-14.csv"), Zweite + Spaeter);
        EXPECT_EQ(LiesDatei(Ordner / "PC3-2024-12-14.csv"), Kopf + LenaA);
    }
}

// Deleting one of a pupil's several results leaves their tasks; a record file changed otherwise
// since the change is not put back, and says so.
TEST(Ranglistenpflege, AufgabenBleibenOderWerdenGenannt) {
    TUebungsangaben Uebung{"Popo", "14.12.2024 11:14:05", 1, 10, false};
    const std::string Popo =
        std::string(AUFGABEN_KOPFZEILE) +
        FormatiereAufgaben(Uebung, {{"+", "1", "2", "3", TUrteil::Richtig, 700}});
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), A + B + B + '\x01');
    const fs::path Datei = Verzeichnis.Pfad() / "aufgaben" / "PC1-2024-12-14.csv";
    fs::create_directory(Datei.parent_path());
    SchreibeDatei(Datei, Popo);
    EXPECT_TRUE(LoescheZeilen(Verzeichnis.Datei(), {B}, ",").Aufgaben.empty());
    EXPECT_EQ(LiesDatei(Datei), Popo);

    const TPflegeergebnis Ergebnis = LoescheSpieler(Verzeichnis.Datei(), "Popo", ",");
    ASSERT_EQ(Ergebnis.Aufgaben.size(), 1u);
    EXPECT_EQ(LiesDatei(Datei), std::string(AUFGABEN_KOPFZEILE));
    SchreibeDatei(Datei, "ersetzt");
    const std::vector<std::string> Meldungen = NimmAufgabenZurueck(Ergebnis.Aufgaben);
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_NE(Meldungen[0].find("\"" + Datei.string() + "\" wurden nicht zurückgenommen"),
              std::string::npos)
        << Meldungen[0];
    EXPECT_EQ(LiesDatei(Datei), "ersetzt");
}

// A deleted result of a pupil who keeps others takes its own exercise's tasks with it, and only
// those; the undo brings them back.
TEST(Ranglistenpflege, EinGeloeschtesErgebnisNimmtSeineAufgabenMit) {
    const std::string Spaeter = "Popo;2;5;200;50;15.12.2024 09:00:00\r";
    const std::string Erste = FormatiereAufgaben({"Popo", "14.12.2024 11:14:05", 1, 10, false},
                                                 {{"+", "1", "2", "3", TUrteil::Richtig, 700}});
    const std::string Zweite = FormatiereAufgaben({"Popo", "15.12.2024 09:00:00", 2, 10, false},
                                                  {{"*", "7", "8", "54", TUrteil::Falsch, 4000}});
    const std::string Andere = FormatiereAufgaben({"Lena", "14.12.2024 11:14:05", 1, 10, false},
                                                  {{"+", "1", "2", "3", TUrteil::Richtig, 700}});
    const std::string Vorher = std::string(AUFGABEN_KOPFZEILE) + Erste + Andere + Zweite;
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), A + B + Spaeter + '\x01');
    const fs::path Datei = Verzeichnis.Pfad() / "aufgaben" / "PC1-2024-12-14.csv";
    fs::create_directory(Datei.parent_path());
    SchreibeDatei(Datei, Vorher);

    const TPflegeergebnis Ergebnis = LoescheZeilen(Verzeichnis.Datei(), {B}, ",");
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), A + Spaeter + '\x01');
    EXPECT_EQ(LiesDatei(Datei), std::string(AUFGABEN_KOPFZEILE) + Andere + Zweite);
    ASSERT_EQ(Ergebnis.Aufgaben.size(), 1u);
    EXPECT_TRUE(NimmAufgabenZurueck(Ergebnis.Aufgaben).empty());
    EXPECT_EQ(LiesDatei(Datei), Vorher);
}

// A link in the record's place (to a folder of the teacher's with a record file of the same
// pupil): the delete of the pupil goes through in the ranking file, the file behind the link
// stays byte for byte, and the message names the link.
TEST(Ranglistenpflege, AufgabenNieDurchEineVerknuepfung) {
    TTestVerzeichnis Verzeichnis;
    const fs::path Klasse = Verzeichnis.Pfad() / "klasse";
    const fs::path Privat = Verzeichnis.Pfad() / "privat";
    fs::create_directory(Klasse);
    fs::create_directory(Privat);
    TUebungsangaben Uebung{"Popo", "14.12.2024 11:14:05", 1, 10, false};
    const std::string Fremd =
        std::string(AUFGABEN_KOPFZEILE) +
        FormatiereAufgaben(Uebung, {{"+", "1", "2", "3", TUrteil::Richtig, 700}});
    SchreibeDatei(Privat / "PC1-2024-12-14.csv", Fremd);
    fs::create_directory_symlink(Privat, Klasse / "aufgaben");
    SchreibeDatei(Klasse / "sieger.txt", DATEI);
    const TPflegeergebnis Ergebnis = LoescheSpieler((Klasse / "sieger.txt").string(), "Popo", ",");
    EXPECT_EQ(LiesDatei(Klasse / "sieger.txt"), A + C + D + '\x01');
    EXPECT_EQ(LiesDatei(Privat / "PC1-2024-12-14.csv"), Fremd);
    EXPECT_EQ(Eintraege(Privat), std::vector<std::string>{"PC1-2024-12-14.csv"});
    ASSERT_EQ(Ergebnis.Aufgabenfehler.size(), 1u);
    EXPECT_NE(Ergebnis.Aufgabenfehler[0].find("\"" + (Klasse / "aufgaben").string() + "\""),
              std::string::npos)
        << Ergebnis.Aufgabenfehler[0];
}

} // namespace
