// The class folder's system calls on Linux and other POSIX systems: the hardened open, the
// steps of the atomic replace, a file's identity (stat) and the kind of drive (statfs).
#include "ablage/datei.h"
#include "ablage/system.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fribo {

namespace ablagesystem {

namespace {

// The system's reason as Qt gives it: in the user's language where Qt's translation has it
// (a full disk, a missing right), else the C library's text.
std::string Systemtext(int Nummer) {
    return qt_error_string(Nummer).toStdString();
}

// A file-size limit (EFBIG, with SIGXFSZ ignored) stops a save as a full disk does, and says
// so the same way.
std::string Schreibfehler(int Nummer) {
    return Systemtext(Nummer == EFBIG ? ENOSPC : Nummer);
}

TArt ArtVon(mode_t Modus, std::string& Grund) {
    if (S_ISREG(Modus))
        return TArt::Datei;
    if (S_ISDIR(Modus))
        return TArt::Verzeichnis;
    Grund = S_ISFIFO(Modus) ? "eine benannte Pipe" : S_ISSOCK(Modus) ? "ein Socket" : "ein Gerät";
    return TArt::KeineDatei;
}

// How many links in a row are followed, as the kernel does.
constexpr int HOECHSTENS_VERKNUEPFUNGEN = 40;

// Follows the links at the last name of Pfad while their owner is the user running the
// program. Echt gets the path reached, Status what stands there. Each link's target is read
// from the very link whose owner was checked, not from its name again.
TArt Folge(const std::string& Pfad, std::string& Echt, struct stat& Status, std::string& Grund) {
    Echt = Pfad;
    for (int Schritt = 0; Schritt < HOECHSTENS_VERKNUEPFUNGEN; ++Schritt) {
        const int Griff = ::open(Echt.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (Griff < 0) {
            const int Nummer = errno;
            if (Nummer == ENOENT || Nummer == ENOTDIR)
                return TArt::Fehlt;
            Grund = Systemtext(Nummer);
            return TArt::Fehler;
        }
        if (::fstat(Griff, &Status) != 0) {
            Grund = Systemtext(errno);
            ::close(Griff);
            return TArt::Fehler;
        }
        if (!S_ISLNK(Status.st_mode)) {
            ::close(Griff);
            return ArtVon(Status.st_mode, Grund);
        }
        if (Status.st_uid != ::geteuid()) {
            ::close(Griff);
            return TArt::FremdeVerknuepfung;
        }
        std::string Ziel(PATH_MAX, '\0');
        const ssize_t Laenge = ::readlinkat(Griff, "", Ziel.data(), Ziel.size());
        const int Nummer = errno;
        ::close(Griff);
        if (Laenge <= 0) {
            Grund = Systemtext(Laenge < 0 ? Nummer : ENOENT);
            return TArt::Fehler;
        }
        Ziel.resize(static_cast<std::size_t>(Laenge));
        // A relative target starts in the link's folder.
        if (Ziel.front() != '/') {
            const std::size_t Schnitt = Echt.rfind('/');
            Ziel.insert(0,
                        Schnitt == std::string::npos ? std::string() : Echt.substr(0, Schnitt + 1));
        }
        Echt = std::move(Ziel);
    }
    Grund = Systemtext(ELOOP);
    return TArt::Fehler;
}

} // namespace

TArt OeffneZumLesen(const std::string& Pfad, TDatei& Datei, std::uint64_t& Groesse,
                    std::string& Grund) {
    // The name may be swapped for a link between the look and the open; O_NOFOLLOW notices,
    // and the look is made again.
    for (int Versuch = 0; Versuch < 3; ++Versuch) {
        std::string Echt;
        struct stat Gesehen {};
        const TArt Art = Folge(Pfad, Echt, Gesehen, Grund);
        if (Art != TArt::Datei)
            return Art; // a FIFO or device is never opened: opening one may block or act
        const int Handle = ::open(Echt.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (Handle < 0) {
            const int Nummer = errno;
            if (Nummer == ELOOP)
                continue;
            if (Nummer == ENOENT || Nummer == ENOTDIR)
                return TArt::Fehlt;
            Grund = Systemtext(Nummer);
            return TArt::Fehler;
        }
        // The size from the file server, not from the mount's cache: a network mount may still
        // hold the size of the file it saw a moment ago, and would end every read there.
        struct statx Status {};
        if (::statx(Handle, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE,
                    &Status) != 0) {
            Grund = Systemtext(errno);
            ::close(Handle);
            return TArt::Fehler;
        }
        const TArt Geoeffnet = ArtVon(Status.stx_mode, Grund);
        if (Geoeffnet != TArt::Datei) {
            ::close(Handle);
            return Geoeffnet;
        }
        if (Status.stx_size > GROESSTE_DATEI) {
            ::close(Handle);
            return TArt::ZuGross;
        }
        // Reads wait for the file server as usual from here on.
        const int Schalter = ::fcntl(Handle, F_GETFL);
        if (Schalter < 0 || ::fcntl(Handle, F_SETFL, Schalter & ~O_NONBLOCK) != 0) {
            Grund = Systemtext(errno);
            ::close(Handle);
            return TArt::Fehler;
        }
        Groesse = Status.stx_size;
        Datei = Handle;
        return TArt::Datei;
    }
    Grund = Systemtext(ELOOP);
    return TArt::Fehler;
}

std::int64_t Lies(TDatei Datei, char* Ziel, std::size_t Anzahl, std::string& Grund) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(Datei), Ziel, Anzahl);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            Grund = Systemtext(errno);
            return -1;
        }
    }
}

