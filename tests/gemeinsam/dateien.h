#pragma once
// Whole files and directory listings for the tests, byte for byte.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fribo::testhilfen {

inline std::string LiesDatei(const std::filesystem::path& Pfad) {
    std::ifstream Datei(Pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(Datei), std::istreambuf_iterator<char>()};
}

inline void SchreibeDatei(const std::filesystem::path& Pfad, const std::string& Inhalt) {
    std::ofstream Datei(Pfad, std::ios::binary | std::ios::trunc);
    Datei << Inhalt;
}

// The names of all entries of a directory, sorted.
inline std::vector<std::string> Eintraege(const std::filesystem::path& Verzeichnis) {
    std::vector<std::string> Namen;
    for (const auto& Eintrag : std::filesystem::directory_iterator(Verzeichnis))
        Namen.push_back(Eintrag.path().filename().string());
    std::sort(Namen.begin(), Namen.end());
    return Namen;
}

} // namespace fribo::testhilfen
