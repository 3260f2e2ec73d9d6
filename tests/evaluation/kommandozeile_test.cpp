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

struct TLauf {
    int Rueckgabe = -1;
    QByteArray Ausgabe;
    QByteArray Fehler;
};

// Runs the program with no display at all and a German locale.
TLauf Starte(const QStringList& Argumente) {
    QProcess Prozess;
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Umgebung.remove(QString::fromLatin1(Name));
    Umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    Prozess.setProcessEnvironment(Umgebung);
    Prozess.start(QStringLiteral(FRIBO_AUSWERTUNG), Argumente);
    TLauf Lauf;
    if (!Prozess.waitForFinished(60000) || Prozess.exitStatus() != QProcess::NormalExit)
        return Lauf;
    Lauf.Rueckgabe = Prozess.exitCode();
    Lauf.Ausgabe = Prozess.readAllStandardOutput();
    Lauf.Fehler = Prozess.readAllStandardError();
    return Lauf;
}

QStringList Zeilen(const QByteArray& Text) {
    return QString::fromUtf8(Text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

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
    fribo::testhilfen::SchreibeDatei(Pfad.toStdString(), "");
    const TLauf Lauf = Starte({QStringLiteral("--csv"), Pfad});
    EXPECT_EQ(Lauf.Rueckgabe, 0);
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
    EXPECT_TRUE(Version.Ausgabe.startsWith("fribo-auswertung 1.")) << Version.Ausgabe.toStdString();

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

} // namespace
