/*
 * Builds a board from the results of a file: one row per pupil, holding their best result within
 * the chosen period and level. BaueTafel turns the period into a range of seconds, finds best row
 * and count per pupil in one pass, then copies, sorts and, given an earlier board of the same
 * selection, marks what is new. The order in Vor decides the best result, the ranking and whether
 * a result is an improvement, so a change to it affects all three.
 */
#include "evaluation/tafel/tafeldaten.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace fribo {

namespace {

constexpr std::int64_t SEKUNDEN_PRO_TAG = 86400;

// The ranking rule on anything with the four keys and a line number: the board's rows and
// the file's rows alike.
template <class TZeile> bool Vor(const TZeile& Links, const TZeile& Rechts) {
    // Higher figures win, then the earlier time, then the lower line number. Rows equal in all
    // five keys give false both ways, as std::sort requires.
    if (Links.Erfolgszahl != Rechts.Erfolgszahl)
        return Links.Erfolgszahl > Rechts.Erfolgszahl;
    if (Links.Quote != Rechts.Quote)
        return Links.Quote > Rechts.Quote;
    if (Links.AnzahlRichtige != Rechts.AnzahlRichtige)
        return Links.AnzahlRichtige > Rechts.AnzahlRichtige;
    if (Links.Zeitpunkt != Rechts.Zeitpunkt)
        return Links.Zeitpunkt < Rechts.Zeitpunkt;
    return Links.Nummer < Rechts.Nummer;
}

// Compares the new board with the one before and marks the pupils with a new result.
void MarkiereNeues(TTafel& Tafel, const TTafel& Vorher) {
    // The keys are views into the names in Vorher, which must stay unchanged while the map is in
    // use.
    std::unordered_map<std::string_view, const TTafelzeile*> Alt;
    Alt.reserve(Vorher.Zeilen.size());
    for (const TTafelzeile& Zeile : Vorher.Zeilen)
        Alt.emplace(Zeile.Spieler, &Zeile);
    for (TTafelzeile& Zeile : Tafel.Zeilen) {
        const auto Gefunden = Alt.find(Zeile.Spieler);
        // Without an earlier row there is nothing to beat: the pupil is new but gets no mark for a
        // best result.
        if (Gefunden == Alt.end()) {
            Zeile.Neu = true;
            continue;
        }
        const TTafelzeile& Frueher = *Gefunden->second;
        Zeile.NeueBestleistung = !Zeile.GleichesErgebnis(Frueher) && Vor(Zeile, Frueher);
        // A higher count means a further result was saved, even if the best one stands.
        Zeile.Neu = Zeile.NeueBestleistung || Zeile.Ergebnisse > Frueher.Ergebnisse;
    }
}

} // namespace

bool TTafelzeile::GleichesErgebnis(const TTafelzeile& Andere) const {
    // The line number moves when results are merged in above it: not part of the result.
    return Spieler == Andere.Spieler && Stufe == Andere.Stufe &&
           AnzahlRichtige == Andere.AnzahlRichtige && Erfolgszahl == Andere.Erfolgszahl &&
           Quote == Andere.Quote && Zeitpunkt == Andere.Zeitpunkt;
}

bool RangiertVor(const TTafelzeile& Links, const TTafelzeile& Rechts) {
    return Vor(Links, Rechts);
}

TTagesbereich BereichVon(TZeitraum Zeitraum, TTag Heute) {
    switch (Zeitraum) {
    case TZeitraum::HEUTE:
        return {Heute, Heute + 1};
    case TZeitraum::WOCHE: {
        // 1970-01-01 was a Thursday: day 0 is the fourth of its week.
        const TTag Wochentag = ((Heute + 3) % 7 + 7) % 7; // Monday 0
        // Day 0 gives weekday 3 and the range -3 to 4, the end excluded. Adding 7 before the
        // second modulo handles days before 1970: day -4 gives 6, a Sunday, and the range -10 to
        // -3.
        return {Heute - Wochentag, Heute - Wochentag + 7};
    }
    case TZeitraum::ALLE:
        break;
    }
    // Divided here so that BaueTafel can multiply by the seconds of a day without overflow.
    return {std::numeric_limits<TTag>::min() / SEKUNDEN_PRO_TAG,
            std::numeric_limits<TTag>::max() / SEKUNDEN_PRO_TAG};
}

