#pragma once
// Who gets which certificate: for a period and some levels, each pupil's best result of the
// period at each level, ranked per level by the ranking rule of the file; places 1 to 3 get a
// place, everyone else who competed a certificate of participation. No painting here.

#include "evaluation/ranglistendaten.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace fribo {

// The periods a teacher hands out certificates for.
enum class TUrkundenzeitraum { HEUTE, WOCHE, SCHULJAHR };

// The days of a period, both included.
struct TTagesspanne {
    QDate Von;
    QDate Bis;
};

// "heute", "woche", "schuljahr" (any case); empty for anything else.
std::optional<TUrkundenzeitraum> LiesZeitraum(QStringView Text);

// The days of the period that holds Heute: today; this week, Monday to Sunday (as the board
// counts it); the school year from 1 August to 31 July (as the school-year close names its
// archive).
TTagesspanne SpanneVon(TUrkundenzeitraum Zeitraum, const QDate& Heute);

// How a certificate names the period: "am 02.01.2027", "in der Woche vom 28.12.2026 bis
// 03.01.2027", "im Schuljahr 2026/27".
QString BeschreibeZeitraum(TUrkundenzeitraum Zeitraum, const QDate& Heute);

// Places up to this one are named on a certificate; below it a pupil competed.
inline constexpr int HOECHSTER_PLATZ = 3;

// A pupil's standing at one level.
struct TStufenplatz {
    int Stufe = 0;
    // 1 + the number of pupils whose best result ranks above this one's; equal results share
    // a place (two first places, then a third).
    int Platz = 0;
    std::uint32_t Zeile = 0; // the best result of the period at this level, a row of the data

    bool Platziert() const { return Platz <= HOECHSTER_PLATZ; }
};

// One pupil's certificate (one page).
struct TUrkunde {
    std::uint32_t SpielerNr = 0;
    QString Name;
    // Every level the pupil competed at: placed ones first, best place first (of equal places
    // the higher level), then the others by level.
    std::vector<TStufenplatz> Stufen;

    // The first entry: the place the certificate is for, or the best-placed participation.
    const TStufenplatz& Hauptplatz() const { return Stufen.front(); }
};

// The certificates for the complete results of Daten dated within Spanne at the levels of
// Stufen (empty: every level). Pupils with a place come first (by their best place, its level,
// then name), then everyone else by name. Damaged lines and those without a readable date
// count for nobody.
std::vector<TUrkunde> VerteileUrkunden(const TRanglistendaten& Daten, const TTagesspanne& Spanne,
                                       const std::set<int>& Stufen = {});

// The levels of the complete results within Spanne, ascending.
std::set<int> StufenImZeitraum(const TRanglistendaten& Daten, const TTagesspanne& Spanne);

} // namespace fribo
