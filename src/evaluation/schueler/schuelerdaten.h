#pragma once
// The figures of the pupil overview ("Ansicht → Schüler"): one row per pupil of the loaded
// file, worked out from the file's rows alone, so that they are tested without a window.

#include "evaluation/ranglistendaten.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fribo {

// The trend is taken over at most this many of a pupil's latest results.
inline constexpr int TRENDERGEBNISSE = 10;

// One pupil's figures. Damaged lines count as competitions but give no figures; results
// without a readable date give no first or last and no trend.
struct TSchuelerzeile {
    std::uint32_t SpielerNr = 0;
    int Wettbewerbe = 0; // every line of the pupil
    int Beschaedigt = 0;
    std::int64_t Erster = KEIN_ZEITPUNKT; // local wall-clock seconds of the earliest result
    std::int64_t Letzter = KEIN_ZEITPUNKT;
    std::optional<int> Beste;  // the highest Erfolgszahl
    std::optional<int> Letzte; // Erfolgszahl of the latest result (the later line of equal ones)
    // Erfolgszahl gained per competition over the latest TRENDERGEBNISSE results, by least
    // squares; none below two results. TrendMittel is their mean Erfolgszahl.
    std::optional<double> Trend;
    double TrendMittel = 0.0;
    int TrendAnzahl = 0;
    std::vector<int> Stufen; // ascending, each once
};

// Every pupil of Daten in the order they first appear in the file.
std::vector<TSchuelerzeile> BerechneSchuelerliste(const TRanglistendaten& Daten);

// The direction of a trend: flat when the change over its results stays below a twentieth
// of their mean.
enum class TTrendrichtung { KEINE, STEIGEND, GLEICH, FALLEND };
TTrendrichtung RichtungVon(const TSchuelerzeile& Zeile);

// Whole days from the day of Zeitpunkt to Heute (negative for a day after Heute); none for
// KEIN_ZEITPUNKT.
std::optional<qint64> TageSeit(std::int64_t Zeitpunkt, const QDate& Heute);

// Whether the pupil is marked: the last result Grenze days or more before Heute, or no
// readable date at all.
bool IstMarkiert(const TSchuelerzeile& Zeile, const QDate& Heute, int Grenze);

// "heute", "gestern", "vor 21 Tagen", "in 2 Tagen".
QString FormatiereTageSeit(qint64 Tage);
// "↗ +12,5", "→ 0", "↘ −30"; empty without a trend.
QString FormatiereTrend(const TSchuelerzeile& Zeile);
// The trend in words, for a screen reader and the tooltip.
QString BeschreibeTrend(const TSchuelerzeile& Zeile);
// "1–3, 5, 7, 8": the levels, runs of three or more joined.
QString FormatiereStufen(const std::vector<int>& Stufen);

} // namespace fribo
