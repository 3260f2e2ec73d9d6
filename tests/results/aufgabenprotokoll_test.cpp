// The task record: its line format and round trip, tolerant reading, the teacher's deletes and
// renames on the content, and the practice box derived from it.

#include "results/aufgabenprotokoll.h"

#include "gemeinsam/feste_umgebung.h"
#include "results/ranglistenzeile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fribo {
namespace {

using testhilfen::Zeitpunkt;

// Checks the task record as text, from formatting and tolerant parsing to deleting, renaming and
// deriving the practice box. The format tests write lines with FormatiereAufgaben or spell them
// out, then compare what LiesAufgabenprotokoll returns, including its count of damaged lines. The
// edit tests compare whole contents, so a changed byte in another pupil's line shows. The box
// tests skip the text format: they build parsed lines with Zeile, pass them to ErmittleFehlerbox
// with a fixed present time, and compare the tasks through Texte.
TUebungsangaben Angaben(std::string Name, std::string Stamp = "14.12.2024 11:13:05") {
    return {std::move(Name), std::move(Stamp), 3, 7, true};
}

TEST(Aufgabenprotokoll, LinesReadBackAsWrittenWhateverTheirFieldsHold) {
    // Each answer brings its own difficulty for a semicolon-separated line: a decimal comma, the
    // separator and quotes inside a field, an empty field, beginnings a spreadsheet may take for a
    // formula, a leading apostrophe that belongs to the answer, and a line break within the field.
    const std::vector<TAufgabenEintrag> Aufgaben = {
        {"*", "4,7", "3", "14,1", TUrteil::Richtig, 1234},
        {"+", "44,2", "37,3", "a;b\"c\"", TUrteil::Unlesbar, 0},
        {"-", "9", "5", "", TUrteil::ZeitAus, 30000},
        {":", "28", "4", "=1+1", TUrteil::Unlesbar, 15},
        {":", "28", "4", "-5", TUrteil::Falsch, 15},
        {":", "28", "4", "'7", TUrteil::Unlesbar, 15},
        {":", "28", "4", "+A", TUrteil::Unlesbar, 15},
        {"*", "2", "2", "zwei\r\nZeilen", TUrteil::Unlesbar, 9},
    };
    const TUebungsangaben Uebung = Angaben("Zoë \"die Große\"");
    const std::string Text = FormatiereAufgaben(Uebung, Aufgaben);

    // The simple line as a spreadsheet shows it; a formula is kept from running, a number not.
    EXPECT_TRUE(Text.starts_with("1;\"Zoë \"\"die Große\"\"\";14.12.2024 11:13:05;3;7;ja;*;4,7;3;"
                                 "14,1;richtig;1234\r\n"))
        << Text;
    // The guard is an apostrophe put before the text. It exists only in the file: the comparison
    // below expects the answer back as "=1+1", while "'7" must keep the apostrophe the pupil
    // typed.
    EXPECT_NE(Text.find(";'=1+1;"), std::string::npos);
    EXPECT_NE(Text.find(";-5;falsch;"), std::string::npos);

    const TGelesenesProtokoll Gelesen =
        LiesAufgabenprotokoll(std::string(AUFGABEN_KOPFZEILE) + Text);
    EXPECT_EQ(Gelesen.Beschaedigt, 0u);
    // The answer with a line break must still count as one line, so a break inside a quoted field
    // may not end the record.
    ASSERT_EQ(Gelesen.Zeilen.size(), Aufgaben.size());
    for (std::size_t i = 0; i < Aufgaben.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Gelesen.Zeilen[i].Uebung, Uebung);
        EXPECT_EQ(Gelesen.Zeilen[i].Aufgabe, Aufgaben[i]);
        EXPECT_EQ(Gelesen.Zeilen[i].Version, 1);
    }
}

