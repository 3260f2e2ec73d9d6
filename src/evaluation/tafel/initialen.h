#pragma once
// Names as initials, for a class without the parents' consent to show names on the board:
// "Lena M." as "L. M.", "Lena" as "L.". Pupils whose initials are the same are told apart by
// more letters of the last word ("L. M." and "L. Mü."), which a pupil still knows as their
// own; names that stay the same even so (spellings that differ only in case or dots) get a
// number, given in the order of the names, so that it does not change with the places.

#include <QString>
#include <QStringList>

namespace fribo {

// The initials of one name; an empty name stays empty.
QString Initialen(const QString& Name);

// The initials of each of Namen, told apart from each other. Equal names get equal texts.
QStringList Initialen(const QStringList& Namen);

} // namespace fribo
