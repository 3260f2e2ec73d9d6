#pragma once
// Results of made-up pupils for the progress tests, the pictures and the benchmark: lines of a
// ranking file under German settings, read as the table reads them.

#include "evaluation/ergebnis.h"
#include "evaluation/ergebnisangaben.h"
#include "results/aufgabenprotokoll.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace fribo::testhilfen {

using TZeilen = std::vector<std::string>;

// The line of one result as the file stores it under German settings (no time at exactly
// midnight).
inline std::string Ergebnis(const QString& Name, const QDateTime& Zeitpunkt, int Stufe,
                            int Richtige, int Erfolgszahl, double Quote) {
    QLocale Deutsch(QLocale::German, QLocale::Germany);
    Deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString Datum =
        Zeitpunkt.toString(Zeitpunkt.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy")
                                                           : QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(Name)
        .arg(Stufe)
        .arg(Richtige)
        .arg(Erfolgszahl)
        .arg(Deutsch.toString(Quote, 'g', 15), Datum)
        .toStdString();
}

// A result whose date does not read.
inline std::string ErgebnisOhneDatum(const QString& Name, int Stufe, int Richtige, int Erfolgszahl,
                                     double Quote,
                                     const QString& DatumText = QStringLiteral("gestern")) {
    std::string Zeile = Ergebnis(Name, QDateTime(QDate(2024, 1, 1), QTime(12, 0)), Stufe, Richtige,
                                 Erfolgszahl, Quote);
    return Zeile.substr(0, Zeile.rfind(';') + 1) + DatumText.toStdString();
}

// A line whose numbers do not read: only the texts are kept.
inline std::string BeschaedigtesErgebnis(const QString& Name, const QString& QuoteText,
                                         const QString& DatumText) {
    return QStringLiteral("%1;x;;;%2;%3").arg(Name, QuoteText, DatumText).toStdString();
}

// Every line read under German settings, in file order.
inline TSchuelerErgebnisse Lade(const TZeilen& Zeilen) {
    std::string Inhalt;
    for (const std::string& Zeile : Zeilen)
        Inhalt += Zeile + '\r';
    TSchuelerErgebnisse Ergebnisse;
    Ergebnisse.Daten = std::make_shared<const TRanglistendaten>(Inhalt + '\x01',
                                                                TRegionaleEinstellungen::Deutsch());
    Ergebnisse.Zeilen.resize(Ergebnisse.Daten->AnzahlZeilen());
    std::iota(Ergebnisse.Zeilen.begin(), Ergebnisse.Zeilen.end(), 0u);
    return Ergebnisse;
}

// The task record's figures of some rows of Ergebnisse's data: {row, seconds, decimals}, found
// as the record finds them (the pupil's name and the stamp of the row's line).
struct TAngabe {
    std::uint32_t Zeile;
    int Sekunden;
    bool Kommazahlen;
};

inline std::shared_ptr<const TErgebnisangaben> Angaben(const TSchuelerErgebnisse& Ergebnisse,
                                                       const std::vector<TAngabe>& Liste) {
    const TRanglistendaten& Daten = *Ergebnisse.Daten;
    return std::make_shared<const TErgebnisangaben>(
        Ergebnisse.Daten, [&](const TErgebnisangaben::TBesuch& Besuch) {
            for (const TAngabe& Angabe : Liste)
                Besuch(Daten.Spieler(Daten.Zeile(Angabe.Zeile).SpielerNr),
                       LiesStempelDerRanglistenzeile(Daten.Text(Angabe.Zeile)), Angabe.Sekunden,
                       Angabe.Kommazahlen);
        });
}

// Anzahl results of a pupil who practises every two or three days from Anfang on: the level
// rises every eight results, the success number grows with some ups and downs. Fixed values,
// so the same call gives the same results. In the order of the days, not of the ranking.
inline TZeilen Verlauf(const QString& Name, int Anzahl, const QDateTime& Anfang) {
    TZeilen Zeilen;
    Zeilen.reserve(static_cast<std::size_t>(Anzahl));
    QDateTime Zeitpunkt = Anfang;
    for (int Nummer = 0; Nummer < Anzahl; ++Nummer) {
        const int Stufe = std::min(1 + Nummer / 8, 10);
        const int Schwankung = (Nummer * 37) % 11 - 5;
        const int Aufgaben = 24 + (Nummer * 7) % 9;
        const int Richtige = std::min(Aufgaben, 16 + Nummer % 7 + Schwankung / 2 + Stufe / 2);
        const double Quote = std::round(10000.0 * Richtige / Aufgaben) / 100.0;
        const int Erfolgszahl = std::max(0, Stufe * 90 + Richtige * 12 + Schwankung * 15);
        Zeilen.push_back(Ergebnis(Name, Zeitpunkt, Stufe, Richtige, Erfolgszahl, Quote));
        Zeitpunkt = Zeitpunkt.addDays(2 + Nummer % 2).addSecs((Nummer % 5) * 1700 - 3000);
    }
    return Zeilen;
}

} // namespace fribo::testhilfen