// The two files are tied together by name and stamp, so both must spell them alike. Here the
// separator and the tab in the name are replaced, unlike in an answer, where a semicolon survives
// the round trip.
TEST(Aufgabenprotokoll, NameIsWrittenAsTheRankingLineWritesItAndTheStampIsTheRankingLines) {
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = "A;B\tC";
    const std::string Ranglistenzeile = ErstelleZeile(Datensatz, Zeitpunkt(3, 2, 2025, 8, 5, 9),
                                                      TRegionaleEinstellungen::Deutsch());
    // Stamp is a view, so the ranking line is held in a named variable that outlives it; the
    // exercise below gets its own copy.
    const std::string_view Stamp = LiesStempelDerRanglistenzeile(Ranglistenzeile);
    EXPECT_EQ(Stamp, "03.02.2025 08:05:09");

    const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(
        FormatiereAufgaben({Datensatz.Teilnehmer, std::string(Stamp), 1, 30, false},
                           {{"+", "2", "3", "5", TUrteil::Richtig, 700}}));
    ASSERT_EQ(Gelesen.Zeilen.size(), 1u);
    // The cleaned name "A,B C" is five characters long, hence the first five of the ranking line.
    // Reading gives this form back, not the "A;B\tC" that was passed in.
    EXPECT_EQ(Gelesen.Zeilen[0].Uebung.Name, std::string(Ranglistenzeile.substr(0, 5)));
    EXPECT_EQ(Gelesen.Zeilen[0].Uebung.Name, "A,B C");
    EXPECT_FALSE(Gelesen.Zeilen[0].Uebung.Kommazahlen);
}

TEST(Aufgabenprotokoll, DamagedLinesAreCountedAndSkippedAndReadingGoesOn) {
    const std::string Gut1 = "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n";
    const std::string Gut2 = "1;Ben;14.12.2024 11:13:05;1;30;nein;:;54;9;7;falsch;8000\r\n";
    // Apart from the torn and the binary line, each row departs from a valid twelve-field line in
    // one place, so that place alone must cause the rejection. A thirteenth field is damage only
    // because the line claims version 1; a later version may carry more.
    struct {
        const char* Name;
        std::string Zeile;
    } const Faelle[] = {
        {"too few fields", "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig\r\n"},
        {"torn in the middle", "1;Anna;14.12.2024 11:1"},
        {"version no number", "x;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n"},
        {"version 0", "0;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n"},
        {"version 1 with a 13th field",
         "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900;x\r\n"},
        {"level no number", "1;Anna;14.12.2024 11:13:05;eins;30;nein;*;7;8;56;richtig;900\r\n"},
        {"decimals neither ja nor nein",
         "1;Anna;14.12.2024 11:13:05;1;30;oft;*;7;8;56;richtig;900\r\n"},
        {"unknown operator", "1;Anna;14.12.2024 11:13:05;1;30;nein;x;7;8;56;richtig;900\r\n"},
        {"empty operand", "1;Anna;14.12.2024 11:13:05;1;30;nein;*;;8;56;richtig;900\r\n"},
        {"empty name", "1;;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n"},
        {"unknown verdict", "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;gut;900\r\n"},
        {"negative time", "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;-1\r\n"},
        {"time with text", "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;9 s\r\n"},
        {"quote never closed", "1;\"Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n"},
        {"text after a closing quote",
         "1;\"Anna\"x;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n"},
        {"binary bytes", std::string("\x00\xff\x01;\x7f", 5) + "\r\n"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        // The damaged line stands between two good ones, so the test sees both that earlier lines
        // are kept and that reading finds its way back afterwards.
        std::string Inhalt = Gut1 + Fall.Zeile;
        if (!Inhalt.ends_with('\n'))
            Inhalt += "\r\n"; // a torn line followed by the next save's lines
        Inhalt += Gut2;
        const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Inhalt);
        // Exactly one, also for the quote that never closes: it may not swallow Ben's line in
        // search of its end.
        EXPECT_EQ(Gelesen.Beschaedigt, 1u);
        ASSERT_EQ(Gelesen.Zeilen.size(), 2u);
        EXPECT_EQ(Gelesen.Zeilen[0].Uebung.Name, "Anna");
        EXPECT_EQ(Gelesen.Zeilen[1].Uebung.Name, "Ben");
        // The time is the last field, so 8000 shows that Ben's line was read through to its end.
        EXPECT_EQ(Gelesen.Zeilen[1].Aufgabe.Millisekunden, 8000);
    }
}