TTafel BaueTafel(const TRanglistendaten& Daten, const TTafelauswahl& Auswahl, const TTafel* Vorher,
                 const TErgebnisangaben* Angaben) {
    // Values are looked up by row index in Daten; those belonging to other data would land on the
    // wrong pupils.
    if (Angaben && !Angaben->Gehoert(&Daten))
        Angaben = nullptr;
    const TTagesbereich Bereich = BereichVon(Auswahl.Zeitraum, Auswahl.Heute);
    const std::int64_t Von = Bereich.Von * SEKUNDEN_PRO_TAG;
    const std::int64_t Bis = Bereich.Bis * SEKUNDEN_PRO_TAG;

    // One pass over the file: per pupil the row of the best result and the count.
    constexpr std::uint32_t KEINE = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> Bester(Daten.AnzahlSpieler(), KEINE);
    std::vector<std::int32_t> Anzahl(Daten.AnzahlSpieler(), 0);
    const std::size_t Zeilen = Daten.AnzahlZeilen();
    for (std::size_t i = 0; i < Zeilen; ++i) {
        const auto& Zeile = Daten.Zeile(i);
        // Rows left out here count neither as best nor in Anzahl. The end of the range is
        // excluded, and level 0 admits every level.
        if (Zeile.Beschaedigt() || Zeile.Zeitpunkt == KEIN_ZEITPUNKT || Zeile.Zeitpunkt < Von ||
            Zeile.Zeitpunkt >= Bis || (Auswahl.Stufe != 0 && Zeile.Stufe != Auswahl.Stufe))
            continue;
        ++Anzahl[Zeile.SpielerNr];
        std::uint32_t& Beste = Bester[Zeile.SpielerNr];
        if (Beste == KEINE || Vor(Zeile, Daten.Zeile(Beste)))
            Beste = static_cast<std::uint32_t>(i);
    }

    TTafel Tafel;
    Tafel.Auswahl = Auswahl;
    for (std::uint32_t Spieler = 0; Spieler < Bester.size(); ++Spieler) {
        if (Bester[Spieler] == KEINE)
            continue;
        const auto& Zeile = Daten.Zeile(Bester[Spieler]);
        TTafelzeile& Neu = Tafel.Zeilen.emplace_back();
        Neu.Spieler = std::string(Daten.Spieler(Spieler));
        Neu.Stufe = Zeile.Stufe;
        Neu.AnzahlRichtige = Zeile.AnzahlRichtige;
        Neu.Erfolgszahl = Zeile.Erfolgszahl;
        Neu.Quote = Zeile.Quote;
        Neu.Zeitpunkt = Zeile.Zeitpunkt;
        Neu.Nummer = Zeile.Nummer;
        Neu.Ergebnisse = Anzahl[Spieler];
        if (Angaben) {
            Neu.Sekunden = Angaben->Wert(TErgebnisangaben::SEKUNDEN, Bester[Spieler]);
            Neu.Kommazahlen = Angaben->Wert(TErgebnisangaben::KOMMAZAHLEN, Bester[Spieler]);
        }
    }
    // The line number as last key settles ties, so the result does not depend on std::sort, which
    // is not stable.
    std::sort(Tafel.Zeilen.begin(), Tafel.Zeilen.end(), Vor<TTafelzeile>);
    // Under another selection rows differ without anyone having saved a result, so nothing is
    // marked then.
    if (Vorher && Vorher->Auswahl == Auswahl)
        MarkiereNeues(Tafel, *Vorher);
    return Tafel;
}

} // namespace fribo
