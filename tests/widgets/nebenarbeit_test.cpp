// The helper that runs work beside the windows: where a result and an error arrive, how often,
// that a receiver gone meanwhile gets nothing, the order of a one-thread pool, and the end of
// a program with work that must finish and work that hangs.

#include "support/fehler.h"
#include "widgets/anwendung.h"
#include "widgets/nebenarbeit.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <future>
#include <memory>
#include <numeric>
#include <vector>

using namespace fribo;

namespace {

constexpr int GEDULD_MS = 20'000;

// A gate that work waits at until the test opens it.
struct TSchranke {
    std::promise<void> Oeffnen;
    std::shared_future<void> Offen = Oeffnen.get_future().share();
};

// Lets what the pools' work posted arrive, and what it deleted go.
void LassAnkommen() {
    QTRY_COMPARE_WITH_TIMEOUT(NebenarbeitLaeuft(), false, GEDULD_MS);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TNebenarbeitTest : public QObject {
    Q_OBJECT
    QStringList Meldungen;
    std::vector<bool> MeldungAmFensterfaden;

private slots:
    void init() {
        Meldungen.clear();
        MeldungAmFensterfaden.clear();
        static_cast<TAnwendung*>(qApp)->SetzeFehlermelder([this](const QString& Meldung) {
            Meldungen << Meldung;
            MeldungAmFensterfaden.push_back(QThread::currentThread() == qApp->thread());
        });
    }

    // The result arrives on the receiver's thread, here one of its own beside the window's,
    // and the work ran on neither.
    void ResultArrivesOnTheReceiversThread() {
        QThread Faden;
        Faden.start();
        QObject Empfaenger;
        Empfaenger.moveToThread(&Faden);
        std::atomic<QThread*> Arbeitsfaden = nullptr;
        std::atomic<QThread*> Antwortfaden = nullptr;
        std::atomic<int> Wert = 0;
        QMetaObject::invokeMethod(&Empfaenger, [&] {
            Nebenbei(
                &Empfaenger,
                [&] {
                    Arbeitsfaden = QThread::currentThread();
                    return 42;
                },
                [&](int Ergebnis) {
                    Wert = Ergebnis;
                    Antwortfaden = QThread::currentThread();
                });
        });
        QTRY_VERIFY_WITH_TIMEOUT(Antwortfaden.load() != nullptr, GEDULD_MS);
        QCOMPARE(Wert.load(), 42);
        QCOMPARE(Antwortfaden.load(), &Faden);
        QVERIFY(Arbeitsfaden.load() != &Faden);
        QVERIFY(Arbeitsfaden.load() != qApp->thread());
        Faden.quit();
        QVERIFY(Faden.wait(GEDULD_MS));
    }

    // What the work throws arrives once, as its own type, on the receiver's thread: in
    // Fehlschlag when there is one, else shown by the error boundary; the answer never runs.
    void ErrorArrivesOnceInOneWay_data() {
        QTest::addColumn<bool>("MitFehlschlag");
        QTest::newRow("shown by the error boundary") << false;
        QTest::newRow("taken by Fehlschlag") << true;
    }
    void ErrorArrivesOnceInOneWay() {
        QFETCH(bool, MitFehlschlag);
        QObject Empfaenger;
        int Antworten = 0;
        QStringList Fehlschlaege;
        std::function<void(const std::exception_ptr&)> Fehlschlag;
        if (MitFehlschlag)
            Fehlschlag = [&](const std::exception_ptr& Fehler) {
                QCOMPARE(QThread::currentThread(), Empfaenger.thread());
                try {
                    std::rethrow_exception(Fehler);
                } catch (const TDateiFehler& Genau) {
                    Fehlschlaege << QString::fromUtf8(Genau.what());
                } catch (...) {
                    Fehlschlaege << QStringLiteral("anderer Typ");
                }
            };
        Nebenbei(
            &Empfaenger,
            []() -> int { throw TDateiFehler("Die Datei \"sieger.txt\" ist nicht lesbar."); },
            [&](int) { ++Antworten; }, Fehlschlag);
        QTRY_COMPARE_WITH_TIMEOUT(Meldungen.size() + Fehlschlaege.size(), 1, GEDULD_MS);
        LassAnkommen();
        const QStringList Erwartet{QStringLiteral("Die Datei \"sieger.txt\" ist nicht lesbar.")};
        QCOMPARE(MitFehlschlag ? Fehlschlaege : Meldungen, Erwartet);
        QCOMPARE(MitFehlschlag ? Meldungen.size() : Fehlschlaege.size(), 0);
        QCOMPARE(Antworten, 0);
        if (!MitFehlschlag)
            QCOMPARE(MeldungAmFensterfaden, std::vector<bool>{true});
    }

    // An answer that throws does not unwind through Qt: the boundary shows it.
    void WhatTheAnswerThrowsIsShown() {
        QObject Empfaenger;
        Nebenbei(
            &Empfaenger, [] {},
            [] { throw TDateiFehler("Die Rangliste \"sieger.txt\" gibt es nicht."); });
        QTRY_COMPARE_WITH_TIMEOUT(Meldungen.size(), 1, GEDULD_MS);
        LassAnkommen();
        QCOMPARE(Meldungen,
                 QStringList{QStringLiteral("Die Rangliste \"sieger.txt\" gibt es nicht.")});
    }

    // A receiver destroyed while its work runs gets nothing, neither a result nor an error,
    // and nothing is shown.
    void ReceiverGoneMeanwhileGetsNothing_data() {
        QTest::addColumn<bool>("Scheitert");
        QTest::newRow("work succeeds") << false;
        QTest::newRow("work throws") << true;
    }
    void ReceiverGoneMeanwhileGetsNothing() {
        QFETCH(bool, Scheitert);
        auto Schranke = std::make_shared<TSchranke>();
        auto Angekommen = std::make_shared<int>(0);
        auto Empfaenger = std::make_unique<QObject>();
        Nebenbei(
            Empfaenger.get(),
            [Schranke, Scheitert] {
                Schranke->Offen.wait();
                if (Scheitert)
                    throw TDateiFehler("Die Datei \"sieger.txt\" ist weg.");
                return std::make_shared<std::vector<int>>(1000, 7);
            },
            [Angekommen](const std::shared_ptr<std::vector<int>>&) { ++*Angekommen; },
            [Angekommen](const std::exception_ptr&) { ++*Angekommen; });
        QVERIFY(NebenarbeitLaeuft());
        Empfaenger.reset();
        Schranke->Oeffnen.set_value();
        LassAnkommen();
        QCOMPARE(*Angekommen, 0);
        QVERIFY(Meldungen.isEmpty());
    }

    // A pool of one thread runs its work in the order asked, and the answers come in that
    // order, as saves must.
    void OneThreadPoolKeepsTheOrder() {
        QObject Empfaenger;
        auto Schranke = std::make_shared<TSchranke>();
        auto Reihenfolge = std::make_shared<std::vector<int>>();
        std::vector<int> Antworten;
        QThreadPool& Pool = Reihe(QStringLiteral("Test"));
        for (int Nr = 0; Nr < 20; ++Nr)
            Nebenbei(
                &Empfaenger,
                [Schranke, Reihenfolge, Nr] {
                    Schranke->Offen.wait(); // all are queued before the first runs
                    Reihenfolge->push_back(Nr);
                    return Nr;
                },
                [&](int Nr) { Antworten.push_back(Nr); }, {}, Pool);
        QCOMPARE(&Reihe(QStringLiteral("Test")), &Pool);
        Schranke->Oeffnen.set_value();
        QTRY_COMPARE_WITH_TIMEOUT(Antworten.size(), std::size_t{20}, GEDULD_MS);
        std::vector<int> Erwartet(20);
        std::iota(Erwartet.begin(), Erwartet.end(), 0);
        QCOMPARE(*Reihenfolge, Erwartet);
        QCOMPARE(Antworten, Erwartet);
    }

    // The end of a program, in a child process (this test run again with --ende): work that
    // must finish is waited for, queued work included; work that hangs is left behind, and
    // the process still ends with the status asked for.
    void EndWaitsForWorkThatMustFinishAndLeavesHangingWork_data() {
        QTest::addColumn<bool>("Haengt");
        QTest::addColumn<int>("Status");
        QTest::newRow("nothing hangs: main returns") << false << 0;
        QTest::newRow("a read hangs: the process ends at once") << true << 3;
    }
    void EndWaitsForWorkThatMustFinishAndLeavesHangingWork() {
        QFETCH(bool, Haengt);
        QFETCH(int, Status);
        QTemporaryDir Ordner;
        QVERIFY(Ordner.isValid());
        QProcess Kind;
        Kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--ende"), Ordner.path(),
                    Haengt ? QStringLiteral("haengt") : QStringLiteral("still")});
        QVERIFY(Kind.waitForFinished(GEDULD_MS));
        QCOMPARE(Kind.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Kind.exitCode(), Status);
        for (const char* Name : {"erstes", "zweites"})
            QVERIFY2(QFile::exists(Ordner.filePath(QLatin1String(Name))), Name);
        QCOMPARE(QFile::exists(Ordner.filePath(QStringLiteral("nach-dem-haengen"))), false);
        QCOMPARE(QFile::exists(Ordner.filePath(QStringLiteral("main-zurueck"))), !Haengt);
    }
};

