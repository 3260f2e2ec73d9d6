// fribo_urkunden_bench: the certificates of a class of 30 over a school year (38 results each,
// 1,140 lines), offscreen: reading the file's content, working out who gets which certificate
// and writing the 30 pages as PDF. The first run (fonts loaded for the first time) and the
// median of RUNS runs after it, each with the target of 2 s. With "--programm
// FRIBO-AUSWERTUNG" also the real program's `--urkunden` from start to end, median of RUNS.
// Prints one line per figure with its target and "met" or "MISSED"; exits with 1 when a target
// is missed.

#include "evaluation/urkunden/urkundendaten.h"
#include "evaluation/urkunden/urkundenseite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace fribo;

namespace {

constexpr int SCHUELER = 30;
constexpr int JE_SCHUELER = 38;
constexpr int RUNS = 7;
constexpr double ZIEL_MS = 2000.0;
// Today, as the real program takes it: the results lie in the school year up to today.
const QDate HEUTE = QDate::currentDate();

// The ranking file: each pupil's results spread over the school year up to today, levels 2
// to 4.
std::string Rangliste() {
    const QDate Anfang = SpanneVon(TUrkundenzeitraum::SCHULJAHR, HEUTE).Von;
    const qint64 Tage = Anfang.daysTo(HEUTE) + 1;
    std::string Inhalt;
    char Zeile[128];
    for (int i = 0; i < SCHUELER * JE_SCHUELER; ++i) {
        const int Schueler = i % SCHUELER;
        const QDate Tag = Anfang.addDays((i * 37LL) % Tage);
        const int Richtige = 10 + (i * 13) % 22;
        const int Laenge = std::snprintf(
            Zeile, sizeof Zeile,
            "Schülerin Nummer %02d;%d;%d;%d;%d,%02d;%02d.%02d.%04d 10:%02d:00\r", Schueler,
            2 + (i / SCHUELER) % 3, Richtige, 200 + Richtige * 12 + (i * 7) % 50, 40 + i % 60,
            i % 100, Tag.day(), Tag.month(), Tag.year(), i % 60);
        Inhalt.append(Zeile, static_cast<std::size_t>(Laenge));
    }
    return Inhalt + '\x01';
}

bool Melde(const char* Was, double Ms) {
    const bool Erreicht = Ms <= ZIEL_MS;
    std::printf("  %-60s %8.1f ms  <= %.0f ms  %s\n", Was, Ms, ZIEL_MS,
                Erreicht ? "met" : "MISSED");
    return Erreicht;
}

double Median(std::vector<double> Werte) {
    std::sort(Werte.begin(), Werte.end());
    return Werte[Werte.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Anwendung(argc, argv);
    QTemporaryDir Ordner;
    const std::string Inhalt = Rangliste();
    const QString Pdf = Ordner.filePath(QStringLiteral("urkunden.pdf"));

    const auto Einmal = [&] {
        QElapsedTimer Uhr;
        Uhr.start();
        const TRanglistendaten Daten(Inhalt, TRegionaleEinstellungen::Deutsch());
        const std::vector<TUrkunde> Urkunden =
            VerteileUrkunden(Daten, SpanneVon(TUrkundenzeitraum::SCHULJAHR, HEUTE));
        SchreibeUrkundenPdf(
            Pdf, Urkunden, Daten,
            {QStringLiteral("4a"), BeschreibeZeitraum(TUrkundenzeitraum::SCHULJAHR, HEUTE), HEUTE});
        if (Urkunden.size() != SCHUELER)
            std::fprintf(stderr, "%zu certificates instead of %d\n", Urkunden.size(), SCHUELER);
        return static_cast<double>(Uhr.nsecsElapsed()) / 1e6;
    };

    bool Alles = true;
    std::printf("certificates of a class of %d (%d results), 30 A4 pages as PDF:\n", SCHUELER,
                SCHUELER * JE_SCHUELER);
    Alles &= Melde("first run (fonts loaded)", Einmal());
    std::vector<double> Zeiten;
    for (int i = 0; i < RUNS; ++i)
        Zeiten.push_back(Einmal());
    Alles &= Melde("read, who gets which, PDF (median of 7)", Median(Zeiten));

    const QStringList Argumente = Anwendung.arguments();
    const qsizetype Stelle = Argumente.indexOf(QStringLiteral("--programm"));
    if (Stelle > 0 && Stelle + 1 < Argumente.size()) {
        const QString Datei = Ordner.filePath(QStringLiteral("sieger.txt"));
        QFile Ausgabe(Datei);
        if (!Ausgabe.open(QIODevice::WriteOnly) ||
            Ausgabe.write(Inhalt.data(), static_cast<qint64>(Inhalt.size())) !=
                static_cast<qint64>(Inhalt.size()))
            return 2;
        Ausgabe.close();
        std::vector<double> Programmzeiten;
        for (int i = 0; i < RUNS; ++i) {
            QProcess Programm;
            QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
            Umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
            Programm.setProcessEnvironment(Umgebung);
            QElapsedTimer Uhr;
            Uhr.start();
            Programm.start(Argumente[Stelle + 1],
                           {QStringLiteral("--urkunden"), Datei, Pdf, QStringLiteral("--zeitraum"),
                            QStringLiteral("schuljahr")});
            Programm.waitForFinished(60000);
            Programmzeiten.push_back(static_cast<double>(Uhr.nsecsElapsed()) / 1e6);
            if (Programm.exitCode() != 0) {
                std::printf("  fribo-auswertung --urkunden: not measured (%s)\n",
                            Programm.readAllStandardError().trimmed().constData());
                return 1;
            }
        }
        Alles &= Melde("fribo-auswertung --urkunden, start to end (median of 7)",
                       Median(Programmzeiten));
    }
    return Alles ? 0 : 1;
}
