// Saves results exactly as Fribo does at the end of a competition, without the windows, for
// shell tests of shared folders. The regional settings come from the environment, as in Fribo.
//
//   fribo_nachtrag_werkzeug [--aufgaben <n>] <command> ...
//       With --aufgaben, each result that speichere and reihe save is kept and saved together
//       with a block of <n> tasks (named after the result, under its stamp), as a competition
//       does: into "aufgaben/<computer>-<today>.csv" beside the ranking file. The answer
//       "gespeichert" then means the line and its tasks are in their files. Every command
//       retries and counts tasks as well as results.
//   fribo_nachtrag_werkzeug speichere <sieger.txt> <outbox folder> <name> <level> <right>
//                           <points> <rate> [<file system>]
//       Saves one result stamped now; on failure it is kept in the outbox. <file system> is
//       what "dateisystem" said of the file when the program started, as Fribo records it at
//       its start (default: the folder's as it is now). Prints one line:
//       "gespeichert", or "behalten: <reason>", or (neither saved nor kept)
//       "nicht gespeichert: <message>". Exit code 0 for the first two, 3 for the last.
//   fribo_nachtrag_werkzeug nachtragen <outbox folder>
//       One retry round. Prints "gespeichert: <n>, wartend: <m>".
//   fribo_nachtrag_werkzeug warte <outbox folder>
//       Prints the number of entries waiting (results and tasks).
//   fribo_nachtrag_werkzeug dateisystem <sieger.txt>
//       Prints the kind of file system of the file's folder, as Fribo records it at its start.
//   fribo_nachtrag_werkzeug reihe <sieger.txt> <outbox folder> <prefix> <count>
//       Saves <count> results one after the other, as fast as it can, as one Fribo whose
//       pupils finish competitions in a row (the file system recorded once, at the start):
//       named <prefix>001, <prefix>002, ... One line per
//       result ("<name>: " and the answer of speichere), then "gespeichert: <a>, behalten:
//       <b>, nicht gespeichert: <c>". Exit code 3 when one was neither saved nor kept.
//   fribo_nachtrag_werkzeug nachtragen-bis <outbox folder> <seconds>
//       Retry rounds in this one process, one a second, until nothing waits or the seconds
//       (on the steady clock) have passed. Prints "gespeichert: <n>, wartend: <m>, runden:
//       <r>"; exit code 4 when results still wait. One process, because another computer's
//       lock counts as stale only once a process has watched it unchanged for a minute.
//   fribo_nachtrag_werkzeug uhren
//       Prints "system <ms> steady <ms>": the wall clock since 1970 and the steady clock, as
//       this process sees them (the network tests check a computer's faked clock with it).
//
// Notes about the outbox itself (a damaged one set aside) go to standard error. Exit code 1
// on a usage error.

#include "ablage/ausgang.h"
#include "ablage/datei.h"
#include "results/aufgabenablage.h"
#include "results/rangliste.h"
#include "support/fehler.h"
#include "support/regional.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

void Hinweis(const std::string& Text) {
    if (!Text.empty())
        std::cerr << Text << '\n';
}

// Tasks kept with each result (--aufgaben); 0: none.
int AnzahlAufgaben = 0;

// The outbox as Fribo makes it: for results and for their tasks.
fribo::TAusgang Ausgang(const std::string& Ordner, const fribo::TRegionaleEinstellungen& Regional) {
    return fribo::TAusgang(
        Ordner, {fribo::Ranglistenregeln(Regional.Dezimaltrenner), fribo::Aufgabenregeln()});
}

// Keeps and saves Zeile, with AnzahlAufgaben tasks of its pupil, as a competition's end does.
fribo::TAblageergebnis SpeichereMitAufgaben(fribo::TAusgang& Ausgang, const std::string& Zeile,
                                            const fribo::TDatensatz& Datensatz,
                                            const std::string& Datei,
                                            const std::string& Dateisystem) {
    using namespace fribo;
    std::vector<TNeuerEintrag> Neue{{RANGLISTENEINTRAG, Zeile, {}}};
    std::vector<TAufgabenEintrag> Aufgaben;
    for (int Nummer = 0; Nummer < AnzahlAufgaben; ++Nummer) {
        const int a = 2 + Nummer % 8;
        const int b = 2 + (Nummer * 3) % 8;
        const bool Richtig = Nummer % 3 != 0;
        Aufgaben.push_back({"*", std::to_string(a), std::to_string(b),
                            std::to_string(Richtig ? a * b : a * b + 1),
                            Richtig ? TUrteil::Richtig : TUrteil::Falsch, 900 + 37 * Nummer});
    }
    if (!Aufgaben.empty())
        Neue.push_back(AufgabenEintrag({Datensatz.Teilnehmer,
                                        std::string(LiesStempelDerRanglistenzeile(Zeile)),
                                        Datensatz.Stufe, 10, false},
                                       Aufgaben, Datei, NameDiesesRechners(), HeutigesDatum()));
    const std::string Fs = Dateisystem.empty() ? DateisystemVon(Datei) : Dateisystem;
    return Ausgang.SpeichereBehaltenes(Ausgang.Behalte(Neue, Datei, Fs));
}

