// The command line of the built program: what --csv writes to which stream and with which
// exit code, without any display.

#include "gemeinsam/dateien.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rueckgabe stays -1 when the program did not start, ran too long or crashed. No test expects -1,
// so such a run cannot pass for a normal exit.
struct TLauf {
    int Rueckgabe = -1;
    QByteArray Ausgabe;
    QByteArray Fehler;
};

// Runs the program with no display at all and a German locale.
TLauf Starte(const QStringList& Argumente) {
    QProcess Prozess;
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    // Without these variables Qt finds no screen to connect to, so a run that needs one would fail
    // even on a developer's desktop.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Umgebung.remove(QString::fromLatin1(Name));
    // LC_ALL outranks the other locale variables, so the result does not depend on the settings of
    // the machine that runs the tests.
    Umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    Prozess.setProcessEnvironment(Umgebung);
    Prozess.start(QStringLiteral(FRIBO_AUSWERTUNG), Argumente);
    TLauf Lauf;
    // On a timeout or a crash both outputs stay empty as well. Leaving the function destroys the
    // QProcess, which kills a program still running.
    if (!Prozess.waitForFinished(60000) || Prozess.exitStatus() != QProcess::NormalExit)
        return Lauf;
    Lauf.Rueckgabe = Prozess.exitCode();
    Lauf.Ausgabe = Prozess.readAllStandardOutput();
    Lauf.Fehler = Prozess.readAllStandardError();
    return Lauf;
}

