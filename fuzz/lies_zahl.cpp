// The answer reader under German, English and other settings: a number it accepts is finite,
// and its text in the general number format reads back to the same number at 15 significant
// digits, hence to the same hundredth for every number an answer can sensibly hold.

#include "fuzzhilfen.h"

#include "support/regional.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace fribo;

// True when Zahl * 100 lies so close to a half that rounding Zahl to 15 significant digits
// may carry it across (the window grows with the magnitude: at 2e8 the 15th digit is the
// millionth).
bool NaheEinerHaelfte(double Zahl) {
    const double Hundertstel = Zahl * 100.0;
    const double Rest = std::fabs(Hundertstel - std::trunc(Hundertstel));
    return std::fabs(Rest - 0.5) < 1e-12 * std::fabs(Zahl) + 1e-6;
}

void PruefeZahl(std::string_view Text, const TRegionaleEinstellungen& Regional) {
    double Zahl = 0.0;
    if (!LiesZahl(Text, Regional, Zahl))
        return;
    FUZZ_PRUEFE(std::isfinite(Zahl));
    const std::string Formatiert = FormatiereZahl(Zahl, Regional);
    double Wieder = 0.0;
    FUZZ_PRUEFE(LiesZahl(Formatiert, Regional, Wieder));
    FUZZ_PRUEFE(FormatiereZahl(Wieder, Regional) == Formatiert);
    FUZZ_PRUEFE(std::fabs(Wieder - Zahl) <= 1e-14 * std::fabs(Zahl) + 1e-300);
    if (std::fabs(Zahl) < 1e9 && !NaheEinerHaelfte(Zahl))
        FUZZ_PRUEFE(std::nearbyint(Zahl * 100.0) == std::nearbyint(Wieder * 100.0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    const std::string_view Text = fuzz::AlsText(Daten, Groesse);
    for (const auto& Regional : fuzz::AlleEinstellungen())
        PruefeZahl(Text, Regional);
    return 0;
}
