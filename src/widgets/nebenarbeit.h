#pragma once
// Work beside the windows: reads, sorts, saves and the teacher's changes run on a pool thread
// and report back on the thread of the object that asked for them. Written once here, used
// by both programs.
//
// A worker's error comes back one way: the exception that the work throws, carried by its
// QFuture and thrown again on the receiver's thread. The work needs no try/catch and no error
// field of its own (the core throws its German messages); the receiver either leaves the
// exception to the error boundary (abgesichert.h), which shows it, or takes it in Fehlschlag
// and passes it on to that boundary when it is done.
//
// The work gets only its own copies of what it needs: its receiver may be gone before it
// ends. A receiver destroyed meanwhile destroys the watcher with it, which disconnects it, so
// the result reaches nobody; nothing waits for the work (a read from a share that has gone
// away may never come back).

#include "widgets/abgesichert.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace fribo {

// The program's pool for work that may run side by side. Up to QThread::idealThreadCount() +
// 8 threads: room for file accesses stuck on a share beside the sorts.
QThreadPool& Nebenarbeit();

// A pool of one thread named Name, for work that must run in the order asked (the saves).
// Made on the first call with that name; later calls return the same pool. BeiEndeMs: how
// long the program's end waits for the work on it, work not yet begun included, because it
// must finish (results being kept in the outbox); 0 leaves it behind and drops what has not
// begun.
QThreadPool& Reihe(const QString& Name, int BeiEndeMs = 0);

// Every pool is made once and never destroyed: QThreadPool's destructor, like the global
// pool's at the application's end, waits for its threads, and one may hang on a network
// drive that has gone away. Their threads never expire.

// Whether any pool still runs work.
bool NebenarbeitLaeuft();

// The end of a program, after its windows are gone and before the application object goes.
// Drops the work not yet begun of the pools that may be left behind and waits for the others
// as long as each allows. When nothing runs any more, returns Status for main to return;
// otherwise ends the process at once with Status: the ordinary end would destroy static
// objects of Qt and of the C++ library that such work may still use.
int BeendeNebenarbeit(int Status);

// The exception thrown by work, as its own type: QtConcurrent wraps what is no QException.
std::exception_ptr AusnahmeDerArbeit(const std::exception_ptr& Fehler);

// Runs Arbeit on Pool and then, on Empfaenger's thread, Antwort with its result (without an
// argument when Arbeit returns nothing). When Arbeit throws, Antwort is skipped and instead
// Fehlschlag gets the exception, or, without Fehlschlag, the error boundary shows it. Both run
// through the error boundary, so what they throw is shown too. Call on Empfaenger's thread;
// when Empfaenger is destroyed first, neither runs.
template <class TArbeit, class TAntwort>
void Nebenbei(QObject* Empfaenger, TArbeit Arbeit, TAntwort Antwort,
              std::function<void(const std::exception_ptr& Fehler)> Fehlschlag = {},
              QThreadPool& Pool = Nebenarbeit()) {
    using TErgebnis = std::invoke_result_t<TArbeit&>;
    // A child of the receiver: destroyed with it, which disconnects it from the work.
    auto* Beobachter = new QFutureWatcher<TErgebnis>(Empfaenger);
    QObject::connect(
        Beobachter, &QFutureWatcherBase::finished, Empfaenger,
        [Beobachter, Antwort = std::move(Antwort), Fehlschlag = std::move(Fehlschlag)]() mutable {
            Beobachter->deleteLater();
            QFuture<TErgebnis> Zukunft = Beobachter->future();
            std::exception_ptr Fehler;
            try {
                Zukunft.waitForFinished(); // finished already; throws what the work threw
            } catch (...) {
                Fehler = AusnahmeDerArbeit(std::current_exception());
            }
            if (!Fehler && Zukunft.isCanceled())
                return; // dropped at the program's end before it began
            FuehreAbgesichertAus([&] {
                if (Fehler) {
                    if (!Fehlschlag)
                        std::rethrow_exception(Fehler);
                    Fehlschlag(Fehler);
                } else if constexpr (std::is_void_v<TErgebnis>) {
                    Antwort();
                } else {
                    Antwort(Zukunft.takeResult());
                }
            });
        });
    Beobachter->setFuture(QtConcurrent::run(&Pool, std::move(Arbeit)));
}

} // namespace fribo
