#pragma once
// Saving a result in a test the way Fribo does: its line is kept in an outbox first, then
// merged into the ranking file by the outbox (TAusgang), never by a save of its own.

#include "ablage/ausgang.h"
#include "results/anzeige.h"
#include "results/aufgabenablage.h"
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "support/fehler.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif
#include <string>
#include <vector>

namespace fribo {

// A new folder under the system's temporary folder, removed with this object (no Qt: the
// helper programs link the core only).
class TAusgangsordner {
public:
    TAusgangsordner() {
        std::random_device Zufall;
        std::error_code Fehler;
        do
            Pfad = std::filesystem::temp_directory_path() /
                   (Praefix(DieserProzess()) + std::to_string(Zufall()));
        while (!std::filesystem::create_directory(Pfad, Fehler) && !Fehler);
    }
    ~TAusgangsordner() {
        std::error_code Fehler;
        std::filesystem::remove_all(Pfad, Fehler);
    }
    TAusgangsordner(const TAusgangsordner&) = delete;
    TAusgangsordner& operator=(const TAusgangsordner&) = delete;
    std::string Ausgang() const { return (Pfad / "ausgang").string(); }

    // How the folders of process Pid begin, for removing those of a killed process.
    static std::string Praefix(long long Pid) {
        return "fribo-ausgang-" + std::to_string(Pid) + "-";
    }
    static long long DieserProzess() {
#ifdef _WIN32
        return static_cast<long long>(_getpid());
#else
        return static_cast<long long>(::getpid());
#endif
    }

private:
    std::filesystem::path Pfad;
};

// An outbox in a temporary folder of its own, removed with this object.
class TSpeichernWieFribo {
public:
    // Saves Datensatz, stamped by Rangliste's clock, into Rangliste's file. Throws TDateiFehler
    // with the message Fribo shows when it was not saved; the result then waits in this outbox
    // and goes in first at the next save into the same file.
    void Speichere(const TRangliste& Rangliste, const TDatensatz& Datensatz) {
        const TErgebnisUmgebung& Umgebung = Rangliste.GibMirUmgebung();
        if (!Ausgang)
            Ausgang = std::make_unique<TAusgang>(
                Ordner.Ausgang(), Ranglistenregeln(Umgebung.Regional.Dezimaltrenner));
        const TAblageergebnis Ergebnis =
            Ausgang->Speichere(Rangliste.RecordToString(Datensatz), Umgebung.Dateipfad);
        if (!Ergebnis.Gespeichert)
            throw TDateiFehler(Ergebnis.Meldung());
    }

private:
    TAusgangsordner Ordner;
    std::unique_ptr<TAusgang> Ausgang;
};

// The program's saving without its worker: each result goes through an outbox of its own
// folder, at once; a saved one has the display show the ranking, a failure's message (the one
// Fribo shows) is recorded, or with Werfen thrown as TDateiFehler.
class TAusgangsspeicher : public TErgebnisSpeicher {
public:
    explicit TAusgangsspeicher(TErgebnisAnzeige* Anzeige = nullptr,
                               const std::string& Dezimaltrenner = ",", bool Werfen = false)
        : Anzeige(Anzeige), Werfen(Werfen),
          Ausgang(Ordner.Ausgang(), {Ranglistenregeln(Dezimaltrenner), Aufgabenregeln()}) {}

    void SpeichereErfolg(const TDatensatz&, const std::string& Zeile,
                         const std::string& Dateipfad) override {
        const TAblageergebnis Ergebnis = Ausgang.Speichere(Zeile, Dateipfad);
        if (!Ergebnis.Gespeichert) {
            if (Werfen)
                throw TDateiFehler(Ergebnis.Meldung());
            Meldungen.push_back(Ergebnis.Meldung());
            return;
        }
        bool Vorhanden = false;
        if (Anzeige)
            Anzeige->ZeigeRangliste(TRangliste::FormatiereSieger(
                LiesRanglistendatei(Dateipfad, Vorhanden, ANZAHL_ANGEZEIGTE)));
    }

    // Into the record beside Ranglistenpfad, through the same outbox; a failure's message is
    // recorded as a result's is.
    void SpeichereAufgaben(const TUebungsangaben& Uebung,
                           const std::vector<TAufgabenEintrag>& Aufgaben,
                           const std::string& Ranglistenpfad) override {
        if (Aufgaben.empty())
            return;
        const TAblageergebnis Ergebnis = Ausgang.SpeichereBehaltenes(
            Ausgang.Behalte({AufgabenEintrag(Uebung, Aufgaben, Ranglistenpfad, NameDiesesRechners(),
                                             HeutigesDatum())},
                            Ranglistenpfad));
        if (!Ergebnis.Gespeichert) {
            const std::string Meldung =
                MeldungMitSatz(Ergebnis.Grund, AUFGABEN_NOCH_NICHT_GESPEICHERT);
            if (Werfen)
                throw TDateiFehler(Meldung);
            Meldungen.push_back(Meldung);
        }
    }

    std::vector<std::string> Meldungen; // of the saves that failed, oldest first

private:
    TErgebnisAnzeige* Anzeige;
    bool Werfen;
    TAusgangsordner Ordner;
    TAusgang Ausgang;
};

// One save with an empty outbox of its own, as by a Fribo just started: a result that is not
// saved does not come back at a later save.
inline void SpeichereWieFribo(const TRangliste& Rangliste, const TDatensatz& Datensatz) {
    TSpeichernWieFribo().Speichere(Rangliste, Datensatz);
}

} // namespace fribo
