/*
 * Works out certificates from result rows in three passes: the best row per level and pupil, the
 * places within each level, then the levels gathered per pupil and the pages put in order.
 * RangiertDarueber alone decides which of two rows is better, both when choosing the best row and
 * when giving places. Periods are computed from the day passed in, never from the clock. The
 * certificates hold row numbers, so they make sense only together with the Daten they came from.
 */
#include "evaluation/urkunden/urkundendaten.h"

#include <algorithm>
#include <map>
#include <utility>

namespace fribo {

namespace {

constexpr std::int64_t SEKUNDEN_PRO_TAG = 86400;
// The school year begins in this month, as the school-year close names its archive.
constexpr int SCHULJAHR_BEGINNT = 8;

// The stored moment's day as a Julian day (moments are local wall-clock seconds).
std::int64_t Tag(std::int64_t Zeitpunkt) {
    static const std::int64_t Anfang = QDate(1970, 1, 1).toJulianDay();
    // Division in C++ rounds towards zero: -1 / 86400 is 0 with remainder -1, and the correction
    // makes it -1, the last day of 1969. 86399 still gives 0, 86400 gives 1.
    std::int64_t Tage = Zeitpunkt / SEKUNDEN_PRO_TAG;
    if (Zeitpunkt % SEKUNDEN_PRO_TAG < 0)
        --Tage; // before 1970: round down
    return Anfang + Tage;
}

// Calls Besuche(i) for every complete row of Daten dated within Spanne.
template <class TBesucher>
void FuerJedesErgebnis(const TRanglistendaten& Daten, const TTagesspanne& Spanne,
                       TBesucher&& Besuche) {
    const std::int64_t Von = Spanne.Von.toJulianDay();
    const std::int64_t Bis = Spanne.Bis.toJulianDay();
    for (std::size_t i = 0; i < Daten.AnzahlZeilen(); ++i) {
        const TErgebniszeile& Zeile = Daten.Zeile(i);
        // KEIN_ZEITPUNKT is a marker and not a moment, so it must be sorted out before Tag turns
        // it into a day.
        if (Zeile.Beschaedigt() || Zeile.Zeitpunkt == KEIN_ZEITPUNKT)
            continue;
        const std::int64_t Am = Tag(Zeile.Zeitpunkt);
        if (Am >= Von && Am <= Bis)
            Besuche(i);
    }
}

QString Datum(const QDate& Tag) {
    return Tag.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// The whole text must match apart from case; spaces around the word are not removed.
std::optional<TUrkundenzeitraum> LiesZeitraum(QStringView Text) {
    if (Text.compare(u"heute", Qt::CaseInsensitive) == 0)
        return TUrkundenzeitraum::HEUTE;
    if (Text.compare(u"woche", Qt::CaseInsensitive) == 0)
        return TUrkundenzeitraum::WOCHE;
    if (Text.compare(u"schuljahr", Qt::CaseInsensitive) == 0)
        return TUrkundenzeitraum::SCHULJAHR;
    return std::nullopt;
}

TTagesspanne SpanneVon(TUrkundenzeitraum Zeitraum, const QDate& Heute) {
    switch (Zeitraum) {
    case TUrkundenzeitraum::HEUTE:
        return {Heute, Heute};
    case TUrkundenzeitraum::WOCHE:
        // dayOfWeek is 1 for Monday and 7 for Sunday. Saturday 02.01.2027 is 6, so the span starts
        // 5 days earlier on 28.12.2026 and ends 1 day later on 03.01.2027.
        return {Heute.addDays(1 - Heute.dayOfWeek()), Heute.addDays(7 - Heute.dayOfWeek())};
    case TUrkundenzeitraum::SCHULJAHR:
        break;
    }
    // January to July belong to the school year begun the year before: 02.01.2027 gives 2026, and
    // so 01.08.2026 to 31.07.2027.
    const int Jahr = Heute.month() >= SCHULJAHR_BEGINNT ? Heute.year() : Heute.year() - 1;
    return {QDate(Jahr, SCHULJAHR_BEGINNT, 1), QDate(Jahr + 1, SCHULJAHR_BEGINNT, 1).addDays(-1)};
}

QString BeschreibeZeitraum(TUrkundenzeitraum Zeitraum, const QDate& Heute) {
    const TTagesspanne Spanne = SpanneVon(Zeitraum, Heute);
    switch (Zeitraum) {
    case TUrkundenzeitraum::HEUTE:
        return QStringLiteral("am %1").arg(Datum(Heute));
    case TUrkundenzeitraum::WOCHE:
        return QStringLiteral("in der Woche vom %1 bis %2")
            .arg(Datum(Spanne.Von), Datum(Spanne.Bis));
    case TUrkundenzeitraum::SCHULJAHR:
        break;
    }
    // Taken from the start of the span and not from Heute, which may lie in the second calendar
    // year.
    const int Jahr = Spanne.Von.year();
    return QStringLiteral("im Schuljahr %1/%2")
        .arg(Jahr)
        .arg((Jahr + 1) % 100, 2, 10, QLatin1Char('0'));
}

std::vector<TUrkunde> VerteileUrkunden(const TRanglistendaten& Daten, const TTagesspanne& Spanne,
                                       const std::set<int>& Stufen) {
    // Each pupil's best row per level; of equal ones the first in the file.
    std::map<std::pair<int, std::uint32_t>, std::uint32_t> Bestes; // (level, pupil) -> row
    FuerJedesErgebnis(Daten, Spanne, [&](std::size_t i) {
        const TErgebniszeile& Zeile = Daten.Zeile(i);
        if (!Stufen.empty() && !Stufen.contains(Zeile.Stufe))
            return;
        // The first row of a pupil at a level is entered as it comes; a later one replaces it only
        // when it ranks strictly above, which keeps the earlier of two equal rows.
        const auto [Ort, Neu] =
            Bestes.try_emplace({Zeile.Stufe, Zeile.SpielerNr}, static_cast<std::uint32_t>(i));
        if (!Neu && RangiertDarueber(Zeile, Daten.Zeile(Ort->second)))
            Ort->second = static_cast<std::uint32_t>(i);
    });

    // Ranked per level: the map holds each level's entries side by side.
    std::map<std::uint32_t, TUrkunde> NachSpieler;
    for (auto Anfang = Bestes.begin(); Anfang != Bestes.end();) {
        const int Stufe = Anfang->first.first;
        std::vector<std::uint32_t> Zeilen;
        auto Ende = Anfang;
        for (; Ende != Bestes.end() && Ende->first.first == Stufe; ++Ende)
            Zeilen.push_back(Ende->second);
        Anfang = Ende;
        std::stable_sort(Zeilen.begin(), Zeilen.end(), [&](std::uint32_t A, std::uint32_t B) {
            return RangiertDarueber(Daten.Zeile(A), Daten.Zeile(B));
        });
        int Platz = 1;
        for (std::size_t k = 0; k < Zeilen.size(); ++k) {
            // The place moves on only when the row before ranks strictly above. Two equal rows and
            // a worse one get 1, 1 and 3, as k is 2 at the third.
            if (k > 0 && RangiertDarueber(Daten.Zeile(Zeilen[k - 1]), Daten.Zeile(Zeilen[k])))
                Platz = static_cast<int>(k) + 1;
            const std::uint32_t Nr = Daten.Zeile(Zeilen[k]).SpielerNr;
            // The first level of a pupil creates the entry, further levels are added to it.
            TUrkunde& Urkunde = NachSpieler[Nr];
            Urkunde.SpielerNr = Nr;
            Urkunde.Stufen.push_back({Stufe, Platz, Zeilen[k]});
        }
    }

    std::vector<TUrkunde> Urkunden;
    Urkunden.reserve(NachSpieler.size());
    for (auto& [Nr, Urkunde] : NachSpieler) {
        Urkunde.Name = Daten.Spielername(Nr);
        // Puts the entry that Hauptplatz returns at the front. First places at levels 2 and 4
        // compare as (1, -2) and (1, -4), so level 4 leads; a second place at level 5 comes after
        // both.
        std::stable_sort(Urkunde.Stufen.begin(), Urkunde.Stufen.end(),
                         [](const TStufenplatz& A, const TStufenplatz& B) {
                             if (A.Platziert() != B.Platziert())
                                 return A.Platziert();
                             if (!A.Platziert())
                                 return A.Stufe < B.Stufe;
                             // Of equal places the higher level's leads: it is the harder.
                             return std::pair(A.Platz, -A.Stufe) < std::pair(B.Platz, -B.Stufe);
                         });
        Urkunden.push_back(std::move(Urkunde));
    }
    // Schluessel is asked by row and not by pupil, so the row of the main place stands for its
    // pupil.
    const auto Namensrang = [&Daten](const TUrkunde& Urkunde) {
        return Daten.Schluessel(SPIELER, Urkunde.Hauptplatz().Zeile);
    };
    std::stable_sort(Urkunden.begin(), Urkunden.end(), [&](const TUrkunde& A, const TUrkunde& B) {
        const TStufenplatz& PA = A.Hauptplatz();
        const TStufenplatz& PB = B.Hauptplatz();
        if (PA.Platziert() != PB.Platziert())
            return PA.Platziert();
        // First places come by rising level, then second places, then third. Pupils who share
        // place and level fall through to the name, as do all without a place.
        if (PA.Platziert() && (PA.Platz != PB.Platz || PA.Stufe != PB.Stufe))
            return std::pair(PA.Platz, PA.Stufe) < std::pair(PB.Platz, PB.Stufe);
        return Namensrang(A) < Namensrang(B);
    });
    return Urkunden;
}

std::set<int> StufenImZeitraum(const TRanglistendaten& Daten, const TTagesspanne& Spanne) {
    std::set<int> Stufen;
    FuerJedesErgebnis(Daten, Spanne, [&](std::size_t i) { Stufen.insert(Daten.Zeile(i).Stufe); });
    return Stufen;
}

} // namespace fribo
