// Helper of the network tests and benchmarks: fribo-auswertung's main window (offscreen) on
// one ranking file, watched through its public interface only.
//
//   netz_tabelle folge <file>
//       prints "<ms since 1970> <rows>" after the first load and after every reload, until it
//       is killed;
//   netz_tabelle messe <file> <same file behind the mount> <count>
//       saves <count> results into the file behind the mount, one at a time, and prints for
//       each "verzoegerung_ms <ms>": the time from the end of the save to the table showing
//       the new row; "nicht_gesehen" when it did not show within 30 s;
//   netz_tabelle leerlauf <file> <seconds>
//       after the first load and three seconds of rest, the processor time (user + system,
//       all threads) the window takes while the file stays unchanged:
//       "cpu_ms <ms> sekunden <seconds> zeilen <rows> ladungen <reloads>".
// Exit status 1 when the first load fails or shows no rows.

#include "evaluation/formauswertung.h"
#include "gemeinsam/wie_fribo.h"
#include "results/rangliste.h"
#include "support/fehler.h"
#include "support/regional.h"
#include "widgets/anwendung.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

namespace {

using namespace fribo;

// Runs the event loop until the table has Zeilen rows or Frist ms have passed.
bool WarteAufZeilen(const TFormAuswertung& Fenster, int Zeilen, int Frist) {
    QElapsedTimer Uhr;
    Uhr.start();
    while (Fenster.Modell().rowCount() != Zeilen) {
        const qint64 Rest = Frist - Uhr.elapsed();
        if (Rest <= 0)
            return false;
        QEventLoop Schleife;
        QObject::connect(&Fenster, &TFormAuswertung::Geladen, &Schleife, &QEventLoop::quit);
        QTimer::singleShot(static_cast<int>(Rest), &Schleife, &QEventLoop::quit);
        Schleife.exec();
    }
    return true;
}

double Prozessorzeit() {
    rusage Verbrauch{};
    ::getrusage(RUSAGE_SELF, &Verbrauch);
    const auto Ms = [](const timeval& Zeit) {
        return static_cast<double>(Zeit.tv_sec) * 1000.0 +
               static_cast<double>(Zeit.tv_usec) / 1000.0;
    };
    return Ms(Verbrauch.ru_utime) + Ms(Verbrauch.ru_stime);
}

int Messe(TFormAuswertung& Fenster, const std::string& Dahinter, int Anzahl) {
    TErgebnisUmgebung Umgebung;
    Umgebung.Regional = TRegionaleEinstellungen::Deutsch();
    Umgebung.Dateipfad = Dahinter;
    TRangliste Rangliste(Umgebung);
    for (int Nummer = 0; Nummer < Anzahl; ++Nummer) {
        const int Vorher = Fenster.Modell().rowCount();
        // Let the window settle after the last reload, as between two pupils' saves.
        QEventLoop Pause;
        QTimer::singleShot(1500, &Pause, &QEventLoop::quit);
        Pause.exec();
        TDatensatz Ergebnis;
        Ergebnis.Teilnehmer = "Messung-" + std::to_string(Nummer);
        Ergebnis.Stufe = 3;
        Ergebnis.AnzahlRichtige = 10;
        Ergebnis.Erfolgszahl = 100 + Nummer;
        Ergebnis.Quote = 50;
        try {
            SpeichereWieFribo(Rangliste, Ergebnis);
        } catch (const TFehler& Fehler) {
            std::fprintf(stderr, "%s\n", Fehler.what());
            return 1;
        }
        QElapsedTimer Uhr;
        Uhr.start();
        if (WarteAufZeilen(Fenster, Vorher + 1, 30000))
            std::printf("verzoegerung_ms %lld\n", static_cast<long long>(Uhr.elapsed()));
        else
            std::printf("nicht_gesehen\n");
        std::fflush(stdout);
    }
    return 0;
}

int Leerlauf(TFormAuswertung& Fenster, int Sekunden) {
    int Ladungen = 0;
    QObject::connect(&Fenster, &TFormAuswertung::Geladen, [&Ladungen] { ++Ladungen; });
    QEventLoop Ruhe;
    QTimer::singleShot(3000, &Ruhe, &QEventLoop::quit);
    Ruhe.exec();
    Ladungen = 0;
    const double Anfang = Prozessorzeit();
    QEventLoop Messung;
    QTimer::singleShot(Sekunden * 1000, &Messung, &QEventLoop::quit);
    Messung.exec();
    const double Verbraucht = Prozessorzeit() - Anfang;
    std::printf("cpu_ms %.1f sekunden %d zeilen %d ladungen %d\n", Verbraucht, Sekunden,
                Fenster.Modell().rowCount(), Ladungen);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string Art = argc >= 3 ? argv[1] : "";
    if (!(Art == "folge" && argc == 3) && !(Art == "messe" && argc == 5) &&
        !(Art == "leerlauf" && argc == 4)) {
        std::fprintf(stderr,
                     "usage: %s folge <file> | messe <file> <file behind the mount> <count> | "
                     "leerlauf <file> <seconds>\n",
                     argv[0]);
        return 2;
    }
    TAnwendung Anwendung(argc, argv, [](const QString& Meldung) {
        std::fprintf(stderr, "%s\n", qPrintable(Meldung));
    });
    TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
    if (Art == "folge")
        QObject::connect(&Fenster, &TFormAuswertung::Geladen, [&Fenster] {
            std::printf("%lld %d\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                        Fenster.Modell().rowCount());
            std::fflush(stdout);
        });
    Fenster.show();
    {
        QEventLoop Erste;
        QObject::connect(&Fenster, &TFormAuswertung::Geladen, &Erste, &QEventLoop::quit);
        QTimer::singleShot(120000, &Erste, &QEventLoop::quit);
        Fenster.Oeffne(QString::fromLocal8Bit(argv[2]));
        Erste.exec();
    }
    if (Fenster.Modell().rowCount() == 0) {
        std::fprintf(stderr, "the first load of %s shows no rows\n", argv[2]);
        return 1;
    }
    if (Art == "messe")
        return Messe(Fenster, argv[3], std::atoi(argv[4]));
    if (Art == "leerlauf")
        return Leerlauf(Fenster, std::atoi(argv[3]));
    return QApplication::exec();
}
