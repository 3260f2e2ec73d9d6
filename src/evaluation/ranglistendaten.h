#pragma once
// Every stored result of a ranking file, held compactly: the file content as one buffer, and
// per line its place in the buffer and its numbers. Texts are made only when they are shown,
// moments and the rows by pupil when they are asked for. A million results take about 40
// bytes each beside the file's own bytes (4 more once a pupil's rows are asked for, 8 more
// once sorted by date).

#include "evaluation/datumsleser.h"
#include "results/ranglistenzeile.h"
#include "support/regional.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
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

// The numbers of one line as read: the values and flags LiesZeile gives, and the moment.
struct TZeilenwerte {
    std::int32_t Stufe = 0;
    std::int32_t AnzahlRichtige = 0;
    std::int32_t Erfolgszahl = 0;
    std::uint8_t Merkmale = 0;
    double Quote = 0.0;
    std::size_t NamensLaenge = 0; // field 1 runs from the line's start
    TZeitschluessel Zeitpunkt = KEIN_ZEITPUNKT;
};

// The values of a line as LiesZeile read it; the moment only with a Datumsleser.
TZeilenwerte ZeilenwerteAus(const TGespeicherteZeile& Felder, const TDatumsleser* Datumsleser);

// Reads the line that starts at Anfang, in a content that ends at Ende (the end marker left
// out), and returns the line's end: its carriage return, or Ende. Lines in the form Fribo
// writes take a quick path in one pass; any other line is read by LiesZeile, and both give the
// same values. Datumsleser may be null: the moment is then not read.
const char* LiesZeileAb(const char* Anfang, const char* Ende, const std::string& Dezimaltrenner,
                        const TDatumsleser* Datumsleser, TZeilenwerte& Werte);

// Calls Besuche(Nummer, Zeile, Werte) for every line that is not empty, split and numbered
// as FuerJedeZeile does, until Besuche returns false.
template <class TBesucher>
void FuerJedeErgebniszeile(std::string_view Inhalt, const std::string& Dezimaltrenner,
                           const TDatumsleser* Datumsleser, TBesucher&& Besuche) {
    if (!Inhalt.empty() && Inhalt.back() == ENDEMARKE)
        Inhalt.remove_suffix(1);
    const char* p = Inhalt.data();
    const char* const Ende = p + Inhalt.size();
    int Nummer = 0;
    TZeilenwerte Werte;
    while (p < Ende) {
        ++Nummer;
        if (*p == ZEILENENDE) {
            ++p;
            continue;
        }
        const char* const Zeilenende = LiesZeileAb(p, Ende, Dezimaltrenner, Datumsleser, Werte);
        if (!Besuche(Nummer, std::string_view(p, static_cast<std::size_t>(Zeilenende - p)),
                     static_cast<const TZeilenwerte&>(Werte)))
            return;
        p = Zeilenende == Ende ? Ende : Zeilenende + 1;
    }
}

// One non-empty line of the file as stored: everything but its moment, which is read when it
// is asked for (a sort by date reads all of them once).
struct TZeilenkern {
    std::uint32_t Anfang = 0; // of the line in the content
    std::uint32_t Laenge = 0; // without its carriage return
    std::int32_t Nummer = 0;  // as the ranking window counts: from 1, empty lines included
    std::uint32_t SpielerNr = 0;
    std::int32_t Stufe = 0;
    std::int32_t AnzahlRichtige = 0;
    std::int32_t Erfolgszahl = 0;
    std::uint8_t Merkmale = 0;
    double Quote = 0.0;

    bool Beschaedigt() const { return Merkmale != ALLES_GELESEN; }
    bool Hat(TMerkmal Merkmal) const { return (Merkmale & Merkmal) != 0; }
};

// One non-empty line of the file with its moment.
struct TErgebniszeile : TZeilenkern {
    TZeitschluessel Zeitpunkt = KEIN_ZEITPUNKT;
};

class TRanglistendaten {
public:
    TRanglistendaten() = default;
    // Reads every line of Inhalt (a whole file, end marker included); a large content in
    // parts on several threads. Fortschritt, when given, follows the bytes read; Abbruch, when
    // set, stops the reading early (the result is then incomplete and meant to be thrown
    // away). Throws TDateiFehler for a file of 2 GiB or more.
    TRanglistendaten(std::string Inhalt, const TRegionaleEinstellungen& Regional,
                     std::atomic<std::size_t>* Fortschritt = nullptr,
                     const std::atomic<bool>* Abbruch = nullptr);

