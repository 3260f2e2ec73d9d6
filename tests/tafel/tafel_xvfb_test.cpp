// The class board in the real program's windows on a real X server (run by
// tafel_xvfb_test.sh under Xvfb with openbox): F11 fills the screen with it, a result saved
// the way Fribo saves appears on it marked, a file that goes away leaves the rows with a
// note, and Escape brings back the table.

#include "evaluation/formauswertung.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "results/rangliste.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace fribo;

namespace {

// Saves a competition's result through the ranking file's own locked, atomic save, stamped
// with the present moment.
void Speichere(const QString& Datei, const char* Name, int Erfolgszahl) {
    TErgebnisUmgebung Umgebung;
    Umgebung.Regional = TRegionaleEinstellungen::Deutsch();
    Umgebung.Dateipfad = Datei.toStdString();
    TDatensatz Ergebnis;
    Ergebnis.Teilnehmer = Name;
    Ergebnis.Stufe = 3;
    Ergebnis.AnzahlAufgaben = 20;
    Ergebnis.AnzahlRichtige = 18;
    Ergebnis.Erfolgszahl = Erfolgszahl;
    Ergebnis.Quote = 90;
    TRangliste(Umgebung).SpeichereErfolg(Ergebnis);
}

} // namespace

class TTafelXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void folgtEinerSpeicherung() {
        if (QTime::currentTime() > QTime(23, 59, 30))
            QSKIP("the day would change during the test");
        QTemporaryDir Ordner;
        const QString Datei = Ordner.filePath(QStringLiteral("sieger.txt"));
        Speichere(Datei, "Lena", 1200);
        Speichere(Datei, "Jürgen", 900);

        TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
        Fenster.SetzeMelder([](const QString& Meldung) { QFAIL(qPrintable(Meldung)); });
        auto* Anbindung = new TTafelanbindung(Fenster, TRegionaleEinstellungen::Deutsch());
        TFormTafel& Tafel = Anbindung->Tafel();
        // The fading stands still, so that a slow machine sees the same picture.
        Tafel.Ansicht().SetzeUhr([] { return qint64{0}; });
        Fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&Fenster));
        QSignalSpy Geladen(&Fenster, &TFormAuswertung::Geladen);
        Fenster.Oeffne(Datei);
        QVERIFY(Geladen.wait(10000));

        // F11 in the table's window: the board fills the screen.
        QTest::keyClick(&Fenster, Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowExposed(&Tafel));
        QTRY_COMPARE(Tafel.geometry(), Fenster.screen()->geometry());
        QCOMPARE(Tafel.Tafel().Zeilen.size(), std::size_t{2});
        QTRY_VERIFY(Tafel.Ruht());
        QCOMPARE(Anbindung->Aktion().text(), QStringLiteral("Klassentafel"));
        QVERIFY(Fenster.findChild<QMenu*>(QStringLiteral("MenueAnsicht"))
                    ->actions()
                    .contains(&Anbindung->Aktion()));

        // The table's level filter applies to the board.
        auto* Stufe = Fenster.findChild<QComboBox*>(QStringLiteral("ComboStufe"));
        Stufe->setCurrentIndex(Stufe->findData(4));
        QTRY_VERIFY(Tafel.Tafel().Zeilen.empty());
        Stufe->setCurrentIndex(Stufe->findData(0));
        QTRY_COMPARE(Tafel.Tafel().Zeilen.size(), std::size_t{2});

        // Another computer saves a better result: it shows at the top, highlighted.
        Speichere(Datei, "Zoë", 1500);
        QTRY_VERIFY_WITH_TIMEOUT(
            !Tafel.Tafel().Zeilen.empty() && Tafel.Tafel().Zeilen[0].Spieler == "Zoë", 20000);
        QCOMPARE(Tafel.Ansicht().Hervorhebung(0), 1.0);
        QVERIFY(!Tafel.Ruht());
        // On the screen: the top row in the highlight's colour, which only a new result has.
        QTRY_VERIFY(!Tafel.Ansicht().Gleitet()); // the rows are in their places
        const QImage Bild = Fenster.screen()->grabWindow(0).toImage();
        const QRect Zeile = Tafel.Ansicht().visualRect(Tafel.Ansicht().model()->index(0, 1));
        const QPoint Punkt =
            Tafel.Ansicht().viewport()->mapToGlobal(QPoint(Zeile.right() - 4, Zeile.center().y()));
        const QColor Farbe = Bild.pixelColor(Punkt);
        QVERIFY2(Farbe.red() > 200 && Farbe.green() > 150 && Farbe.blue() < 200,
                 qPrintable(Farbe.name()));
        Bild.save(QStringLiteral("tafel_xvfb.png"));

        // The file goes away: the rows stay, with a note, and so does the time they were read.
        auto* Stand = Tafel.findChild<QLabel*>(QStringLiteral("Stand"));
        const QString StandVorher = Stand->text();
        QVERIFY(StandVorher.startsWith(QStringLiteral("Stand: ")));
        QTest::qWait(1100); // a reload now would show another second
        QFile::remove(Datei);
        auto* Hinweis = Tafel.findChild<QLabel*>(QStringLiteral("Hinweis"));
        QTRY_COMPARE_WITH_TIMEOUT(
            Hinweis->text(), QStringLiteral("Die Rangliste ist gerade nicht erreichbar"), 20000);
        QCOMPARE(Tafel.Tafel().Zeilen.size(), std::size_t{3});
        QCOMPARE(Stand->text(), StandVorher);
        Speichere(Datei, "Ömer", 100);
        QTRY_VERIFY_WITH_TIMEOUT(Hinweis->text().isEmpty(), 20000);

        // Escape: back to the table.
        QTest::keyClick(&Tafel, Qt::Key_Escape);
        QTRY_VERIFY(!Tafel.isVisible());
        QVERIFY(Fenster.isVisible());
    }
};

QTEST_MAIN(TTafelXvfbTest)
#include "tafel_xvfb_test.moc"
