/*
 * Turns the loaded result lines into one row of figures per pupil and puts these figures into
 * words. BerechneSchuelerliste makes a single pass over each pupil's lines, gathering counts, best
 * result and levels, then sorts the dated results to find the first, the last and the trend. The
 * remaining functions only read such a row, and take the current day as an argument where they
 * need it, so the same input gives the same answer on any day.
 */
#include "evaluation/schueler/schuelerdaten.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace fribo {

namespace {

constexpr std::int64_t TAG = 86400;

// Days since 1970-01-01 of a local wall-clock moment, rounded down.
qint64 TagVon(std::int64_t Zeitpunkt) {
    // Integer division rounds towards zero, which would put the second before 1970 on day 0. For
    // -1 this gives -((1 + 86399) / 86400) = -1, and -86400 is still day -1.
    return Zeitpunkt >= 0 ? Zeitpunkt / TAG : -((-Zeitpunkt + TAG - 1) / TAG);
}

// Least squares over the results at x = 0, 1, …: the slope and the mean.
std::pair<double, double> Gerade(const std::vector<int>& Werte) {
    // Needs at least two values: with one, Unten is 0 and the slope is undefined. For 10, 20, 40
    // the means are 1 and 23.33, Oben is 30 and Unten 2, so the slope is 15 per result.
    const auto n = static_cast<double>(Werte.size());
    const double MittelX = (n - 1.0) / 2.0;
    double MittelY = 0.0;
    for (const int Wert : Werte)
        MittelY += Wert;
    MittelY /= n;
    double Oben = 0.0;
    double Unten = 0.0;
    for (std::size_t i = 0; i < Werte.size(); ++i) {
        const double Dx = static_cast<double>(i) - MittelX;
        Oben += Dx * (Werte[i] - MittelY);
        Unten += Dx * Dx;
    }
    return {Oben / Unten, MittelY};
}

QString Zahl(double Wert) {
    QLocale Deutsch(QLocale::German, QLocale::Germany);
    Deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    // One decimal at most, and none when it is zero: 12.5 gives "12,5", 12.0 gives "12", and 0.04
    // gives "0".
    return Deutsch.toString(Wert, 'f', 1).replace(QStringLiteral(",0"), QString());
}

} // namespace

std::vector<TSchuelerzeile> BerechneSchuelerliste(const TRanglistendaten& Daten) {
    std::vector<TSchuelerzeile> Liste(Daten.AnzahlSpieler());
    // The dated results of one pupil with their row numbers: sorted, equal moments keep the
    // file's order.
    std::vector<std::pair<std::int64_t, std::uint32_t>> Datiert;
    std::vector<int> Werte;
    for (std::uint32_t Nr = 0; Nr < Liste.size(); ++Nr) {
        TSchuelerzeile& Zeile = Liste[Nr];
        Zeile.SpielerNr = Nr;
        Datiert.clear();
        std::uint32_t StufenMaske = 0; // levels 0 to 31; others go into Zeile.Stufen directly
        for (const std::uint32_t i : Daten.ZeilenVon(Nr)) {
            const TErgebniszeile& Ergebnis = Daten.Zeile(i);
            ++Zeile.Wettbewerbe;
            if (Ergebnis.Beschaedigt()) {
                ++Zeile.Beschaedigt;
                // Leaves before any figure is touched, so a damaged line changes nothing but the
                // two counts.
                continue;
            }
            if (!Zeile.Beste || Ergebnis.Erfolgszahl > *Zeile.Beste)
                Zeile.Beste = Ergebnis.Erfolgszahl;
            // Shifting by a negative number or by 32 and more is undefined, so only levels 0 to 31
            // may go into the mask.
            if (Ergebnis.Stufe >= 0 && Ergebnis.Stufe < 32)
                StufenMaske |= 1u << Ergebnis.Stufe;
            else
                Zeile.Stufen.push_back(Ergebnis.Stufe);
            if (Ergebnis.Zeitpunkt != KEIN_ZEITPUNKT)
                Datiert.emplace_back(Ergebnis.Zeitpunkt, i);
        }
        for (int Stufe = 0; Stufe < 32; ++Stufe)
            if ((StufenMaske & (1u << Stufe)) != 0)
                Zeile.Stufen.push_back(Stufe);
        // Levels outside the mask went in first and may repeat. From 3, 40, 1, 40 the list is 40,
        // 40, 1, 3 at this point, and 1, 3, 40 after both steps.
        std::sort(Zeile.Stufen.begin(), Zeile.Stufen.end());
        Zeile.Stufen.erase(std::unique(Zeile.Stufen.begin(), Zeile.Stufen.end()),
                           Zeile.Stufen.end());
        // Without a dated result the pupil keeps the defaults: no first, last or trend, but still
        // a best result and levels.
        if (Datiert.empty())
            continue;
        std::sort(Datiert.begin(), Datiert.end());
        Zeile.Erster = Datiert.front().first;
        Zeile.Letzter = Datiert.back().first;
        Zeile.Letzte = Daten.Zeile(Datiert.back().second).Erfolgszahl;
        // With 13 dated results Anfang is 3, so the entries 3 to 12, the latest ten, make the
        // trend.
        const std::size_t Anfang =
            Datiert.size() > TRENDERGEBNISSE ? Datiert.size() - TRENDERGEBNISSE : 0;
        Werte.clear();
        for (std::size_t k = Anfang; k < Datiert.size(); ++k)
            Werte.push_back(Daten.Zeile(Datiert[k].second).Erfolgszahl);
        Zeile.TrendAnzahl = static_cast<int>(Werte.size());
        if (Werte.size() >= 2) {
            const auto [Steigung, Mittel] = Gerade(Werte);
            Zeile.Trend = Steigung;
            Zeile.TrendMittel = Mittel;
        }
    }
    return Liste;
}

