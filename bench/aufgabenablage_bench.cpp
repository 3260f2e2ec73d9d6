// A competition's save with its tasks, as Fribo does it at the end of a competition: the ranking
// line and the block of 60 task lines kept in the outbox in one write, then saved into the
// ranking file and into this computer's file of the day.
//
//   fribo_aufgabenablage_bench lokal <folder> [<rounds>]
//       In a class folder made under <folder> (a local disk): a ranking file of 500 results
//       and a record of 20 competitions, saves alternately without and with 60 tasks
//       (<rounds> each, default 21) and prints the medians and what the tasks add, against
//       the target of 50 ms. Exit status 1 when it is missed or a save fails.
//   fribo_aufgabenablage_bench speichere <sieger.txt> <outbox folder> <name> <start ms>
//       Waits until the wall clock reaches <start ms> (milliseconds since 1970, the same for
//       every computer of a class), then saves one result with 60 tasks and retries what waits
//       once a second, as one computer of a class finishing its competition. Prints
//       "fertig <ms> erster_versuch <ja|nein>": the milliseconds from <start ms> until the
//       line and its tasks were in their files, and whether the first save got them there.
//       Exit status 1 when they are not in after 60 s.

#include "ablage/ausgang.h"
#include "ablage/datei.h"
#include "results/aufgabenablage.h"
#include "results/aufgabenprotokoll.h"
#include "results/rangliste.h"
#include "results/ranglistenzeile.h"
#include "support/regional.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace fribo;
using Uhr = std::chrono::steady_clock;

constexpr int AUFGABEN = 60;

const TRegionaleEinstellungen& Deutsch() {
    static const TRegionaleEinstellungen Einstellungen = TRegionaleEinstellungen::Deutsch();
    return Einstellungen;
}

// A competition's 60 tasks: the times tables, some wrong, some slow.
std::vector<TAufgabenEintrag> Aufgaben() {
    std::vector<TAufgabenEintrag> Liste;
    for (int i = 0; i < AUFGABEN; ++i) {
        const int a = 2 + i % 8;
        const int b = 2 + (i / 8) % 8;
        const bool Richtig = i % 5 != 0;
        Liste.push_back({i % 2 ? "*" : ":", std::to_string(a * (i % 2 ? 1 : b)), std::to_string(b),
                         std::to_string(Richtig ? a : a + 1),
                         Richtig ? TUrteil::Richtig : TUrteil::Falsch, 800 + 97 * i});
    }
    return Liste;
}

TDatensatz Datensatz(const std::string& Name, int Nummer) {
    TDatensatz Ergebnis;
    Ergebnis.Teilnehmer = Name;
    Ergebnis.Stufe = 1 + Nummer % 10;
    Ergebnis.AnzahlRichtige = 48;
    Ergebnis.Erfolgszahl = (Nummer * 37) % 1000;
    Ergebnis.Quote = 80;
    Ergebnis.DauerProRechnung = 10;
    return Ergebnis;
}

// The entries a competition's end keeps: its line and, with MitAufgaben, its 60 tasks.
std::vector<TNeuerEintrag> Wettbewerb(const TDatensatz& Ergebnis, const std::string& Datei,
                                      bool MitAufgaben) {
    const std::string Zeile = ErstelleZeile(Ergebnis, JetztLokal(), Deutsch());
    std::vector<TNeuerEintrag> Neue{{RANGLISTENEINTRAG, Zeile, {}}};
    if (MitAufgaben)
        Neue.push_back(
            AufgabenEintrag({Ergebnis.Teilnehmer, std::string(LiesStempelDerRanglistenzeile(Zeile)),
                             Ergebnis.Stufe, Ergebnis.DauerProRechnung, false},
                            Aufgaben(), Datei, NameDiesesRechners(), HeutigesDatum()));
    return Neue;
}

TAusgang AusgangIn(const std::string& Ordner) {
    return TAusgang(Ordner, {Ranglistenregeln(Deutsch().Dezimaltrenner), Aufgabenregeln()});
}

double Median(std::vector<double> Werte) {
    std::sort(Werte.begin(), Werte.end());
    const std::size_t n = Werte.size();
    return n % 2 ? Werte[n / 2] : (Werte[n / 2 - 1] + Werte[n / 2]) / 2;
}

