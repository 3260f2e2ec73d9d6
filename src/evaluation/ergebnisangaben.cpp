/*
 * Joins the exercises of a task record to the rows of a ranking by a text key of name and stamp.
 * Both constructors end in the one that takes a visitor source: it first gathers the exercises in
 * a hash map, then looks up each undamaged row. The figures land in two byte columns indexed by
 * row number, which the sort later reads without touching the record.
 */
#include "evaluation/ergebnisangaben.h"

#include "results/aufgabenprotokoll.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace fribo {

namespace {

// The line feed keeps "ab" + "c" apart from "a" + "bc". The row lookup below builds the same form
// in its own buffer, so both must change together.
std::string Schluessel(std::string_view Name, std::string_view Stempel) {
    std::string Text;
    Text.reserve(Name.size() + 1 + Stempel.size());
    Text.append(Name).append(1, '\n').append(Stempel);
    return Text;
}

} // namespace

TErgebnisangaben::TErgebnisangaben(std::shared_ptr<const TRanglistendaten> Zu,
                                   std::string_view Protokoll, const std::atomic<bool>* Abbruch)
    : TErgebnisangaben(
          std::move(Zu),
          [Protokoll](const TBesuch& Besuch) {
              FuerJedeAufgabe(Protokoll, [&](const TAufgabenAnsicht& Zeile) {
                  Besuch(Zeile.Name, Zeile.Zeitpunkt, Zeile.Sekunden, Zeile.Kommazahlen);
              });
          },
          Abbruch) {}

TErgebnisangaben::TErgebnisangaben(std::shared_ptr<const TRanglistendaten> Zu,
                                   const TUebungen& Liste, const std::atomic<bool>* Abbruch)
    : Fuer(std::move(Zu)) {
    const TRanglistendaten& Daten = *Fuer;
    // One entry per exercise; the tasks of one follow one another in the record, so a line of
    // the same exercise as the one before costs a comparison, not a lookup.
    struct TWerte {
        std::int8_t Sekunden;
        std::int8_t Kommazahlen;
    };
    std::unordered_map<std::string, TWerte> Uebungen;
    std::string Voriger;
    Liste([&](std::string_view Name, std::string_view Zeitpunkt, int Sekunden, bool Kommazahlen) {
        // Ends only this visit: the source runs on, and its further visits return here.
        if (Abbruch && Abbruch->load(std::memory_order_relaxed))
            return;
        // Keeps the value within int8_t and the sort's bins, and -1 free for UNBEKANNT.
        if (Sekunden < 0 || Sekunden > 127)
            return;
        std::string Neu = Schluessel(Name, Zeitpunkt);
        if (Neu == Voriger)
            return;
        // An exercise that comes up again later keeps its first values.
        Uebungen.try_emplace(Neu, TWerte{static_cast<std::int8_t>(Sekunden),
                                         static_cast<std::int8_t>(Kommazahlen ? 1 : 0)});
        Voriger = std::move(Neu);
    });

    const std::size_t Anzahl = Daten.AnzahlZeilen();
    // Filled before the early returns, so every row has a value even after a stop.
    Werte[SEKUNDEN].assign(Anzahl, UNBEKANNT);
    Werte[KOMMAZAHLEN].assign(Anzahl, UNBEKANNT);
    if (Uebungen.empty())
        return;
    std::string Suche;
    for (std::size_t i = 0; i < Anzahl; ++i) {
        if (Abbruch && Abbruch->load(std::memory_order_relaxed))
            return;
        const TErgebniszeile& Zeile = Daten.Zeile(i);
        if (Zeile.Beschaedigt())
            continue;
        const std::string_view Stempel = LiesStempelDerRanglistenzeile(Daten.Text(i));
        Suche.assign(Daten.Spieler(Zeile.SpielerNr)).append(1, '\n').append(Stempel);
        const auto Gefunden = Uebungen.find(Suche);
        if (Gefunden == Uebungen.end())
            continue;
        // Rows sharing name and stamp all get these values, and each counts in Bekannt.
        Werte[SEKUNDEN][i] = Gefunden->second.Sekunden;
        Werte[KOMMAZAHLEN][i] = Gefunden->second.Kommazahlen;
        ++Bekannt;
    }
}

std::vector<std::uint32_t> TErgebnisangaben::Reihenfolge(TAngabe Angabe, bool Absteigend) const {
    // The values are small: one pass counts them, a second places every row (stable).
    const std::vector<std::int8_t>& Spalte = Werte[Angabe];
    constexpr int FAECHER_ANZAHL = 129; // UNBEKANNT and 0 to 127
    std::vector<std::size_t> Anfang(FAECHER_ANZAHL + 1, 0);
    const auto Fach = [Absteigend](std::int8_t Wert) {
        const int Rang = Wert + 1; // UNBEKANNT first
        return static_cast<std::size_t>(Absteigend ? FAECHER_ANZAHL - 1 - Rang : Rang);
    };
    // Counting one place further on makes the sums below give each bin's first position.
    // Ascending, the values 5, -1, 5 fall in bins 6, 0, 6, which start at 1, 0, 1, giving rows 1,
    // 0, 2.
    for (const std::int8_t Wert : Spalte)
        ++Anfang[Fach(Wert) + 1];
    for (std::size_t k = 1; k < Anfang.size(); ++k)
        Anfang[k] += Anfang[k - 1];
    std::vector<std::uint32_t> Zeilen(Spalte.size());
    for (std::size_t i = 0; i < Spalte.size(); ++i)
        Zeilen[Anfang[Fach(Spalte[i])]++] = static_cast<std::uint32_t>(i);
    return Zeilen;
}

} // namespace fribo
