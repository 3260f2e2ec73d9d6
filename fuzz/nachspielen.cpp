// Replays saved inputs through one fuzz target without libFuzzer, so that the ordinary
// (gcc) test build checks the seed corpus and every crash input found so far.
//
//   fribo_nachspielen_<target> [--gross] <file or directory>...
//
// Directories are read one level deep, in name order. --gross adds inputs of a megabyte
// that are made here rather than kept in the repository.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse);

namespace {

constexpr std::size_t MEGABYTE = 1 << 20;

void Nachspielen(const std::string& Name, const std::string& Inhalt) {
    // An exact-size heap copy, so that a read past the end is a read past the allocation.
    std::vector<std::uint8_t> Puffer(Inhalt.begin(), Inhalt.end());
    std::fprintf(stderr, "replay %s (%zu bytes)\n", Name.c_str(), Puffer.size());
    LLVMFuzzerTestOneInput(Puffer.empty() ? nullptr : Puffer.data(), Puffer.size());
}

// One line of a megabyte in several shapes: no separator at all, a huge name in an
// otherwise valid line, only carriage returns, only separators, and a huge number.
std::vector<std::pair<std::string, std::string>> GrosseEingaben() {
    const std::string Lang(MEGABYTE, 'A');
    return {
        {"1MB line without ';'", Lang},
        {"1MB name", Lang + ";5;12;35;66,67;14.12.2024 11:13:05\r\x01"},
        {"1MB of carriage returns", std::string(MEGABYTE, '\r') + '\x01'},
        {"1MB of ';'", std::string(MEGABYTE, ';')},
        {"1MB of digits", std::string(MEGABYTE, '7')},
        {"1MB of zeros then 1", std::string(MEGABYTE, '0') + "1"},
    };
}

} // namespace

int main(int argc, char** argv) {
    std::size_t Anzahl = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string Argument = argv[i];
        if (Argument == "--gross") {
            for (const auto& [Name, Inhalt] : GrosseEingaben()) {
                Nachspielen(Name, Inhalt);
                ++Anzahl;
            }
            continue;
        }
        std::vector<std::filesystem::path> Dateien;
        if (std::filesystem::is_directory(Argument)) {
            for (const auto& Eintrag : std::filesystem::directory_iterator(Argument))
                if (Eintrag.is_regular_file())
                    Dateien.push_back(Eintrag.path());
            std::sort(Dateien.begin(), Dateien.end());
        } else if (std::filesystem::is_regular_file(Argument)) {
            Dateien.emplace_back(Argument);
        } else {
            std::fprintf(stderr, "no such file or directory: %s\n", Argument.c_str());
            return 2;
        }
        for (const auto& Datei : Dateien) {
            std::ifstream Strom(Datei, std::ios::binary);
            const std::string Inhalt{std::istreambuf_iterator<char>(Strom),
                                     std::istreambuf_iterator<char>()};
            Nachspielen(Datei.string(), Inhalt);
            ++Anzahl;
        }
    }
    if (Anzahl == 0) {
        std::fprintf(stderr, "nothing to replay\n");
        return 2;
    }
    std::fprintf(stderr, "%zu inputs replayed\n", Anzahl);
    return 0;
}