namespace {

void Schreibe(const QString& Pfad) {
    QFile Datei(Pfad);
    if (!Datei.open(QIODevice::WriteOnly))
        std::abort();
}

// The child of the end test: two pieces of work that must finish (the second queued behind
// the first when the end comes), and with Haengt a piece that never ends with another queued
// behind it, on a pool that may be left behind.
int Ende(int argc, char** argv) {
    TAnwendung Anwendung(argc, argv, {});
    const QString Ordner = QString::fromLocal8Bit(argv[2]);
    const bool Haengt = qstrcmp(argv[3], "haengt") == 0;
    QObject Empfaenger;
    QThreadPool& Behalten = Reihe(QStringLiteral("Behalten"), 10'000);
    QThreadPool& Speichern = Reihe(QStringLiteral("Speichern"));
    static std::promise<void> Nie;
    auto Begonnen = std::make_shared<std::promise<void>>();
    if (Haengt) {
        Nebenbei(
            &Empfaenger,
            [Begonnen] {
                Begonnen->set_value();
                Nie.get_future().wait();
            },
            [] {}, {}, Speichern);
        Nebenbei(
            &Empfaenger, [Ordner] { Schreibe(Ordner + QStringLiteral("/nach-dem-haengen")); },
            [] {}, {}, Speichern);
        Begonnen->get_future().wait();
    }
    for (const char* Name : {"erstes", "zweites"})
        Nebenbei(
            &Empfaenger,
            [Ordner, Name] {
                QThread::msleep(200);
                Schreibe(Ordner + QLatin1Char('/') + QLatin1String(Name));
            },
            [] {}, {}, Behalten);
    const int Status = BeendeNebenarbeit(3);
    Schreibe(Ordner + QStringLiteral("/main-zurueck"));
    return Status == 3 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--ende") == 0)
        return Ende(argc, argv);
    TAnwendung Anwendung(argc, argv, {});
    TNebenarbeitTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "nebenarbeit_test.moc"
