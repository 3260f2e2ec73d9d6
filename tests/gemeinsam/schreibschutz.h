#pragma once
// Write protection that holds for root too, who passes over permission bits: the immutable
// flag of the file system, on a directory (no new entries) or a file (no change, no rename
// over it).

#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fribo::testhilfen {

// Sets the flag on Pfad; undone when it goes out of scope.
class TUnveraenderlich {
public:
    explicit TUnveraenderlich(const std::filesystem::path& Pfad)
        : Handle(::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (Handle < 0 || ::ioctl(Handle, FS_IOC_GETFLAGS, &Alt) != 0)
            return;
        int Neu = Alt | FS_IMMUTABLE_FL;
        Gesetzt = ::ioctl(Handle, FS_IOC_SETFLAGS, &Neu) == 0;
    }
    ~TUnveraenderlich() {
        if (Gesetzt)
            ::ioctl(Handle, FS_IOC_SETFLAGS, &Alt);
        if (Handle >= 0)
            ::close(Handle);
    }
    TUnveraenderlich(const TUnveraenderlich&) = delete;
    TUnveraenderlich& operator=(const TUnveraenderlich&) = delete;
    bool Wirksam() const { return Gesetzt; }

private:
    int Handle;
    int Alt = 0;
    bool Gesetzt = false;
};

// Whether a new file can be made in Verzeichnis.
inline bool KannAnlegen(const std::filesystem::path& Verzeichnis) {
    const auto Probe = Verzeichnis / "probe";
    const int Handle = ::open(Probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Handle < 0)
        return false;
    ::close(Handle);
    ::unlink(Probe.c_str());
    return true;
}

} // namespace fribo::testhilfen