void Schliesse(TDatei Datei) {
    ::close(static_cast<int>(Datei));
}

TArt PruefeZiel(const std::string& Pfad, std::string& Echt, std::uint32_t& Rechte,
                std::string& Grund) {
    struct stat Status {};
    const TArt Art = Folge(Pfad, Echt, Status, Grund);
    // The permission bits alone: set-user-ID and the like are never passed on.
    Rechte = Art == TArt::Datei ? static_cast<std::uint32_t>(Status.st_mode & 0777) : 0;
    if (Art == TArt::Datei && ::faccessat(AT_FDCWD, Echt.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return TArt::Schreibgeschuetzt;
    return Art;
}

TDatei LegeNeuAn(const std::string& Pfad, std::uint32_t Rechte, bool& Vorhanden,
                 std::string& Grund) {
    const int Datei = ::open(Pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             Rechte > 0 ? static_cast<mode_t>(Rechte) : 0666);
    Vorhanden = Datei < 0 && errno == EEXIST;
    if (Datei < 0) {
        Grund = Systemtext(errno);
        return KEINE;
    }
    // The old file's bits exactly, whatever the umask: a save under umask 077 must not make
    // the class's file unreadable for the others. A file system without permission bits
    // refuses, and the file keeps what it got.
    if (Rechte > 0)
        (void)::fchmod(Datei, static_cast<mode_t>(Rechte));
    return Datei;
}

TDatei LegeUnbenanntAn(const std::string& Pfad, std::uint32_t Rechte) {
    std::filesystem::path Ordner = std::filesystem::path(Pfad).parent_path();
    if (Ordner.empty())
        Ordner = ".";
    const int Datei = ::open(Ordner.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                             Rechte > 0 ? static_cast<mode_t>(Rechte) : 0666);
    if (Datei < 0)
        return KEINE;
    if (Rechte > 0)
        (void)::fchmod(Datei, static_cast<mode_t>(Rechte)); // as in LegeNeuAn
    return Datei;
}

bool Benenne(TDatei Datei, const std::string& Neu, bool& Vorhanden, std::string& Grund) {
    // Through /proc, which needs no special right (AT_EMPTY_PATH would).
    const std::string Selbst = "/proc/self/fd/" + std::to_string(Datei);
    if (::linkat(AT_FDCWD, Selbst.c_str(), AT_FDCWD, Neu.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    Vorhanden = errno == EEXIST;
    Grund = Schreibfehler(errno);
    return false;
}

bool Schreibe(TDatei Datei, std::span<const std::string_view> Text, std::string& Grund) {
    std::vector<iovec> Teile;
    Teile.reserve(Text.size());
    for (const std::string_view Stueck : Text)
        if (!Stueck.empty())
            Teile.push_back({const_cast<char*>(Stueck.data()), Stueck.size()});
    std::size_t Erster = 0; // the first piece not yet written whole
    while (Erster < Teile.size()) {
        const int Anzahl = static_cast<int>(std::min<std::size_t>(Teile.size() - Erster, IOV_MAX));
        const ssize_t n = ::writev(static_cast<int>(Datei), Teile.data() + Erster, Anzahl);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Grund = Schreibfehler(errno);
            return false;
        }
        if (n == 0) { // nothing taken and no reason given: treated as a full disk
            Grund = Schreibfehler(ENOSPC);
            return false;
        }
        // Past what was written: whole pieces, then into the next one.
        auto Rest = static_cast<std::size_t>(n);
        while (Erster < Teile.size() && Rest >= Teile[Erster].iov_len)
            Rest -= Teile[Erster++].iov_len;
        if (Rest > 0) {
            Teile[Erster].iov_base = static_cast<char*>(Teile[Erster].iov_base) + Rest;
            Teile[Erster].iov_len -= Rest;
        }
    }
    return true;
}

bool Synchronisiere(TDatei Datei, std::string& Grund) {
    if (::fsync(static_cast<int>(Datei)) == 0 || errno == EINVAL)
        return true; // EINVAL: a file system that cannot sync; nothing more to do
    Grund = Schreibfehler(errno);
    return false;
}

bool SchliesseGeschrieben(TDatei Datei, std::string& Grund) {
    if (::close(static_cast<int>(Datei)) == 0 || errno == EINTR)
        return true; // after EINTR the descriptor is closed all the same
    Grund = Schreibfehler(errno);
    return false;
}

TSchritt Ersetze(const std::string& Neu, const std::string& Ziel, std::string& Grund) {
    if (::rename(Neu.c_str(), Ziel.c_str()) == 0)
        return TSchritt::Erledigt;
    const int Nummer = errno;
    Grund = Systemtext(Nummer);
    return Nummer == EBUSY ? TSchritt::Besetzt : TSchritt::Fehler;
}

TSchritt Entferne(const std::string& Pfad) {
    if (::unlink(Pfad.c_str()) == 0 || errno == ENOENT)
        return TSchritt::Erledigt;
    return errno == EBUSY ? TSchritt::Besetzt : TSchritt::Fehler;
}

bool SynchronisiereOrdner(const std::string& Pfad, std::string& Grund) {
    std::filesystem::path Ordner = std::filesystem::path(Pfad).parent_path();
    if (Ordner.empty())
        Ordner = ".";
    const int Handle = ::open(Ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Handle < 0)
        return true; // a folder that cannot be opened cannot be synced either
    const int Ergebnis = ::fsync(Handle);
    const int Nummer = errno;
    ::close(Handle);
    if (Ergebnis == 0 || Nummer == EINVAL || Nummer == EROFS)
        return true;
    Grund = Systemtext(Nummer);
    return false;
}

bool SetzeRechte(const std::string& Pfad, unsigned Rechte, std::string& Grund) {
    // AT_SYMLINK_NOFOLLOW pins the name's own inode (glibc opens it with O_PATH | O_NOFOLLOW)
    // and refuses a link, so a link planted in the class folder meanwhile leaves the file it
    // leads to as it is.
    if (::fchmodat(AT_FDCWD, Pfad.c_str(), static_cast<mode_t>(Rechte & 0666),
                   AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    const int Nummer = errno;
    Grund = Nummer == EOPNOTSUPP ? std::string("An ihrer Stelle steht eine Verknüpfung.")
                                 : std::generic_category().message(Nummer);
    return false;
}

} // namespace ablagesystem

void IgnoriereDateigroessenSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool LiesKennung(const std::string& Pfad, TDateikennung& Kennung) {
    Kennung = {};
    struct stat Status {};
    if (::lstat(Pfad.c_str(), &Status) != 0)
        return false;
    // Only an own link is followed; another user's link stands for itself.
    if (S_ISLNK(Status.st_mode) && Status.st_uid == ::geteuid() &&
        ::stat(Pfad.c_str(), &Status) != 0)
        return false;
    Kennung.Vorhanden = true;
    Kennung.Geraet = Status.st_dev;
    Kennung.Inode = Status.st_ino;
    Kennung.Groesse = Status.st_size;
    Kennung.GeaendertNs =
        static_cast<std::int64_t>(Status.st_mtim.tv_sec) * 1'000'000'000 + Status.st_mtim.tv_nsec;
    return true;
}

// File systems not named here (NFS, SMB, FUSE mounts such as sshfs, and any unknown one) count
// as network drives.
TLaufwerk LaufwerkVon(const std::string& Pfad) {
    TLaufwerk Laufwerk;
    struct statfs Status {};
    if (::statfs(Pfad.c_str(), &Status) != 0)
        return Laufwerk;
    constexpr std::array<std::uint32_t, 17> LOKAL = {
        0xEF53,     // ext2, ext3, ext4
        0x9123683E, // btrfs
        0x58465342, // xfs
        0x01021994, // tmpfs
        0x858458F6, // ramfs
        0x794C7630, // overlayfs
        0xF2F52010, // f2fs
        0x2FC12FC1, // zfs
        0x52654973, // reiserfs
        0x3153464A, // jfs
        0x4D44,     // vfat, msdos
        0x2011BAB0, // exfat
        0x7366746E, // ntfs3
        0x5346544E, // ntfs
        0x482B,     // hfsplus
        0x9660,     // iso9660
        0x15013346, // udf
    };
    const auto Typ = static_cast<std::uint32_t>(Status.f_type);
    Laufwerk.Erreichbar = true;
    Laufwerk.Lokal = std::find(LOKAL.begin(), LOKAL.end(), Typ) != LOKAL.end();
    char Text[16] = {};
    std::snprintf(Text, sizeof Text, "%llx", static_cast<unsigned long long>(Typ));
    Laufwerk.Art = Text;
    return Laufwerk;
}

} // namespace fribo
