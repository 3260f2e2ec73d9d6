// The command line of the built program: what --csv writes to which stream and with which
// exit code, without any display.

#include "evaluation/kommandozeile.h"
#include "gemeinsam/dateien.h"
#include "results/aufgabenprotokoll.h"
#include "results/ranglistenpflege.h"
#include "support/regional.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run of the program left behind. Rueckgabe stays -1 when the program did not start, did
// not finish in time or crashed; no test expects -1, so such a run always fails the comparison of
// the exit code, even where both streams are expected to be empty.
struct TLauf {
    int Rueckgabe = -1;
    QByteArray Ausgabe;
    QByteArray Fehler;
};

// Runs the program with no display at all and a German locale.
TLauf Starte(const QStringList& Argumente) {
    // Both channels stay apart, which is QProcess's default, so a message written to the wrong
    // stream shows up in the tests. Should the wait below time out, the destructor kills the
    // program that is still running.
    QProcess Prozess;
    // The environment is copied anew at each call, so a variable that a test sets with qputenv
    // reaches the program only if it is set before Starte is called.
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: a test run started with, say, offscreen would otherwise hand
    // the program a platform that works without a display, and a call that needlessly wants one
    // would go unnoticed.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Umgebung.remove(QString::fromLatin1(Name));
    // LC_ALL outranks LANG and the single LC_ variables, so the German texts compared below do not
    // depend on the locale of the account that runs the tests.
    Umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    Prozess.setProcessEnvironment(Umgebung);
    Prozess.start(QStringLiteral(FRIBO_AUSWERTUNG), Argumente);
    TLauf Lauf;
    // waitForFinished takes milliseconds, so a run has one minute. It also returns false when the
    // program could not be started; a run ended by a signal is caught by exitStatus, because its
    // exitCode would mean nothing.
    if (!Prozess.waitForFinished(60000) || Prozess.exitStatus() != QProcess::NormalExit)
        return Lauf;
    Lauf.Rueckgabe = Prozess.exitCode();
    Lauf.Ausgabe = Prozess.readAllStandardOutput();
    Lauf.Fehler = Prozess.readAllStandardError();
    return Lauf;
}

// Empty parts are dropped, so the line feed that ends the last message does not count as a further
// line: "a\n" gives one entry, and a size of 1 means exactly one line with text in it.
QStringList Zeilen(const QByteArray& Text) {
    return QString::fromUtf8(Text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(Kommandozeile, CsvOfAClassGoesToStandardOutputAndDamagedLinesToStandardError) {
    const TLauf Lauf =
        Starte({QStringLiteral("--csv"), QStringLiteral(FRIBO_TESTDATEN "/klasse.txt")});
    // A damaged line is reported but does not make the run fail: the code stays 0 and the
    // remaining results are still written.
    EXPECT_EQ(Lauf.Rueckgabe, 0);
    // The output is compared as a whole and without any normalising, so a change in the order of
    // rows, a separator or a line ending fails here as well as a wrong value.
    EXPECT_EQ(Lauf.Ausgabe.toStdString(),
              fribo::testhilfen::LiesDatei(FRIBO_TESTDATEN "/klasse.csv"));
    EXPECT_EQ(Zeilen(Lauf.Fehler),
              QStringList{QStringLiteral(
                  "fribo-auswertung: Zeile 5 ist beschädigt: Sie hat weniger als sechs Felder.")});
}

TEST(Kommandozeile, AFileThatCannotBeReadGivesOneLineAndExitCodeTwo) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const QString Fehlt = Ordner.filePath(QStringLiteral("fehlt.txt"));
    const QString Unterordner = Ordner.filePath(QStringLiteral("sieger.txt"));
    std::filesystem::create_directory(Unterordner.toStdString());
    // A plain file used as if it were a folder: the path datei/sieger.txt below fails with "not a
    // directory" from the system, not with "no such file", yet the user is to read the same "gibt
    // es nicht".
    const QString UnterDatei = Ordner.filePath(QStringLiteral("datei"));
    fribo::testhilfen::SchreibeDatei(UnterDatei.toStdString(), "x");
    struct TFall {
        QString Pfad;
        QString Teil; // of the message
    };
    const TFall Faelle[] = {
        {Fehlt, QStringLiteral("gibt es nicht")},
        {Unterordner, QStringLiteral("ist ein Ordner")},
        {UnterDatei + QStringLiteral("/sieger.txt"), QStringLiteral("gibt es nicht")},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Pfad.toStdString());
        const TLauf Lauf = Starte({QStringLiteral("--csv"), Fall.Pfad});
        EXPECT_EQ(Lauf.Rueckgabe, 2);
        EXPECT_TRUE(Lauf.Ausgabe.isEmpty());
        const QStringList Meldung = Zeilen(Lauf.Fehler);
        // This has to be an ASSERT, since Meldung[0] is read next and does not exist if nothing
        // was written. It ends the whole test, so the cases after a failing one are not run.
        ASSERT_EQ(Meldung.size(), 1) << Lauf.Fehler.toStdString();
        EXPECT_TRUE(Meldung[0].contains(Fall.Pfad)) << Meldung[0].toStdString();
        EXPECT_TRUE(Meldung[0].contains(Fall.Teil)) << Meldung[0].toStdString();
    }
}

