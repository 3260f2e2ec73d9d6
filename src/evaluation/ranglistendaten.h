#pragma once
// Every stored result of a ranking file, read once: the file content as one buffer, and per
// non-empty line one row with its numbers, its pupil and its moment. The sort keys of the
// table (names as places in alphabetical order, moments as seconds) are made here too, on the
// thread that reads the file, so that the window only arranges row numbers.

#include "results/ranglistenzeile.h"
#include "support/regional.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fribo {

// What a line has; a complete line has all of ALLES_GELESEN.
enum TMerkmal : std::uint8_t {
    STUFE_GELESEN = 1,
    RICHTIGE_GELESEN = 2,
    ERFOLGSZAHL_GELESEN = 4,
    QUOTE_GELESEN = 8,
    SECHS_FELDER = 16,
    ALLES_GELESEN = 31,
};

// One non-empty line of the file, from the reading to the table, the CSV and the chart.
struct TErgebniszeile {
    std::uint32_t Anfang = 0; // of the line in the content
    std::uint32_t Laenge = 0; // without its carriage return
    std::int32_t Nummer = 0;  // as the ranking window counts: from 1, empty lines included
    std::uint32_t SpielerNr = 0;
    std::int32_t Stufe = 0;          // valid with STUFE_GELESEN
    std::int32_t AnzahlRichtige = 0; // valid with RICHTIGE_GELESEN
    std::int32_t Erfolgszahl = 0;    // valid with ERFOLGSZAHL_GELESEN
    std::uint8_t Merkmale = 0;
    double Quote = 0.0; // percent, valid with QUOTE_GELESEN
    // Local wall-clock seconds since 1970-01-01 00:00, or KEIN_ZEITPUNKT.
    std::int64_t Zeitpunkt = KEIN_ZEITPUNKT;

    bool Beschaedigt() const { return Merkmale != ALLES_GELESEN; }
    bool Hat(TMerkmal Merkmal) const { return (Merkmale & Merkmal) != 0; }
};

// The columns of the table, and the sort keys of the rows by them.
enum TSpalte { RANG, SPIELER, STUFE, RICHTIGE, ERFOLGSZAHL, QUOTE, DATUM, ANZAHL_SPALTEN };

// A stored moment as local date and time; invalid for KEIN_ZEITPUNKT.
QDateTime AlsDatumZeit(std::int64_t Zeitpunkt);

class TRanglistendaten {
public:
    // Reads every line of Inhalt (a whole file, end marker included). Fortschritt, when given,
    // follows the bytes read; Abbruch, when set, stops the reading early (the result is then
    // incomplete and meant to be thrown away). Throws TDateiFehler for a file of 2 GiB or more.
    TRanglistendaten(std::string Inhalt, const TRegionaleEinstellungen& Regional,
                     std::atomic<std::size_t>* Fortschritt = nullptr,
                     const std::atomic<bool>* Abbruch = nullptr);
    // The rows and the names point into the content: not copied, not moved.
    TRanglistendaten(const TRanglistendaten&) = delete;
    TRanglistendaten& operator=(const TRanglistendaten&) = delete;

    std::size_t AnzahlZeilen() const { return Zeilen.size(); }
    // Row i (from 0) in file order.
    const TErgebniszeile& Zeile(std::size_t i) const { return Zeilen[i]; }
    // The line's bytes, without its carriage return.
    std::string_view Text(std::size_t i) const {
        return std::string_view(Inhalt).substr(Zeilen[i].Anfang, Zeilen[i].Laenge);
    }
    // The six fields as stored; missing ones empty.
    TGespeicherteZeile Felder(std::size_t i) const { return LiesZeile(Text(i), Dezimaltrenner); }
    // How many rows are damaged.
    std::size_t AnzahlBeschaedigt() const { return Beschaedigt; }

    // The pupils, told apart by the exact stored name, numbered in the order they first appear.
    std::size_t AnzahlSpieler() const { return Namen.size(); }
    std::string_view Spieler(std::uint32_t Nr) const { return Namen[Nr]; }
    // The name as the window shows it.
    const QString& Spielername(std::uint32_t Nr) const { return Namenstexte[Nr]; }
    // The number of a name, or -1 when nobody has it.
    std::int64_t SucheSpieler(std::string_view Name) const;
    // The rows of one pupil in file order.
    std::span<const std::uint32_t> ZeilenVon(std::uint32_t SpielerNr) const {
        return std::span<const std::uint32_t>(ZeilenNachSpieler)
            .subspan(SpielerAnfang[SpielerNr],
                     SpielerAnfang[SpielerNr + 1] - SpielerAnfang[SpielerNr]);
    }

    // The key of row i by Spalte: the higher the later in an ascending sort. A value that does
    // not read is -infinity, before every value that does; names sort alphabetically as the
    // user's language sorts them, equal texts by their bytes.
    double Schluessel(TSpalte Spalte, std::size_t i) const;
    // Every row number sorted by Spalte, equal keys in file order in both directions. Sorted on
    // the first call for a column and direction (a million rows take a tenth of a second) and
    // kept; safe to call from several threads. File order (RANG ascending) is made while
    // reading.
    const std::vector<std::uint32_t>& Reihenfolge(TSpalte Spalte, bool Absteigend) const;
    // Whether Reihenfolge has been sorted already for that column and direction.
    bool HatReihenfolge(TSpalte Spalte, bool Absteigend) const;

    const std::string& Dateiinhalt() const { return Inhalt; }

private:
    std::string Inhalt;
    std::string Dezimaltrenner;
    std::vector<TErgebniszeile> Zeilen;
    std::size_t Beschaedigt = 0;
    std::vector<std::string_view> Namen; // into Inhalt
    std::unordered_map<std::string_view, std::uint32_t> Nummern;
    std::vector<QString> Namenstexte;
    std::vector<std::uint32_t> NamensRang; // by SpielerNr: place in alphabetical order
    // The rows of pupil k are ZeilenNachSpieler[SpielerAnfang[k] .. SpielerAnfang[k + 1]).
    std::vector<std::uint32_t> SpielerAnfang;
    std::vector<std::uint32_t> ZeilenNachSpieler;

    struct TOrdnung {
        std::once_flag Sortiert;
        std::atomic<bool> Fertig{false};
        std::vector<std::uint32_t> Zeilen;
    };
    mutable std::array<TOrdnung, 2 * ANZAHL_SPALTEN> Ordnungen;
};

} // namespace fribo
