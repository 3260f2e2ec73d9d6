#pragma once
// One stored result of one pupil, as the progress chart and the printed page take it. The
// table model hands out a pupil's results in this form; everything else keeps the file's
// compact rows.

#include <QDateTime>
#include <QString>

#include <vector>

namespace fribo {

struct TSchuelerErgebnis {
    int Rang = 0;               // the line's number in the file
    QString Spieler;            // the name as stored
    int Stufe = 0;              // valid when ZahlenGelesen
    int AnzahlRichtige = 0;     // valid when ZahlenGelesen
    int Erfolgszahl = 0;        // valid when ZahlenGelesen
    double Quote = 0.0;         // percent, valid when ZahlenGelesen
    bool ZahlenGelesen = false; // false for a damaged line
    QString QuoteText;          // the rate as stored, e.g. "85,71"
    QString DatumText;          // date and time as stored, e.g. "14.12.2024 11:13:05"
    QDateTime Zeitpunkt;        // invalid when DatumText does not read as a date
};

using TSchuelerErgebnisse = std::vector<TSchuelerErgebnis>;

} // namespace fribo
