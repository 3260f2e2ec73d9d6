// The permission bits of an archive or a backup on Linux and other POSIX systems.
#include "results/ranglistenpflege_system.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace fribo::pflegesystem {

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

} // namespace fribo::pflegesystem
