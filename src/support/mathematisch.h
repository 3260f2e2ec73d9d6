#pragma once

namespace fribo {

// Rounds Zahl to AnzahlStellen decimal places: the binary product Zahl * 10^AnzahlStellen is
// rounded to the nearest integer, ties to even, and divided back. So Runden(1.25, 1) is 1.2 and
// Runden(1.005, 2) is 1.0 (the product is 100.49999999999999). A negative AnzahlStellen counts
// as 0; a value that is not finite, or whose product is too large to be anything but whole,
// comes back unchanged.
double Runden(double Zahl, int AnzahlStellen);

// Rounds to the nearest whole number, ties to even (12.5 -> 12, 13.5 -> 14). Values outside
// the 32-bit range are clamped to it, NaN gives 0.
int RundeGanz(double Zahl);

} // namespace fribo
