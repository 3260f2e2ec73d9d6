/*
 * Turns the text of a ranking file into rows that refer back to that text by offset, and into the
 * lookups that sorting and filtering run on. The constructor does the work in a fixed order: it
 * parses lines and numbers the names, then groups the rows by pupil, then ranks the names, since
 * each step uses the sizes and numbers of the one before. Afterwards the object is read-only
 * except for the column orders, which are filled in on demand behind a once-flag, so that threads
 * can share it.
 */
#include "evaluation/ranglistendaten.h"

#include "support/fehler.h"

#include <QCollator>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace fribo {

namespace {

// Fills only what follows from the fields themselves; position, line number and SpielerNr are left
// at their defaults for the caller. No bit records whether the date reads, so a row with an
// unreadable date does not count as damaged for that. Example: six fields with only the Quote
// unreadable give 1 + 2 + 4 + 16 = 23, which is not 31, so the row is damaged.
TErgebniszeile ZeileAus(const TGespeicherteZeile& Felder, const TDatumsformate& Formate) {
    TErgebniszeile Zeile;
    Zeile.Stufe = Felder.Stufe;
    Zeile.AnzahlRichtige = Felder.AnzahlRichtige;
    Zeile.Erfolgszahl = Felder.Erfolgszahl;
    Zeile.Quote = Felder.Quote;
    Zeile.Merkmale =
        static_cast<std::uint8_t>((Felder.ZahlGelesen[0] ? STUFE_GELESEN : 0) |
                                  (Felder.ZahlGelesen[1] ? RICHTIGE_GELESEN : 0) |
                                  (Felder.ZahlGelesen[2] ? ERFOLGSZAHL_GELESEN : 0) |
                                  (Felder.ZahlGelesen[3] ? QUOTE_GELESEN : 0) |
                                  (Felder.AnzahlFelder == ANZAHL_FELDER ? SECHS_FELDER : 0));
    if (Felder.AnzahlFelder == ANZAHL_FELDER)
        Zeile.Zeitpunkt = LiesZeitpunkt(Felder.Feld[5], Formate);
    return Zeile;
}

// Unlike NaN, infinity compares equal to itself, so the sort's ordering stays valid and unreadable
// values keep file order among themselves.
constexpr double KEIN_WERT = -std::numeric_limits<double>::infinity();

} // namespace

