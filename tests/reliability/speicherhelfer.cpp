// Helper program of the crash and load tests: saves results into one ranking file through
// the program's own save.
//
//   fribo_speicherhelfer schleife <file> <writer> <first number>
//       writes "R" to stdout, then saves result after result and writes "S" after each
//       completed save, until it is killed;
//   fribo_speicherhelfer reihe <file> <writer> <count>
//       saves <count> results and ends; exit status 1 and the message on stderr when a
//       save fails.
//   fribo_speicherhelfer nachtrag <folder> <writer> <first number>
//       writes "R", then in a loop: points <folder>/klasse at the missing <folder>/nirgends,
//       saves a result with its tasks (the ranking line into <folder>/klasse/sieger.txt, the
//       tasks into the record beside it) through the outbox <folder>/ausgang and writes "B"
//       when both were kept (anything else ends the helper with exit status 1);
//       then points klasse at <folder>/echt, retries the outbox and writes "T"; until it is
//       killed.
//   fribo_speicherhelfer wettbewerbe <file> <writer> <count>
//       as the computer "PC<writer>", saves <count> results, each with its tasks, through an
//       outbox of its own, retrying what waits until nothing does; exit status 1 and the
//       message on stderr when something still waits after a minute.

#include "gemeinsam.h"
#include "gemeinsam/wie_fribo.h"

#include "ablage/ausgang.h"
#include "support/fehler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using namespace fribo;

void Melde(char Zeichen) {
    while (::write(STDOUT_FILENO, &Zeichen, 1) != 1) {
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s schleife|reihe <file> <writer> <number>\n", argv[0]);
        return 2;
    }
    const std::string Art = argv[1];
    const int Schreiber = std::atoi(argv[3]);
    const int Zahl = std::atoi(argv[4]);
    TRangliste Rangliste(zuverlaessigkeit::DeutscheUmgebung(argv[2]));
    try {
        if (Art == "schleife") {
            Melde('R');
            for (int Nummer = Zahl;; ++Nummer) {
                SpeichereWieFribo(Rangliste, zuverlaessigkeit::Ergebnis(Schreiber, Nummer));
                Melde('S');
            }
        }
        if (Art == "nachtrag") {
            const std::filesystem::path Ordner = argv[2];
            TAusgang Ausgang((Ordner / "ausgang").string(),
                             {Ranglistenregeln(","), Aufgabenregeln()});
            const std::string Pfad = (Ordner / "klasse" / "sieger.txt").string();
            Melde('R');
            for (int Nummer = Zahl;; ++Nummer) {
                zuverlaessigkeit::SetzeVerknuepfung(Ordner / "klasse", Ordner / "nirgends");
                const TDatensatz Datensatz = zuverlaessigkeit::Ergebnis(Schreiber, Nummer);
                const std::string Zeile = Rangliste.RecordToString(Datensatz);
                const TAblageergebnis Ergebnis = Ausgang.SpeichereBehaltenes(
                    Ausgang.Behalte({{RANGLISTENEINTRAG, Zeile, {}},
                                     zuverlaessigkeit::AufgabenZu(Datensatz, Zeile, Pfad)},
                                    Pfad, DateisystemVon(Pfad)));
                if (!Ergebnis.Behalten || Ergebnis.Eingetragen != std::vector<bool>{false, false}) {
                    std::fprintf(stderr, "%s\n", Ergebnis.Meldung().c_str());
                    return 1;
                }
                Melde('B');
                zuverlaessigkeit::SetzeVerknuepfung(Ordner / "klasse", Ordner / "echt");
                Ausgang.TrageNach();
                Melde('T');
            }
        }
        if (Art == "wettbewerbe") {
            TAusgangsordner Ordner;
            TAusgang Ausgang(Ordner.Ausgang(), {Ranglistenregeln(","), Aufgabenregeln()});
            const std::string Pfad = argv[2];
            const std::string Rechner = "PC" + std::to_string(Schreiber);
            for (int Nummer = 0; Nummer < Zahl; ++Nummer) {
                const TDatensatz Datensatz = zuverlaessigkeit::Ergebnis(Schreiber, Nummer);
                const std::string Zeile = Rangliste.RecordToString(Datensatz);
                Ausgang.SpeichereBehaltenes(
                    Ausgang.Behalte({{RANGLISTENEINTRAG, Zeile, {}},
                                     zuverlaessigkeit::AufgabenZu(Datensatz, Zeile, Pfad, Rechner)},
                                    Pfad, DateisystemVon(Pfad)));
            }
            // What waited for a lock goes in with the next rounds, as Fribo's retries do.
            const auto Ende = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            for (TAblageergebnis Stand = Ausgang.Wartende();
                 Stand.Wartend != 0 || Stand.WartendSonst != 0; Stand = Ausgang.TrageNach()) {
                if (std::chrono::steady_clock::now() > Ende) {
                    std::fprintf(stderr, "%d results and %d blocks of tasks still wait\n",
                                 Stand.Wartend, Stand.WartendSonst);
                    return 1;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            return 0;
        }
        if (Art == "reihe") {
            for (int Nummer = 0; Nummer < Zahl; ++Nummer)
                SpeichereWieFribo(Rangliste, zuverlaessigkeit::Ergebnis(Schreiber, Nummer));
            return 0;
        }
    } catch (const TFehler& Fehler) {
        std::fprintf(stderr, "%s\n", Fehler.what());
        return 1;
    }
    return 2;
}
