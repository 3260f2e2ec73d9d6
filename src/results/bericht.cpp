/*
 * Collects the tasks of one exercise as text lines and a counter, then turns them into a finished
 * record that is shown and, in competition mode, saved. The constructor fills in the exercise's
 * fixed data, ErgaenzeEintrag is called once per task, and SchreibeBericht comes last because the
 * rate needs the final task count. Nothing is reset afterwards, so a reused object would go on
 * adding to the old lines and count.
 */
#include "results/bericht.h"

#include "support/mathematisch.h"

#include <utility>

namespace fribo {

// The parameter hides the member and is moved from, so this-> is needed to hand Rangliste the
// filled member. Umgebung must stay declared before Rangliste, since members are initialised in
// declaration order.
TBericht::TBericht(TErgebnisUmgebung Umgebung, int Stufe, int DauerProRechnung, std::string Art,
                   std::string Name, bool Komma)
    : Umgebung(std::move(Umgebung)), Rangliste(this->Umgebung) {
    Datensatz.Stufe = Stufe;
    Datensatz.DauerProRechnung = DauerProRechnung;
    Datensatz.Art = std::move(Art);
    Datensatz.Teilnehmer = std::move(Name);
    Datensatz.Kommazahlen = Komma;
}

void TBericht::ErgaenzeEintrag(const std::string& Aufgabe, const std::string& SchuelerLoesung,
                               const std::string& Loesung) {
    ++Datensatz.AnzahlAufgaben;
    BerichtText += Aufgabe;
    BerichtText += " = ";
    BerichtText += SchuelerLoesung;
    // The verdict goes by the text: "10,0" for 10 is listed as wrong.
    if (SchuelerLoesung == Loesung) {
        BerichtText += ": richtig";
    } else {
        BerichtText += ": falsch, richtig ist ";
        BerichtText += Loesung;
    }
    BerichtText += ZEILENENDE;
}

void TBericht::SchreibeBericht(int AnzahlKorrekt, const std::string& Modus, double Punkte) {
    // Taken from the caller, not counted from the verdicts in the text, so the two can differ.
    // With 3 right of 4 entries the rate is 75.
    Datensatz.AnzahlRichtige = AnzahlKorrekt;
    const std::string Ergebnisse = BerichtText;
    Datensatz.Erfolgszahl = RundeGanz(Punkte);
    // A report without lines has the rate 0 rather than a division by zero.
    Datensatz.Quote = Datensatz.AnzahlAufgaben > 0
                          ? Runden(static_cast<double>(AnzahlKorrekt) /
                                       static_cast<double>(Datensatz.AnzahlAufgaben) * 100.0,
                                   2)
                          : 0.0;
    // Display and storage are each optional; a null pointer skips that step.
    if (Umgebung.Anzeige)
        Umgebung.Anzeige->ZeigeBericht(
            ErstelleBerichtTexte(Datensatz, Ergebnisse, Umgebung.Regional));
    // Saved by the environment's Speicher, which then shows the ranking or the error.
    if (Modus == "Wettbewerb" && Umgebung.Speicher)
        Umgebung.Speicher->SpeichereErfolg(Datensatz, Rangliste.RecordToString(Datensatz),
                                           Umgebung.Dateipfad);
}

TBerichtTexte TBericht::ErstelleBerichtTexte(const TDatensatz& Datensatz,
                                             const std::string& Ergebnisse,
                                             const TRegionaleEinstellungen& Regional) {
    TBerichtTexte Texte;
    Texte.Titel = "Erfolgsbericht von " + Datensatz.Teilnehmer;
    // Level 3 with decimals shows as "3k", without them as "3".
    Texte.Label2 = std::to_string(Datensatz.Stufe) + (Datensatz.Kommazahlen ? "k" : "");
    Texte.Label4 = std::to_string(Datensatz.AnzahlAufgaben);
    Texte.Label6 = Datensatz.Art;
    Texte.Label7 = Ergebnisse;
    Texte.Label9 = std::to_string(Datensatz.AnzahlRichtige);
    Texte.Label11 = std::to_string(Datensatz.Erfolgszahl);
    Texte.Label15 = std::to_string(Datensatz.DauerProRechnung);
    Texte.Label17 = FormatiereZahl(Datensatz.Quote, Regional) + " %";
    return Texte;
}

} // namespace fribo
