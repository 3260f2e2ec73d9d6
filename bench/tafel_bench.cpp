// fribo_tafel_bench: the class board with a ranking file of 10^6 results (3000 pupils over six
// years, a few hundred results today), offscreen at 1024 x 768:
//   - rebuilding the board after a reload: its rows worked out from the new data, compared with
//     the board before, handed to the view and drawn once; for each period, median of RUNS runs,
//     target <= 50 ms (the load itself, which the table's window does anyway, shown beside it);
//   - the idle board: timer events and CPU time of the process while it shows a board on which
//     nothing changes, for IDLE_S seconds; target: no timer event but the page turns (every
//     10 s, as the class does not fit) and the font cache's look after each.
// Prints one line per figure with its target and "met" or "MISSED"; exits with 1 when a target
// is missed. "fribo_tafel_bench --schreibe DATEI" writes the same file with today's date as its
// last day (for bench/tafel.sh, which measures the real program's idle board).

#include "evaluation/tafel/formtafel.h"
#include "schulrangliste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace fribo;

namespace {

using bench::Median;
using bench::Millisekunden;
constexpr int ANZAHL = bench::SCHULERGEBNISSE;
constexpr int SCHUELER = bench::SCHULSCHUELER;
const QDate HEUTE = bench::SCHULHEUTE;

double CpuMs() {
    rusage Nutzung{};
    getrusage(RUSAGE_SELF, &Nutzung);
    return (Nutzung.ru_utime.tv_sec + Nutzung.ru_stime.tv_sec) * 1000.0 +
           (Nutzung.ru_utime.tv_usec + Nutzung.ru_stime.tv_usec) / 1000.0;
}

bool Zeile(const char* Titel, double Wert, const char* Einheit, double Grenze) {
    const bool Erfuellt = Wert <= Grenze;
    std::printf("  %-58s %9.2f %-3s <= %-6g %s\n", Titel, Wert, Einheit, Grenze,
                Erfuellt ? "met" : "MISSED");
    return Erfuellt;
}

// Counts the timer events of the whole program.
class TWecker : public QObject {
public:
    int Anzahl = 0;
    bool eventFilter(QObject*, QEvent* Ereignis) override {
        if (Ereignis->type() == QEvent::Timer)
            ++Anzahl;
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--schreibe") {
        const std::string Inhalt = bench::Schulrangliste("", QDate::currentDate());
        std::FILE* Datei = std::fopen(argv[2], "wb");
        const bool Gut =
            Datei && std::fwrite(Inhalt.data(), 1, Inhalt.size(), Datei) == Inhalt.size();
        return Datei && std::fclose(Datei) == 0 && Gut ? 0 : 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Anwendung(argc, argv);
    const int Laeufe = std::max(3, std::atoi(qgetenv("RUNS").isEmpty() ? "15" : qgetenv("RUNS")));
    const int Ruhe = std::max(1, std::atoi(qgetenv("IDLE_S").isEmpty() ? "10" : qgetenv("IDLE_S")));
    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::Deutsch();

    // Two states of the file: before and after one more save.
    const std::string Vorher = bench::Schulrangliste();
    const std::string Nachher =
        bench::Schulrangliste("Schüler 0001;5;20;9999;100;16.12.2026 10:00:00\r");
    std::vector<double> Laden;
    std::unique_ptr<TRanglistendaten> Daten[2];
    for (int i = 0; i < 3; ++i) {
        const auto Anfang = std::chrono::steady_clock::now();
        Daten[i % 2] = std::make_unique<TRanglistendaten>(i % 2 ? Nachher : Vorher, Regional);
        Laden.push_back(Millisekunden(std::chrono::steady_clock::now() - Anfang));
    }
    const TRanglistendaten* Aktuell = Daten[0].get();

    TFormTafel Tafel(Regional, [] { return QDateTime(HEUTE, QTime(10, 30)); });
    qint64 Uhr = 0; // the fading's clock, moved on by hand below
    Tafel.Ansicht().SetzeUhr([&Uhr] { return Uhr; });
    Tafel.SetzeQuelle([&Aktuell] { return Aktuell; });
    Tafel.resize(1024, 768);
    Tafel.show();
    QCoreApplication::processEvents();

    std::printf(
        "== fribo_tafel_bench (class board, %d results, %d pupils, offscreen 1024x768) ==\n",
        ANZAHL, SCHUELER);
    std::printf("  %-58s %9.2f ms (context)\n", "loading the file into rows (median of 3)",
                Median(Laden));
    bool Erfuellt = true;
    const struct {
        TZeitraum Zeitraum;
        const char* Titel;
    } Zeitraeume[] = {
        {TZeitraum::HEUTE, "rebuild after a reload, Heute"},
        {TZeitraum::WOCHE, "rebuild after a reload, Diese Woche"},
        {TZeitraum::ALLE, "rebuild after a reload, Alle"},
    };
    for (const auto& Fall : Zeitraeume) {
        Tafel.SetzeZeitraum(Fall.Zeitraum);
        std::vector<double> Zeiten;
        for (int i = 0; i < Laeufe; ++i) {
            Aktuell = Daten[(i + 1) % 2].get();
            const auto Anfang = std::chrono::steady_clock::now();
            Tafel.Aktualisiere();
            Tafel.repaint();
            Zeiten.push_back(Millisekunden(std::chrono::steady_clock::now() - Anfang));
        }
        char Titel[96];
        std::snprintf(Titel, sizeof Titel, "%s (%zu rows, median of %d)", Fall.Titel,
                      Tafel.Tafel().Zeilen.size(), Laeufe);
        Erfuellt = Zeile(Titel, Median(Zeiten), "ms", 50) && Erfuellt;
    }

    // Idle ("Alle", 3000 pupils on many pages): the last reload's highlight and mark run out first
    // (their clock moved on), the gliding ends by itself; then nothing may wake.
    Uhr += 2 * TTafelansicht::BESTLEISTUNG_MS;
    Tafel.Ansicht().Verblasse();
    Tafel.Ansicht().NimmMarkenAb();
    QElapsedTimer Warten;
    Warten.start();
    while (!Tafel.Ruht() && Warten.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
    TWecker Wecker;
    Anwendung.installEventFilter(&Wecker);
    const double CpuVorher = CpuMs();
    QEventLoop Schleife;
    QTimer::singleShot(Ruhe * 1000, &Schleife, &QEventLoop::quit);
    Schleife.exec();
    const double Cpu = CpuMs() - CpuVorher;
    Anwendung.removeEventFilter(&Wecker);
    // A board of more pupils than fit turns its pages: each turn wakes it once, and Qt's font
    // cache, used by the drawing of the new page, looks at itself once some seconds later.
    const int Seitenwechsel =
        Tafel.Ansicht().Seiten() > 1 ? Ruhe * 1000 / TTafelansicht::SEITE_MS : 0;
    char Titel[96];
    std::snprintf(Titel, sizeof Titel,
                  "idle board: timer events in %d s (the bench's own: 1, page turns: %d)", Ruhe,
                  Seitenwechsel);
    Erfuellt = Zeile(Titel, Wecker.Anzahl, "", 1 + 2 * Seitenwechsel) && Erfuellt;
    std::snprintf(Titel, sizeof Titel, "idle board: CPU time in %d s", Ruhe);
    Erfuellt = Zeile(Titel, Cpu, "ms", Ruhe * 10.0) && Erfuellt; // < 1 % of one core
    return Erfuellt ? 0 : 1;
}
