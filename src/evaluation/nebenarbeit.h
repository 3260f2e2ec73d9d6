#pragma once
// The work beside the windows of fribo-auswertung: loads, sorts and the file watch's looks at
// the file. Each runs through QtConcurrent::run on the pool below and reports back through a
// QFutureWatcher owned by the object that started it, on the window's thread. Destroying
// that watcher disconnects it under the future's own lock, so a piece of work that ends after
// its owner (a read from a share that has gone away) reaches nobody; it holds only its own
// copies of what it needs.

#include <QThreadPool>

namespace fribo {

// The pool for that work. It is made on first use and never destroyed: QThreadPool's
// destructor, like the global pool's at the application's end, waits for its threads, and a
// thread blocked in a stat or read on a dead network share may never come back. Its threads
// never expire, so none of them ends on its own while the process ends. Up to
// QThread::idealThreadCount() + 8 threads: room for file accesses stuck on a share beside
// the sorts.
QThreadPool& Nebenarbeit();

// The end of fribo-auswertung, called after its windows are gone and before the application
// object goes. When no work is left, returns Status for main to return. When work is still
// running (a read stuck on a share, a sort of a large file), ends the process at once with
// Status instead: the ordinary end would destroy static objects of Qt and of the C++ library
// that such work may still use, and nothing would be lost by not waiting, as fribo-auswertung
// only reads.
int BeendeNachDenFenstern(int Status);

} // namespace fribo
