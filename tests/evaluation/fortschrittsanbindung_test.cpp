// The progress chart and the printed page in the main window (offscreen): the chart follows
// the chosen pupil, a reload and the seconds and decimals coming after the rows, the output
// actions are usable only with a pupil, and "Als PDF speichern…" writes that pupil's page.

#include "evaluation/formauswertung.h"
#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "evaluation/fortschrittsanbindung.h"
#include "fortschritt/beispiel.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/testanwendung.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

using namespace fribo;
using namespace fribo::testhilfen;

// Every test writes a small result file into a fresh temporary folder, lets the window load it and
// types part of a name into the filter so that one pupil remains. It then checks two ends: the
// data held by the chart, and the text that the external program pdftotext reads back from a
// written PDF. Loads end with a signal, so WarteAufLaden wraps whatever starts one. Folder, window
// and binding are rebuilt for each test, so nothing carries over.
class TFortschrittsanbindungTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;
    std::unique_ptr<TFormAuswertung> Fenster;
    // Set anew by init() and not deleted here. It was built on *Fenster, so it must not be used
    // once cleanup() has destroyed the window.
    TFortschrittsanbindung* Anbindung = nullptr;

    QString Datei(const char* Name) const { return Ordner->filePath(QString::fromUtf8(Name)); }

    // QSignalSpy::wait() counts only signals that arrive after it starts. Anstoss may therefore
    // only set the load going: a signal sent before Anstoss returns would not count, and the
    // result would be false after 20 seconds.
    bool WarteAufLaden(const std::function<void()>& Anstoss) {
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Anstoss();
        return Geladen.wait(20000);
    }

    std::size_t Punkte() const { return Anbindung->Ansicht().GibMirDaten().Punkte.size(); }

    // Writes the page to a file, then has pdftotext print it to standard output ("-"). With
    // -layout the cells of a table row stay side by side, which the row pattern further down
    // relies on.
    QString PdfText(const char* Name) {
        Anbindung->SpeichereAlsPdf(Datei(Name));
        QProcess Text;
        Text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), Datei(Name), QStringLiteral("-")});
        // Also false when the program could not be started, so the caller gets this placeholder
        // then too.
        if (!Text.waitForFinished(30000))
            return QStringLiteral("(pdftotext hängt)");
        return QString::fromUtf8(Text.readAllStandardOutput());
    }