TRanglistendaten::TRanglistendaten(std::string Text, const TRegionaleEinstellungen& Regional,
                                   std::atomic<std::size_t>* Fortschritt,
                                   const std::atomic<bool>* Abbruch)
    : Inhalt(std::move(Text)), Dezimaltrenner(Regional.Dezimaltrenner) {
    // Offsets and line numbers are 32 bits wide.
    if (Inhalt.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw TDateiFehler("Die Rangliste ist mit " + std::to_string(Inhalt.size() >> 20) +
                           " MiB zu groß; lesbar sind Dateien unter 2 GiB.");
    const TDatumsformate Formate(Regional);
    // Lines that Fribo writes are 35 to 60 bytes long.
    Zeilen.reserve(Inhalt.size() / 40 + 1);
    const char* const Anfang = Inhalt.data();
    std::size_t Gemeldet = 0;
    bool Abgebrochen = false;
    // The callback has no way to end the loop, so after an abort the remaining calls return at
    // once.
    FuerJedeZeile(Inhalt, [&](int Nummer, std::string_view Zeile) {
        if (Abgebrochen)
            return;
        const TGespeicherteZeile Felder = LiesZeile(Zeile, Dezimaltrenner);
        TErgebniszeile& Neu = Zeilen.emplace_back(ZeileAus(Felder, Formate));
        Neu.Anfang = static_cast<std::uint32_t>(Zeile.data() - Anfang);
        Neu.Laenge = static_cast<std::uint32_t>(Zeile.size());
        Neu.Nummer = Nummer;
        // The candidate number is the size of Namen before the push, so index and list stay in
        // step. Names A, B, A give 0, 1, 0.
        const auto [Eintrag, NeuerName] =
            Nummern.try_emplace(Felder.Feld[0], static_cast<std::uint32_t>(Namen.size()));
        if (NeuerName)
            Namen.push_back(Felder.Feld[0]);
        Neu.SpielerNr = Eintrag->second;
        Beschaedigt += Neu.Beschaedigt() ? 1 : 0;
        // Progress and abort are handled only every 4096 rows, which keeps the shared atomics out
        // of the per-line cost.
        if ((Zeilen.size() & 0xFFF) == 0) {
            const std::size_t Gelesen = Neu.Anfang + Neu.Laenge;
            if (Fortschritt)
                Fortschritt->fetch_add(Gelesen - Gemeldet, std::memory_order_relaxed);
            Gemeldet = Gelesen;
            Abgebrochen = Abbruch && Abbruch->load(std::memory_order_relaxed);
        }
    });
    // Leaves before the indexes below exist: ZeilenVon, Schluessel by name and the file order have
    // nothing to work on then.
    if (Abgebrochen)
        return;

    // The rows of each pupil: counted per pupil, then each row put at its pupil's next place.
    SpielerAnfang.assign(Namen.size() + 1, 0);
    // Counting one place further on makes the running sum yield start positions. Rows of pupils 0,
    // 1, 0 give 0, 2, 1, summed 0, 2, 3; the row list becomes 0, 2, 1.
    for (const TErgebniszeile& Zeile : Zeilen)
        ++SpielerAnfang[Zeile.SpielerNr + 1];
    std::partial_sum(SpielerAnfang.begin(), SpielerAnfang.end(), SpielerAnfang.begin());
    ZeilenNachSpieler.resize(Zeilen.size());
    // A copy, because the places advance while filling and SpielerAnfang must keep the starts.
    std::vector<std::uint32_t> Naechste(SpielerAnfang.begin(), SpielerAnfang.end() - 1);
    for (std::size_t i = 0; i < Zeilen.size(); ++i)
        ZeilenNachSpieler[Naechste[Zeilen[i].SpielerNr]++] = static_cast<std::uint32_t>(i);

    // The names as texts and their alphabetical places: as the user's language sorts them,
    // equal texts by their bytes, so that the order is total.
    Namenstexte.reserve(Namen.size());
    for (const std::string_view Name : Namen)
        Namenstexte.push_back(QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size())));
    QCollator Sortierung;
    Sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers: "Anna 2" comes before "Anna 10".
    Sortierung.setNumericMode(true);
    std::vector<std::uint32_t> Alphabetisch(Namen.size());
    std::iota(Alphabetisch.begin(), Alphabetisch.end(), 0u);
    std::sort(Alphabetisch.begin(), Alphabetisch.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int Vergleich = Sortierung.compare(Namenstexte[a], Namenstexte[b]);
        return Vergleich != 0 ? Vergleich < 0 : Namen[a] < Namen[b];
    });
    // Inverts the sorted list: an alphabetical order of 2, 0, 1 gives pupils 0, 1, 2 the places 1,
    // 2, 0.
    NamensRang.resize(Namen.size());
    for (std::uint32_t Platz = 0; Platz < Alphabetisch.size(); ++Platz)
        NamensRang[Alphabetisch[Platz]] = Platz;

    // File order, which the table shows until a column is chosen.
    Reihenfolge(RANG, false);
    // Adds the bytes since the last full block, so a completed read reports exactly the content's
    // size.
    if (Fortschritt)
        Fortschritt->fetch_add(Inhalt.size() - Gemeldet, std::memory_order_relaxed);
}

QDateTime AlsDatumZeit(std::int64_t Zeitpunkt) {
    if (Zeitpunkt == KEIN_ZEITPUNKT)
        return {};
    constexpr std::int64_t TAG = 86400;
    // Rounds down before 1970 too, so the seconds never go negative: -1 gives day -1 and second
    // 86399, which is 1969-12-31 23:59:59.
    const std::int64_t Tage = Zeitpunkt >= 0 ? Zeitpunkt / TAG : -((-Zeitpunkt + TAG - 1) / TAG);
    const auto Sekunden = static_cast<int>(Zeitpunkt - Tage * TAG);
    return QDateTime(QDate(1970, 1, 1).addDays(Tage),
                     QTime(Sekunden / 3600, Sekunden / 60 % 60, Sekunden % 60));
}