// The lines of one exercise share their first fields; a line that differs from the one before
// in any byte of them is read as its own.
TEST(Aufgabenprotokoll, EachLineKeepsItsOwnExerciseFields) {
    const std::string Vorige = "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n";
    // The rows aim at shortcuts in comparing a line with the one before. "Anna2" begins with
    // "Anna", and "3" is the beginning of "30", so comparing only a common prefix would give the
    // wrong exercise. The quoted name differs in its bytes but must yield the same value.
    struct {
        const char* Name;
        std::string Zeile;
        TUebungsangaben Erwartet;
    } const Faelle[] = {
        {"same exercise",
         "1;Anna;14.12.2024 11:13:05;1;30;nein;+;1;2;3;falsch;700\r\n",
         {"Anna", "14.12.2024 11:13:05", 1, 30, false}},
        {"name",
         "1;Anne;14.12.2024 11:13:05;1;30;nein;+;1;2;3;falsch;700\r\n",
         {"Anne", "14.12.2024 11:13:05", 1, 30, false}},
        {"longer name",
         "1;Anna2;14.12.2024 11:13:05;1;30;nein;+;1;2;3;falsch;700\r\n",
         {"Anna2", "14.12.2024 11:13:05", 1, 30, false}},
        {"stamp",
         "1;Anna;14.12.2024 11:13:06;1;30;nein;+;1;2;3;falsch;700\r\n",
         {"Anna", "14.12.2024 11:13:06", 1, 30, false}},
        {"level",
         "1;Anna;14.12.2024 11:13:05;2;30;nein;+;1;2;3;falsch;700\r\n",
         {"Anna", "14.12.2024 11:13:05", 2, 30, false}},
        {"seconds",
         "1;Anna;14.12.2024 11:13:05;1;3;nein;+;1;2;3;falsch;700\r\n",
         {"Anna", "14.12.2024 11:13:05", 1, 3, false}},
        {"decimals",
         "1;Anna;14.12.2024 11:13:05;1;30;ja;+;1;2;3;falsch;700\r\n",
         {"Anna", "14.12.2024 11:13:05", 1, 30, true}},
        {"quoted name",
         "1;\"Anna\";14.12.2024 11:13:05;1;30;nein;+;1;2;3;falsch;700\r\n",
         {"Anna", "14.12.2024 11:13:05", 1, 30, false}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        // After the line, once more the one before: read as that one again.
        const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Vorige + Fall.Zeile + Vorige);
        EXPECT_EQ(Gelesen.Beschaedigt, 0u);
        ASSERT_EQ(Gelesen.Zeilen.size(), 3u);
        EXPECT_EQ(Gelesen.Zeilen[1].Uebung, Fall.Erwartet);
        // Even where the exercise fields are the same, the task itself comes from this line: "+"
        // and a wrong verdict, against "*" and a right one before it.
        EXPECT_EQ(Gelesen.Zeilen[1].Aufgabe.Operator, "+");
        EXPECT_EQ(Gelesen.Zeilen[1].Aufgabe.Urteil, TUrteil::Falsch);
        // Guards against fields of the middle line lingering: the third line has the same bytes as
        // the first and must read as equal to it.
        EXPECT_EQ(Gelesen.Zeilen[2], Gelesen.Zeilen[0]);
        EXPECT_EQ(Gelesen.Zeilen[0].Uebung.Name, "Anna");
    }
}

