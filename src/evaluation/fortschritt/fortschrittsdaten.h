#pragma once
// What the progress chart and the printed page show of one pupil, computed from the pupil's
// results alone, without drawing anything.

#include "evaluation/ergebnis.h"
#include "evaluation/ergebnisangaben.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fribo {

// A value axis: its range, and its ticks at every multiple of Schritt inside the range.
struct TWertachse {
    double Von = 0.0;
    double Bis = 0.0;
    double Schritt = 1.0;
};

// The date axis: from noon of one day to noon of another, Striche ticks evenly spaced, so that
// every tick falls on noon of a whole day (a change of daylight saving time moves a tick by an
// hour, never onto another date).
struct TDatumsachse {
    QDateTime Von;
    QDateTime Bis;
    int Striche = 2;
};

// Where a result stands on the date axis: milliseconds since the epoch of its local time.
double DatumsX(const TErgebniszeile& Zeile);

// Seconds per task and decimals of one result, from the task record;
// TErgebnisangaben::UNBEKANNT where the record has no line of it.
struct TPunktangaben {
    std::int8_t Sekunden = TErgebnisangaben::UNBEKANNT;
    std::int8_t Kommazahlen = TErgebnisangaben::UNBEKANNT;

    bool Bekannt() const { return Sekunden != TErgebnisangaben::UNBEKANNT; }
    bool MitKommazahlen() const { return Kommazahlen == 1; }
};

struct TFortschrittsdaten {
    std::vector<TErgebniszeile> Punkte; // oldest first; equal times keep the file's order
    std::vector<TPunktangaben> Angaben; // one per point, in the same order
    bool MitKommazahlen = false;        // some point's result was made with decimals
    std::vector<int> Stufen;            // the levels among Punkte, ascending
    int Bester = -1;                    // index into Punkte, -1 when there are none
    TDatumsachse Datumsachse;
    TWertachse Erfolgsachse;
    TWertachse Quotenachse;
    int OhneDatum = 0;   // numbers read, but the date does not: left out
    int Beschaedigt = 0; // numbers do not read (whatever the date): left out
    // When valid, the date axis runs at least to noon of this day, so that the time since
    // the last result shows.
    QDate Heute;
};

// Places the results that have readable numbers and a readable date. The best result is the
// one with the highest Erfolgszahl; among equal ones the higher Quote, then more right answers
// win, as in the ranking list, and when all three are equal the earliest result counts.
// With a valid Heute the date axis runs to that day (see TFortschrittsdaten::Heute).
// Angaben, when made for the results' data, give each point its seconds and decimals.
TFortschrittsdaten BerechneFortschritt(const TSchuelerErgebnisse& Ergebnisse,
                                       const QDate& Heute = {},
                                       const TErgebnisangaben* Angaben = nullptr);

// The figures of the k-th result: unknown without Angaben or when they were made for other
// data.
TPunktangaben AngabenVon(const TSchuelerErgebnisse& Ergebnisse, std::size_t k,
                         const TErgebnisangaben* Angaben);

// One point in words, for its tooltip and a screen reader: "12.12.2026 10:00 – Stufe 3,
// 10 s je Aufgabe, mit Kommazahlen: Erfolgszahl 980, Quote 85,00 %"; without figures the
// seconds and decimals are left out. The date alone for a result stored without a time.
QString BeschreibePunkt(const TFortschrittsdaten& Daten, std::size_t Index);

// At most this many intervals between date ticks: a date label is wide.
inline constexpr int HOECHSTENS_DATUMSINTERVALLE = 6;

// The date axis around the first and last result with at most HoechstensIntervalle intervals
// between its ticks (fewer on a narrow chart, where the date labels need the room). With a
// valid Mindestens later than the last result, the axis reaches at least that moment.
TDatumsachse BerechneDatumsachse(const QDateTime& Erster, const QDateTime& Letzter,
                                 int HoechstensIntervalle, const QDateTime& Mindestens = {});
// The moment the date axis of Daten must reach: noon of Daten.Heute, or invalid.
QDateTime AchsenendeVon(const TFortschrittsdaten& Daten);

// The note below the chart about the results left out; empty when none is.
QString FormatiereAuslassungen(const TFortschrittsdaten& Daten);

// The figures of a pupil's summary. Damaged results count as competitions but give no figures.
struct TZusammenfassung {
    int Wettbewerbe = 0;
    int Beschaedigt = 0;
    std::optional<int> BesteErfolgszahl;
    std::optional<int> LetzteErfolgszahl; // of the result with the latest readable date
    QDateTime LetzterZeitpunkt;
    std::optional<double> DurchschnittlicheQuote; // percent
};

TZusammenfassung BerechneZusammenfassung(const TSchuelerErgebnisse& Ergebnisse);

// A rate with two decimals and the German decimal comma: 85.714 -> "85,71".
QString FormatiereQuote(double Quote);

} // namespace fribo