    std::size_t AnzahlZeilen() const { return Anzahl; }
    // Row i (from 0) in file order.
    TErgebniszeile Zeile(std::size_t i) const {
        const TTeil& Teil = TeilVon(i);
        TErgebniszeile Ergebnis;
        static_cast<TZeilenkern&>(Ergebnis) = Teil.Zeilen[i - Teil.Erste];
        Ergebnis.Nummer += Teil.Versatz;
        Ergebnis.SpielerNr = Teil.Spieler[Ergebnis.SpielerNr];
        Ergebnis.Zeitpunkt = Zeitpunkt(i);
        return Ergebnis;
    }
    // Row i as stored in its part: the numbers and the place in the content are the row's,
    // Nummer and SpielerNr count within the part (Zeile gives the file's).
    const TZeilenkern& Roh(std::size_t i) const {
        const TTeil& Teil = TeilVon(i);
        return Teil.Zeilen[i - Teil.Erste];
    }
    // The line number of row i, as Zeile gives it.
    std::int32_t Nummer(std::size_t i) const {
        const TTeil& Teil = TeilVon(i);
        return Teil.Zeilen[i - Teil.Erste].Nummer + Teil.Versatz;
    }
    // The moment of row i, read from its text.
    TZeitschluessel Zeitpunkt(std::size_t i) const;
    // The moments of every row by index, read on the first call (for a sort by date); safe to
    // call from several threads.
    const std::vector<TZeitschluessel>& Zeitpunkte() const;
    std::uint32_t SpielerNr(std::size_t i) const {
        const TTeil& Teil = TeilVon(i);
        return Teil.Spieler[Teil.Zeilen[i - Teil.Erste].SpielerNr];
    }
    // The line's bytes, without its carriage return.
    std::string_view Text(std::size_t i) const {
        const TZeilenkern& Zeile = Roh(i);
        return std::string_view(Inhalt).substr(Zeile.Anfang, Zeile.Laenge);
    }
    // The six fields as stored; missing ones empty.
    TGespeicherteZeile Felder(std::size_t i) const { return LiesZeile(Text(i), Dezimaltrenner); }

    // The pupils, told apart by the exact stored name, in the order they first appear.
    std::size_t AnzahlSpieler() const { return Namen.Anfang.size(); }
    // How many rows are damaged.
    std::size_t AnzahlBeschaedigt() const { return Beschaedigt; }
    std::string_view Spieler(std::uint32_t Nr) const {
        return std::string_view(Inhalt).substr(Namen.Anfang[Nr], Namen.Laenge[Nr]);
    }
    // The rows of one pupil in file order. The index of all pupils' rows is built on the first
    // call (for the chart of one pupil); safe to call from several threads.
    std::span<const std::uint32_t> ZeilenVon(std::uint32_t SpielerNr) const;
    // The number of a name, or -1 when nobody has it.
    std::int64_t SucheSpieler(std::string_view Name) const { return Namen.Suche(Inhalt, Name); }

    const std::string& Dateiinhalt() const { return Inhalt; }

private:
    // Names by number, and a hash table of them: open addressing, a power of two of slots (up to
    // 2^32). A slot keeps a name's first 16 bytes as two words (zero after its end), its length
    // and its number + 1 (0 for a free slot), so that a search for a name of up to 16 bytes
    // reads one slot and nothing of the content.
    struct TNamen {
        struct TPlatz {
            std::array<std::uint64_t, 2> Kopf{};
            std::uint32_t Laenge = 0;
            std::uint32_t NrPlusEins = 0;
        };
        std::vector<std::uint32_t> Anfang; // in the content
        std::vector<std::uint32_t> Laenge;
        std::vector<TPlatz> Tabelle = std::vector<TPlatz>(64);
        int Verschiebung = 64 - 6; // a hash's top bits choose the slot

        // The number of the name at Anfang, Laenge in Inhalt; a new name gets the next one.
        std::uint32_t Nummer(std::string_view Inhalt, std::uint32_t Anfang, std::uint32_t Laenge);
        std::int64_t Suche(std::string_view Inhalt, std::string_view Name) const;

    private:
        std::uint32_t Neu(std::string_view Inhalt, std::uint32_t Von, std::uint32_t Bytes,
                          const std::array<std::uint64_t, 2>& Kopf, std::size_t Stelle);
    };
    // The rows of one part of the content, read on a thread of its own. Line numbers and
    // pupils are counted within the part; Versatz and Spieler make them the whole file's.
    struct TTeil {
        std::vector<TZeilenkern> Zeilen;
        std::size_t Erste = 0;    // the whole file's index of the part's first row
        std::int32_t Versatz = 0; // lines of the parts before
        std::int32_t Nummern = 0; // lines of this part, empty ones included
        std::size_t Beschaedigt = 0;
        std::vector<std::uint32_t> Spieler; // the part's pupil number -> the file's
        TNamen Namen;                       // while reading
    };

    const TTeil& TeilVon(std::size_t i) const {
        std::size_t k = Teile.size() - 1;
        while (i < Teile[k].Erste)
            --k;
        return Teile[k];
    }
    void LiesTeil(std::size_t Von, std::size_t Bis, TTeil& Teil,
                  std::atomic<std::size_t>* Fortschritt, const std::atomic<bool>* Abbruch) const;

    std::string Inhalt;
    std::string Dezimaltrenner;
    std::vector<TTeil> Teile;
    std::size_t Anzahl = 0;
    std::size_t Beschaedigt = 0;
    TNamen Namen;
    // Rows by pupil, once asked for: those of pupil k are Zeilen[Anfang[k] .. Anfang[k + 1]).
    struct TIndex {
        std::once_flag Gebaut;
        std::vector<std::uint32_t> Anfang;
        std::vector<std::uint32_t> Zeilen;
    };
    std::unique_ptr<TIndex> Index;
    // The date reader, and the moments of all rows once a sort has asked for them.
    struct TZeiten {
        explicit TZeiten(const TRegionaleEinstellungen& Regional) : Leser(Regional) {}
        TDatumsleser Leser;
        std::once_flag Gelesen;
        std::atomic<bool> Fertig{false}; // Schluessel holds every row's
        std::vector<TZeitschluessel> Schluessel;
    };
    std::unique_ptr<TZeiten> Zeiten;
};

} // namespace fribo