std::int64_t TRanglistendaten::SucheSpieler(std::string_view Name) const {
    const auto Eintrag = Nummern.find(Name);
    return Eintrag == Nummern.end() ? -1 : static_cast<std::int64_t>(Eintrag->second);
}

double TRanglistendaten::Schluessel(TSpalte Spalte, std::size_t i) const {
    const TErgebniszeile& Zeile = Zeilen[i];
    const auto Wert = [&Zeile](TMerkmal Merkmal, double Zahl) {
        return Zeile.Hat(Merkmal) ? Zahl : KEIN_WERT;
    };
    switch (Spalte) {
    case RANG:
        return static_cast<double>(i); // the rows are in file order
    case SPIELER:
        // The precomputed place spares the sort a language-aware text comparison for each pair.
        return NamensRang[Zeile.SpielerNr];
    case STUFE:
        return Wert(STUFE_GELESEN, Zeile.Stufe);
    case RICHTIGE:
        return Wert(RICHTIGE_GELESEN, Zeile.AnzahlRichtige);
    case ERFOLGSZAHL:
        return Wert(ERFOLGSZAHL_GELESEN, Zeile.Erfolgszahl);
    case QUOTE:
        return Wert(QUOTE_GELESEN, Zeile.Quote);
    case DATUM:
        // Seconds stay exact in a double for millions of years.
        return Zeile.Zeitpunkt == KEIN_ZEITPUNKT ? KEIN_WERT : static_cast<double>(Zeile.Zeitpunkt);
    default:
        return 0.0;
    }
}

bool TRanglistendaten::HatReihenfolge(TSpalte Spalte, bool Absteigend) const {
    // Acquire pairs with the release store in Reihenfolge: whoever reads true also sees the
    // finished row list. Each column has two neighbouring slots, ascending first; QUOTE descending
    // is 2 * 5 + 1 = 11.
    return Ordnungen[2 * Spalte + (Absteigend ? 1 : 0)].Fertig.load(std::memory_order_acquire);
}

const std::vector<std::uint32_t>& TRanglistendaten::Reihenfolge(TSpalte Spalte,
                                                                bool Absteigend) const {
    TOrdnung& Ordnung = Ordnungen[2 * Spalte + (Absteigend ? 1 : 0)];
    // Simultaneous callers wait for the one that sorts. If it throws, the flag stays unset and the
    // next call tries again. Once filled, the list is not changed, so the returned reference holds
    // as long as this object; the model's span over it relies on that.
    std::call_once(Ordnung.Sortiert, [&] {
        if (Spalte == RANG && !Absteigend) {
            Ordnung.Zeilen.resize(Zeilen.size());
            std::iota(Ordnung.Zeilen.begin(), Ordnung.Zeilen.end(), 0u);
            Ordnung.Fertig.store(true, std::memory_order_release);
            return;
        }
        // The keys beside the row numbers, so that the sort reads them in one stream.
        std::vector<std::pair<double, std::uint32_t>> Paare(Zeilen.size());
        for (std::size_t i = 0; i < Zeilen.size(); ++i)
            Paare[i] = {Schluessel(Spalte, i), static_cast<std::uint32_t>(i)};
        // Reversing an ascending result would also reverse equal keys. With keys 5, 7, 5 this
        // descending sort gives rows 1, 0, 2, where reversing would give 1, 2, 0.
        if (Absteigend)
            std::stable_sort(Paare.begin(), Paare.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        else
            std::stable_sort(Paare.begin(), Paare.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        Ordnung.Zeilen.resize(Paare.size());
        for (std::size_t k = 0; k < Paare.size(); ++k)
            Ordnung.Zeilen[k] = Paare[k].second;
        // Set last, since HatReihenfolge may be asked from another thread while the list is still
        // being filled.
        Ordnung.Fertig.store(true, std::memory_order_release);
    });
    return Ordnung.Zeilen;
}

} // namespace fribo