// Empty parts are dropped, so the line break at the end of a message does not count as another
// line: "a\n" gives one entry.
QStringList Zeilen(const QByteArray& Text) {
    return QString::fromUtf8(Text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A damaged line is reported but does not make the run fail: the exit code is still 0 and the
// table is complete. The report goes to the other stream, so a redirected CSV stays byte for byte
// the same as the golden file.
TEST(Kommandozeile, CsvOfAClassGoesToStandardOutputAndDamagedLinesToStandardError) {
    const TLauf Lauf =
        Starte({QStringLiteral("--csv"), QStringLiteral(FRIBO_TESTDATEN "/klasse.txt")});
    EXPECT_EQ(Lauf.Rueckgabe, 0);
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
    // A plain file used as if it were a folder. The system reports "datei/sieger.txt" with a
    // different error than a missing file, yet the user must get the same message.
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
        // Has to stop this test on a mismatch, because the next lines read Meldung[0].
        ASSERT_EQ(Meldung.size(), 1) << Lauf.Fehler.toStdString();
        EXPECT_TRUE(Meldung[0].contains(Fall.Pfad)) << Meldung[0].toStdString();
        EXPECT_TRUE(Meldung[0].contains(Fall.Teil)) << Meldung[0].toStdString();
    }
}

TEST(Kommandozeile, AFileWithoutReadPermissionGivesExitCodeTwo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.filePath(QStringLiteral("sieger.txt"));
    fribo::testhilfen::SchreibeDatei(Pfad.toStdString(), "Lena;1;2;3;4;5\r\x01");
    // Mode 0 takes away every permission on the file. The temporary folder can still remove it,
    // since deleting needs rights on the folder and not on the file.
    ASSERT_EQ(::chmod(Pfad.toLocal8Bit().constData(), 0), 0);
    const TLauf Lauf = Starte({QStringLiteral("--csv"), Pfad});
    EXPECT_EQ(Lauf.Rueckgabe, 2);
    EXPECT_TRUE(Lauf.Ausgabe.isEmpty());
    ASSERT_EQ(Zeilen(Lauf.Fehler).size(), 1);
    EXPECT_TRUE(Zeilen(Lauf.Fehler)[0].contains(Pfad));
}

// A file of zero bytes is a valid list without results, unlike a missing file, which gives exit
// code 2.
TEST(Kommandozeile, AnEmptyFileGivesTheHeaderAlone) {
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.filePath(QStringLiteral("sieger.txt"));
    fribo::testhilfen::SchreibeDatei(Pfad.toStdString(), "");
    const TLauf Lauf = Starte({QStringLiteral("--csv"), Pfad});
    EXPECT_EQ(Lauf.Rueckgabe, 0);
    // The output begins with the UTF-8 byte order mark. The last hex escape ends before "Rang"
    // because R is not a hex digit.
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
    // Only the major version is fixed, so a new minor version does not break the test.
    EXPECT_TRUE(Version.Ausgabe.startsWith("fribo-auswertung 1.")) << Version.Ausgabe.toStdString();

    // An unknown option, a missing file name and one file too many. Wrong calls give 1, and
    // unreadable files give 2. The last call names files that need not exist and still gives 1, so
    // the arguments are judged before any file is opened.
    for (const QStringList& Falsch :
         {QStringList{QStringLiteral("--gibtsnicht")}, QStringList{QStringLiteral("--csv")},
          QStringList{QStringLiteral("--csv"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}}) {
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
TEST(Kommandozeile, LoeschenUmbenennenSchuljahr) {
    const std::string A = "Lena;4;18;780;85,71;14.12.2024 11:13:05\r";
    const std::string C = "Lena M.;3;9;400;50;14.12.2024 11:16:05\r";
    const std::string B = "Popo;1;3;100;30;14.12.2024 11:14:05\r";
    // Results end with a carriage return and the file with a single byte 1, which must still be
    // there after each change.
    const std::string Datei = A + C + B + '\x01';
    struct TFall {
        const char* Name;
        QStringList Argumente; // the file follows
        int Rueckgabe;
        // Empty can stand for "unchanged" because no command here leaves an empty file: closing
        // the school year still leaves the end byte.
        std::string Nachher; // empty: unchanged
        const char* Meldung; // in standard output or error
    };
    // Merging keeps both pupils' results: "Lena M.;3;9;400" becomes "Lena;3;9;400" in the same
    // place, between the lines with 780 and 100, and Lena's own line is not touched.
    const TFall Faelle[] = {
        {"delete a pupil", {"--loesche", "Popo"}, 0, A + C + '\x01', "1 Ergebnis von \"Popo\" gelöscht"},
        {"merge two names", {"--umbenennen", "Lena M.", "Lena"}, 0,
         A + "Lena;3;9;400;50;14.12.2024 11:16:05\r" + B + '\x01',
         "\"Lena M.\" heißt jetzt \"Lena\" (1 Ergebnis)"},
        {"close the school year", {"--schuljahr"}, 0, "\x01", "sieger-20"},
        {"unknown pupil", {"--loesche", "Niemand"}, 2, "", "kein Ergebnis von \"Niemand\""},
        {"name with ;", {"--umbenennen", "Popo", "a;b"}, 2, "", "\";\""},
        {"empty name", {"--umbenennen", "Popo", ""}, 2, "", "leer"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        QTemporaryDir Ordner;
        ASSERT_TRUE(Ordner.isValid());
        const std::string Pfad = Ordner.filePath(QStringLiteral("sieger.txt")).toStdString();
        fribo::testhilfen::SchreibeDatei(Pfad, Datei);
        // Set in the test's own process, from which Starte copies the environment, so it must come
        // before the call. It sends the kept lines into the temporary folder instead of the real
        // data folder of whoever runs the tests.
        qputenv("XDG_DATA_HOME", Ordner.filePath(QStringLiteral("daten")).toUtf8());
        const TLauf Lauf = Starte(Fall.Argumente + QStringList{QString::fromStdString(Pfad)});
        EXPECT_EQ(Lauf.Rueckgabe, Fall.Rueckgabe) << Lauf.Fehler.toStdString();
        EXPECT_EQ(fribo::testhilfen::LiesDatei(Pfad), Fall.Nachher.empty() ? Datei : Fall.Nachher);
        // Success is told on standard output and refusal on standard error, so the exit code
        // decides where to look.
        const QByteArray& Text = Fall.Rueckgabe == 0 ? Lauf.Ausgabe : Lauf.Fehler;
        EXPECT_TRUE(Text.contains(Fall.Meldung)) << Text.toStdString();
        if (Fall.Rueckgabe == 0 && Fall.Argumente.first() == "--loesche") {
            // The name of the file with the removed lines is taken from the program's own message:
            // 23 characters, of which "entfernt-" is the first 9. Qt puts the organisation and
            // program names below the data folder.
            const std::string Gesichert = fribo::testhilfen::LiesDatei(
                Ordner.filePath(QStringLiteral("daten/Fribo/fribo-auswertung")).toStdString() +
                "/" + Lauf.Ausgabe.mid(Lauf.Ausgabe.indexOf("entfernt-"), 23).toStdString());
            // The kept line ends with a line feed, not with the carriage return it had in the
            // results file.
            EXPECT_NE(Gesichert.find("Popo;1;3;100;30;14.12.2024 11:14:05\n"), std::string::npos)
                << Gesichert;
        }
    }
    // The folder it names is gone by now, so later runs in this process must not inherit it.
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