int Lokal(const std::filesystem::path& Wurzel, int Runden) {
    namespace fs = std::filesystem;
    const fs::path Klasse = Wurzel / "klasse";
    fs::remove_all(Wurzel);
    fs::create_directories(Klasse);
    const std::string Datei = (Klasse / "sieger.txt").string();
    {
        std::string Inhalt;
        for (int i = 0; i < 500; ++i) {
            TDatensatz Ergebnis = Datensatz("Vorher" + std::to_string(i), i);
            Ergebnis.Erfolgszahl = 1000 - i;
            Inhalt += ErstelleZeile(Ergebnis, JetztLokal(), Deutsch());
        }
        Inhalt += ENDEMARKE;
        std::ofstream(Datei, std::ios::binary) << Inhalt;
    }
    TAusgang Ausgang = AusgangIn((Wurzel / "ausgang").string());
    const std::string Dateisystem = DateisystemVon(Datei);
    // The day's record as after 20 competitions of this computer.
    for (int i = 0; i < 20; ++i)
        Ausgang.SpeichereBehaltenes(
            Ausgang.Behalte(Wettbewerb(Datensatz("Frueher" + std::to_string(i), i), Datei, true),
                            Datei, Dateisystem));
    std::vector<double> Ohne;
    std::vector<double> Mit;
    for (int Runde = 0; Runde < 2 * Runden; ++Runde) {
        const bool MitAufgaben = Runde % 2 == 1;
        const std::vector<TNeuerEintrag> Neue =
            Wettbewerb(Datensatz("Kind" + std::to_string(Runde), Runde), Datei, MitAufgaben);
        const Uhr::time_point Beginn = Uhr::now();
        const TAblageergebnis Ergebnis =
            Ausgang.SpeichereBehaltenes(Ausgang.Behalte(Neue, Datei, Dateisystem));
        const double Ms = std::chrono::duration<double, std::milli>(Uhr::now() - Beginn).count();
        if (!Ergebnis.Gespeichert) {
            std::printf("  a save failed: %s\n", Ergebnis.Grund.c_str());
            return 1;
        }
        (MitAufgaben ? Mit : Ohne).push_back(Ms);
    }
    const double OhneMs = Median(Ohne);
    const double MitMs = Median(Mit);
    const double Mehr = MitMs - OhneMs;
    const bool Erfuellt = Mehr <= 50.0;
    std::printf("  %-52s %8.1f ms\n",
                ("save without tasks, median of " + std::to_string(Runden)).c_str(), OhneMs);
    std::printf("  %-52s %8.1f ms\n",
                ("save with 60 tasks, median of " + std::to_string(Runden)).c_str(), MitMs);
    std::printf("  %-52s %8.1f ms %9s  %s\n", "added by the 60 tasks", Mehr, "<= 50 ms",
                Erfuellt ? "met" : "MISSED");
    return Erfuellt ? 0 : 1;
}

int Speichere(const std::string& Datei, const std::string& Ordner, const std::string& Name,
              long long StartMs) {
    using namespace std::chrono;
    const system_clock::time_point Start{milliseconds(StartMs)};
    std::this_thread::sleep_until(Start);
    const auto Vergangen = [&] {
        return duration_cast<milliseconds>(system_clock::now() - Start).count();
    };
    TAusgang Ausgang = AusgangIn(Ordner);
    // The file system as Fribo records it at its start, before the competition.
    const std::string Dateisystem = DateisystemVon(Datei);
    const TAblageergebnis Ergebnis = Ausgang.SpeichereBehaltenes(
        Ausgang.Behalte(Wettbewerb(Datensatz(Name, 7), Datei, true), Datei, Dateisystem));
    bool Erster = Ergebnis.Gespeichert;
    TAblageergebnis Stand = Ergebnis;
    while (!Erster && (Stand.Wartend != 0 || Stand.WartendSonst != 0)) {
        if (Vergangen() > 60'000) {
            std::printf("nicht fertig nach 60 s: %s\n", Ergebnis.Grund.c_str());
            return 1;
        }
        std::this_thread::sleep_for(seconds(1));
        Stand = Ausgang.TrageNach();
    }
    std::printf("fertig %lld erster_versuch %s\n", static_cast<long long>(Vergangen()),
                Erster ? "ja" : "nein");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    IgnoriereDateigroessenSignal();
    const std::string_view Befehl = argc > 1 ? argv[1] : "";
    if (Befehl == "lokal" && (argc == 3 || argc == 4))
        return Lokal(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 21);
    if (Befehl == "speichere" && argc == 6)
        return Speichere(argv[2], argv[3], argv[4], std::atoll(argv[5]));
    std::fprintf(stderr,
                 "usage: fribo_aufgabenablage_bench lokal <folder> [<rounds>]\n"
                 "       fribo_aufgabenablage_bench speichere <sieger.txt> <outbox folder> <name> "
                 "<start ms>\n");
    return 2;
}
