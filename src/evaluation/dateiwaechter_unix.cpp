// The file watch's system calls on Linux and other POSIX systems: the kind of file system
// (statfs) and a file's identity (stat).
#include "evaluation/dateiwaechter.h"
#include "evaluation/dateiwaechter_system.h"

#include <QFile>

#include <array>
#include <cstdint>

#include <sys/stat.h>
#include <sys/vfs.h>

namespace fribo {

// File systems not named here (NFS, SMB, FUSE mounts such as sshfs, and any unknown one) are
// followed by the comparison alone.
bool IstLokal(const QString& Pfad) {
    struct statfs Status {};
    if (::statfs(QFile::encodeName(Pfad).constData(), &Status) != 0)
        return false;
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
    for (const std::uint32_t Lokal : LOKAL)
        if (Typ == Lokal)
            return true;
    return false;
}

TDateikennung TDateikennung::Von(const QString& Pfad) {
    TDateikennung Kennung;
    struct stat Status {};
    if (::stat(QFile::encodeName(Pfad).constData(), &Status) != 0)
        return Kennung;
    Kennung.Vorhanden = true;
    Kennung.Geraet = Status.st_dev;
    Kennung.Inode = Status.st_ino;
    Kennung.Groesse = Status.st_size;
    Kennung.GeaendertNs =
        static_cast<std::int64_t>(Status.st_mtim.tv_sec) * 1'000'000'000 + Status.st_mtim.tv_nsec;
    return Kennung;
}

} // namespace fribo