int Gebrauch() {
    std::cerr << "usage: fribo_nachtrag_werkzeug [--aufgaben <n>] speichere <sieger.txt> <outbox "
                 "folder> <name> "
                 "<level> <right> <points> <rate> [<file system>]\n"
                 "       fribo_nachtrag_werkzeug dateisystem <sieger.txt>\n"
                 "       fribo_nachtrag_werkzeug nachtragen <outbox folder>\n"
                 "       fribo_nachtrag_werkzeug warte <outbox folder>\n"
                 "       fribo_nachtrag_werkzeug reihe <sieger.txt> <outbox folder> <prefix> "
                 "<count>\n"
                 "       fribo_nachtrag_werkzeug nachtragen-bis <outbox folder> <seconds>\n"
                 "       fribo_nachtrag_werkzeug uhren\n";
    return 1;
}

// Results and tasks waiting; -1 when unknown.
int Wartend(const fribo::TAblageergebnis& Stand) {
    return Stand.Wartend < 0 ? -1 : Stand.Wartend + Stand.WartendSonst;
}

// The answer of one save as speichere prints it; Ergebnis's exit code in Code.
std::string Antwort(const fribo::TAblageergebnis& Ergebnis, int& Code) {
    Code = 0;
    if (Ergebnis.Gespeichert)
        return "gespeichert";
    if (Ergebnis.Behalten)
        return "behalten: " + Ergebnis.Grund;
    Code = 3;
    return "nicht gespeichert: " + Ergebnis.Meldung();
}

// Saves Anzahl results named Praefix and a three-digit number, as one Fribo would.
int SpeichereReihe(const std::string& Datei, const std::string& Ordner, const std::string& Praefix,
                   int Anzahl, const fribo::TRegionaleEinstellungen& Regional) {
    using namespace fribo;
    TAusgang Ausgang = ::Ausgang(Ordner, Regional);
    const std::string Dateisystem = DateisystemVon(Datei);
    int Gespeichert = 0;
    int Behalten = 0;
    int Verloren = 0;
    for (int Nummer = 1; Nummer <= Anzahl; ++Nummer) {
        char Name[32];
        std::snprintf(Name, sizeof Name, "%s%03d", Praefix.c_str(), Nummer);
        TDatensatz Datensatz;
        Datensatz.Teilnehmer = Name;
        Datensatz.Stufe = 1 + Nummer % 10;
        Datensatz.AnzahlRichtige = Nummer % 40;
        // Points spread over the list, so the lines land everywhere in it, not only at the end.
        Datensatz.Erfolgszahl = (Nummer * 37) % 1000;
        Datensatz.Quote = 75;
        const TAblageergebnis Ergebnis =
            SpeichereMitAufgaben(Ausgang, ErstelleZeile(Datensatz, JetztLokal(), Regional),
                                 Datensatz, Datei, Dateisystem);
        int Code = 0;
        std::cout << Name << ": " << Antwort(Ergebnis, Code) << '\n';
        Hinweis(Ergebnis.Hinweis);
        (Ergebnis.Gespeichert ? Gespeichert : Ergebnis.Behalten ? Behalten : Verloren) += 1;
    }
    std::cout << "gespeichert: " << Gespeichert << ", behalten: " << Behalten
              << ", nicht gespeichert: " << Verloren << '\n';
    return Verloren > 0 ? 3 : 0;
}

