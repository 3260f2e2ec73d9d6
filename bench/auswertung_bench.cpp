// fribo_auswertung_bench: fribo-auswertung's table model against reading and splitting the same
// ranking file, and the main window while a million results load. Modes:
//   fribo_auswertung_bench [Google Benchmark options]   the load benchmarks and their summary
//   fribo_auswertung_bench --schreibe ANZAHL DATEI      writes a ranking file of ANZAHL results
//   fribo_auswertung_bench --lies DATEI                 reads DATEI whole, as fribo-auswertung
//                                                       does, and writes it to standard output
//   fribo_auswertung_bench --fenster DATEI              opens DATEI in the main window and prints
//                                                       the load time, the longest pause of the
//                                                       event loop and the progress shown

#include "evaluation/formauswertung.h"
#include "evaluation/ranglistenmodell.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenzeile.h"
#include "support/regional.h"
#include "zusammenfassung.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fribo::bench {

namespace {

namespace fs = std::filesystem;

constexpr int GROESSEN[] = {100'000, 1'000'000};

// A class of 30 pupils, best result first, dates over three school years, German settings.
std::string Rangliste(int Anzahl) {
    static const char* const Namen[] = {
        "Lena",  "Jürgen",    "Maximilian", "Tim",         "Ömer",  "Anna-Sophie",
        "Ben",   "Charlotte", "Müller",     "Leonie Weiß", "Emil",  "Zoë",
        "Paul",  "Mia",       "Felix",      "Hannah",      "Jonas", "Emma",
        "Lukas", "Sophie",    "Noah",       "Marie",       "Elias", "Lina",
        "Finn",  "Ella",      "Luis",       "Clara",       "Henry", "Ida"};
    std::string Inhalt;
    Inhalt.reserve(static_cast<std::size_t>(Anzahl) * 48 + 1);
    char Zeile[160];
    for (int i = 0; i < Anzahl; ++i) {
        const int Erfolgszahl = 10 + (Anzahl - 1 - i) / 2;
        const int Tag = 1 + i % 28, Monat = 1 + (i / 28) % 12, Jahr = 2022 + (i / 336) % 3;
        const int n = std::snprintf(Zeile, sizeof Zeile,
                                    "%s;%d;%d;%d;%s;%02d.%02d.%04d %02d:%02d:%02d\r", Namen[i % 30],
                                    1 + i % 10, 20 + i % 40, Erfolgszahl, i % 2 ? "85,71" : "100",
                                    Tag, Monat, Jahr, 8 + i % 9, i % 60, (i / 60) % 60);
        Inhalt.append(Zeile, static_cast<std::size_t>(n));
    }
    Inhalt += ENDEMARKE;
    return Inhalt;
}

void SchreibeRangliste(int Anzahl, const std::string& Pfad) {
    std::ofstream Datei(Pfad, std::ios::binary | std::ios::trunc);
    Datei << Rangliste(Anzahl);
    if (!Datei)
        throw std::runtime_error("cannot write " + Pfad);
}

// The ranking files of the measured sizes, written once into a temporary directory.
class TDateien {
public:
    ~TDateien() {
        std::error_code Fehler;
        if (!Ordner.empty())
            fs::remove_all(Ordner, Fehler);
    }
    const std::string& Pfad(int Anzahl) {
        if (Ordner.empty()) {
            std::string Muster = (fs::temp_directory_path() / "fribo_auswertung_XXXXXX").string();
            if (::mkdtemp(Muster.data()) == nullptr)
                throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
            Ordner = Muster;
        }
        auto& Eintrag = Pfade[Anzahl];
        if (Eintrag.empty()) {
            Eintrag = (fs::path(Ordner) / ("sieger_" + std::to_string(Anzahl) + ".txt")).string();
            SchreibeRangliste(Anzahl, Eintrag);
        }
        return Eintrag;
    }

private:
    std::string Ordner;
    std::map<int, std::string> Pfade;
};

TDateien& Dateien() {
    static TDateien Dateien;
    return Dateien;
}

std::string Lies(const std::string& Pfad) {
    bool Vorhanden = false;
    std::string Inhalt = LiesRanglistendatei(Pfad, Vorhanden);
    if (!Vorhanden)
        throw std::runtime_error("missing " + Pfad);
    return Inhalt;
}

// Baseline: the file read whole and split into its lines.
void Basis(benchmark::State& Zustand, int n) {
    const std::string& Pfad = Dateien().Pfad(n);
    for (auto _ : Zustand) {
        const std::string Inhalt = Lies(Pfad);
        std::vector<std::string_view> Zeilen;
        FuerJedeZeile(Inhalt, [&Zeilen](int, std::string_view Zeile) { Zeilen.push_back(Zeile); });
        benchmark::DoNotOptimize(Zeilen.data());
    }
}

std::shared_ptr<const TRanglistendaten> LadeDaten(int n) {
    return std::make_shared<const TRanglistendaten>(Lies(Dateien().Pfad(n)),
                                                    TRegionaleEinstellungen::Deutsch());
}

// The same file read into the table model: rows, numbers, dates, names and their order.
void Laden(benchmark::State& Zustand, int n) {
    for (auto _ : Zustand) {
        TRanglistenModell Modell;
        Modell.SetzeDaten(LadeDaten(n));
        benchmark::DoNotOptimize(Modell.rowCount());
    }
}

// A click on a column header with every row shown, from the click to the new order: the sort
// of the row numbers by the column's keys, which runs beside the window, and the table's new
// rows.
void Sortieren(benchmark::State& Zustand, int n, TSpalte Spalte) {
    for (auto _ : Zustand) {
        Zustand.PauseTiming();
        TRanglistenModell Modell;
        Modell.SetzeDaten(LadeDaten(n));
        Zustand.ResumeTiming();
        Modell.Daten()->Reihenfolge(Spalte, true);
        Modell.sort(Spalte, Qt::DescendingOrder);
        benchmark::DoNotOptimize(Modell.Quellzeile(0));
        Zustand.PauseTiming();
        Modell.SetzeDaten(nullptr);
        Zustand.ResumeTiming();
    }
}

// The name filter on the window's thread, sorted by name: a part of one pupil's name, then back
// to every row.
void Filtern(benchmark::State& Zustand, int n) {
    TRanglistenModell Modell;
    Modell.SetzeDaten(LadeDaten(n));
    Modell.Daten()->Reihenfolge(SPIELER, false);
    Modell.sort(SPIELER, Qt::AscendingOrder);
    for (auto _ : Zustand) {
        Modell.SetzeNamensfilter(QStringLiteral("Jürg"));
        benchmark::DoNotOptimize(Modell.rowCount());
        Modell.SetzeNamensfilter(QString());
        benchmark::DoNotOptimize(Modell.rowCount());
    }
}

// One pupil's results for the chart (a thirtieth of the rows).
void ErgebnisseEinesSchuelers(benchmark::State& Zustand, int n) {
    TRanglistenModell Modell;
    Modell.SetzeDaten(LadeDaten(n));
    for (auto _ : Zustand)
        benchmark::DoNotOptimize(Modell.ErgebnisseVon(QStringLiteral("Jürgen")).size());
}

std::optional<double> Median(const TSammler& Sammler, const std::string& Name) {
    if (Sammler.Fehler.contains(Name))
        return std::nullopt;
    auto Werte = Sammler.Zeiten.find(Name);
    if (Werte == Sammler.Zeiten.end() || Werte->second.empty()) {
        const auto Aggregat = Sammler.Mediane.find(Name);
        return Aggregat == Sammler.Mediane.end() ? std::nullopt : std::optional(Aggregat->second);
    }
    std::vector<double> Sortiert = Werte->second;
    std::sort(Sortiert.begin(), Sortiert.end());
    const std::size_t Mitte = Sortiert.size() / 2;
    return Sortiert.size() % 2 ? Sortiert[Mitte] : (Sortiert[Mitte - 1] + Sortiert[Mitte]) / 2;
}

std::string Ms(std::optional<double> Ns) {
    char Text[32];
    if (!Ns)
        return "-";
    std::snprintf(Text, sizeof Text, "%.2f ms", *Ns / 1e6);
    return Text;
}

void Zeile(std::ostream& Aus, const std::string& Text, const std::string& Wert,
           const std::string& Bezug, const std::string& Faktor, const std::string& Ziel,
           const std::string& Urteil) {
    char Puffer[512];
    std::snprintf(Puffer, sizeof Puffer, "  %-52s %11s %11s %8s %9s  %s\n", Text.c_str(),
                  Wert.c_str(), Bezug.c_str(), Faktor.c_str(), Ziel.c_str(), Urteil.c_str());
    Aus << Puffer;
}

// Prints the figures against their targets; returns the number of targets missed.
int DruckeAuswertung(const TSammler& Sammler, std::ostream& Aus) {
    int Verfehlt = 0;
    Aus << "\n==== fribo-auswertung: medians of the repetitions, wall time; every ratio is "
           "against a baseline of the same run ====\n";
    Aus << "\nLoading into the table model (read, rows, numbers, dates, names). Baseline: "
           "reading the file and splitting it into lines\n";
    Zeile(Aus, "figure", "median", "baseline", "ratio", "target", "result");
    for (const int n : GROESSEN) {
        const std::string Groesse = std::to_string(n);
        const std::string Basis = "Auswertung/Basis/" + Groesse;
        const auto Bezug = Median(Sammler, Basis);
        for (const auto& [Name, Text, Grenze] :
             {std::tuple{"Auswertung/Laden/", "model", n == 100'000 ? 4.0 : 0.0}}) {
            const auto Wert = Median(Sammler, Name + Groesse);
            const std::string Ziel = Grenze > 0 ? "<= 4.0x" : "";
            if (!Wert || !Bezug) {
                Zeile(Aus, std::string(Text) + ", " + Groesse + " results", "-", "-", "-", Ziel,
                      Grenze > 0 ? "not measured" : "");
                Verfehlt += Grenze > 0;
                continue;
            }
            char Faktor[16];
            std::snprintf(Faktor, sizeof Faktor, "%.2fx", *Wert / *Bezug);
            const bool Erreicht = *Wert / *Bezug <= Grenze;
            Verfehlt += Grenze > 0 && !Erreicht;
            Zeile(Aus, std::string(Text) + ", " + Groesse + " results", Ms(Wert), Ms(Bezug), Faktor,
                  Ziel, Grenze > 0 ? (Erreicht ? "met" : "MISSED") : "");
        }
    }
    Aus << "\nWith a million results loaded: from the click or the key to the new rows\n";
    Zeile(Aus, "figure", "median", "", "", "target", "result");
    for (const auto& [Name, Text, Grenze] :
         {std::tuple{"Auswertung/Sortieren/Spieler/1000000", "sort by Spieler (beside the window)",
                     300.0},
          std::tuple{"Auswertung/Sortieren/Erfolgszahl/1000000",
                     "sort by Erfolgszahl (beside the window)", 300.0},
          std::tuple{"Auswertung/Sortieren/Datum/1000000", "sort by Datum (beside the window)",
                     300.0},
          std::tuple{"Auswertung/Filtern/1000000", "name filter and back (window's thread)", 100.0},
          std::tuple{"Auswertung/ErgebnisseVon/1000000", "one pupil's results for the chart",
                     0.0}}) {
        const auto Wert = Median(Sammler, Name);
        const bool Erreicht = Wert && *Wert / 1e6 <= Grenze;
        Verfehlt += Grenze > 0 && !Erreicht;
        char Ziel[16] = "";
        if (Grenze > 0)
            std::snprintf(Ziel, sizeof Ziel, "<= %.0f ms", Grenze);
        Zeile(Aus, Text, Ms(Wert), "", "", Ziel,
              Grenze > 0 ? (!Wert      ? "not measured"
                            : Erreicht ? "met"
                                       : "MISSED")
                         : "");
    }
    Aus << "\nTargets missed: " << Verfehlt << '\n';
    return Verfehlt;
}

// Opens Pfad in the main window and follows the event loop with a 5 ms timer until the rows
// are shown: the longest pause between two ticks (against the same while the window is idle
// before), and the progress the window showed.
int MissFenster(int argc, char** argv, const QString& Pfad) {
    QApplication Anwendung(argc, argv);
    Anwendung.setQuitOnLastWindowClosed(false);
    TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
    Fenster.show();
    auto* Balken = Fenster.findChild<QProgressBar*>(QStringLiteral("Fortschrittsbalken"));
    QElapsedTimer Uhr;
    qint64 Letzter = 0;
    qint64 Pause = 0;
    QSet<int> Werte;
    bool Sichtbar = false;
    QTimer Takt;
    Takt.setInterval(5);
    QObject::connect(&Takt, &QTimer::timeout, [&] {
        const qint64 Jetzt = Uhr.nsecsElapsed();
        Pause = std::max(Pause, Jetzt - Letzter);
        Letzter = Jetzt;
        if (Balken && Balken->isVisible()) {
            Sichtbar = true;
            Werte.insert(Balken->value());
        }
    });
    // Idle first, as the reference for the pause. Local event loops: QCoreApplication::quit
    // would close the window.
    Uhr.start();
    Takt.start();
    QEventLoop Ruhe;
    QTimer::singleShot(500, &Ruhe, &QEventLoop::quit);
    Ruhe.exec();
    const qint64 Ruhepause = Pause;

    Pause = 0;
    Letzter = Uhr.nsecsElapsed();
    const qint64 Start = Letzter;
    qint64 Ende = 0;
    QEventLoop Laden;
    QObject::connect(&Fenster, &TFormAuswertung::Geladen, [&] {
        Ende = Uhr.nsecsElapsed();
        // One more tick after the rows are shown, so that the pause of the swap is seen.
        QTimer::singleShot(20, &Laden, &QEventLoop::quit);
    });
    Fenster.Oeffne(Pfad);
    Laden.exec();
    const int Zeilen = Fenster.Modell().rowCount();
    std::printf("zeilen=%d ladezeit_ms=%.1f laengste_pause_ms=%.1f ruhe_pause_ms=%.1f "
                "fortschritt_sichtbar=%d fortschritt_werte=%d",
                Zeilen, (Ende - Start) / 1e6, Pause / 1e6, Ruhepause / 1e6, Sichtbar ? 1 : 0,
                static_cast<int>(Werte.size()));

    // What a teacher does next, each from the click or the key to the rows shown (the model's
    // Geordnet, or Geladen for the reload), with the longest pause of the event loop meanwhile.
    auto* Tabelle = Fenster.findChild<QTableView*>(QStringLiteral("Tabelle"));
    auto* Name = Fenster.findChild<QLineEdit*>(QStringLiteral("EditName"));
    auto* Stufe = Fenster.findChild<QComboBox*>(QStringLiteral("ComboStufe"));
    const auto Miss = [&](const char* Schluessel, auto Signal, auto Handlung) {
        QEventLoop Warten;
        qint64 Gezeigt = 0;
        const QMetaObject::Connection Verbindung =
            QObject::connect(Signal.first, Signal.second, &Warten, [&] {
                if (Gezeigt == 0)
                    Gezeigt = Uhr.nsecsElapsed();
                QTimer::singleShot(20, &Warten, &QEventLoop::quit);
            });
        QTimer::singleShot(10000, &Warten, &QEventLoop::quit); // never for ever
        Pause = 0;
        Letzter = Uhr.nsecsElapsed();
        const qint64 Anfang = Letzter;
        Handlung();
        Warten.exec();
        QObject::disconnect(Verbindung);
        std::printf(" %s_ms=%.1f %s_pause_ms=%.1f", Schluessel,
                    Gezeigt == 0 ? -1.0 : (Gezeigt - Anfang) / 1e6, Schluessel, Pause / 1e6);
    };
    const auto Geordnet = std::pair{&Fenster.Modell(), &TRanglistenModell::Geordnet};
    Miss("sortiere_spieler", Geordnet, [&] { Tabelle->sortByColumn(SPIELER, Qt::AscendingOrder); });
    Miss("sortiere_erfolgszahl", Geordnet,
         [&] { Tabelle->sortByColumn(ERFOLGSZAHL, Qt::DescendingOrder); });
    Miss("sortiere_datum", Geordnet, [&] { Tabelle->sortByColumn(DATUM, Qt::DescendingOrder); });
    Miss("namensfilter", Geordnet, [&] { Name->setText(QStringLiteral("Jürg")); });
    Miss("stufenfilter", Geordnet, [&] { Stufe->setCurrentIndex(Stufe->findData(4)); });
    Miss("nachladen", std::pair{&Fenster, &TFormAuswertung::Geladen},
         [&] { Fenster.Oeffne(Pfad); });
    // Every row selected (Ctrl+A) through a reload: the selection is found again row by row.
    Miss("stufenfilter_zurueck", Geordnet, [&] { Stufe->setCurrentIndex(0); });
    Miss("namensfilter_zurueck", Geordnet, [&] { Name->clear(); });
    Tabelle->selectAll();
    Miss("nachladen_alle_gewaehlt", std::pair{&Fenster, &TFormAuswertung::Geladen},
         [&] { Fenster.Oeffne(Pfad); });
    // How many rows are selected after it, in how many ranges (1: all of them as one).
    long long Gewaehlt = 0;
    for (const QItemSelectionRange& Bereich : Tabelle->selectionModel()->selection())
        Gewaehlt += Bereich.height();
    std::printf(" zeilen_gezeigt=%d gewaehlt_nach_nachladen=%lld bereiche=%lld",
                Fenster.Modell().rowCount(), Gewaehlt,
                static_cast<long long>(Tabelle->selectionModel()->selection().size()));
    std::printf("\n");
    return Zeilen > 0 ? 0 : 1;
}

} // namespace

} // namespace fribo::bench

int main(int argc, char** argv) {
    using namespace fribo::bench;
    if (argc == 4 && std::string_view(argv[1]) == "--schreibe") {
        SchreibeRangliste(std::atoi(argv[2]), argv[3]);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--lies") {
        const std::string Inhalt = Lies(argv[2]);
        return std::fwrite(Inhalt.data(), 1, Inhalt.size(), stdout) == Inhalt.size() ? 0 : 1;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--fenster")
        return MissFenster(argc, argv, QString::fromLocal8Bit(argv[2]));

    const auto Registriere = [](const char* Art, int n, auto Funktion) {
        const std::string Name = std::string("Auswertung/") + Art + "/" + std::to_string(n);
        return benchmark::RegisterBenchmark(Name.c_str(),
                                            [n, Funktion](benchmark::State& S) { Funktion(S, n); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    for (const int n : GROESSEN) {
        Registriere("Basis", n, Basis);
        Registriere("Laden", n, Laden);
    }
    for (const auto& [Name, Spalte] : {std::pair{"Sortieren/Spieler", fribo::SPIELER},
                                       std::pair{"Sortieren/Erfolgszahl", fribo::ERFOLGSZAHL},
                                       std::pair{"Sortieren/Datum", fribo::DATUM}})
        Registriere(Name, 1'000'000, [Spalte = Spalte](benchmark::State& S, int n) {
            Sortieren(S, n, Spalte);
        })->Iterations(5);
    Registriere("Filtern", 1'000'000, Filtern)->Iterations(5);
    Registriere("ErgebnisseVon", 1'000'000, ErgebnisseEinesSchuelers);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    TSammler Sammler;
    benchmark::RunSpecifiedBenchmarks(&Sammler);
    benchmark::Shutdown();
    return DruckeAuswertung(Sammler, std::cout) == 0 ? 0 : 1;
}
