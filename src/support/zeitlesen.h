#pragma once
// Reading a date and time by a strftime pattern, and Windows' format pictures as such patterns.

#include <ctime>
#include <string>
#include <string_view>

namespace fribo {

// Reads Text by the strftime pattern Format into Zeit, as strptime does: returns the end of
// what was read, nullptr when Text does not fit. Fields not in the pattern stay as they were.
// On POSIX systems this is strptime; elsewhere LiesZeitOhneStrptime.
const char* LiesZeit(const char* Text, const char* Format, std::tm& Zeit);

// The patterns a ranking stamp uses, read without the C library: %d %e %m %y %Y %H %I %M %S
// (one or two digits, four for %Y; a "#" after "%" as Windows writes it is allowed), %p
// (AM or PM, any case), %n and %t (blanks), %% and other characters as they stand. A blank in
// the pattern reads any number of blanks. Day, month and hour are checked only for their
// range (the day against its month is the caller's check), as strptime does.
const char* LiesZeitOhneStrptime(const char* Text, const char* Format, std::tm& Zeit);

// A Windows date or time format picture (GetLocaleInfoEx: "dd.MM.yyyy", "HH:mm:ss",
// "h:mm:ss tt") as a strftime pattern ("%d.%m.%Y", "%H:%M:%S", "%#I:%M:%S %p"). Quoted text
// stays as it is; eras (g) are left out.
std::string StrftimeAusWindowsBild(std::string_view Bild);

} // namespace fribo
