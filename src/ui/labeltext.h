#pragma once
// Texts as Qt labels show them, and the fonts of the windows.

#include <QFont>
#include <QString>

#include <string_view>

class QWidget;

namespace fribo {

// Converts a UTF-8 text of the core for a Qt label: a lone carriage return and a carriage
// return followed by a line feed both become the line feed that starts a new label line.
// Any other control character (a lone line feed among them) shows as a blank.
QString ZeilenumbruecheFuerQt(std::string_view Text);

// Expands each tab to spaces up to the next stop; stops lie every Abstand character cells,
// counted from the start of each line. In a fixed-pitch font the columns then line up.
QString ExpandiereTabulatoren(const QString& Text, int Abstand = 8);

// A font by family name and pixel height. The style hint guides fontconfig's substitute
// when the named family is missing (Tahoma, Segoe UI and Courier New usually are on Linux).
QFont Schrift(const QString& Familie, int Pixel, QFont::StyleHint Hinweis = QFont::SansSerif);

// Courier New, or a fixed-pitch substitute for it.
QFont FesteSchrift(int Pixel, bool Fett = false);

// The buttons of a window laid out by fixed places keep their places, but one whose text needs
// more room than its place (a wider system font, as Windows' own may be) grows evenly to both
// sides until its whole text shows. Buttons in a layout are left to it.
void MachKnopftexteGanz(QWidget& Fenster);

} // namespace fribo
