#pragma once
// The results as CSV in the form German spreadsheets open directly: UTF-8 with a byte order
// mark, ";" between the fields, CR LF after every row, RFC 4180 quotes where a field needs
// them. After the rank come the six fields as stored, so that the rate keeps its decimal comma
// and the date its text; a text field that a spreadsheet would run as a formula (its first
// character after any leading space, no-break space, tab, CR or LF is "=", "+", "-" or "@")
// gets a leading apostrophe, the date included. Numbers, negative ones included, stay as they
// are.

#include "results/ranglistenzeile.h"

#include <string>
#include <string_view>

namespace fribo {

// The byte order mark and the header row, CR LF included.
inline constexpr std::string_view CSV_KOPF =
    "\xEF\xBB\xBFRang;Spieler;Stufe;Richtige;Erfolgszahl;Quote;Datum\r\n";

// Appends the row of one stored line as LiesZeile split it: Rang, then its six fields; a field
// the line lacks stays empty, fields after the sixth are left out.
void HaengeCsvZeileAn(std::string& Ziel, int Rang, const TGespeicherteZeile& Felder);

} // namespace fribo
