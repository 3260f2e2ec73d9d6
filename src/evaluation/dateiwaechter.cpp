#include "evaluation/dateiwaechter.h"

#include "evaluation/nebenarbeit.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <cstdint>

#include <sys/stat.h>
#include <sys/vfs.h>

namespace fribo {

namespace {

// Whether Pfad lies on a disk of this computer: change notification is asked for only there.
// On a share it sees no other computer's writes, and adding a watch there looks the path up
// on the window's thread, which blocks when the share has gone away. File systems not named
// here (NFS, SMB, FUSE mounts such as sshfs, and any unknown one) are followed by the
// comparison alone.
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

} // namespace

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

TDateiwaechter::TDateiwaechter(int IntervallMs, bool Benachrichtigung, QObject* Eltern,
                               TKennungsleser Kennungsleser)
    : QObject(Eltern), Leser(std::move(Kennungsleser)) {
    Takt.setInterval(IntervallMs);
    connect(&Takt, &QTimer::timeout, this, &TDateiwaechter::Pruefe);
    connect(&Blick, &QFutureWatcher<TBlick>::finished, this, &TDateiwaechter::NimmBlick);
    if (Benachrichtigung) {
        Beobachter = new QFileSystemWatcher(this);
        connect(Beobachter, &QFileSystemWatcher::fileChanged, this, &TDateiwaechter::Pruefe);
        connect(Beobachter, &QFileSystemWatcher::directoryChanged, this, &TDateiwaechter::Pruefe);
    }
}

// Blick's destructor disconnects it from a look that still runs; nothing waits for that look.
TDateiwaechter::~TDateiwaechter() = default;

void TDateiwaechter::Beobachte(const QString& Neu) {
    Pfad = Neu;
    Fern = false;
    Gezeigt.reset();
    Gemeldet.reset();
    if (Beobachter) {
        // Removing a watch looks up no path, so it cannot block on a share.
        const QStringList Alt = Beobachter->files() + Beobachter->directories();
        if (!Alt.isEmpty())
            Beobachter->removePaths(Alt);
    }
    if (Pfad.isEmpty()) {
        Takt.stop();
        return;
    }
    Takt.start();
    Pruefe();
}

void TDateiwaechter::Geladen(const TDateikennung& Kennung) {
    Gezeigt = Kennung;
    Gemeldet.reset(); // a change during the load is reported again
    Pruefe();
}

bool TDateiwaechter::BeobachtetAlles() const {
    return !Beobachter || Fern ||
           (Beobachter->directories().size() == 1 && Beobachter->files().size() == 1);
}

void TDateiwaechter::Pruefe() {
    if (Pfad.isEmpty())
        return;
    if (Schaut) {
        // One look at a time: on a share that hangs, looks do not pile up behind each other.
        NochEinmal = true;
        return;
    }
    Schaut = true;
    NochEinmal = false;
    Blick.setFuture(QtConcurrent::run(&Nebenarbeit(), &TDateiwaechter::Blicke, Leser, Pfad,
                                      !BeobachtetAlles()));
}

TDateiwaechter::TBlick TDateiwaechter::Blicke(const TKennungsleser& Leser, const QString& Pfad,
                                              bool MitUmgebung) {
    TBlick Ergebnis;
    Ergebnis.Pfad = Pfad;
    Ergebnis.Kennung = Leser(Pfad);
    if (MitUmgebung) {
        // The folder too: a save renames a new file over the old one, which ends the watch on
        // the file itself, and a file that is missing now may appear later.
        const QFileInfo Datei(Pfad);
        const QString Ordner = Datei.absolutePath();
        if (QFileInfo(Ordner).isDir()) {
            Ergebnis.OrdnerLokal = IstLokal(Ordner);
            Ergebnis.OrdnerFern = !Ergebnis.OrdnerLokal;
        }
        Ergebnis.DateiLokal = Ergebnis.OrdnerLokal && Datei.isFile() && IstLokal(Pfad);
    }
    return Ergebnis;
}

void TDateiwaechter::NimmBlick() {
    Schaut = false;
    const TBlick Ergebnis = Blick.result();
    if (Ergebnis.Pfad != Pfad) {
        // A look at the file followed before; the one now followed gets its own.
        Pruefe();
        return;
    }
    Fern = Fern || Ergebnis.OrdnerFern;
    if (Beobachter) {
        // Found on a local disk just now, so adding the watch does not block.
        const QString Ordner = QFileInfo(Pfad).absolutePath();
        if (Ergebnis.OrdnerLokal && !Beobachter->directories().contains(Ordner))
            Beobachter->addPath(Ordner);
        if (Ergebnis.DateiLokal && !Beobachter->files().contains(Pfad))
            Beobachter->addPath(Pfad);
    }
    if (Gezeigt && Ergebnis.Kennung != *Gezeigt && Ergebnis.Kennung != Gemeldet) {
        Gemeldet = Ergebnis.Kennung;
        emit Geaendert();
    }
    if (NochEinmal)
        Pruefe();
}

} // namespace fribo
