// The class board in the real program's windows on a real X server (run by
// tafel_xvfb_test.sh under Xvfb with openbox): F11 fills the screen with it, a result saved
// the way Fribo saves appears on it marked, a file that goes away leaves the rows with a
// note, the title names the class (its settings' name, else the folder's), and Escape brings
// back the table.

#include "evaluation/formauswertung.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "gemeinsam/testanwendung.h"
#include "gemeinsam/wie_fribo.h"
#include "results/rangliste.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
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

// How long the test waits for what a busy machine may be slow to do: a window shown, a load,
// a frame drawn. A passing test goes on as soon as it sees it happen.
constexpr int GEDULD_MS = 60'000;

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
    SpeichereWieFribo(TRangliste(Umgebung), Ergebnis);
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
        testhilfen::FangeMeldungen([](const QString& Meldung) { QFAIL(qPrintable(Meldung)); });
        auto* Anbindung = new TTafelanbindung(Fenster, TRegionaleEinstellungen::Deutsch());
        TFormTafel& Tafel = Anbindung->Tafel();
        // The fading stands still, so that a slow machine sees the same picture.
        Tafel.Ansicht().SetzeUhr([] { return qint64{0}; });
        Fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&Fenster, GEDULD_MS));
        QSignalSpy Geladen(&Fenster, &TFormAuswertung::Geladen);
        Fenster.Oeffne(Datei);
        QVERIFY(Geladen.wait(GEDULD_MS));

        // F11 in the table's window: the board fills the screen.
        QTest::keyClick(&Fenster, Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowExposed(&Tafel, GEDULD_MS));
        QTRY_COMPARE_WITH_TIMEOUT(Tafel.geometry(), Fenster.screen()->geometry(), GEDULD_MS);
        QCOMPARE(Tafel.Tafel().Zeilen.size(), std::size_t{2});
        QTRY_VERIFY_WITH_TIMEOUT(Tafel.Ruht(), GEDULD_MS);
        QCOMPARE(Anbindung->Aktion().text(), QStringLiteral("Klassentafel"));
        QVERIFY(Fenster.Menue(TMenueplatz::Ansicht)->actions().contains(&Anbindung->Aktion()));

        // Without the class's settings the title names the folder.
        auto* Titel = Tafel.findChild<QLabel*>(QStringLiteral("Titel"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            Titel->text().startsWith(QStringLiteral("Rechenwettbewerb der Klasse %1 – ")
                                         .arg(QDir(Ordner.path()).dirName())),
            qPrintable(Titel->text()), GEDULD_MS);

        // The table's level filter applies to the board.
        auto* Stufe = Fenster.findChild<QComboBox*>(QStringLiteral("ComboStufe"));
        Stufe->setCurrentIndex(Stufe->findData(4));
        QTRY_VERIFY_WITH_TIMEOUT(Tafel.Tafel().Zeilen.empty(), GEDULD_MS);
        Stufe->setCurrentIndex(Stufe->findData(0));
        QTRY_COMPARE_WITH_TIMEOUT(Tafel.Tafel().Zeilen.size(), std::size_t{2}, GEDULD_MS);

        // The teacher names the class; another computer saves a better result: it shows at the
        // top, highlighted, and the next load brings the name.
        QFile Vorgaben(Ordner.filePath(QStringLiteral("vorgaben.txt")));
        QVERIFY(Vorgaben.open(QIODevice::WriteOnly));
        Vorgaben.write("Fribo-Vorgaben 1\nklasse=4a\n");
        Vorgaben.close();
        Speichere(Datei, "Zoë", 1500);
        QTRY_VERIFY_WITH_TIMEOUT(
            !Tafel.Tafel().Zeilen.empty() && Tafel.Tafel().Zeilen[0].Spieler == "Zoë", GEDULD_MS);
        QTRY_VERIFY2_WITH_TIMEOUT(
            Titel->text().startsWith(QStringLiteral("Rechenwettbewerb der Klasse 4a – ")),
            qPrintable(Titel->text()), GEDULD_MS);
        QCOMPARE(Tafel.Ansicht().Hervorhebung(0), 1.0);
        QVERIFY(!Tafel.Ruht());
        // On the screen: the top row in the highlight's colour, which only a new result has,
        // once the rows are in their places and the X server has the last frame.
        QTRY_VERIFY_WITH_TIMEOUT(!Tafel.Ansicht().Gleitet(), GEDULD_MS);
        const QRect Zeile = Tafel.Ansicht().visualRect(Tafel.Ansicht().model()->index(0, 1));
        const QPoint Punkt =
            Tafel.Ansicht().viewport()->mapToGlobal(QPoint(Zeile.right() - 4, Zeile.center().y()));
        QImage Bild;
        QColor Farbe;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                Bild = Fenster.screen()->grabWindow(0).toImage();
                Farbe = Bild.pixelColor(Punkt);
                return Farbe.red() > 200 && Farbe.green() > 150 && Farbe.blue() < 200;
            }(),
            qPrintable(Farbe.name()), GEDULD_MS);
        Bild.save(QStringLiteral("tafel_xvfb.png"));

        // The file goes away: the rows stay, with a note, and so does the time they were read.
        auto* Stand = Tafel.findChild<QLabel*>(QStringLiteral("Stand"));
        const QString StandVorher = Stand->text();
        QVERIFY(StandVorher.startsWith(QStringLiteral("Stand: ")));
        QTest::qWait(1100); // a reload now would show another second
        QFile::remove(Datei);
        auto* Hinweis = Tafel.findChild<QLabel*>(QStringLiteral("Hinweis"));
        QTRY_COMPARE_WITH_TIMEOUT(Hinweis->text(),
                                  QStringLiteral("Die Rangliste ist gerade nicht erreichbar"),
                                  GEDULD_MS);
        QCOMPARE(Tafel.Tafel().Zeilen.size(), std::size_t{3});
        QCOMPARE(Stand->text(), StandVorher);
        Speichere(Datei, "Ömer", 100);
        QTRY_VERIFY_WITH_TIMEOUT(Hinweis->text().isEmpty(), GEDULD_MS);

        // Escape: back to the table.
        QTest::keyClick(&Tafel, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!Tafel.isVisible(), GEDULD_MS);
        QVERIFY(Fenster.isVisible());
    }
};

FRIBO_TEST_MAIN(TTafelXvfbTest)
#include "tafel_xvfb_test.moc"
