#pragma once
// A folder on an SFTP mount whose server can be made to fall silent, as a share that has gone
// away: sshfs talks to a local sftp-server through a pipe (no sshd, no network), and a stopped
// server leaves every open, stat and read of the mount waiting until it speaks again. Stands
// in for the FIFO that once served this purpose: the class folder's files refuse FIFOs now.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace fribo::testhilfen {

class TStilleFreigabe {
public:
    // Arbeit: a folder of the test's own; the server's folder and the mount are made in it.
    explicit TStilleFreigabe(const std::filesystem::path& Arbeit)
        : Quellordner(Arbeit / "freigabe"), Einhaengeordner(Arbeit / "laufwerk"),
          Nummerdatei(Arbeit / "server.pid") {
        namespace fs = std::filesystem;
        const fs::path Server = "/usr/lib/openssh/sftp-server";
        if (!fs::exists(Server) || !fs::exists("/dev/fuse") ||
            std::system("command -v sshfs >/dev/null 2>&1") != 0)
            return;
        fs::create_directories(Quellordner);
        fs::create_directories(Einhaengeordner);
        // sshfs starts its "ssh" with options and a host name: the script ignores them and
        // becomes the server, after writing down its process number.
        const fs::path Skript = Arbeit / "server.sh";
        std::ofstream(Skript) << "#!/bin/sh\necho $$ > '" << Nummerdatei.string() << "'\nexec "
                              << Server.string() << "\n";
        fs::permissions(Skript, fs::perms::owner_all);
        const std::string Befehl = "sshfs -o ssh_command='" + Skript.string() +
                                   "' -o dir_cache=no " + "localhost:'" + Quellordner.string() +
                                   "' '" + Einhaengeordner.string() + "' >/dev/null 2>&1";
        if (std::system(Befehl.c_str()) != 0)
            return;
        Eingehaengt = true;
        for (auto Frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             Server_ <= 0 && std::chrono::steady_clock::now() < Frist;
             std::this_thread::sleep_for(std::chrono::milliseconds(10)))
            std::ifstream(Nummerdatei) >> Server_;
    }
    ~TStilleFreigabe() {
        Sprich();
        if (Eingehaengt) {
            const std::string Befehl =
                "fusermount3 -u -z '" + Einhaengeordner.string() + "' >/dev/null 2>&1";
            [[maybe_unused]] const int Ergebnis = std::system(Befehl.c_str());
        }
    }
    TStilleFreigabe(const TStilleFreigabe&) = delete;
    TStilleFreigabe& operator=(const TStilleFreigabe&) = delete;

    // Whether the mount stands (sshfs, sftp-server and FUSE are there, and the test may mount).
    bool Bereit() const { return Eingehaengt && Server_ > 0; }
    // The server's own folder: files put here appear on the mount.
    const std::filesystem::path& Quelle() const { return Quellordner; }
    const std::filesystem::path& Laufwerk() const { return Einhaengeordner; }

    void Schweige() {
        if (Server_ > 0)
            ::kill(Server_, SIGSTOP);
    }
    void Sprich() {
        if (Server_ > 0)
            ::kill(Server_, SIGCONT);
    }

private:
    std::filesystem::path Quellordner, Einhaengeordner, Nummerdatei;
    bool Eingehaengt = false;
    pid_t Server_ = 0;
};

} // namespace fribo::testhilfen