TEST(Kommandozeile, AFileWithoutReadPermissionGivesExitCodeTwo) {
    // Permission bits do not stop root, so mode 0 would leave the file readable and the expected
    // exit code 2 would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.filePath(QStringLiteral("sieger.txt"));
    fribo::testhilfen::SchreibeDatei(Pfad.toStdString(), "Lena;1;2;3;4;5\r\x01");
    // The mode is taken from the file alone. The folder keeps its own, which is what decides about
    // deleting, so QTemporaryDir can still remove everything at the end.
    ASSERT_EQ(::chmod(Pfad.toLocal8Bit().constData(), 0), 0);
    const TLauf Lauf = Starte({QStringLiteral("--csv"), Pfad});
    EXPECT_EQ(Lauf.Rueckgabe, 2);
    EXPECT_TRUE(Lauf.Ausgabe.isEmpty());
    ASSERT_EQ(Zeilen(Lauf.Fehler).size(), 1);
    EXPECT_TRUE(Zeilen(Lauf.Fehler)[0].contains(Pfad));
}

TEST(Kommandozeile, AnEmptyFileGivesTheHeaderAlone) {
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.filePath(QStringLiteral("sieger.txt"));
    // Zero bytes, without even the \x01 that ends the other ranking files here: this counts as a
    // list with no results and not as a damaged one.
    fribo::testhilfen::SchreibeDatei(Pfad.toStdString(), "");
    const TLauf Lauf = Starte({QStringLiteral("--csv"), Pfad});
    EXPECT_EQ(Lauf.Rueckgabe, 0);
    // The first three bytes are the UTF-8 byte order mark, and the line ends in CR LF. The escape
    // \xBF ends before "Rang" because R is no hex digit; a heading starting with A to F would need
    // the literal split there.
    EXPECT_EQ(Lauf.Ausgabe,
              QByteArray("\xEF\xBB\xBFRang;Spieler;Stufe;Richtige;Erfolgszahl;Quote;Datum\r\n"));
    EXPECT_TRUE(Lauf.Fehler.isEmpty());
}

