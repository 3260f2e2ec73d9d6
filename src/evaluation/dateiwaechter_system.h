#pragma once
// The file watch's system calls (dateiwaechter.cpp), one unit for each system:
// dateiwaechter_unix.cpp and dateiwaechter_win.cpp; they also hold TDateikennung::Von.

#include <QString>

namespace fribo {

// Whether Pfad lies on a disk of this computer: change notification is asked for only there.
// On a share it sees no other computer's writes, and adding a watch there looks the path up
// on the window's thread, which blocks when the share has gone away.
bool IstLokal(const QString& Pfad);

} // namespace fribo
