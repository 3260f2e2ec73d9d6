#pragma once
// One pupil's results as the progress chart and the printed page take them: the pupil's rows
// of the file's data, in file order. The rows themselves are the data's own.

#include "evaluation/ranglistendaten.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fribo {

struct TSchuelerErgebnisse {
    std::shared_ptr<const TRanglistendaten> Daten; // null when there are none
    std::vector<std::uint32_t> Zeilen;             // row numbers in Daten, file order

    std::size_t size() const { return Zeilen.size(); }
    bool empty() const { return Zeilen.empty(); }
    // The k-th result.
    const TErgebniszeile& operator[](std::size_t k) const { return Daten->Zeile(Zeilen[k]); }
    // Its six fields as stored.
    TGespeicherteZeile Felder(std::size_t k) const { return Daten->Felder(Zeilen[k]); }
};

} // namespace fribo
