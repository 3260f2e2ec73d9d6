// Following the ranking file as a network drive shows it: the identity compared about once a
// second (change notification sees no other computer's writes there), an unchanged file left
// alone, and a reload of its own that fails keeping the rows shown.

#include "evaluation/dateiwaechter.h"
#include "evaluation/formauswertung.h"
#include "gemeinsam/dateien.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

const std::string ZWEI = "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
                         "Tim;3;20;980;95,24;15.12.2024 16:02:40\r\x01";
const std::string DREI = "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
                         "Tim;3;20;980;95,24;15.12.2024 16:02:40\r"
                         "Ida;2;10;400;50;16.12.2024 08:00:00\r\x01";

} // namespace

class TNachladenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;

    QString Datei() const { return Ordner->filePath(QStringLiteral("sieger.txt")); }
    // A save as Fribo makes it: a new file renamed over the old one.
    void Speichere(const std::string& Inhalt) {
        const std::string Neu = Datei().toStdString() + ".Xy12";
        SchreibeDatei(Neu, Inhalt);
        std::filesystem::rename(Neu, Datei().toStdString());
    }

private slots:
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
    }
    void cleanup() { Ordner.reset(); }

    // Without change notification, as on a share: only the comparison sees the change, once
    // per new state, and not at all while the file stays as shown.
    void SeesEveryNewStateByComparingAlone() {
        SchreibeDatei(Datei().toStdString(), ZWEI);
        TDateiwaechter Waechter(50, false);
        QSignalSpy Geaendert(&Waechter, &TDateiwaechter::Geaendert);
        Waechter.Beobachte(Datei());
        Waechter.Geladen(TDateikennung::Von(Datei()));
        QVERIFY(!Geaendert.wait(400)); // eight comparisons of an unchanged file

        Speichere(DREI);
        QVERIFY(Geaendert.wait(10000));
        QVERIFY(!Geaendert.wait(400));
        QCOMPARE(Geaendert.size(), 1);

        // Shown now: quiet again. Then deleted, and made anew: two more states.
        Waechter.Geladen(TDateikennung::Von(Datei()));
        QVERIFY(!Geaendert.wait(300));
        QVERIFY(QFile::remove(Datei()));
        QVERIFY(Geaendert.wait(10000));
        Waechter.Geladen(TDateikennung::Von(Datei()));
        Speichere(ZWEI);
        QVERIFY(Geaendert.wait(10000));
        QCOMPARE(Geaendert.size(), 3);
    }

    // A change while a load runs is reported again once that load's state is shown.
    void ReportsAChangeMadeDuringTheLoad() {
        SchreibeDatei(Datei().toStdString(), ZWEI);
        const TDateikennung Alt = TDateikennung::Von(Datei());
        TDateiwaechter Waechter(50, false);
        QSignalSpy Geaendert(&Waechter, &TDateiwaechter::Geaendert);
        Waechter.Beobachte(Datei());
        Speichere(DREI);
        Waechter.Geladen(Alt);
        QVERIFY(Geaendert.wait(10000));
        Waechter.Geladen(Alt); // that reload still read the old state
        QVERIFY(Geaendert.wait(10000));
    }

    // The list deleted and made again: the rows stay meanwhile, the status bar says why, and
    // the new list ends in the table without anything done by hand.
    void KeepsTheRowsWhileTheListIsGoneAndTakesItBack() {
        SchreibeDatei(Datei().toStdString(), ZWEI);
        TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
        QStringList Meldungen;
        Fenster.SetzeMelder([&](const QString& Meldung) { Meldungen << Meldung; });
        QSignalSpy Geladen(&Fenster, &TFormAuswertung::Geladen);
        Fenster.Oeffne(Datei());
        QVERIFY(Geladen.wait(20000));
        auto* Tabelle = Fenster.findChild<QTableView*>(QStringLiteral("Tabelle"));
        auto* Status = Fenster.findChild<QLabel*>(QStringLiteral("Statustext"));
        auto* Stand = Fenster.findChild<QLabel*>(QStringLiteral("Standtext"));
        QVERIFY(Tabelle && Status && Stand);
        QCOMPARE(Tabelle->model()->rowCount(), 2);
        QVERIFY(Fenster.Stand().isValid());
        QCOMPARE(Stand->text(), QStringLiteral("Stand: ") + Fenster.Stand().toString(u"HH:mm:ss"));

        QVERIFY(QFile::remove(Datei()));
        QVERIFY(Geladen.wait(20000));
        QCOMPARE(Tabelle->model()->rowCount(), 2);
        QVERIFY2(Status->text().contains(QStringLiteral("gibt es nicht")) &&
                     Status->text().contains(QStringLiteral("Die Tabelle zeigt den Stand von")),
                 qPrintable(Status->text()));
        QVERIFY(!Fenster.Ladefehlertext().isEmpty());

        Speichere(DREI);
        QVERIFY(Geladen.wait(20000));
        QCOMPARE(Tabelle->model()->rowCount(), 3);
        QCOMPARE(Status->text(), QStringLiteral("3 Ergebnisse, 3 Schüler"));
        QVERIFY(Fenster.Ladefehlertext().isEmpty());
        QVERIFY(Meldungen.isEmpty()); // reloads of its own show no box
    }
};

QTEST_MAIN(TNachladenTest)
#include "nachladen_test.moc"
