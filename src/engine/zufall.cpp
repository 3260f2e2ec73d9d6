/*
 * Draws advance one shared generator state, which reseeding replaces.
 */
#include "engine/zufall.h"

#include <chrono>

namespace fribo {

void TStandardZufall::Initialisiere() {
    Generator.seed(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int TStandardZufall::ZieheUnter(int n) {
    // Both bounds are inclusive, hence n - 1: n = 6 gives 0 to 5.
    return std::uniform_int_distribution<int>(0, n - 1)(Generator);
}

} // namespace fribo
