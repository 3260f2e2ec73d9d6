// Following the ranking file as a network drive shows it: the identity compared about once a
// second (change notification sees no other computer's writes there), an unchanged file left
// alone, a reload of its own that fails keeping the rows shown, and closing while a look at
// the file or a load hangs as on a share that has gone away.

#include "evaluation/dateiwaechter.h"
#include "evaluation/formauswertung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/stille_freigabe.h"
#include "gemeinsam/testanwendung.h"
#include "widgets/nebenarbeit.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

const std::string ZWEI = "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
                         "Tim;3;20;980;95,24;15.12.2024 16:02:40\r\x01";
const std::string DREI = "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
                         "Tim;3;20;980;95,24;15.12.2024 16:02:40\r"
                         "Ida;2;10;400;50;16.12.2024 08:00:00\r\x01";

// Holds whoever passes until it is opened, as a stat on a share that has gone away holds. A
// helper thread opens it after a while in any case, so that a close that waits for the held
// one still comes to an end; Geoeffnet then tells who opened it.
class TSchranke {
public:
    ~TSchranke() {
        Oeffne(false);
        if (Notausgang.joinable())
            Notausgang.join();
    }
    void Warte() {
        std::unique_lock Sperre(M);
        ++Wartende;
        Offen.wait(Sperre, [this] { return Auf; });
        --Wartende;
    }
    bool Haelt() {
        const std::lock_guard Sperre(M);
        return Wartende > 0 && !Auf;
    }
    void OeffneSpaeter(std::chrono::seconds Frist) {
        Notausgang = std::thread([this, Frist] {
            std::unique_lock Sperre(M);
            if (!Offen.wait_for(Sperre, Frist, [this] { return Auf; })) {
                Auf = true;
                VonSelbst = true;
                Offen.notify_all();
            }
        });
    }
    void Oeffne(bool VomTest = true) {
        const std::lock_guard Sperre(M);
        if (!Auf && VomTest)
            VonSelbst = false;
        Auf = true;
        Offen.notify_all();
    }
    bool VonSelbstGeoeffnet() {
        const std::lock_guard Sperre(M);
        return VonSelbst;
    }

private:
    std::mutex M;
    std::condition_variable Offen;
    bool Auf = false;
    bool VonSelbst = false;
    int Wartende = 0;
    std::thread Notausgang;
};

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
        Waechter.Geladen(KennungVon(Datei()));
        QVERIFY(!Geaendert.wait(400)); // eight comparisons of an unchanged file

        Speichere(DREI);
        QVERIFY(Geaendert.wait(10000));
        QVERIFY(!Geaendert.wait(400));
        QCOMPARE(Geaendert.size(), 1);

        // Shown now: quiet again. Then deleted, and made anew: two more states.
        Waechter.Geladen(KennungVon(Datei()));
        QVERIFY(!Geaendert.wait(300));
        QVERIFY(QFile::remove(Datei()));
        QVERIFY(Geaendert.wait(10000));
        Waechter.Geladen(KennungVon(Datei()));
        Speichere(ZWEI);
        QVERIFY(Geaendert.wait(10000));
        QCOMPARE(Geaendert.size(), 3);
    }

    // On a local disk the change notification reports a save at once, with no comparison
    // due for an hour; it is set up beside the window, once a look has found the file local.
    void SeesASaveOnALocalDiskByNotification() {
        SchreibeDatei(Datei().toStdString(), ZWEI);
        TDateiwaechter Waechter(3'600'000, true);
        QSignalSpy Geaendert(&Waechter, &TDateiwaechter::Geaendert);
        Waechter.Beobachte(Datei());
        Waechter.Geladen(KennungVon(Datei()));
        auto* Benachrichtigung = Waechter.findChild<QFileSystemWatcher*>();
        QVERIFY(Benachrichtigung);
        QTRY_VERIFY(Benachrichtigung->files().contains(Datei()));
        QTRY_COMPARE(Nebenarbeit().activeThreadCount(), 0); // the second look is done too
        QVERIFY(Geaendert.isEmpty());

        Speichere(DREI);
        QVERIFY(Geaendert.wait(10000));
        // The save renamed a new file over the watched one, whose watch ended with it; the
        // new file is watched again, so that an edit in place, which only a watch on the file
        // itself sees, is reported too.
        Waechter.Geladen(KennungVon(Datei()));
        QTRY_VERIFY(Benachrichtigung->files().contains(Datei()));
        QTRY_COMPARE(Nebenarbeit().activeThreadCount(), 0);
        SchreibeDatei(Datei().toStdString(), ZWEI);
        QVERIFY(Geaendert.wait(10000));
        QCOMPARE(Geaendert.size(), 2);
    }

    // A change while a load runs is reported again once that load's state is shown.
    void ReportsAChangeMadeDuringTheLoad() {
        SchreibeDatei(Datei().toStdString(), ZWEI);
        const TDateikennung Alt = KennungVon(Datei());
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
        FangeMeldungen([&](const QString& Meldung) { Meldungen << Meldung; });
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

    // The watch is destroyed while its look at the file hangs: it returns without waiting,
    // and the look, let go afterwards, ends by itself and reaches nobody.
    void ClosingLeavesALookThatHangsBehind() {
        SchreibeDatei(Datei().toStdString(), ZWEI);
        auto Schranke = std::make_shared<TSchranke>();
        auto Waechter =
            std::make_unique<TDateiwaechter>(50, true, nullptr, [Schranke](const QString& Pfad) {
                Schranke->Warte();
                return KennungVon(Pfad);
            });
        Waechter->Beobachte(Datei());
        QTRY_VERIFY(Schranke->Haelt());
        Schranke->OeffneSpaeter(std::chrono::seconds(20));
        QElapsedTimer Uhr;
        Uhr.start();
        Waechter.reset();
        qInfo("the watch went after %lld ms, its look still hanging", Uhr.elapsed());
        QVERIFY(!Schranke->VonSelbstGeoeffnet());

        Schranke->Oeffne();
        QTRY_COMPARE(Nebenarbeit().activeThreadCount(), 0);
        QTest::qWait(100); // what the look might still post would arrive now
    }

    // The window is closed while its load hangs, here on an SFTP mount whose server has
    // fallen silent, as a share that has gone away does: it goes without waiting; the load,
    // ended afterwards, reaches nobody.
    void ClosingLeavesAReadThatHangsBehind() {
        TStilleFreigabe Freigabe(Ordner->path().toStdString());
        if (!Freigabe.Bereit())
            QSKIP("no sshfs, sftp-server or FUSE mount here");
        SchreibeDatei((Freigabe.Quelle() / "sieger.txt").string(), ZWEI);
        const QString Pfad = QString::fromStdString((Freigabe.Laufwerk() / "sieger.txt").string());
        Freigabe.Schweige();
        auto Fenster = std::make_unique<TFormAuswertung>(TRegionaleEinstellungen::Deutsch());
        QStringList Meldungen;
        FangeMeldungen([&](const QString& Meldung) { Meldungen << Meldung; });
        Fenster->show();
        Fenster->Oeffne(Pfad);
        QVERIFY(Fenster->LaedtGerade());
        // A close that waited for the load would wait for ever: after a while the server
        // speaks again in any case, which ends the load, and says so.
        std::promise<void> Geschlossen;
        std::atomic<bool> VonSelbst{false};
        std::thread Notausgang([&, Signal = Geschlossen.get_future()] {
            if (Signal.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
                VonSelbst = true;
                Freigabe.Sprich();
            }
        });

        QElapsedTimer Uhr;
        Uhr.start();
        Fenster->close();
        Fenster.reset();
        qInfo("the window went after %lld ms, its read still hanging", Uhr.elapsed());
        Geschlossen.set_value();
        Notausgang.join();
        QVERIFY(!VonSelbst);
        QVERIFY(Nebenarbeit().activeThreadCount() > 0);

        // The load ends now, after the window.
        Freigabe.Sprich();
        QTRY_COMPARE_WITH_TIMEOUT(Nebenarbeit().activeThreadCount(), 0, 20000);
        QTest::qWait(100); // what the load might still post would arrive now
        QVERIFY(Meldungen.isEmpty());
    }
};

FRIBO_TEST_MAIN(TNachladenTest)
#include "nachladen_test.moc"