TEST(Kommandozeile, HelpVersionAndWrongCalls) {
    const TLauf Hilfe = Starte({QStringLiteral("--help")});
    EXPECT_EQ(Hilfe.Rueckgabe, 0);
    EXPECT_TRUE(Hilfe.Ausgabe.contains("--csv <DATEI>")) << Hilfe.Ausgabe.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Hilfe.Ausgabe).contains(QStringLiteral("Standardausgabe")));

    const TLauf Version = Starte({QStringLiteral("--version")});
    EXPECT_EQ(Version.Rueckgabe, 0);
    // Just the leading "1." is fixed, so a higher minor version does not break the test.
    EXPECT_TRUE(Version.Ausgabe.startsWith("fribo-auswertung 1.")) << Version.Ausgabe.toStdString();

    // In order: an unknown option, --csv without its file, one file too many, a change without a
    // file, and two changes in one call. All are refused with code 1 from the arguments alone,
    // which keeps them apart from code 2 for a file or a change that fails; none of the named
    // files exists.
    for (const QStringList& Falsch :
         {QStringList{QStringLiteral("--gibtsnicht")}, QStringList{QStringLiteral("--csv")},
          QStringList{QStringLiteral("--csv"), QStringLiteral("a.txt"), QStringLiteral("b.txt")},
          QStringList{QStringLiteral("--loesche-zeile"), QStringLiteral("Popo;1")},
          QStringList{QStringLiteral("--loesche-zeile"), QStringLiteral("Popo;1"),
                      QStringLiteral("--loesche"), QStringLiteral("Popo"),
                      QStringLiteral("a.txt")}}) {
        SCOPED_TRACE(Falsch.join(QLatin1Char(' ')).toStdString());
        const TLauf Lauf = Starte(Falsch);
        EXPECT_EQ(Lauf.Rueckgabe, 1);
        EXPECT_TRUE(Lauf.Ausgabe.isEmpty());
        EXPECT_EQ(Zeilen(Lauf.Fehler).size(), 1) << Lauf.Fehler.toStdString();
    }
}

// The teacher's housekeeping from the command line: exit code 0 and what was done on standard
// output, or 2 with the German message on standard error and the file unchanged byte for
// byte; removed lines are kept in the data folder.
// The board for the projector, with names as initials when asked.
TEST(Kommandozeile, TafelMitInitialen) {
    // These cases read the arguments inside the test process through LiesAufruf and start no
    // program, because a call without --csv or a change opens a window.
    struct TFall {
        QStringList Argumente;
        bool Tafel;
        bool Initialen;
    };
    const TFall Faelle[] = {
        {{"--tafel", "sieger.txt"}, true, false},
        {{"--tafel", "--initialen", "sieger.txt"}, true, true},
        {{"sieger.txt"}, false, false},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Argumente.join(' ').toStdString());
        // The list has the shape of QCoreApplication::arguments(), with the program's name first.
        // The check of Datei below also shows that this first entry is not mistaken for the file.
        const fribo::TAufruf Aufruf =
            fribo::LiesAufruf(QStringList{QStringLiteral("fribo-auswertung")} + Fall.Argumente);
        EXPECT_EQ(Aufruf.Art, fribo::TAufruf::FENSTER);
        EXPECT_EQ(Aufruf.Tafel, Fall.Tafel);
        EXPECT_EQ(Aufruf.Initialen, Fall.Initialen);
        EXPECT_EQ(Aufruf.Datei, QStringLiteral("sieger.txt"));
    }
}

