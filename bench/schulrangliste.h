#pragma once
// A school's ranking file for the benchmarks of the teacher's views: 10^6 results of 3000
// pupils over six years, the last day of which is Letzter; and the figures they print.

#include <QDate>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace fribo::bench {

inline constexpr int SCHULERGEBNISSE = 1'000'000;
inline constexpr int SCHULSCHUELER = 3000;
inline constexpr int SCHULTAGE = 6 * 365;
inline const QDate SCHULHEUTE(2026, 12, 16);

// Zusatz first (lines of one's own), then the school's results, newest day first, and the
// end marker.
inline std::string Schulrangliste(const std::string& Zusatz = {}, QDate Letzter = SCHULHEUTE) {
    std::string Inhalt = Zusatz;
    Inhalt.reserve(Zusatz.size() + static_cast<std::size_t>(SCHULERGEBNISSE) * 48);
    char Zeile[128];
    for (int i = 0; i < SCHULERGEBNISSE; ++i) {
        const QDate Tag = Letzter.addDays(-static_cast<qint64>(i % SCHULTAGE));
        const int Sekunde = 8 * 3600 + (i / SCHULTAGE) % 28000;
        const int Laenge = std::snprintf(
            Zeile, sizeof Zeile, "Schüler %04d;%d;%d;%d;%d,%02d;%02d.%02d.%04d %02d:%02d:%02d\r",
            static_cast<int>((i * 7919LL) % SCHULSCHUELER), 1 + i % 10, 5 + i % 20, 3000 - i / 400,
            40 + i % 60, i % 100, Tag.day(), Tag.month(), Tag.year(), Sekunde / 3600,
            Sekunde / 60 % 60, Sekunde % 60);
        Inhalt.append(Zeile, static_cast<std::size_t>(Laenge));
    }
    return Inhalt + '\x01';
}

inline double Millisekunden(std::chrono::steady_clock::duration Dauer) {
    return std::chrono::duration<double, std::milli>(Dauer).count();
}

// The middle value (the upper one of the two middle ones for an even count).
inline double Median(std::vector<double> Werte) {
    std::sort(Werte.begin(), Werte.end());
    return Werte[Werte.size() / 2];
}

} // namespace fribo::bench
