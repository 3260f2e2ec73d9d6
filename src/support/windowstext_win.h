#pragma once
// Text at the boundary to Windows' own calls: the core's UTF-8 against Windows' UTF-16, and
// a system error as a message. Only the _win units include this.

#include <string>
#include <string_view>

namespace fribo {

// UTF-8 to UTF-16 and back; invalid bytes become U+FFFD.
std::wstring Breit(std::string_view Utf8);
std::string Schmal(std::wstring_view Utf16);

// Windows' message for the error code (GetLastError), in the user's language, without the
// line break at its end.
std::string WindowsFehlertext(unsigned long Code);

} // namespace fribo