// --vorgaben DATEI prints the class's settings beside the ranking file DATEI; with
// "key=value" arguments it sets them, all or none.
TEST(Kommandozeile, Vorgaben) {
    // Vorher and Nachher together choose the check after the run: with Nachher set the file must
    // equal it, with Vorher alone it must be as before, and with neither no file may have
    // appeared.
    struct TFall {
        const char* Name;
        const char* Vorher; // the settings file; nullptr: none
        QStringList Zuweisungen;
        int Rueckgabe;
        const char* Nachher; // the settings file afterwards; nullptr: unchanged (or none)
        const char* Meldung; // in standard output or error
    };
    // The empty Meldung of the first case is contained in any text, so there the exit code and the
    // missing file are what is tested. The damaged file lacks the line "Fribo-Vorgaben 1". In "bad
    // value" the first assignment, stufe=2, is accepted on its own in the case above; the refused
    // stufe=11 must keep it from being written too.
    const TFall Faelle[] = {
        {"print none", nullptr, {}, 0, nullptr, ""},
        {"print some", "Fribo-Vorgaben 1\nstufe=3\nklasse=4a\n", {}, 0, nullptr, "stufe=3"},
        {"print a damaged file", "stufe=3\n", {}, 2, nullptr, "vorgaben.txt"},
        {"set into a new file",
         nullptr,
         {"stufe=2", "sekunden=10", "modus=Wettbewerb", "gesperrt=ja"},
         0,
         "Fribo-Vorgaben 1\nstufe=2\nsekunden=10\nmodus=Wettbewerb\ngesperrt=ja\n",
         "stufe=2"},
        {"bad value", nullptr, {"stufe=2", "stufe=11"}, 2, nullptr, "stufe"},
        {"unknown key", "Fribo-Vorgaben 1\nstufe=3\n", {"farbe=rot"}, 2, nullptr, "farbe"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        QTemporaryDir Ordner;
        ASSERT_TRUE(Ordner.isValid());
        // The settings file is found through the folder of the ranking file. sieger.txt itself is
        // not created in any of the cases, so neither printing nor setting may depend on it.
        const std::string Vorgaben = Ordner.filePath(QStringLiteral("vorgaben.txt")).toStdString();
        if (Fall.Vorher)
            fribo::testhilfen::SchreibeDatei(Vorgaben, Fall.Vorher);
        const TLauf Lauf = Starte(QStringList{QStringLiteral("--vorgaben"),
                                              Ordner.filePath(QStringLiteral("sieger.txt"))} +
                                  Fall.Zuweisungen);
        EXPECT_EQ(Lauf.Rueckgabe, Fall.Rueckgabe) << Lauf.Fehler.toStdString();
        // Both streams are joined because a printed setting arrives on standard output and a
        // refusal on standard error; the exit code above tells the two apart.
        EXPECT_TRUE((Lauf.Ausgabe + Lauf.Fehler).contains(Fall.Meldung))
            << Lauf.Ausgabe.toStdString() << Lauf.Fehler.toStdString();
        const bool Da = std::filesystem::exists(Vorgaben);
        if (Fall.Nachher) {
            ASSERT_TRUE(Da);
            EXPECT_EQ(fribo::testhilfen::LiesDatei(Vorgaben), Fall.Nachher);
        } else if (Fall.Vorher) {
            EXPECT_EQ(fribo::testhilfen::LiesDatei(Vorgaben), Fall.Vorher);
        } else {
            EXPECT_FALSE(Da);
        }
    }
}

// Each change with its exit code and message, the ranking file's bytes and the task record's
// bytes afterwards.
TEST(Kommandozeile, LoeschenUmbenennenSchuljahr) {
    // Each record ends in \r and the file in a single \x01. A, C, B is not the order of their
    // times, so the expected bytes below also show that a change keeps the records in their
    // places.
    const std::string A = "Lena;4;18;780;85,71;14.12.2024 11:13:05\r";
    const std::string C = "Lena M.;3;9;400;50;14.12.2024 11:16:05\r";
    const std::string B = "Popo;1;3;100;30;14.12.2024 11:14:05\r";
    // Damaged because its fourth field, abc, is no number. It carries no \r, so that the same text
    // can serve as the argument of --loesche-zeile and as the line looked for in the saved file;
    // the cases add the \r where it stands in a ranking file.
    const std::string Z = "Hacker;1;1;abc;50;14.12.2024 11:13:05";
    const std::string Datei = A + C + B + '\x01';
    // Builds the record of one task for a pupil and a result's time. Expected and given texts come
    // from the same formatter, so these cases test which records are kept, renamed or dropped, and
    // not how a record is written.
    const auto Aufgabe = [](const char* Name, const char* Zeit) {
        return fribo::FormatiereAufgaben({Name, Zeit, 1, 10, false},
                                         {{"+", "2", "3", "5", fribo::TUrteil::Richtig, 800}});
    };
    const std::string Kopf(fribo::AUFGABEN_KOPFZEILE);
    const std::string Protokoll = Kopf + Aufgabe("Lena", "14.12.2024 11:13:05") +
                                  Aufgabe("Popo", "14.12.2024 11:14:05") +
                                  Aufgabe("Lena M.", "14.12.2024 11:16:05");
    // Empty strings stand for "unchanged", so a file expected to hold nothing could not be written
    // down here. A closed year does not need that: it leaves the \x01, which is one byte and not
    // empty.
    struct TFall {
        const char* Name;
        std::string Vorher;
        QStringList Argumente; // the file follows
        int Rueckgabe;
        std::string Nachher;          // empty: unchanged
        std::string ProtokollNachher; // empty: unchanged; "-": moved away
        const char* Meldung;          // in standard output or error
    };
    const TFall Faelle[] = {
        {"delete a pupil",
         Datei,
         {"--loesche", "Popo"},
         0,
         A + C + '\x01',
         Kopf + Aufgabe("Lena", "14.12.2024 11:13:05") + Aufgabe("Lena M.", "14.12.2024 11:16:05"),
         "1 Ergebnis von \"Popo\" gelöscht"},
        {"merge two names",
         Datei,
         {"--umbenennen", "Lena M.", "Lena"},
         0,
         A + "Lena;3;9;400;50;14.12.2024 11:16:05\r" + B + '\x01',
         Kopf + Aufgabe("Lena", "14.12.2024 11:13:05") + Aufgabe("Popo", "14.12.2024 11:14:05") +
             Aufgabe("Lena", "14.12.2024 11:16:05"),
         "\"Lena M.\" heißt jetzt \"Lena\" (1 Ergebnis). Im Aufgabenprotokoll: 1 Aufgabe."},
        {"close the school year",
         Datei,
         {"--schuljahr"},
         0,
         "\x01",
         "-",
         "Aufgabenprotokoll liegt in"},
        {"delete a damaged line",
         A + Z + "\r" + B + '\x01',
         {"--loesche-zeile", QString::fromStdString(Z)},
         0,
         A + B + '\x01',
         "",
         "Die Zeile \"Hacker;1;1;abc;50;14.12.2024 11:13:05\" wurde gelöscht"},
        {"a line not in the file",
         Datei,
         {"--loesche-zeile", "Popo;1;3;100;30"},
         2,
         "",
         "",
         "enthält die Zeile \"Popo;1;3;100;30\" nicht"},
        {"unknown pupil",
         Datei,
         {"--loesche", "Niemand"},
         2,
         "",
         "",
         "kein Ergebnis von \"Niemand\""},
        {"name with ;", Datei, {"--umbenennen", "Popo", "a;b"}, 2, "", "", "\";\""},
        {"empty name", Datei, {"--umbenennen", "Popo", ""}, 2, "", "", "leer"},
        {"rename in a file with a damaged line",
         A + Z + "\r" + B + '\x01',
         {"--umbenennen", "Popo", "Paul"},
         2,
         "",
         "",
         "Zeile 2 eine beschädigte Zeile: \"Hacker;1;1;abc;50;14.12.2024 11:13:05\"."},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        QTemporaryDir Ordner;
        ASSERT_TRUE(Ordner.isValid());
        const std::string Pfad = Ordner.filePath(QStringLiteral("sieger.txt")).toStdString();
        fribo::testhilfen::SchreibeDatei(Pfad, Fall.Vorher);
        // The task record lies in the folder aufgaben beside the ranking file; the program gets no
        // argument for it and has to find it from there.
        const std::filesystem::path Aufgaben =
            Ordner.filePath(QStringLiteral("aufgaben/PC1-2024-12-14.csv")).toStdString();
        std::filesystem::create_directory(Aufgaben.parent_path());
        fribo::testhilfen::SchreibeDatei(Aufgaben, Protokoll);
        // Sends the removed lines into this case's own temporary folder and keeps them out of the
        // real data folder of whoever runs the tests. It must come before Starte, which copies the
        // environment.
        qputenv("XDG_DATA_HOME", Ordner.filePath(QStringLiteral("daten")).toUtf8());
        const TLauf Lauf = Starte(Fall.Argumente + QStringList{QString::fromStdString(Pfad)});
        EXPECT_EQ(Lauf.Rueckgabe, Fall.Rueckgabe) << Lauf.Fehler.toStdString();
        EXPECT_EQ(fribo::testhilfen::LiesDatei(Pfad),
                  Fall.Nachher.empty() ? Fall.Vorher : Fall.Nachher);
        if (Fall.ProtokollNachher == "-") {
            // Closing the year moves the whole folder, so the folder itself is looked for and not
            // just the file in it.
            EXPECT_FALSE(std::filesystem::exists(Aufgaben.parent_path()));
        } else {
            EXPECT_EQ(fribo::testhilfen::LiesDatei(Aufgaben),
                      Fall.ProtokollNachher.empty() ? Protokoll : Fall.ProtokollNachher);
        }
        const QByteArray& Text = Fall.Rueckgabe == 0 ? Lauf.Ausgabe : Lauf.Fehler;
        EXPECT_TRUE(Text.contains(Fall.Meldung)) << Text.toStdString();
        // The prefix matches --loesche and --loesche-zeile alike, the two changes that remove
        // lines. Renaming and closing the year are left out.
        if (Fall.Rueckgabe == 0 && Fall.Argumente.first().startsWith("--loesche")) {
            // The file's name is cut from the program's own message, so the test need not know the
            // day. The 23 characters are "entfernt-" (9), a date such as 2024-12-14 (10) and
            // ".txt" (4).
            const std::string Gesichert = fribo::testhilfen::LiesDatei(
                Ordner.filePath(QStringLiteral("daten/Fribo/fribo-auswertung")).toStdString() +
                "/" + Lauf.Ausgabe.mid(Lauf.Ausgabe.indexOf("entfernt-"), 23).toStdString());
            // The saved line ends in a line feed, while the same record ended in \r in the ranking
            // file.
            const std::string Zeile = Fall.Argumente.first() == "--loesche"
                                          ? "Popo;1;3;100;30;14.12.2024 11:14:05\n"
                                          : Z + "\n";
            EXPECT_NE(Gesichert.find(Zeile), std::string::npos) << Gesichert;
        }
    }
    qunsetenv("XDG_DATA_HOME");
}

// A file that is no ranking file, and a symbolic link of another account planted by a pupil as
// the ranking file, the backup's or the archive's name: the teacher's file it leads to stays
// byte for byte, the change is refused with exit code 2 and a message naming the planted
// name, and an archive's name that is taken is passed over.
enum class TGepflanzt { Binaer, FremdeRangliste, FremdeSicherung, FremdesArchiv };
struct TGepflanzterFall {
    const char* Name;
    TGepflanzt Was;
    QStringList Argumente; // the file follows
    int Rueckgabe;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TGepflanzterFall. Failures then show the case's name in place of the bytes of the struct.
void PrintTo(const TGepflanzterFall& Fall, std::ostream* Aus) {
    *Aus << Fall.Name;
}

// Name becomes the last part of the test's name, so it must be unique and made of letters and
// digits. A planted backup matters to the two changes that write one, a planted archive to
// --schuljahr; the latter is the one case that succeeds, because a taken archive name is passed
// over.
const TGepflanzterFall GEPFLANZT[] = {
    {"BinaerLoeschen", TGepflanzt::Binaer, {"--loesche", "Popo"}, 2},
    {"BinaerUmbenennen", TGepflanzt::Binaer, {"--umbenennen", "Popo", "Paul"}, 2},
    {"BinaerSchuljahr", TGepflanzt::Binaer, {"--schuljahr"}, 2},
    {"FremdeRanglisteLoeschen", TGepflanzt::FremdeRangliste, {"--loesche", "Popo"}, 2},
    {"FremdeRanglisteUmbenennen", TGepflanzt::FremdeRangliste, {"--umbenennen", "Popo", "Paul"}, 2},
    {"FremdeRanglisteSchuljahr", TGepflanzt::FremdeRangliste, {"--schuljahr"}, 2},
    {"FremdeSicherungLoeschen", TGepflanzt::FremdeSicherung, {"--loesche", "Popo"}, 2},
    {"FremdeSicherungUmbenennen", TGepflanzt::FremdeSicherung, {"--umbenennen", "Popo", "Paul"}, 2},
    {"FremdesArchivSchuljahr", TGepflanzt::FremdesArchiv, {"--schuljahr"}, 0},
};

class Gepflanzt : public ::testing::TestWithParam<TGepflanzterFall> {};

// Gives the name of the file for removed lines on the local day of Zeit, for example
// entfernt-2024-12-14.txt. It must match the name the program picks: a link planted under another
// name would not be in its way, and the expected refusal would not come.
std::string Datumsname(std::time_t Zeit) {
    std::tm Tag{};
    ::localtime_r(&Zeit, &Tag);
    char Text[32] = {};
    std::strftime(Text, sizeof Text, "entfernt-%Y-%m-%d.txt", &Tag);
    return Text;
}

TEST_P(Gepflanzt, AendertNichtsAusserhalbDesOrdners) {
    namespace fs = std::filesystem;
    using fribo::testhilfen::LiesDatei;
    using fribo::testhilfen::SchreibeDatei;
    const TGepflanzterFall& Fall = GetParam();
    // Giving a link to another account needs root, so an ordinary account runs the three binary
    // cases and skips the other six. The test of the missing read permission is the reverse and
    // skips as root; a full check takes both kinds of run.
    if (Fall.Was != TGepflanzt::Binaer && ::geteuid() != 0)
        GTEST_SKIP() << "a link of another account needs root (lchown)";
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const fs::path Wurzel = Ordner.path().toStdString();
    const fs::path Klasse = Wurzel / "klasse";
    const fs::path Sicherungen = Wurzel / "daten" / "Fribo" / "fribo-auswertung";
    const fs::path Privat = Wurzel / "privat";
    // The backup folder is made beforehand because a link may be planted in it before the program
    // has ever run.
    for (const fs::path& Teil : {Klasse, Sicherungen, Privat})
        fs::create_directories(Teil);
    const fs::path Rangliste = Klasse / "sieger.txt";
    const std::string Datei = "Lena;4;18;780;85,71;14.12.2024 11:13:05\r"
                              "Popo;1;3;100;30;14.12.2024 11:14:05\r\x01";
    // The teacher's own file, also a ranking file: only the link's owner tells them apart.
    const fs::path Ziel = Privat / "andere-klasse.txt";
    SchreibeDatei(Ziel, Datei);
    // A known mode to start from, compared again after the run to show that the program did not
    // change it through the link.
    ASSERT_EQ(::chmod(Ziel.c_str(), 0600), 0);

    std::vector<fs::path> Gepflanzt;
    const std::time_t Jetzt = std::time(nullptr);
    switch (Fall.Was) {
    case TGepflanzt::Binaer:
        // The length is given because the text holds NUL bytes: without it the string would end
        // after the seventh byte. The first literal stands alone because the E of ELF is a hex
        // digit and would be read as part of \x7f. The 14 bytes reach to the end of Popo, so the
        // pupil's name does occur in the file.
        SchreibeDatei(Rangliste, std::string("\x7f"
                                             "ELF\x02\x01\x01\0\0\0Popo;",
                                             14));
        break;
    case TGepflanzt::FremdeRangliste:
        Gepflanzt = {Rangliste};
        break;
    case TGepflanzt::FremdeSicherung:
        // Today's name, and tomorrow's for a run across midnight.
        Gepflanzt = {Sicherungen / Datumsname(Jetzt), Sicherungen / Datumsname(Jetzt + 86400)};
        break;
    case TGepflanzt::FremdesArchiv:
        // Asks the program's own code for the archive name it would choose first today, so that
        // exactly this name is taken.
        Gepflanzt = {fribo::SchuljahrArchiv(Rangliste.string(), fribo::JetztLokal())};
        break;
    }
    // symlink_status looks at the name itself and does not follow a link. Binaer has written its
    // file already, and FremdeRangliste must find the name free, since create_symlink fails on an
    // existing one; the other two cases get a normal list here.
    if (!fs::exists(fs::symlink_status(Rangliste)) && Fall.Was != TGepflanzt::FremdeRangliste)
        SchreibeDatei(Rangliste, Datei);
    for (const fs::path& Name : Gepflanzt) {
        fs::create_symlink(Ziel, Name);
        // lchown changes the link itself, where chown would follow it and give away the teacher's
        // file. The id only has to differ from root's, under which the program runs in these
        // cases.
        ASSERT_EQ(::lchown(Name.c_str(), 65534, 65534), 0);
    }
    // Read after the planting: with a planted ranking file this goes through the link and yields
    // the content of the teacher's file.
    const std::string Vorher = LiesDatei(Rangliste);

    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((Wurzel / "daten").string()));
    const TLauf Lauf =
        Starte(Fall.Argumente + QStringList{QString::fromStdString(Rangliste.string())});
    // Taken back right after the run, before an ASSERT below can leave the test and pass the
    // variable on to later ones.
    qunsetenv("XDG_DATA_HOME");

    EXPECT_EQ(Lauf.Rueckgabe, Fall.Rueckgabe) << Lauf.Fehler.toStdString();
    EXPECT_EQ(LiesDatei(Ziel), Datei);
    // Nothing may have been added beside the teacher's file either, such as a temporary or backup
    // file written where the link leads.
    EXPECT_EQ(fribo::testhilfen::Eintraege(Privat), std::vector<std::string>{"andere-klasse.txt"});
    struct stat Status {};
    ASSERT_EQ(::stat(Ziel.c_str(), &Status), 0);
    // The mask drops the bits for the file type and keeps the permissions with the set-id and
    // sticky bits, so the value can be compared with 0600 directly.
    EXPECT_EQ(Status.st_mode & 07777, 0600u);
    // The links must still be links: a program that replaced one by a file of its own would leave
    // the target alone and yet fail here.
    for (const fs::path& Name : Gepflanzt)
        EXPECT_TRUE(fs::is_symlink(Name)) << Name;
    if (Fall.Rueckgabe == 0) {
        // The year is closed into the next free name beside the file.
        EXPECT_EQ(LiesDatei(Rangliste), "\x01");
        EXPECT_TRUE(Lauf.Ausgabe.contains("-2.txt")) << Lauf.Ausgabe.toStdString();
        return;
    }
    EXPECT_EQ(LiesDatei(Rangliste), Vorher);
    EXPECT_TRUE(Lauf.Ausgabe.isEmpty()) << Lauf.Ausgabe.toStdString();
    const QStringList Meldung = Zeilen(Lauf.Fehler);
    ASSERT_EQ(Meldung.size(), 1) << Lauf.Fehler.toStdString();
    // With two planted backup names this expects today's, the first in the list; a binary file
    // plants nothing, so there the ranking file itself must be named.
    const fs::path Genannt = Gepflanzt.empty() ? Rangliste : Gepflanzt.front();
    EXPECT_TRUE(Meldung[0].contains(QString::fromStdString("\"" + Genannt.string() + "\"")))
        << Meldung[0].toStdString();
    if (Fall.Was == TGepflanzt::Binaer) {
        EXPECT_TRUE(Meldung[0].contains(QStringLiteral("keine Rangliste")))
            << Meldung[0].toStdString();
    }
    // A refused change leaves no temporary file, backup or archive in the class folder. With a
    // planted ranking file the one entry is the link.
    EXPECT_EQ(fribo::testhilfen::Eintraege(Klasse), std::vector<std::string>{"sieger.txt"});
}

INSTANTIATE_TEST_SUITE_P(Kommandozeile, Gepflanzt, ::testing::ValuesIn(GEPFLANZT),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
