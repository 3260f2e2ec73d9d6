// Helper of the network tests: holds the lock of a ranking file the way a save of Fribo takes
// it (QLockFile "<file>.lock"), until it is killed. Started under another host name, it is a
// computer of the class that died in the middle of a save.
//
//   netz_sperre <file>    prints "gesperrt" once it holds the lock, then waits

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <ranking file>\n", argv[0]);
        return 2;
    }
    QCoreApplication Anwendung(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fribo"));
    QLockFile Sperre(QString::fromLocal8Bit(argv[1]) + QStringLiteral(".lock"));
    if (!Sperre.tryLock(10000)) {
        std::fprintf(stderr, "cannot take %s.lock (error %d)\n", argv[1],
                     static_cast<int>(Sperre.error()));
        return 1;
    }
    std::printf("gesperrt\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
