/*
 * Converts text between UTF-8 and UTF-16 and fetches system error texts, which pass through the
 * same conversion on their way to the core.
 */
#include "support/windowstext_win.h"

#include <windows.h>

namespace fribo {

std::wstring Breit(std::string_view Utf8) {
    if (Utf8.empty())
        return {};
    // The first call, without a buffer, only measures. As the source length is given explicitly,
    // no terminating null is counted, and the string gets exactly the converted length.
    const int Laenge =
        MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    std::wstring Ergebnis(static_cast<std::size_t>(Laenge), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), Ergebnis.data(),
                        Laenge);
    return Ergebnis;
}

std::string Schmal(std::wstring_view Utf16) {
    if (Utf16.empty())
        return {};
    const int Laenge = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), static_cast<int>(Utf16.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string Ergebnis(static_cast<std::size_t>(Laenge), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), static_cast<int>(Utf16.size()), Ergebnis.data(),
                        Laenge, nullptr, nullptr);
    return Ergebnis;
}

std::string WindowsFehlertext(unsigned long Code) {
    wchar_t* Text = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of its own buffer in Text, hence the
    // cast. IGNORE_INSERTS leaves placeholders such as %1 alone, since no arguments are supplied.
    const DWORD Laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Code, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
    // Copied before LocalFree releases the system's buffer.
    std::wstring Meldung = Laenge > 0 && Text ? std::wstring(Text, Laenge) : std::wstring();
    if (Text)
        LocalFree(Text);
    while (!Meldung.empty() &&
           (Meldung.back() == L'\n' || Meldung.back() == L'\r' || Meldung.back() == L' '))
        Meldung.pop_back();
    // Codes without a system text still yield a message, carrying the number.
    if (Meldung.empty())
        return "Systemfehler " + std::to_string(Code) + ".";
    return Schmal(Meldung);
}

} // namespace fribo