private slots:
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        Fenster = std::make_unique<TFormAuswertung>(TRegionaleEinstellungen::Deutsch());
        // QFAIL returns from the lambda only: the failure is recorded with the message's text, but
        // the test's own body runs on.
        FangeMeldungen([](const QString& Meldung) { QFAIL(qPrintable(Meldung)); });
        Anbindung = new TFortschrittsanbindung(*Fenster);
        Fenster->show();
    }
    // The window goes first because the file it has loaded lies in the folder, which QTemporaryDir
    // deletes along with its contents.
    void cleanup() {
        Fenster.reset();
        Ordner.reset();
    }

    void ChartAndOutputFollowThePupilInView() {
        // Two rows for Jürgen around one for Lena: he must get 2 points, and her date must stay
        // out of his page.
        SchreibeDatei(Datei("sieger.txt").toStdString(),
                      "Jürgen;4;18;1250;85,71;14.12.2024 11:13:05\r"
                      "Lena;5;20;1000;100;02.01.2025 08:00:00\r"
                      "Jürgen;3;15;990;75;31.12.2024\r\x01");
        QVERIFY(WarteAufLaden([&] { Fenster->Oeffne(Datei("sieger.txt")); }));
        QVERIFY(!Anbindung->PdfAktion().isEnabled());
        QVERIFY(!Anbindung->DruckAktion().isEnabled());
        QCOMPARE(Anbindung->DruckAktion().shortcut(), QKeySequence(QKeySequence::Print));
        QVERIFY(Fenster->Menue(TMenueplatz::Ausgabe)->actions().contains(&Anbindung->PdfAktion()));
        QCOMPARE(Punkte(), std::size_t{0});

        QLineEdit* Name = Fenster->findChild<QLineEdit*>(QStringLiteral("EditName"));
        QVERIFY(Name);
        // A part of the name is enough: "rgen" occurs in Jürgen but not in Lena, so a single pupil
        // is left.
        QTest::keyClicks(Name, QStringLiteral("rgen"));
        QTRY_COMPARE(Anbindung->Schueler(), QStringLiteral("Jürgen"));
        QCOMPARE(Punkte(), std::size_t{2});
        QVERIFY(Anbindung->PdfAktion().isEnabled());
        QVERIFY(Anbindung->DruckAktion().isEnabled());

        // Another computer saves a new result of his: the chart takes it in.
        const std::string Neu = Datei("sieger.txt.Xy12Ab").toStdString();
        // Written in full under another name first, so the window never meets a half-written
        // sieger.txt. Jürgen now has three rows, hence 3 points after the reload.
        SchreibeDatei(Neu, "Jürgen;5;25;1500;100;03.01.2025 09:00:00\r"
                           "Jürgen;4;18;1250;85,71;14.12.2024 11:13:05\r"
                           "Lena;5;20;1000;100;02.01.2025 08:00:00\r"
                           "Jürgen;3;15;990;75;31.12.2024\r\x01");
        // Only the rename starts this load. Nobody calls Oeffne again, so the window has to notice
        // the replaced file by itself.
        QVERIFY(WarteAufLaden(
            [&] { std::filesystem::rename(Neu, Datei("sieger.txt").toStdString()); }));
        QCOMPARE(Punkte(), std::size_t{3});

        Anbindung->SpeichereAlsPdf(Datei("juergen.pdf"));
        QProcess Text;
        Text.start(QStringLiteral("pdftotext"), {Datei("juergen.pdf"), QStringLiteral("-")});
        QVERIFY(Text.waitForFinished(30000));
        const QString Inhalt = QString::fromUtf8(Text.readAllStandardOutput());
        QVERIFY2(Inhalt.contains(QStringLiteral("Fribo – Ergebnisse von Jürgen")),
                 qPrintable(Inhalt));
        QVERIFY2(Inhalt.contains(QStringLiteral("03.01.2025 09:00:00")), qPrintable(Inhalt));
        QVERIFY2(!Inhalt.contains(QStringLiteral("02.01.2025")), qPrintable(Inhalt)); // Lena's

        Name->clear();
        QTRY_COMPARE(Anbindung->Schueler(), QString());
        QCOMPARE(Punkte(), std::size_t{0});
        QVERIFY(!Anbindung->PdfAktion().isEnabled());
    }

    // The task view works out the figures after the rows are shown; the chart and the page
    // take them then, and a reload's new rows show without the old figures.
    void ChartAndPageTakeTheFiguresWhenTheyCome() {
        SchreibeDatei(Datei("sieger.txt").toStdString(),
                      "Jürgen;4;18;1250;85,71;14.12.2024 11:13:05\r"
                      "Jürgen;3;15;990;75;31.12.2024 10:00:00\r\x01");
        QVERIFY(WarteAufLaden([&] { Fenster->Oeffne(Datei("sieger.txt")); }));
        QTest::keyClicks(Fenster->findChild<QLineEdit*>(QStringLiteral("EditName")),
                         QStringLiteral("rgen"));
        QTRY_COMPARE(Anbindung->Schueler(), QStringLiteral("Jürgen"));
        // Returns a copy of the present state, so it is called again for each check; a stored
        // result would not show later changes.
        const auto Angaben = [&] { return Anbindung->Ansicht().GibMirDaten().Angaben; };
        QCOMPARE(Angaben().size(), std::size_t{2});
        QVERIFY(!Angaben()[0].Bekannt() && !Angaben()[1].Bekannt());
        QVERIFY(!PdfText("ohne.pdf").contains(QStringLiteral("Kommazahlen")));

        // Only the result of 14.12. gets figures, 12 seconds and with decimals. The one of 31.12.
        // gets none and has to stay unknown.
        Fenster->SetzeErgebnisangaben(testhilfen::Angaben(
            Fenster->Modell().ErgebnisseVon(QStringLiteral("Jürgen")), {{0, 12, true}}));
        // Oldest first: the result of 14.12. comes before that of 31.12.
        QCOMPARE(Angaben()[0].Sekunden, 12);
        QVERIFY(Angaben()[0].MitKommazahlen());
        QVERIFY(!Angaben()[1].Bekannt());
        const QString Text = PdfText("mit.pdf");
        // \s+ accepts whatever gap the layout leaves between columns. With MultilineOption, $
        // matches at the end of a line, so "ja" must be the last thing on its line.
        QVERIFY2(QRegularExpression(QStringLiteral("14\\.12\\.2024 11:13:05\\s+4\\s+18\\s+1250\\s+"
                                                   "85,71\\s+12\\s+ja\\s*$"),
                                    QRegularExpression::MultilineOption)
                     .match(Text)
                     .hasMatch(),
                 qPrintable(Text));

        // A reload: the figures were made for the rows before it.
        const std::string Neu = Datei("sieger.txt.Xy12Ab").toStdString();
        // The two old rows come back unchanged beside a new one. Even the row that had 12 seconds
        // must be unknown afterwards.
        SchreibeDatei(Neu, "Jürgen;4;18;1250;85,71;14.12.2024 11:13:05\r"
                           "Jürgen;3;15;990;75;31.12.2024 10:00:00\r"
                           "Jürgen;5;25;1500;100;03.01.2025 09:00:00\r\x01");
        QVERIFY(WarteAufLaden(
            [&] { std::filesystem::rename(Neu, Datei("sieger.txt").toStdString()); }));
        QCOMPARE(Angaben().size(), std::size_t{3});
        for (const TPunktangaben& Angabe : Angaben())
            QVERIFY(!Angabe.Bekannt());
    }
};

// The class has Q_OBJECT in a .cpp file, so moc's output is included at the end, where the class
// is already complete.
FRIBO_TEST_MAIN(TFortschrittsanbindungTest)
#include "fortschrittsanbindung_test.moc"