// Retry rounds, one a second, until nothing waits or Sekunden have passed.
int TrageNachBis(const std::string& Ordner, int Sekunden,
                 const fribo::TRegionaleEinstellungen& Regional) {
    using Uhr = std::chrono::steady_clock;
    const Uhr::time_point Ende = Uhr::now() + std::chrono::seconds(Sekunden);
    fribo::TAusgang Ausgang = ::Ausgang(Ordner, Regional);
    int Gespeichert = 0;
    int Runden = 0;
    fribo::TAblageergebnis Stand;
    for (;;) {
        const Uhr::time_point Beginn = Uhr::now();
        Stand = Ausgang.TrageNach();
        ++Runden;
        Gespeichert += Stand.Nachgetragen;
        Hinweis(Stand.Hinweis);
        if ((Stand.Wartend == 0 && Stand.WartendSonst == 0) || Uhr::now() >= Ende)
            break;
        std::this_thread::sleep_until(Beginn + std::chrono::seconds(1));
    }
    std::cout << "gespeichert: " << Gespeichert << ", wartend: " << Wartend(Stand)
              << ", runden: " << Runden << '\n';
    return Wartend(Stand) == 0 ? 0 : 4;
}

} // namespace

int main(int argc, char** argv) {
    using namespace fribo;
    // As Fribo does: a file-size limit gives the full-disk message, not a kill.
    IgnoriereDateigroessenSignal();
    std::setlocale(LC_ALL, "");
    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::AusLocale();
    if (argc > 2 && std::string_view(argv[1]) == "--aufgaben") {
        try {
            AnzahlAufgaben = LiesGanzzahl(argv[2]);
        } catch (const TFehler& Fehler) {
            std::cerr << Fehler.what() << '\n';
            return Gebrauch();
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    const std::string_view Befehl = argc > 1 ? argv[1] : "";
    if (Befehl == "speichere" && (argc == 9 || argc == 10)) {
        TDatensatz Datensatz;
        Datensatz.Teilnehmer = argv[4];
        double Quote = 0.0;
        try {
            Datensatz.Stufe = LiesGanzzahl(argv[5]);
            Datensatz.AnzahlRichtige = LiesGanzzahl(argv[6]);
            Datensatz.Erfolgszahl = LiesGanzzahl(argv[7]);
        } catch (const TFehler& Fehler) {
            std::cerr << Fehler.what() << '\n';
            return Gebrauch();
        }
        if (!LiesZahl(argv[8], Regional, Quote) &&
            !LiesZahl(argv[8], TRegionaleEinstellungen(), Quote))
            return Gebrauch();
        Datensatz.Quote = Quote;
        TAusgang Ausgang = ::Ausgang(argv[3], Regional);
        const TAblageergebnis Ergebnis =
            SpeichereMitAufgaben(Ausgang, ErstelleZeile(Datensatz, JetztLokal(), Regional),
                                 Datensatz, argv[2], argc == 10 ? argv[9] : "");
        int Code = 0;
        std::cout << Antwort(Ergebnis, Code) << '\n';
        if (Code == 0)
            Hinweis(Ergebnis.Hinweis);
        return Code;
    }
    if ((Befehl == "reihe" && argc == 6) || (Befehl == "nachtragen-bis" && argc == 4)) {
        int Zahl = 0;
        try {
            Zahl = LiesGanzzahl(argv[argc - 1]);
        } catch (const TFehler& Fehler) {
            std::cerr << Fehler.what() << '\n';
            return Gebrauch();
        }
        if (Zahl < 0 || (Befehl == "reihe" && Zahl > 999))
            return Gebrauch();
        return Befehl == "reihe" ? SpeichereReihe(argv[2], argv[3], argv[4], Zahl, Regional)
                                 : TrageNachBis(argv[2], Zahl, Regional);
    }
    if (Befehl == "dateisystem" && argc == 3) {
        std::cout << DateisystemVon(argv[2]) << '\n';
        return 0;
    }
    if (Befehl == "uhren" && argc == 2) {
        using namespace std::chrono;
        std::cout << "system "
                  << duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()
                  << " steady "
                  << duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()
                  << '\n';
        return 0;
    }
    if (Befehl == "nachtragen" && argc == 3) {
        const TAblageergebnis Stand = ::Ausgang(argv[2], Regional).TrageNach();
        std::cout << "gespeichert: " << Stand.Nachgetragen << ", wartend: " << Wartend(Stand)
                  << '\n';
        Hinweis(Stand.Hinweis);
        return 0;
    }
    if (Befehl == "warte" && argc == 3) {
        const TAblageergebnis Stand = ::Ausgang(argv[2], Regional).Wartende();
        std::cout << Wartend(Stand) << '\n';
        Hinweis(Stand.Hinweis);
        return 0;
    }
    return Gebrauch();
}
