#pragma once
// Regional settings and the number and date texts built from them.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace fribo {

// The user's regional number and date settings, read once at start. Separators may be
// several bytes of UTF-8; the formats are strftime patterns.
struct TRegionaleEinstellungen {
    std::string Dezimaltrenner = ".";
    std::string Tausendertrenner;          // empty when the locale has none
    std::string KurzesDatumsformat = "%m/%d/%y";
    std::string LangesZeitformat = "%H:%M:%S";

    static TRegionaleEinstellungen Deutsch();  // "," "." "%d.%m.%Y" "%H:%M:%S"
    static TRegionaleEinstellungen Englisch(); // "." "," "%m/%d/%Y" "%I:%M:%S %p"
    // Reads LC_NUMERIC and LC_TIME of the named POSIX locale; "" means the process's
    // environment (LC_ALL, LC_*, LANG). An unknown locale gives the "C" settings.
    static TRegionaleEinstellungen AusLocale(const std::string& Name = "");
};

// General number format: at most 15 significant digits, no trailing zeros, no thousands
// separator, the regional decimal separator (14.100000000000001 -> "14,1", 12 -> "12").
std::string FormatiereZahl(double Zahl, const TRegionaleEinstellungen& Regional);

// Reads a typed answer. Returns false when the text is no number: it holds the thousands
// separator, or a point while the decimal separator is another, or is not (after the first
// decimal separator became the point and blanks at both ends were dropped) an optional sign,
// digits with at most one point and an optional exponent.
bool LiesZahl(std::string_view Text, const TRegionaleEinstellungen& Regional, double& Ergebnis);

// Reads a whole number: blanks at both ends, an optional sign, decimal digits, 32-bit range.
// Throws TUngueltigeZahl naming the text otherwise.
std::int32_t LiesGanzzahl(std::string_view Text);

// The local date and time as a ranking line stamps it: short date, one blank, long time;
// at exactly midnight the blank and the time are left out.
std::string FormatiereZeitstempel(const std::tm& Zeit, const TRegionaleEinstellungen& Regional);

// Source of the current local time; tests pass a fixed one.
using TUhr = std::function<std::tm()>;
std::tm JetztLokal();

} // namespace fribo
