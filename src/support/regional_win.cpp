// The regional settings from the user's Windows settings (Control Panel, Region), and the
// local time. The formats are turned into strftime patterns for the core.
#include "support/regional.h"
#include "support/windowstext_win.h"
#include "support/zeitlesen.h"

#include <ctime>

#include <windows.h>

namespace fribo {

namespace {

std::string LocaleWert(const wchar_t* Locale, LCTYPE Art) {
    wchar_t Puffer[128] = {};
    const int Laenge = GetLocaleInfoEx(Locale, Art, Puffer, static_cast<int>(std::size(Puffer)));
    if (Laenge <= 1)
        return {};
    return Schmal(std::wstring_view(Puffer, static_cast<std::size_t>(Laenge - 1)));
}

// "de_DE.UTF-8" or "de_DE@euro" as Windows names it: "de-DE".
std::wstring WindowsName(const std::string& Name) {
    std::string Kern = Name.substr(0, Name.find_first_of(".@"));
    for (char& c : Kern)
        if (c == '_')
            c = '-';
    return Breit(Kern);
}

} // namespace

// "" is the user's own settings, with the changes made in the Control Panel; a POSIX name
// such as "de_DE.UTF-8" is that language's standard settings; "C", "POSIX" and unknown names
// give the "C" settings.
TRegionaleEinstellungen TRegionaleEinstellungen::AusLocale(const std::string& Name) {
    TRegionaleEinstellungen Ergebnis;
    if (Name == "C" || Name == "POSIX")
        return Ergebnis;
    const std::wstring Breitname = WindowsName(Name);
    const wchar_t* Locale = LOCALE_NAME_USER_DEFAULT;
    if (!Name.empty()) {
        if (!IsValidLocaleName(Breitname.c_str()))
            return Ergebnis;
        Locale = Breitname.c_str();
    }
    const std::string Dezimal = LocaleWert(Locale, LOCALE_SDECIMAL);
    const std::string Datum = LocaleWert(Locale, LOCALE_SSHORTDATE);
    const std::string Zeit = LocaleWert(Locale, LOCALE_STIMEFORMAT);
    if (Dezimal.empty() || Datum.empty() || Zeit.empty())
        return Ergebnis;
    Ergebnis.Dezimaltrenner = Dezimal;
    Ergebnis.Tausendertrenner = LocaleWert(Locale, LOCALE_STHOUSAND);
    Ergebnis.KurzesDatumsformat = StrftimeAusWindowsBild(Datum);
    Ergebnis.LangesZeitformat = StrftimeAusWindowsBild(Zeit);
    return Ergebnis;
}

std::tm JetztLokal() {
    const std::time_t Jetzt = std::time(nullptr);
    std::tm Ergebnis{};
    localtime_s(&Ergebnis, &Jetzt);
    return Ergebnis;
}

// The C library of Windows has no strptime.
const char* LiesZeit(const char* Text, const char* Format, std::tm& Zeit) {
    return LiesZeitOhneStrptime(Text, Format, Zeit);
}

} // namespace fribo
