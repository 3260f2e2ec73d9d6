/*
 * Reads the class record for a ranking path and works out one pupil's error box from it, looking
 * the pupil up by the name as a ranking line spells it.
 */
#include "engine/fehlerkasten.h"

#include "results/aufgabenordner.h"
#include "results/ranglistenzeile.h"

namespace fribo {

std::string NameImProtokoll(std::string_view Name) {
    // The record names a pupil as the ranking line does: its first field.
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = Name;
    const std::string Zeile =
        ErstelleZeile(Datensatz, std::tm{}, TRegionaleEinstellungen::Deutsch());
    // Without a semicolon find gives npos, and substr then returns the whole line.
    return Zeile.substr(0, Zeile.find(';'));
}

TFehlerkasten LiesFehlerkasten(const std::string& Ranglistenpfad, std::string_view Name,
                               std::string_view Art, const std::tm& Jetzt,
                               const TRegionaleEinstellungen& Regional) {
    TKlassenprotokoll Protokoll = LiesKlassenprotokoll(Ranglistenpfad);
    TFehlerkasten Kasten;
    Kasten.Meldungen = std::move(Protokoll.Meldungen);
    // Only Meldungen was moved out of Protokoll above, so Inhalt is still intact here.
    Kasten.Aufgaben = ErmittleFehlerbox(Protokoll.Inhalt, NameImProtokoll(Name),
                                        WandleInSekunden(Jetzt), Art, TDatumsformate(Regional));
    return Kasten;
}

} // namespace fribo
