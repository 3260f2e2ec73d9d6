// The file watch's system calls on Windows: whether a path lies on a drive of this computer,
// and a file's identity (volume serial number, file index, size, last write time).
#include "evaluation/dateiwaechter.h"
#include "evaluation/dateiwaechter_system.h"

#include <QDir>

#include <windows.h>

namespace fribo {

// Fixed disks, removable drives, CDs and RAM disks are local; network drives, UNC paths and
// drives of unknown kind are followed by the comparison alone.
bool IstLokal(const QString& Pfad) {
    const std::wstring Name = QDir::toNativeSeparators(Pfad).toStdWString();
    wchar_t Wurzel[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(Name.c_str(), Wurzel, MAX_PATH))
        return false;
    switch (GetDriveTypeW(Wurzel)) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        return true;
    default:
        return false;
    }
}

TDateikennung TDateikennung::Von(const QString& Pfad) {
    TDateikennung Kennung;
    const std::wstring Name = QDir::toNativeSeparators(Pfad).toStdWString();
    // No access asked for: only the attributes are read, so no program's sharing mode refuses.
    const HANDLE Datei =
        CreateFileW(Name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Datei == INVALID_HANDLE_VALUE)
        return Kennung;
    BY_HANDLE_FILE_INFORMATION Info{};
    const bool Gelesen = GetFileInformationByHandle(Datei, &Info) != 0;
    CloseHandle(Datei);
    if (!Gelesen)
        return Kennung;
    const auto Zahl64 = [](DWORD Hoch, DWORD Tief) {
        return (static_cast<std::uint64_t>(Hoch) << 32) | Tief;
    };
    Kennung.Vorhanden = true;
    Kennung.Geraet = Info.dwVolumeSerialNumber;
    Kennung.Inode = Zahl64(Info.nFileIndexHigh, Info.nFileIndexLow);
    Kennung.Groesse = static_cast<std::int64_t>(Zahl64(Info.nFileSizeHigh, Info.nFileSizeLow));
    // 100 ns steps since 1601; the difference to 1970 keeps the values comparable in tests.
    const auto Schritte = static_cast<std::int64_t>(
        Zahl64(Info.ftLastWriteTime.dwHighDateTime, Info.ftLastWriteTime.dwLowDateTime));
    Kennung.GeaendertNs = (Schritte - 116'444'736'000'000'000) * 100;
    return Kennung;
}

} // namespace fribo
