#pragma once
// The exercise engine: settings and counters of one exercise, the task on screen, task
// generation, judging and scoring, and the timed flow from Start to the report.

#include "engine/fenster.h"
#include "engine/zufall.h"
#include "results/aufgabenprotokoll.h"
#include "results/bericht.h"
#include "support/binaerbaumunit.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fribo {

inline constexpr int FAKTOR_LEVEL_PUNKTE = 20;
inline constexpr int FAKTOR_KOMMA_PUNKTE = 5;
inline constexpr int FAKTOR_LEVEL = 10;
inline constexpr int FAKTOR_STRICHRECHNUNG = 10;
inline constexpr int FAKTOR_NACHKOMMASTELLEN = 10;

// The third mode beside "Training" and "Wettbewerb": the tasks of the pupil's box are posed.
inline constexpr const char* MODUS_FEHLER_UEBEN = "Fehler üben";
// Shown instead of an exercise when the box holds nothing to practise.
inline constexpr const char* KEINE_FEHLER_ZUM_UEBEN = "Keine Fehler zum Üben – prima!";

// Operator codes.
inline constexpr int OP_ADDITION = 1;
inline constexpr int OP_SUBTRAKTION = 2;
inline constexpr int OP_MULTIPLIKATION = 3;
inline constexpr int OP_DIVISION = 4;

// Settings handed over by the setup window and the counters of the running exercise.
struct TTraining {
    std::string SpielerName;
    int DauerProRechnung = 0;
    int Level = 0;
    int AnzahlAufgaben = 0;
    int AnzahlKorrekt = 0;
    int VerbleibendeSekunden = 0;
    double Punkte = 0.0;
    std::string Modus;        // "Training", "Wettbewerb" or MODUS_FEHLER_UEBEN
    std::string Trainingsart; // "Addition" ... "Grundrechenarten"
    int Gesamtdauer = 0;      // seconds
    bool Kommazahlen = false;
    int Kommafaktor = 0;
};

// The task on screen, the elapsed exercise time and the memory of answered tasks.
struct TAufgabe {
    int AktuelleDauer = 0;
    std::vector<double> Zahl; // operands as shown; two elements once an exercise started
    int OperatorWert = 0;
    char Op = '\0';
    double Ergebnis = 0.0;
    std::unique_ptr<TBinaerbaum> ABaum;
    std::unique_ptr<TBinaerbaum> SBaum;
    std::unique_ptr<TBinaerbaum> MBaum;
    std::unique_ptr<TBinaerbaum> DBaum;
};

// Source of the steady time that a task's answer time is measured on; tests pass their own.
using TStoppuhr = std::function<std::chrono::steady_clock::time_point()>;

class TRechentrainer {
public:
    // Fenster, Zufall and the display in Umgebung are not owned and must outlive the engine.
    TRechentrainer(
        TRechentrainerFenster& Fenster, TZufallsquelle& Zufall, TErgebnisUmgebung Umgebung,
        TStoppuhr Stoppuhr = [] { return std::chrono::steady_clock::now(); });

    // Level ranges: operands are drawn from Min up to below Max.
    int GibMirStrichMin(int Level) const;
    int GibMirStrichMax(int Level) const; // follows Kommazahlen of the last InitTraining
    int GibMirPunktMin(int Level) const;
    int GibMirPunktMax(int Level, bool Komma) const;

    // Hand-over from the setup window: takes the settings, forgets answered tasks, shows the
    // window ready to start.
    void InitTraining(const std::string& Name, int Level, int DauerProAufgabe,
                      const std::string& Modus, const std::string& Trainingsart, int Gesamtdauer,
                      bool Kommazahlen);

    // Hand-over for MODUS_FEHLER_UEBEN: as InitTraining without decimals, then Start poses the
    // tasks of Kasten (ErmittleFehlerbox) in its order instead of drawing. A task not answered
    // right within FLUESSIG_MS is posed again after the others; the exercise ends when each
    // was, or when its minutes are over. Nothing goes into the ranking list; the answers given
    // go to the environment's Speicher (SpeichereAufgaben) at the end and at Abbruch, stamped
    // as a ranking line by the environment's clock. Tasks whose numbers do not read
    // under the regional settings, or that have no finite result, are left out. Returns false,
    // and shows no window, when no task is left: the caller then shows KEINE_FEHLER_ZUM_UEBEN.
    bool InitFehleruebung(const std::string& Name, int Level, int DauerProAufgabe,
                          const std::string& Trainingsart, int Gesamtdauer,
                          const std::vector<TUebungsaufgabe>& Kasten);

