// The regional settings and the local time from the POSIX C library.
#include "support/regional.h"
#include "support/zeitlesen.h"

#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace fribo {

TRegionaleEinstellungen TRegionaleEinstellungen::AusLocale(const std::string& Name) {
    TRegionaleEinstellungen Ergebnis;
    locale_t Locale = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, Name.c_str(), locale_t{});
    if (!Locale)
        return Ergebnis;
    Ergebnis.Dezimaltrenner = nl_langinfo_l(RADIXCHAR, Locale);
    Ergebnis.Tausendertrenner = nl_langinfo_l(THOUSEP, Locale);
    Ergebnis.KurzesDatumsformat = nl_langinfo_l(D_FMT, Locale);
    Ergebnis.LangesZeitformat = nl_langinfo_l(T_FMT, Locale);
    freelocale(Locale);
    // push_back, not an assignment of ".": GCC 12 wrongly sees an overlapping copy there
    // (-Wrestrict) once the assignment is inlined.
    if (Ergebnis.Dezimaltrenner.empty())
        Ergebnis.Dezimaltrenner.push_back('.');
    return Ergebnis;
}

std::tm JetztLokal() {
    const std::time_t Jetzt = std::time(nullptr);
    std::tm Ergebnis{};
    localtime_r(&Jetzt, &Ergebnis);
    return Ergebnis;
}

const char* LiesZeit(const char* Text, const char* Format, std::tm& Zeit) {
    return strptime(Text, Format, &Zeit);
}

} // namespace fribo
