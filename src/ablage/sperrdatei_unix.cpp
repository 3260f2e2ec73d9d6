// The lock file's system calls on Linux and other POSIX systems.
#include "ablage/system.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fribo::ablagesystem {

namespace {

std::string Systemfehler(int Nummer) {
    return std::generic_category().message(Nummer);
}

// Lock files are read by every account that may write the folder, whatever the umask of the
// one that made them. A file system that keeps no modes refuses: nothing to do there.
void MacheLesbar(int Datei) {
    ::fchmod(Datei, 0644);
}

std::string ErsteZeile(const std::string& Pfad) {
    std::string Inhalt;
    if (!LiesKlein(Pfad, Inhalt))
        return {};
    return Inhalt.substr(0, Inhalt.find('\n'));
}

} // namespace

// Opened as every file of the class folder is (datei_system.h): another user's link, a FIFO
// or a device is no lock file that can be read.
bool LiesKlein(const std::string& Pfad, std::string& Inhalt, std::string* Stand) {
    ablagesystem::TDatei Offen{};
    std::uint64_t Groesse = 0;
    std::string Grund;
    if (ablagesystem::OeffneZumLesen(Pfad, Offen, Groesse, Grund) != ablagesystem::TArt::Datei)
        return false;
    const int Datei = static_cast<int>(Offen);
    Inhalt.clear();
    char Puffer[4096];
    bool Gut = true;
    for (;;) {
        const ssize_t n = ::read(Datei, Puffer, sizeof Puffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Gut = false;
            break;
        }
        if (n == 0)
            break;
        Inhalt.append(Puffer, static_cast<std::size_t>(n));
        if (Inhalt.size() > 65536)
            break; // no lock file of ours is that long
    }
    struct stat Status {};
    if (Gut && Stand && ::fstat(Datei, &Status) != 0)
        Gut = false;
    const int Nummer = errno;
    ::close(Datei);
    errno = Nummer;
    if (Gut && Stand)
        *Stand = std::to_string(Status.st_size) + ':' + std::to_string(Status.st_mtim.tv_sec) +
                 '.' + std::to_string(Status.st_mtim.tv_nsec);
    return Gut;
}

TDatei LegeAn(const std::string& Pfad, bool& Vorhanden, std::string& Grund) {
    const int Datei = ::open(Pfad.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
    Vorhanden = Datei < 0 && errno == EEXIST;
    if (Datei < 0) {
        Grund = Systemfehler(errno);
        return KEINE;
    }
    MacheLesbar(Datei);
    return Datei;
}

TDatei OeffneZumSchreiben(const std::string& Pfad) {
    const int Datei = ::open(Pfad.c_str(), O_WRONLY | O_CLOEXEC);
    return Datei < 0 ? KEINE : Datei;
}

bool SchreibeAmAnfang(TDatei Datei, std::string_view Text, std::string& Grund) {
    const int Handle = static_cast<int>(Datei);
    std::size_t Geschrieben = 0;
    while (Geschrieben < Text.size()) {
        const ssize_t n = ::pwrite(Handle, Text.data() + Geschrieben, Text.size() - Geschrieben,
                                   static_cast<off_t>(Geschrieben));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Grund = Systemfehler(errno);
            return false;
        }
        Geschrieben += static_cast<std::size_t>(n);
    }
    if (::fdatasync(Handle) != 0) {
        Grund = Systemfehler(errno);
        return false;
    }
    return true;
}

TVerknuepfung Verknuepfe(const std::string& Alt, const std::string& Neu) {
    if (::link(Alt.c_str(), Neu.c_str()) == 0)
        return TVerknuepfung::Verknuepft;
    return errno == EEXIST || errno == ENOENT ? TVerknuepfung::Vorhanden
                                              : TVerknuepfung::Unmoeglich;
}

bool BenenneUm(const std::string& Alt, const std::string& Neu) {
    return ::rename(Alt.c_str(), Neu.c_str()) == 0;
}

TEntfernen Loesche(const std::string& Pfad) {
    if (::unlink(Pfad.c_str()) == 0)
        return TEntfernen::Entfernt;
    switch (errno) {
    case ENOENT:
        return TEntfernen::Fehlt;
    case EBUSY:
    case ETXTBSY:
        return TEntfernen::Besetzt;
    default:
        return TEntfernen::Fehler;
    }
}

bool Existiert(const std::string& Pfad) {
    return ::access(Pfad.c_str(), F_OK) == 0;
}

std::string BootKennung() {
    static const std::string Kennung = [] {
        std::string Text = ErsteZeile("/proc/sys/kernel/random/boot_id");
        Text.erase(
            std::remove_if(Text.begin(), Text.end(), [](char c) { return c == ' ' || c == '\r'; }),
            Text.end());
        return Text;
    }();
    return Kennung;
}

long ProzessNummer() {
    return static_cast<long>(::getpid());
}

// Field 22 of /proc/<pid>/stat: clock ticks since boot.
std::string Startzeit(long Prozess) {
    std::string Inhalt;
    if (!LiesKlein("/proc/" + std::to_string(Prozess) + "/stat", Inhalt))
        return {};
    // The command name in parentheses may hold blanks: count fields after its end.
    std::size_t Stelle = Inhalt.rfind(')');
    if (Stelle == std::string::npos)
        return {};
    // Field 3 follows ") "; field 22 is 19 fields further.
    for (int Feldnummer = 2; Feldnummer < 22 && Stelle != std::string::npos; ++Feldnummer)
        Stelle = Inhalt.find(' ', Stelle + 1);
    if (Stelle == std::string::npos)
        return {};
    const std::size_t Ende = Inhalt.find(' ', Stelle + 1);
    return Inhalt.substr(Stelle + 1, Ende == std::string::npos ? Ende : Ende - Stelle - 1);
}

std::string Rechnername() {
    char Name[256] = {};
    if (::gethostname(Name, sizeof Name - 1) != 0)
        return {};
    return Name;
}

} // namespace fribo::ablagesystem
