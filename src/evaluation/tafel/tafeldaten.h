#pragma once
// What the class board shows: each pupil's best result in a period (today, this week or all
// time), ranked like the ranking list, worked out from the rows of the loaded file alone, so
// that it is tested without drawing anything. "New" and "neue Bestleistung" come from the
// board before.

#include "evaluation/ergebnisangaben.h"
#include "evaluation/ranglistendaten.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fribo {

enum class TZeitraum { HEUTE, WOCHE, ALLE };

// Days since 1970-01-01 in local time; Zeitpunkt values divided by 86400, rounded down.
using TTag = std::int64_t;

// What a board is made of besides the file.
struct TTafelauswahl {
    TZeitraum Zeitraum = TZeitraum::HEUTE;
    TTag Heute = 0;
    int Stufe = 0; // 0: every level

    bool operator==(const TTafelauswahl&) const = default;
};

// One row of the board: a pupil and their best result in the period.
struct TTafelzeile {
    std::string Spieler; // the name as stored
    std::int32_t Stufe = 0;
    std::int32_t AnzahlRichtige = 0;
    std::int32_t Erfolgszahl = 0;
    double Quote = 0.0;
    std::int64_t Zeitpunkt = 0;  // of the best result, local wall-clock seconds
    std::int32_t Nummer = 0;     // of the best result's line
    std::int32_t Ergebnisse = 0; // of the pupil in the period
    // Of the best result, from the task record; TErgebnisangaben::UNBEKANNT when it has none.
    std::int8_t Sekunden = TErgebnisangaben::UNBEKANNT;
    std::int8_t Kommazahlen = TErgebnisangaben::UNBEKANNT;
    // A result of this pupil arrived since the board before.
    bool Neu = false;
    // The best result is new and beats the pupil's best on the board before.
    bool NeueBestleistung = false;

    // The same result (the marks aside).
    bool GleichesErgebnis(const TTafelzeile& Andere) const;
};

struct TTafel {
    TTafelauswahl Auswahl;
    std::vector<TTafelzeile> Zeilen; // best first; the place of Zeilen[i] is i + 1
};

// The first and the day after the last day of the period that holds Heute; weeks begin on
// Monday. ALLE gives every day.
struct TTagesbereich {
    TTag Von = 0;
    TTag Bis = 0;
};
TTagesbereich BereichVon(TZeitraum Zeitraum, TTag Heute);

// The board of Daten. Damaged lines and results whose date does not read stay off. With
// Vorher, a board of the same file made with the same Auswahl, the rows whose pupil has a new
// result are marked. Angaben, when made for Daten, give the seconds and decimals.
TTafel BaueTafel(const TRanglistendaten& Daten, const TTafelauswahl& Auswahl,
                 const TTafel* Vorher = nullptr, const TErgebnisangaben* Angaben = nullptr);

// True when Links ranks above Rechts: higher Erfolgszahl, then Quote, then AnzahlRichtige,
// then the earlier result.
bool RangiertVor(const TTafelzeile& Links, const TTafelzeile& Rechts);

} // namespace fribo
