#pragma once
// The one system call of the teacher's changes, one unit for each system:
// ranglistenpflege_unix.cpp and ranglistenpflege_win.cpp. Paths are UTF-8.

#include <string>

namespace fribo::pflegesystem {

// Gives the file Pfad the permission bits Rechte (within 0666) without ever following a
// symbolic link: a link at Pfad is refused. False with Grund when that fails. On Windows, where
// a new file takes the folder's access rights, it does nothing and succeeds.
bool SetzeRechte(const std::string& Pfad, unsigned Rechte, std::string& Grund);

} // namespace fribo::pflegesystem
