#pragma once
// Results of made-up pupils for the progress tests, the pictures and the benchmark.

#include "evaluation/ergebnis.h"

#include <QDateTime>
#include <QLocale>

namespace fribo::testhilfen {

// One result as the table model hands it out: the texts as the file stores them under German
// settings (no time at exactly midnight).
inline TSchuelerErgebnis Ergebnis(const QString& Name, const QDateTime& Zeitpunkt, int Stufe,
                                  int Richtige, int Erfolgszahl, double Quote, int Rang = 0) {
    TSchuelerErgebnis Ergebnis;
    Ergebnis.Rang = Rang;
    Ergebnis.Spieler = Name;
    Ergebnis.Stufe = Stufe;
    Ergebnis.AnzahlRichtige = Richtige;
    Ergebnis.Erfolgszahl = Erfolgszahl;
    Ergebnis.Quote = Quote;
    Ergebnis.ZahlenGelesen = true;
    QLocale Deutsch(QLocale::German, QLocale::Germany);
    Deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    Ergebnis.QuoteText = Deutsch.toString(Quote, 'g', 15);
    Ergebnis.DatumText =
        Zeitpunkt.toString(Zeitpunkt.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy")
                                                           : QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    Ergebnis.Zeitpunkt = Zeitpunkt;
    return Ergebnis;
}

// A line whose numbers do not read: only the texts are kept.
inline TSchuelerErgebnis BeschaedigtesErgebnis(const QString& Name, const QString& QuoteText,
                                               const QString& DatumText, int Rang = 0) {
    TSchuelerErgebnis Ergebnis;
    Ergebnis.Rang = Rang;
    Ergebnis.Spieler = Name;
    Ergebnis.QuoteText = QuoteText;
    Ergebnis.DatumText = DatumText;
    Ergebnis.Zeitpunkt = QDateTime::fromString(DatumText, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return Ergebnis;
}

// Anzahl results of a pupil who practises every two or three days from Anfang on: the level
// rises every eight results, the success number grows with some ups and downs. Fixed values,
// so the same call gives the same results. In the order of the days, not of the ranking.
inline TSchuelerErgebnisse Verlauf(const QString& Name, int Anzahl, const QDateTime& Anfang) {
    TSchuelerErgebnisse Ergebnisse;
    Ergebnisse.reserve(static_cast<std::size_t>(Anzahl));
    QDateTime Zeitpunkt = Anfang;
    for (int Nummer = 0; Nummer < Anzahl; ++Nummer) {
        const int Stufe = std::min(1 + Nummer / 8, 10);
        const int Schwankung = (Nummer * 37) % 11 - 5;
        const int Aufgaben = 24 + (Nummer * 7) % 9;
        const int Richtige = std::min(Aufgaben, 16 + Nummer % 7 + Schwankung / 2 + Stufe / 2);
        const double Quote = std::round(10000.0 * Richtige / Aufgaben) / 100.0;
        const int Erfolgszahl = std::max(0, Stufe * 90 + Richtige * 12 + Schwankung * 15);
        Ergebnisse.push_back(Ergebnis(Name, Zeitpunkt, Stufe, Richtige, Erfolgszahl, Quote));
        Zeitpunkt = Zeitpunkt.addDays(2 + Nummer % 2).addSecs((Nummer % 5) * 1700 - 3000);
    }
    return Ergebnisse;
}

} // namespace fribo::testhilfen