TEST(Aufgabenprotokoll, ReadsLaterVersionsHeadersAndAnyLineEnd) {
    // The lines end in "\n", "\r\n", a lone "\r" or, for the last, nothing at all. Two blank lines
    // and a repeated header lie between them.
    const std::string Inhalt =
        std::string(AUFGABEN_KOPFZEILE) +
        "2;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900;neues Feld;noch eins\n" +
        std::string(AUFGABEN_KOPFZEILE) + // a second file's start, joined
        "\n\r\n" + "1;Ben;14.12.2024 11:13:05;1;30;ja;+;0,2;0,3;0,5;richtig;100\r" +
        "1;Cem;14.12.2024 11:13:05;1;30;nein;-;9;5;4;richtig;100";
    const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Inhalt);
    // Headers and blank lines are neither tasks nor damage, so seven pieces of text give three
    // lines and a count of zero.
    EXPECT_EQ(Gelesen.Beschaedigt, 0u);
    ASSERT_EQ(Gelesen.Zeilen.size(), 3u);
    // The version is kept as written, while the two additional fields are ignored and the first
    // twelve are read as in version 1.
    EXPECT_EQ(Gelesen.Zeilen[0].Version, 2);
    EXPECT_EQ(Gelesen.Zeilen[0].Aufgabe,
              (TAufgabenEintrag{"*", "7", "8", "56", TUrteil::Richtig, 900}));
    EXPECT_EQ(Gelesen.Zeilen[1].Aufgabe.Zahl1, "0,2");
    EXPECT_EQ(Gelesen.Zeilen[2].Uebung.Name, "Cem");
}

TEST(Aufgabenprotokoll, DeleteAndRenameChangeOnlyThatPupilsLinesByteForByte) {
    // The lines are kept as separate strings so that each expected content can be put together
    // from the untouched originals. Their line ends differ on purpose: Ben's is "\n" and the last
    // line has none, and neither may be evened out.
    const std::string Kopf(AUFGABEN_KOPFZEILE);
    const std::string Anna1 = "1;Anna;14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n";
    const std::string Ben = "1;Ben;14.12.2024 11:13:05;1;30;nein;:;54;9;7;falsch;8000\n";
    // Too short to be read as a task, but its second field is complete and names her. Deleting a
    // pupil has to reach such lines too, or her name would stay in the file.
    const std::string Kaputt = "1;Anna;kaputt\r\n"; // damaged, yet Anna's
    // Without a closing quote the name field has no end, so the line belongs to nobody and is left
    // in place.
    const std::string Offen = "1;\"Anna;nie geschlossen\r\n";
    // The whole name must match; one that merely begins with "Anna" is another pupil.
    const std::string Namensvetter = "1;Anna B;14.12.2024 11:13:05;1;30;nein;+;2;3;5;richtig;1\r\n";
    const std::string Name = "1;Name;14.12.2024 11:13:05;1;30;nein;+;2;3;5;richtig;1\r\n";
    // The quotes are part of the notation, not of the name, so this line is Anna's as well.
    const std::string Anna2 = "1;\"Anna\";15.12.2024 09:00:00;1;30;nein;*;7;8;56;richtig;800";
    const std::string Inhalt = Kopf + Anna1 + Ben + Kaputt + Offen + Namensvetter + Name + Anna2;

    const TProtokollaenderung Geloescht = LoescheAufgabenVon(Inhalt, "Anna");
    EXPECT_EQ(Geloescht.Inhalt, Kopf + Ben + Offen + Namensvetter + Name);
    // The removed lines come back with their original bytes, line ends included, in file order.
    EXPECT_EQ(Geloescht.Entfernt, (std::vector<std::string>{Anna1, Kaputt, Anna2}));
    EXPECT_EQ(Geloescht.Anzahl, 3u);
    // A pupil called like a column keeps the column names.
    EXPECT_EQ(LoescheAufgabenVon(Inhalt, "Name").Inhalt,
              Kopf + Anna1 + Ben + Kaputt + Offen + Namensvetter + Anna2);
    // With no match the content comes back unchanged.
    EXPECT_EQ(LoescheAufgabenVon(Inhalt, "Nina").Inhalt, Inhalt);

    // Only the name field is written anew, quoted and with its inner quotes doubled. The rest of
    // each line is carried over as it stands, so the damaged line stays damaged and the last one
    // still has no line end.
    const TProtokollaenderung Umbenannt = BenenneAufgabenUm(Inhalt, "Anna", "Zoë \"Z\"");
    EXPECT_EQ(Umbenannt.Inhalt,
              Kopf + "1;\"Zoë \"\"Z\"\"\";14.12.2024 11:13:05;1;30;nein;*;7;8;56;richtig;900\r\n" +
                  Ben + "1;\"Zoë \"\"Z\"\"\";kaputt\r\n" + Offen + Namensvetter + Name +
                  "1;\"Zoë \"\"Z\"\"\";15.12.2024 09:00:00;1;30;nein;*;7;8;56;richtig;800");
    // For a rename these are the lines as they were before it, not the new ones.
    EXPECT_EQ(Umbenannt.Entfernt, (std::vector<std::string>{Anna1, Kaputt, Anna2}));
    EXPECT_EQ(Umbenannt.Anzahl, 3u);

    // A name guarded against spreadsheets is found and renamed by its real text.
    const std::string Formel =
        FormatiereAufgaben(Angaben("=Anna"), {{"+", "2", "3", "5", TUrteil::Richtig, 1}});
    // Callers pass the plain name, without the guarding apostrophe. The content had no header, so
    // nothing is left once its one line is gone.
    EXPECT_EQ(LoescheAufgabenVon(Formel, "=Anna").Inhalt, "");
    const TGelesenesProtokoll Neu =
        LiesAufgabenprotokoll(BenenneAufgabenUm(Formel, "=Anna", "@Bea").Inhalt);
    // The new name also starts with a character that spreadsheets treat as a formula, and it must
    // read back without a guard.
    ASSERT_EQ(Neu.Zeilen.size(), 1u);
    EXPECT_EQ(Neu.Zeilen[0].Uebung.Name, "@Bea");
}

