// Helper of the network tests: holds the lock of a ranking file the way a save of Fribo takes
// it (TSperrdatei "<file>.lock", refreshed while held). Started as another computer, it is a
// computer of the class in the middle of a save: killed with SIGKILL it leaves its lock behind
// as a computer that died does; SIGTERM, SIGINT or SIGHUP end the save and release the lock.
//
//   netz_sperre <file>    prints "gesperrt" once it holds the lock, "freigegeben" when it
//                         released it on a signal

#include "ablage/sperrdatei.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <csignal>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <ranking file>\n", argv[0]);
        return 2;
    }
    // Blocked before the lock's refreshing thread starts, so that only sigwait takes them.
    sigset_t Signale;
    sigemptyset(&Signale);
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&Signale, Signal);
    pthread_sigmask(SIG_BLOCK, &Signale, nullptr);

    fribo::TSperrdatei Sperre(std::string(argv[1]) + ".lock");
    try {
        if (!Sperre.Nimm(std::chrono::seconds(10))) {
            std::fprintf(stderr, "cannot take %s.lock: held by \"%s\"\n", argv[1],
                         Sperre.Inhaber().c_str());
            return 1;
        }
    } catch (const std::exception& Fehler) {
        std::fprintf(stderr, "%s\n", Fehler.what());
        return 1;
    }
    std::printf("gesperrt\n");
    std::fflush(stdout);
    int Signal = 0;
    sigwait(&Signale, &Signal);
    Sperre.GibFrei();
    std::printf("freigegeben\n");
    return 0;
}
