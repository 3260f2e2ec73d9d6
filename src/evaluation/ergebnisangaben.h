#pragma once
// Seconds per task and decimals of each result, which the ranking file does not store: they
// come from the task record, whose lines carry the pupil's name and the stamp of the result's
// line. Results made before the record (or whose tasks were not saved) have none.

#include "evaluation/ranglistendaten.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace fribo {

class TErgebnisangaben {
public:
    static constexpr std::int8_t UNBEKANNT = -1;
    enum TAngabe : std::uint8_t { SEKUNDEN, KOMMAZAHLEN };

    // The exercises of a record, each handed to the visitor once: the pupil's name, the stamp,
    // seconds per task and decimals.
    using TBesuch = std::function<void(std::string_view Name, std::string_view Zeitpunkt,
                                       int Sekunden, bool Kommazahlen)>;
    using TUebungen = std::function<void(const TBesuch& Besuch)>;

    // Finds every row of Daten among Uebungen. Abbruch, when set, stops early (the result is
    // then meant to be thrown away).
    TErgebnisangaben(std::shared_ptr<const TRanglistendaten> Daten, const TUebungen& Uebungen,
                     const std::atomic<bool>* Abbruch = nullptr);
    // The same from the record's content Protokoll (a whole class's files joined).
    TErgebnisangaben(std::shared_ptr<const TRanglistendaten> Daten, std::string_view Protokoll,
                     const std::atomic<bool>* Abbruch = nullptr);

    // Whether this was made for Daten (a reload makes new data and needs new figures).
    bool Gehoert(const TRanglistendaten* Daten) const { return Daten == Fuer.get(); }

    // Of row i (file order): seconds per task, 3 to 30; decimals 0 (no) or 1 (yes); UNBEKANNT
    // when the record has no line of that result.
    std::int8_t Wert(TAngabe Angabe, std::size_t i) const { return Werte[Angabe][i]; }
    std::size_t AnzahlBekannt() const { return Bekannt; }

    // Every row number sorted by Angabe: unknown first in an ascending order, equal values in
    // file order in both directions, as the other columns sort.
    std::vector<std::uint32_t> Reihenfolge(TAngabe Angabe, bool Absteigend) const;

private:
    std::shared_ptr<const TRanglistendaten> Fuer;
    std::vector<std::int8_t> Werte[2];
    std::size_t Bekannt = 0;
};

} // namespace fribo
