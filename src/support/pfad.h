#pragma once
// Paths between the core's UTF-8 texts and std::filesystem. On Windows a narrow path text is
// read in the ANSI code page, which cannot hold every name; these go through UTF-8 on every
// system.

#include <filesystem>
#include <string>
#include <string_view>

namespace fribo {

inline std::filesystem::path PfadAusUtf8(std::string_view Utf8) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(Utf8.data()), Utf8.size()));
}

inline std::string Utf8AusPfad(const std::filesystem::path& Pfad) {
    const std::u8string Text = Pfad.u8string();
    return std::string(reinterpret_cast<const char*>(Text.data()), Text.size());
}

} // namespace fribo
