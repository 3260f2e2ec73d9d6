#include "support/mathematisch.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace fribo {

double Runden(double Zahl, int AnzahlStellen) {
    // 10^AnzahlStellen by repeated squaring: exactly 1, 10, 100 for 0, 1, 2.
    double Potenz = 1.0;
    double Basis = 10.0;
    for (int n = AnzahlStellen > 0 ? AnzahlStellen : 0; n > 0; n >>= 1) {
        if (n & 1)
            Potenz *= Basis;
        Basis *= Basis;
    }
    const double Produkt = Potenz * Zahl;
    // Beyond 2^63 every double is whole already; there is nothing left to round.
    if (!std::isfinite(Produkt) || std::fabs(Produkt) >= 9.2e18)
        return Zahl;
    // nearbyint rounds ties to even in the default rounding mode; the trip through a
    // 64-bit integer also turns -0 into 0.
    const auto Ganz = static_cast<std::int64_t>(std::nearbyint(Produkt));
    return static_cast<double>(Ganz) / Potenz;
}

int RundeGanz(double Zahl) {
    if (std::isnan(Zahl))
        return 0;
    const double Gerundet = std::nearbyint(Zahl);
    if (Gerundet >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (Gerundet <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(Gerundet);
}

} // namespace fribo