// ---- The box "Fehler üben" ----

TAufgabenZeile Zeile(std::string Name, std::string Stamp, std::string Aufgabe, TUrteil Urteil,
                     std::int64_t Ms) {
    // Aufgabe: "7 * 8".
    const std::size_t Blank1 = Aufgabe.find(' ');
    // The text needs exactly two blanks, since their positions are not checked. In "54 : 9" they
    // are at 2 and 4, which gives "54", ":" and "9".
    const std::size_t Blank2 = Aufgabe.find(' ', Blank1 + 1);
    TAufgabenZeile Ergebnis;
    Ergebnis.Uebung = Angaben(std::move(Name), std::move(Stamp));
    // The operator comes first in the entry although it stands second in the text. The answer is
    // "?" even for right tasks, so the box has to rely on the verdict and the time.
    Ergebnis.Aufgabe = {Aufgabe.substr(Blank1 + 1, Blank2 - Blank1 - 1),
                        Aufgabe.substr(0, Blank1),
                        Aufgabe.substr(Blank2 + 1),
                        "?",
                        Urteil,
                        Ms};
    return Ergebnis;
}

// Keeps the order of the box, which the tests on filtering and order depend on.
std::vector<std::string> Texte(const std::vector<TUebungsaufgabe>& Kasten) {
    std::vector<std::string> Ergebnis;
    for (const TUebungsaufgabe& Aufgabe : Kasten)
        Ergebnis.push_back(Aufgabe.Zahl1 + " " + Aufgabe.Operator + " " + Aufgabe.Zahl2);
    return Ergebnis;
}

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const TDatumsformate& DeutscheFormate() {
    static const TDatumsformate Formate(TRegionaleEinstellungen::Deutsch());
    return Formate;
}

// Noon on 1 March 2025, later than the readable stamps in the tests that use it. A fixed time
// keeps the results independent of the day the tests run.
std::int64_t Jetzt() {
    return WandleInSekunden(Zeitpunkt(1, 3, 2025, 12, 0, 0));
}

constexpr TUrteil R = TUrteil::Richtig;
constexpr TUrteil F = TUrteil::Falsch;

