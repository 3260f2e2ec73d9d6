#pragma once
// Shared pieces of the reliability tests and their helper program: the results a helper
// saves, the clock they are stamped with, and the check that a ranking file is well formed.

#include "ablage/ausgang.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/feste_umgebung.h"
#include "results/anzeige.h"
#include "results/aufgabenablage.h"
#include "results/rangliste.h"
#include "support/regional.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fribo::zuverlaessigkeit {

using testhilfen::DeutscheUmgebung;
using testhilfen::Eintraege;
using testhilfen::LiesDatei;
using testhilfen::SchreibeDatei;

// The Nummer-th result of writer Schreiber: a unique name, and keys spread over a small range
// so that many results tie and the ranking rule's later keys matter.
inline TDatensatz Ergebnis(int Schreiber, int Nummer) {
    std::uint32_t Mischung = static_cast<std::uint32_t>(Schreiber) * 2654435761u ^
                             static_cast<std::uint32_t>(Nummer) * 40503u;
    Mischung ^= Mischung >> 13;
    Mischung *= 0x5bd1e995u;
    Mischung ^= Mischung >> 15;
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = "P" + std::to_string(Schreiber) + "-" + std::to_string(Nummer);
    Datensatz.Stufe = 1 + static_cast<int>(Mischung % 10);
    Datensatz.Erfolgszahl = static_cast<int>((Mischung >> 4) % 40) * 5;
    Datensatz.AnzahlRichtige = static_cast<int>((Mischung >> 10) % 4) + 10;
    static constexpr double Quoten[] = {0.0, 33.33, 50.0, 66.67, 100.0};
    Datensatz.Quote = Quoten[(Mischung >> 16) % 5];
    return Datensatz;
}

// Tasks a helper keeps with each result, as a competition does.
inline constexpr int AUFGABEN_PRO_ERGEBNIS = 6;

// The block of tasks kept with the result Datensatz, whose stored line is Zeile, saved into the
// record beside Ranglistenpfad as the computer Rechner on 14.12.2024.
inline TNeuerEintrag AufgabenZu(const TDatensatz& Datensatz, const std::string& Zeile,
                                const std::string& Ranglistenpfad,
                                const std::string& Rechner = "PC07") {
    std::vector<TAufgabenEintrag> Aufgaben;
    for (int Nummer = 0; Nummer < AUFGABEN_PRO_ERGEBNIS; ++Nummer)
        Aufgaben.push_back({"*", std::to_string(2 + Nummer), "7", std::to_string(7 * (2 + Nummer)),
                            TUrteil::Richtig, 1000 + Nummer});
    return AufgabenEintrag({Datensatz.Teilnehmer, std::string(LiesStempelDerRanglistenzeile(Zeile)),
                            Datensatz.Stufe, 10, false},
                           Aufgaben, Ranglistenpfad, Rechner, "2024-12-14");
}

// Points the symbolic link Verknuepfung at Ziel in one step (a new link renamed over it), so
// that a path through it always leads to one of the two.
inline void SetzeVerknuepfung(const std::filesystem::path& Verknuepfung,
                              const std::filesystem::path& Ziel) {
    const std::filesystem::path Neu = Verknuepfung.string() + ".neu";
    std::error_code Fehler;
    std::filesystem::remove(Neu, Fehler);
    std::filesystem::create_symlink(Ziel, Neu);
    std::filesystem::rename(Neu, Verknuepfung);
}

// The lines of a ranking file without their carriage returns and the end marker.
inline std::vector<std::string> Zeilen(const std::string& Inhalt) {
    std::vector<std::string> Ergebnis;
    std::size_t Anfang = 0;
    for (std::size_t i = 0; i + 1 < Inhalt.size(); ++i) {
        if (Inhalt[i] == '\r') {
            Ergebnis.push_back(Inhalt.substr(Anfang, i - Anfang));
            Anfang = i + 1;
        }
    }
    return Ergebnis;
}

// Well formed: one or more lines of exactly six fields, each line ended by a carriage
// return, the end marker as the last byte and nowhere else, no line feed. Gives the reason
// it is not, or an empty text.
inline std::string Formfehler(const std::string& Inhalt) {
    if (Inhalt.size() < 2 || !Inhalt.ends_with("\r\x01"))
        return "does not end with 0x0D 0x01";
    if (std::count(Inhalt.begin(), Inhalt.end(), '\x01') != 1)
        return "holds the end marker more than once";
    if (Inhalt.find('\n') != std::string::npos)
        return "holds a line feed";
    for (const std::string& Zeile : Zeilen(Inhalt))
        if (Zeile.empty() || std::count(Zeile.begin(), Zeile.end(), ';') != 5)
            return "line without six fields: \"" + Zeile + "\"";
    return {};
}

} // namespace fribo::zuverlaessigkeit
