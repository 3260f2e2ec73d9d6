// Saves results exactly as Fribo does at the end of a competition, without the windows, for
// shell tests of shared folders. The regional settings come from the environment, as in Fribo.
//
//   fribo_nachtrag_werkzeug speichere <sieger.txt> <outbox folder> <name> <level> <right>
//                           <points> <rate>
//       Saves one result stamped now; on failure it is kept in the outbox. Prints one line:
//       "gespeichert", or "behalten: <reason>", or (neither saved nor kept)
//       "nicht gespeichert: <message>". Exit code 0 for the first two, 3 for the last.
//   fribo_nachtrag_werkzeug nachtragen <outbox folder>
//       One retry round. Prints "gespeichert: <n>, wartend: <m>".
//   fribo_nachtrag_werkzeug warte <outbox folder>
//       Prints the number of results waiting.
//
// Notes about the outbox itself (a damaged one set aside) go to standard error. Exit code 1
// on a usage error.

#include "results/nachtrag.h"
#include "support/fehler.h"
#include "support/regional.h"

#include <clocale>
#include <iostream>
#include <string>
#include <string_view>

namespace {

void Hinweis(const std::string& Text) {
    if (!Text.empty())
        std::cerr << Text << '\n';
}

int Gebrauch() {
    std::cerr << "usage: fribo_nachtrag_werkzeug speichere <sieger.txt> <outbox folder> <name> "
                 "<level> <right> <points> <rate>\n"
                 "       fribo_nachtrag_werkzeug nachtragen <outbox folder>\n"
                 "       fribo_nachtrag_werkzeug warte <outbox folder>\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace fribo;
    std::setlocale(LC_ALL, "");
    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::AusLocale();
    const std::string_view Befehl = argc > 1 ? argv[1] : "";
    if (Befehl == "speichere" && argc == 9) {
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
        TNachtrag Nachtrag(argv[3], Regional.Dezimaltrenner);
        const TSpeicherergebnis Ergebnis = Nachtrag.Speichere(
            Datensatz, ErstelleZeile(Datensatz, JetztLokal(), Regional), argv[2]);
        if (Ergebnis.Gespeichert) {
            std::cout << "gespeichert\n";
            Hinweis(Ergebnis.Hinweis);
            return 0;
        }
        if (Ergebnis.Behalten) {
            std::cout << "behalten: " << Ergebnis.Grund << '\n';
            Hinweis(Ergebnis.Hinweis);
            return 0;
        }
        std::cout << "nicht gespeichert: " << Ergebnis.Meldung() << '\n';
        return 3;
    }
    if (Befehl == "nachtragen" && argc == 3) {
        const TNachtragsstand Stand = TNachtrag(argv[2], Regional.Dezimaltrenner).TrageNach();
        std::cout << "gespeichert: " << Stand.Gespeichert << ", wartend: " << Stand.Wartend << '\n';
        Hinweis(Stand.Hinweis);
        return 0;
    }
    if (Befehl == "warte" && argc == 3) {
        const TNachtragsstand Stand = TNachtrag(argv[2], Regional.Dezimaltrenner).Wartende();
        std::cout << Stand.Wartend << '\n';
        Hinweis(Stand.Hinweis);
        return 0;
    }
    return Gebrauch();
}