TEST(Fehlerbox, HoldsMissedAndSlowTasksUntilFluentOnThreeDays) {
    // An answer is fluent when it is right and took at most 3000 ms; at 3001 ms it counts as a
    // miss. The fluent days need not follow one another, and the day of the miss may be one of
    // them: 3, 4 and 6 February are enough. Several fluent answers on one day count once. After a
    // new miss the count begins at zero, so two fluent days following it leave the task in the
    // box.
    struct {
        const char* Name;
        std::vector<TAufgabenZeile> Zeilen;
        std::vector<std::string> Kasten;
    } const Faelle[] = {
        {"wrong", {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900)}, {"7 * 8"}},
        {"unreadable and not in time",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", TUrteil::Unlesbar, 900),
          Zeile("Lena", "03.02.2025 10:00:00", "9 * 6", TUrteil::ZeitAus, 30000)},
         {"7 * 8", "9 * 6"}},
        {"right but slow", {Zeile("Lena", "03.02.2025 10:00:00", "54 : 9", R, 3500)}, {"54 : 9"}},
        {"right within three seconds never enters",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", R, 3000)},
         {}},
        {"fluent on three days after the miss leaves",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900),
          Zeile("Lena", "03.02.2025 10:05:00", "7 * 8", R, 2000),
          Zeile("Lena", "04.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "06.02.2025 08:00:00", "7 * 8", R, 3000)},
         {}},
        {"fluent three times on one day stays",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900),
          Zeile("Lena", "04.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "04.02.2025 09:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "04.02.2025 23:59:59", "7 * 8", R, 2000)},
         {"7 * 8"}},
        {"a miss on the way starts again",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900),
          Zeile("Lena", "04.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "05.02.2025 08:00:00", "7 * 8", R, 3001),
          Zeile("Lena", "06.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "07.02.2025 08:00:00", "7 * 8", R, 2000)},
         {"7 * 8"}},
        {"taken in the order of the stamps, not of the file",
         {Zeile("Lena", "04.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "05.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "06.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900)},
         {}},
        {"another pupil's tasks never",
         {Zeile("Ben", "03.02.2025 10:00:00", "7 * 8", F, 900),
          Zeile("lena", "03.02.2025 10:00:00", "9 * 6", F, 900),
          Zeile("Lena ", "03.02.2025 10:00:00", "6 * 6", F, 900)},
         {}},
        {"another pupil's fluent answers do not count",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900),
          Zeile("Ben", "04.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Ben", "05.02.2025 08:00:00", "7 * 8", R, 2000),
          Zeile("Ben", "06.02.2025 08:00:00", "7 * 8", R, 2000)},
         {"7 * 8"}},
        {"the same numbers with another operator are another task",
         {Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900),
          Zeile("Lena", "04.02.2025 08:00:00", "7 + 8", R, 2000),
          Zeile("Lena", "05.02.2025 08:00:00", "7 + 8", R, 2000),
          Zeile("Lena", "06.02.2025 08:00:00", "7 + 8", R, 2000)},
         {"7 * 8"}},
        {"a line whose stamp does not read is left out",
         {Zeile("Lena", "gestern", "7 * 8", F, 900)},
         {}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        auto Kasten =
            Texte(ErmittleFehlerbox(Fall.Zeilen, "Lena", Jetzt(), "Alle", DeutscheFormate()));
        // Only membership matters here, so the tasks are sorted by text and the expected lists are
        // written in that order.
        std::sort(Kasten.begin(), Kasten.end());
        EXPECT_EQ(Kasten, Fall.Kasten);
    }
}