TTrendrichtung RichtungVon(const TSchuelerzeile& Zeile) {
    if (!Zeile.Trend)
        return TTrendrichtung::KEINE;
    // The slope counts per step, and n results have n - 1 steps. A slope of 2 over 10 results is a
    // change of 18: rising for a mean of 300 (limit 15), flat for 400 (limit 20).
    const double Aenderung = *Zeile.Trend * (Zeile.TrendAnzahl - 1);
    // The test for zero is needed when the mean is 0 too: the limit is then 0, nothing is below
    // it, and no change would pass for falling.
    if (std::abs(Aenderung) < std::abs(Zeile.TrendMittel) / 20.0 || Aenderung == 0.0)
        return TTrendrichtung::GLEICH;
    return Aenderung > 0.0 ? TTrendrichtung::STEIGEND : TTrendrichtung::FALLEND;
}

std::optional<qint64> TageSeit(std::int64_t Zeitpunkt, const QDate& Heute) {
    if (Zeitpunkt == KEIN_ZEITPUNKT)
        return std::nullopt;
    // Both sides are whole calendar days, so a result from 23:50 yesterday is one day old just
    // after midnight.
    return QDate(1970, 1, 1).daysTo(Heute) - TagVon(Zeitpunkt);
}

bool IstMarkiert(const TSchuelerzeile& Zeile, const QDate& Heute, int Grenze) {
    const std::optional<qint64> Tage = TageSeit(Zeile.Letzter, Heute);
    // The limit itself counts: with 21, a pause of 21 days is marked and one of 20 is not.
    return !Tage || *Tage >= Grenze;
}

QString FormatiereTageSeit(qint64 Tage) {
    if (Tage == 0)
        return QStringLiteral("heute");
    if (Tage == 1)
        return QStringLiteral("gestern");
    if (Tage == -1)
        return QStringLiteral("morgen");
    if (Tage < 0)
        return QStringLiteral("in %1 Tagen").arg(-Tage);
    return QStringLiteral("vor %1 Tagen").arg(Tage);
}

QString FormatiereTrend(const TSchuelerzeile& Zeile) {
    if (!Zeile.Trend)
        return {};
    const double Steigung = *Zeile.Trend;
    const QString Betrag = Zahl(std::abs(Steigung));
    switch (RichtungVon(Zeile)) {
    case TTrendrichtung::STEIGEND:
        return QStringLiteral("↗ +%1").arg(Betrag);
    case TTrendrichtung::FALLEND:
        return QStringLiteral("↘ −%1").arg(Betrag);
    default:
        // A flat trend keeps the sign of its slope; only a slope of exactly zero goes without one.
        return Steigung > 0.0   ? QStringLiteral("→ +%1").arg(Betrag)
               : Steigung < 0.0 ? QStringLiteral("→ −%1").arg(Betrag)
                                : QStringLiteral("→ 0");
    }
}

QString BeschreibeTrend(const TSchuelerzeile& Zeile) {
    if (!Zeile.Trend)
        return QStringLiteral("Für einen Trend braucht es mindestens zwei Ergebnisse mit Datum.");
    const double Steigung = *Zeile.Trend;
    const QString Richtung =
        RichtungVon(Zeile) == TTrendrichtung::STEIGEND  ? QStringLiteral("steigend")
        : RichtungVon(Zeile) == TTrendrichtung::FALLEND ? QStringLiteral("fallend")
                                                        : QStringLiteral("gleichbleibend");
    return QStringLiteral("%1: %2%3 Erfolgszahl je Wettbewerb über die letzten %4 Ergebnisse")
        .arg(Richtung, Steigung < 0.0 ? QStringLiteral("−") : QStringLiteral("+"),
             Zahl(std::abs(Steigung)))
        .arg(Zeile.TrendAnzahl);
}

// Relies on ascending levels without repeats. For 1, 2, 3, 5, 7, 8 the first run reaches three and
// gives "1–3"; 5 stands alone; 7 and 8 are too short a run, so each is added by itself.
QString FormatiereStufen(const std::vector<int>& Stufen) {
    QStringList Teile;
    for (std::size_t i = 0; i < Stufen.size();) {
        std::size_t j = i;
        while (j + 1 < Stufen.size() && Stufen[j + 1] == Stufen[j] + 1)
            ++j;
        if (j >= i + 2) {
            Teile << QStringLiteral("%1–%2").arg(Stufen[i]).arg(Stufen[j]);
            i = j + 1;
        } else {
            Teile << QString::number(Stufen[i]); // a pair stays two numbers
            ++i;
        }
    }
    return Teile.join(QStringLiteral(", "));
}

} // namespace fribo