    // Event handlers of the exercise window.
    void Button1Click(); // Start
    void Button2Click(); // Abbruch
    void Button3Click(); // ok
    void Edit1KeyPress(char Key);
    void Timer1Timer();

    const TTraining& GibMirTraining() const { return Training; }
    const TAufgabe& GibMirAufgabe() const { return Aufgabe; }
    const TBericht* GibMirBericht() const { return Bericht.get(); }
    // Every task judged since the last Start, in order: the task as shown, the answer as
    // typed, the verdict and the time from the task appearing to its judgement.
    const std::vector<TAufgabenEintrag>& GibMirAufgaben() const { return Aufgaben; }
    // Name, level, seconds per task and decimals of the exercise since the last Start, as its
    // report has them; Zeitpunkt is left empty (it is the stamp of the ranking line).
    const TUebungsangaben& GibMirUebungsangaben() const { return Uebungsangaben; }
    // True from Start until Abbruch or the end of the exercise.
    bool UebungLaeuft() const { return Laeuft; }
    // Where results go, with the clock that stamps them and the regional settings.
    const TErgebnisUmgebung& GibMirUmgebung() const { return Umgebung; }

private:
    void InitForm(const std::string& Modus, const std::string& Trainingsart, int Level);
    void StelleRechnung();
    void LoseOperator(std::span<const int> Operatoren);
    void LoseZahlen();
    void StelleRechenoperator(char RechenOp);
    void InitialisiereRechnung();
    void PruefeErgebnis();
    void RichtigesErgebnis();
    void FalschesErgebnis();
    void ErgaenzeBaum(bool Richtig);
    void BeendeUebung();
    void StelleUebungsaufgabe();
    void SpeichereUebungsaufgaben();

    // Task pools: every operator's tasks of the current level and decimal setting, numbered
    // from the drawn operands' offsets above their minimum.
    std::span<const int> GibMirZiehbareOperatoren() const;
    std::int64_t GibMirPoolgroesse(int OperatorWert) const;
    std::int64_t GibMirPoolIndex(int OperatorWert, int U, int V) const;
    void SetzeZahlen(int U, int V);
    TBinaerbaum* FormeRechnung();
    bool AlleGeloest(std::span<const int> Operatoren) const;
    void WaehleOffeneRechnung();
    void MerkeGeloest();
    void MerkeAufgabe(const std::string& Eingabe, TUrteil Urteil,
                      std::chrono::steady_clock::time_point Geurteilt);
    std::string GibMirAufgabenText() const;

    TRechentrainerFenster& Fenster;
    TZufallsquelle& Zufall;
    TErgebnisUmgebung Umgebung;
    TStoppuhr Stoppuhr;

    TTraining Training;
    TAufgabe Aufgabe;
    std::unique_ptr<TBericht> Bericht;

    bool Laeuft = false;
    std::vector<TAufgabenEintrag> Aufgaben;
    TUebungsangaben Uebungsangaben;
    std::chrono::steady_clock::time_point AufgabeGestellt; // when the task on screen appeared
    // MODUS_FEHLER_UEBEN: the box's tasks that can be posed, and the indices still to pose.
    struct TUebungsrechnung {
        int OperatorWert = 0;
        double Zahl1 = 0.0;
        double Zahl2 = 0.0;
    };
    std::vector<TUebungsrechnung> Uebungsrechnungen;
    std::deque<std::size_t> Warteschlange;
    std::size_t GestellteUebung = 0; // index of the task on screen
    // The task on screen as drawn: operand offsets and the settings of its pool.
    struct TGezogen {
        int OperatorWert = 0;
        int U = 0;
        int V = 0;
        int Level = 0;
        bool Kommazahlen = false;
    } Gezogen;
    // Pool indices of the tasks answered right since the last InitTraining, per operator,
    // sorted and without repeats. A sorted vector: drawing looks up every drawn task here, and
    // a binary search in one block of memory is several times faster than in a node tree.
    std::array<std::vector<std::int64_t>, 4> Geloest;
};

} // namespace fribo
