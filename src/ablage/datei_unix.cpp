// The ranking file's system calls on Linux and other POSIX systems: reading, the atomic save
// through QSaveFile with fsync of the file and its directory, and the file system's kind.
#include "ablage/datei.h"
#include "ablage/datei_system.h"
#include "support/fehler.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fribo {

namespace dateisystem {

TOeffnen OeffneZumLesen(const std::string& Pfad, TDatei& Datei, std::size_t& Groesse,
                        std::string& Grund) {
    const int Handle = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (Handle < 0) {
        const int Nummer = errno;
        if (Nummer == ENOENT || Nummer == ENOTDIR)
            return TOeffnen::Fehlt;
        Grund = std::generic_category().message(Nummer);
        return TOeffnen::Fehler;
    }
    // The size from the file server, not from the mount's cache: a network mount may still
    // hold the size of the file it saw a moment ago, and would end every read there.
    struct statx Status {};
    if (::statx(Handle, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE,
                &Status) != 0) {
        Grund = std::generic_category().message(errno);
        ::close(Handle);
        return TOeffnen::Fehler;
    }
    if (S_ISDIR(Status.stx_mode)) {
        ::close(Handle);
        return TOeffnen::Fehlt;
    }
    Groesse = static_cast<std::size_t>(Status.stx_size);
    Datei = Handle;
    return TOeffnen::Offen;
}

std::int64_t Lies(TDatei Datei, char* Ziel, std::size_t Anzahl, std::string& Grund) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(Datei), Ziel, Anzahl);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            Grund = std::generic_category().message(errno);
            return -1;
        }
    }
}

void Schliesse(TDatei Datei) {
    ::close(static_cast<int>(Datei));
}

} // namespace dateisystem

namespace {

std::string Systemfehler(int Nummer) {
    return std::generic_category().message(Nummer);
}

// A file name in quotes, for messages.
std::string InAnfuehrung(std::string_view Text) {
    return '"' + std::string(Text) + '"';
}

} // namespace

namespace {

bool IstVerzeichnis(const std::string& Dateipfad) {
    struct stat Status {};
    return ::stat(Dateipfad.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
}

// Makes the rename of the new file durable: the directory entry itself is synced. A file
// system that cannot sync directories is accepted as it is.
void SynchronisiereVerzeichnis(const std::string& Dateipfad, const std::string& Bezeichnung) {
    std::filesystem::path Verzeichnis = std::filesystem::path(Dateipfad).parent_path();
    if (Verzeichnis.empty())
        Verzeichnis = ".";
    const int Handle = ::open(Verzeichnis.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Handle < 0)
        return;
    const int Ergebnis = ::fsync(Handle);
    const int Nummer = errno;
    ::close(Handle);
    if (Ergebnis != 0 && Nummer != EINVAL && Nummer != EROFS)
        throw TDateiFehler(Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " wurde geschrieben, aber nicht sicher auf den Datenträger gebracht: " +
                           Systemfehler(Nummer));
}

} // namespace

void SchreibeDateiSicher(const std::string& Dateipfad, std::span<const std::string_view> Inhalt,
                         const std::string& Bezeichnung,
                         const std::function<void()>& VorDemErsetzen) {
    const auto Fehler = [&](const std::string& Grund) {
        return TDateiFehler(Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                            " konnte nicht geschrieben werden: " + Grund);
    };
    // Qt's text names the system's reason in the user's language, where it has one; else the
    // reason comes from errno, which each step clears first.
    const auto Grund = [](const QSaveFile& Datei) -> std::string {
        const int Nummer = errno;
        // Qt's placeholder for "no reason known", in English or in the loaded translation.
        const QString Text = Datei.errorString();
        if (Text != QStringLiteral("Unknown error") &&
            Text != QCoreApplication::translate("QIODevice", "Unknown error"))
            return Text.toStdString();
        return Nummer != 0 ? Systemfehler(Nummer) : "Unbekannter Fehler.";
    };
    if (IstVerzeichnis(Dateipfad))
        throw Fehler("An ihrer Stelle steht ein Verzeichnis.");
    QSaveFile Datei(QString::fromStdString(Dateipfad));
    Datei.setDirectWriteFallback(false);
    errno = 0;
    if (!Datei.open(QIODevice::WriteOnly))
        throw Fehler(Grund(Datei));
    for (const std::string_view Stueck : Inhalt) {
        const auto Laenge = static_cast<qint64>(Stueck.size());
        errno = 0;
        if (Datei.write(Stueck.data(), Laenge) != Laenge)
            throw Fehler(Grund(Datei));
    }
    errno = 0;
    if (!Datei.flush())
        throw Fehler(Grund(Datei));
    // A full disk may only show when the data reaches it.
    if (::fsync(Datei.handle()) != 0 && errno != EINVAL)
        throw Fehler(Systemfehler(errno));
    if (VorDemErsetzen)
        VorDemErsetzen(); // throws to keep the old file; QSaveFile removes the new one
    errno = 0;
    if (!Datei.commit())
        throw Fehler(Grund(Datei));
    SynchronisiereVerzeichnis(Dateipfad, Bezeichnung);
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