TEST(Fehlerbox, TheKindOfArithmeticFilters) {
    // Four misses one second apart, so they fall due one second apart and the box lists them in
    // this order. The expected lists below rely on that, as nothing is sorted there.
    const std::vector<TAufgabenZeile> Zeilen = {
        Zeile("Lena", "03.02.2025 10:00:00", "7 + 8", F, 900),
        Zeile("Lena", "03.02.2025 10:00:01", "9 - 5", F, 900),
        Zeile("Lena", "03.02.2025 10:00:02", "7 * 8", F, 900),
        Zeile("Lena", "03.02.2025 10:00:03", "54 : 9", F, 900),
    };
    struct {
        const char* Art;
        std::vector<std::string> Kasten;
    } const Faelle[] = {
        {"Addition", {"7 + 8"}},
        {"Subtraktion", {"9 - 5"}},
        {"Multiplikation", {"7 * 8"}},
        {"Division", {"54 : 9"}},
        {"Strichrechnung", {"7 + 8", "9 - 5"}},
        {"Punktrechnung", {"7 * 8", "54 : 9"}},
        {"Grundrechenarten", {"7 + 8", "9 - 5", "7 * 8", "54 : 9"}},
        {"Alle", {"7 + 8", "9 - 5", "7 * 8", "54 : 9"}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Art);
        EXPECT_EQ(Texte(ErmittleFehlerbox(Zeilen, "Lena", Jetzt(), Fall.Art, DeutscheFormate())),
                  Fall.Kasten);
    }
}

TEST(Fehlerbox, MostOverdueFirstThenOldestMiss) {
    // The compartment sets the wait until a task is due: one day in 0, two in 1, four in 2. A miss
    // puts the task into 0, and each further fluent day moves it up by one. The slow right answer
    // to "54 : 9" is such a miss, so two fluent days take it to compartment 2.
    const std::vector<TAufgabenZeile> Zeilen = {
        // Compartment 1 from 04.02. 10:00: due 06.02. 10:00, missed 03.02.
        Zeile("Lena", "03.02.2025 10:00:00", "7 * 8", F, 900),
        Zeile("Lena", "04.02.2025 10:00:00", "7 * 8", R, 1500),
        // Compartment 0 from 05.02. 10:00: due 06.02. 10:00 as well, missed later.
        Zeile("Lena", "05.02.2025 10:00:00", "9 * 6", F, 900),
        // Compartment 2 from 03.02. 12:00: due 07.02. 12:00.
        Zeile("Lena", "01.02.2025 09:00:00", "54 : 9", R, 4000),
        Zeile("Lena", "02.02.2025 09:00:00", "54 : 9", R, 1000),
        Zeile("Lena", "03.02.2025 12:00:00", "54 : 9", R, 1000),
        // Compartment 0 from 01.02. 08:00: due 02.02. 08:00.
        Zeile("Lena", "01.02.2025 08:00:00", "6 * 7", F, 900),
    };
    const std::int64_t Nun = WandleInSekunden(Zeitpunkt(6, 2, 2025, 12, 0, 0));
    const std::vector<TUebungsaufgabe> Kasten =
        ErmittleFehlerbox(Zeilen, "Lena", Nun, "Alle", DeutscheFormate());
    // "7 * 8" and "9 * 6" are both two hours overdue, so the older miss, of 3 February against 5
    // February, decides between them.
    EXPECT_EQ(Texte(Kasten), (std::vector<std::string>{"6 * 7", "7 * 8", "9 * 6", "54 : 9"}));
    ASSERT_EQ(Kasten.size(), 4u);
    EXPECT_EQ(Kasten[0].Fach, 0);
    // Due on 2 February at 08:00 and asked for on 6 February at 12:00: four days and four hours,
    // in seconds.
    EXPECT_EQ(Kasten[0].Ueberfaellig, 4 * 86400 + 4 * 3600);
    EXPECT_EQ(Kasten[1].Fach, 1);
    EXPECT_EQ(Kasten[1].Ueberfaellig, 2 * 3600);
    // The time of the miss itself, not of the fluent answer that came a day later.
    EXPECT_EQ(Kasten[1].LetzterFehler, LiesZeitpunkt("03.02.2025 10:00:00", DeutscheFormate()));
    EXPECT_EQ(Kasten[2].Ueberfaellig, 2 * 3600);
    EXPECT_EQ(Kasten[3].Fach, 2);
    // Negative means not yet due, here by one day. Such a task stays in the box and sorts behind
    // the overdue ones.
    EXPECT_EQ(Kasten[3].Ueberfaellig, -(86400));
}

} // namespace
} // namespace fribo
