#pragma once
// What the results module needs of its windows, and what it hands them.

#include "results/aufgabenprotokoll.h"
#include "support/regional.h"

#include <string>
#include <vector>

namespace fribo {

// The filled texts of one report window, computed in the core.
struct TBerichtTexte {
    std::string Titel;   // "Erfolgsbericht von " + name as typed
    std::string Label2;  // level, "k" with decimal numbers
    std::string Label4;  // number of tasks
    std::string Label6;  // kind of exercise
    std::string Label7;  // task lines, each ended by a carriage return
    std::string Label9;  // number of right answers
    std::string Label11; // success number
    std::string Label15; // seconds per task
    std::string Label17; // success rate + " %"
};

// The window side of the results: each call creates a new window, shows it without
// blocking and returns. Implemented by the Qt layer and by a recording double in tests.
class TErgebnisAnzeige {
public:
    virtual ~TErgebnisAnzeige() = default;
    virtual void ZeigeBericht(const TBerichtTexte& Texte) = 0;
    // Siegeranzeige: the ranking text of FormatiereSieger, shown under SPALTENKOPF.
    virtual void ZeigeRangliste(const std::string& Siegeranzeige) = 0;
};

struct TDatensatz;

// Saves a competition's result without the caller waiting for it, and shows the ranking or
// the error itself once the save is done. Implemented by the Qt layer, which saves on a worker
// thread and keeps what it cannot save for a later attempt.
class TErgebnisSpeicher {
public:
    virtual ~TErgebnisSpeicher() = default;
    // Zeile: the stored line of Datensatz, stamped at the end of the competition, carriage
    // return included. Dateipfad: the ranking file. The competition's tasks go into the task
    // record with it, under the same stamp, kept and saved together with the line.
    virtual void SpeichereErfolg(const TDatensatz& Datensatz, const std::string& Zeile,
                                 const std::string& Dateipfad) = 0;
    // Keeps and saves an exercise's tasks into the task record beside the ranking file
    // Ranglistenpfad, without any ranking line (a practice of "Fehler üben"); Uebung.Zeitpunkt
    // in the ranking line's stamp format. Nothing happens without tasks. A failure is shown as
    // a result's is, and the tasks wait in the outbox for the next retry.
    virtual void SpeichereAufgaben(const TUebungsangaben& Uebung,
                                   const std::vector<TAufgabenEintrag>& Aufgaben,
                                   const std::string& Ranglistenpfad) = 0;
};

// Everything a report builder and its ranking list take from outside.
struct TErgebnisUmgebung {
    TErgebnisAnzeige* Anzeige = nullptr; // not owned; must outlive the builder
    // Not owned; saves a competition's result and shows the ranking. Without it nothing is saved.
    TErgebnisSpeicher* Speicher = nullptr;
    TRegionaleEinstellungen Regional;
    std::string Dateipfad = "sieger.txt";
    TUhr Uhr = JetztLokal;
};

} // namespace fribo
