// The permission bits of an archive or a backup on Windows: a new file takes the access rights
// of its folder there, which are those of the ranking file beside it.
#include "results/ranglistenpflege_system.h"

namespace fribo::pflegesystem {

bool SetzeRechte(const std::string&, unsigned, std::string&) {
    return true;
}

} // namespace fribo::pflegesystem
