#include "evaluation/nebenarbeit.h"

#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace fribo {

QThreadPool& Nebenarbeit() {
    static QThreadPool* const Pool = [] {
        auto* Neu = new QThreadPool;
        Neu->setObjectName(QStringLiteral("Nebenarbeit"));
        Neu->setExpiryTimeout(-1);
        Neu->setMaxThreadCount(QThread::idealThreadCount() + 8);
        return Neu;
    }();
    return *Pool;
}

int BeendeNachDenFenstern(int Status) {
    QThreadPool& Pool = Nebenarbeit();
    Pool.clear(); // what has not started yet is not needed any more
    // A thread takes the next queued task before it counts itself idle, so no active thread
    // means no work left at all; nothing starts new work once the windows are gone.
    if (Pool.activeThreadCount() == 0)
        return Status;
    std::fflush(nullptr);
    std::_Exit(Status);
}

} // namespace fribo
