// Windows opens standard output in text mode, which writes CR LF for every LF: the CSV, whose
// lines end in CR LF already, would get CR CR LF and differ from the bytes on Linux. Standard
// output is switched to binary before main runs.

#include <fcntl.h>
#include <io.h>

namespace {

[[maybe_unused]] const int BinaereAusgabe = _setmode(1, _O_BINARY);

} // namespace
