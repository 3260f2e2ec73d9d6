#pragma once
// The report builder of one exercise.

#include "results/anzeige.h"
#include "results/rangliste.h"

#include <string>

namespace fribo {

class TBericht {
public:
    TBericht(TErgebnisUmgebung Umgebung, int Stufe, int DauerProRechnung, std::string Art,
             std::string Name, bool Komma);

    // One line per ended task; the verdict compares the two texts byte for byte.
    void ErgaenzeEintrag(const std::string& Aufgabe, const std::string& SchuelerLoesung,
                         const std::string& Loesung);
    // Completes the result, has the display show the report and, for "Wettbewerb" only, hands
    // the result to the environment's Speicher, which saves it and shows the ranking (without
    // one, nothing is saved).
    void SchreibeBericht(int AnzahlKorrekt, const std::string& Modus, double Punkte);

    const TDatensatz& GibMirDatensatz() const { return Datensatz; }
    const std::string& GibMirBerichtText() const { return BerichtText; }

    // The report window's texts for a completed result.
    static TBerichtTexte ErstelleBerichtTexte(const TDatensatz& Datensatz,
                                              const std::string& Ergebnisse,
                                              const TRegionaleEinstellungen& Regional);

private:
    TErgebnisUmgebung Umgebung;
    TDatensatz Datensatz;
    TRangliste Rangliste;
    std::string BerichtText;
};

} // namespace fribo
