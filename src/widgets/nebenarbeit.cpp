#include "widgets/nebenarbeit.h"

#include <QDeadlineTimer>
#include <QException>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace fribo {

namespace {

struct TPool {
    QThreadPool* Pool = nullptr;
    int BeiEndeMs = 0;
};

// Every pool made, by name. Never destroyed (see the header); guarded, as a worker may ask
// for a pool too.
std::mutex PoolSperre;

std::map<QString, TPool>& Pools() {
    static auto* Alle = new std::map<QString, TPool>;
    return *Alle;
}

QThreadPool& Pool(const QString& Name, int Threads, int BeiEndeMs) {
    const std::lock_guard Gesperrt(PoolSperre);
    TPool& Eintrag = Pools()[Name];
    if (!Eintrag.Pool) {
        Eintrag.Pool = new QThreadPool;
        Eintrag.Pool->setObjectName(Name);
        Eintrag.Pool->setMaxThreadCount(Threads);
        Eintrag.Pool->setExpiryTimeout(-1);
        Eintrag.BeiEndeMs = BeiEndeMs;
    }
    return *Eintrag.Pool;
}

} // namespace

QThreadPool& Nebenarbeit() {
    static QThreadPool& Einzig =
        Pool(QStringLiteral("Nebenarbeit"), QThread::idealThreadCount() + 8, 0);
    return Einzig;
}

QThreadPool& Reihe(const QString& Name, int BeiEndeMs) {
    return Pool(Name, 1, BeiEndeMs);
}

bool NebenarbeitLaeuft() {
    const std::lock_guard Gesperrt(PoolSperre);
    for (const auto& [Name, Eintrag] : Pools())
        if (Eintrag.Pool->activeThreadCount() > 0)
            return true;
    return false;
}

int BeendeNebenarbeit(int Status) {
    std::map<QString, TPool> Alle;
    {
        const std::lock_guard Gesperrt(PoolSperre);
        Alle = Pools();
    }
    // What may be left behind and has not begun is not needed any more; nothing starts new
    // work once the windows are gone.
    for (const auto& [Name, Eintrag] : Alle)
        if (Eintrag.BeiEndeMs <= 0)
            Eintrag.Pool->clear();
    for (const auto& [Name, Eintrag] : Alle)
        if (Eintrag.BeiEndeMs > 0)
            Eintrag.Pool->waitForDone(Eintrag.BeiEndeMs);
    // A thread takes the next queued task before it counts itself idle, so no active thread
    // means no work left at all.
    if (!NebenarbeitLaeuft())
        return Status;
    std::fflush(nullptr);
    std::_Exit(Status);
}

std::exception_ptr AusnahmeDerArbeit(const std::exception_ptr& Fehler) {
    try {
        std::rethrow_exception(Fehler);
    } catch (const QUnhandledException& Verpackt) {
        return Verpackt.exception() ? Verpackt.exception() : Fehler;
    } catch (...) {
        return Fehler;
    }
}

} // namespace fribo
