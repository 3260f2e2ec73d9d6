// fribo_aufgabenansicht_bench: the task view of fribo-auswertung over a school's record.
//   fribo_aufgabenansicht_bench --schreibe ZEILEN ORDNER   writes ORDNER/sieger.txt and a task
//                                                          record of ZEILEN lines beside it
//   fribo_aufgabenansicht_bench --fenster ORDNER           opens ORDNER/sieger.txt in the main
//                                                          window with the task view open and
//                                                          prints, as key=value pairs: the time
//                                                          until the view shows the count, the
//                                                          longest pause of the event loop
//                                                          meanwhile, and the same for a change
//                                                          of pupil, period and level
//   fribo_aufgabenansicht_bench --teile ORDNER             prints what the time until the view
//                                                          shows goes into: the files' reading,
//                                                          the line reader alone, the count from
//                                                          memory and both, on 1 and all threads
// The event loop is followed with a 5 ms timer, as bench/auswertung_bench.cpp does for the table.

#include "ablage/datei.h"
#include "evaluation/aufgaben/aufgabenanbindung.h"
#include "evaluation/formauswertung.h"
#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "support/regional.h"
#include "widgets/nebenarbeit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fribo::bench {
namespace {

constexpr int AUFGABEN_PRO_WETTBEWERB = 60;
constexpr int SCHUELER = 600; // a school of 24 classes
constexpr int RECHNER = 30;
constexpr int WETTBEWERBE_PRO_TAG = 900;

// Competitions of level 1: mostly the multiplication table and its divisions, some additions
// and subtractions; about one answer in six not right, times from 0.8 to 9 s.
std::vector<TAufgabenEintrag> Wettbewerb(long Nummer) {
    std::vector<TAufgabenEintrag> Aufgaben;
    Aufgaben.reserve(AUFGABEN_PRO_WETTBEWERB);
    for (int i = 0; i < AUFGABEN_PRO_WETTBEWERB; ++i) {
        const long k = Nummer * 61 + i * 7;
        const int a = 2 + static_cast<int>(k % 8);
        const int b = 2 + static_cast<int>((k / 8 + i) % 8);
        const bool Richtig = (k + a * b) % 6 != 0;
        const int Ms = 800 + static_cast<int>((k * 977 + a * b * 131) % 8200);
        switch (i % 5) {
        case 0:
            Aufgaben.push_back({"+", std::to_string(a * 3), std::to_string(b * 2), "1",
                                Richtig ? TUrteil::Richtig : TUrteil::Falsch, Ms});
            break;
        case 1:
            Aufgaben.push_back({":", std::to_string(a * b), std::to_string(b), "1",
                                Richtig ? TUrteil::Richtig : TUrteil::Falsch, Ms});
            break;
        default:
            Aufgaben.push_back({"*", std::to_string(a), std::to_string(b), "1",
                                Richtig ? TUrteil::Richtig : TUrteil::ZeitAus, Ms});
        }
    }
    return Aufgaben;
}

std::string Datum(int Tag) {
    // School days from 01.09.2025 on, in months of 28 days for simplicity.
    char Text[32];
    std::snprintf(Text, sizeof Text, "%04d-%02d-%02d", 2025 + (8 + Tag / 28) / 12,
                  1 + (8 + Tag / 28) % 12, 1 + Tag % 28);
    return Text;
}

std::string Stempel(int Tag, long Nummer) {
    const std::string D = Datum(Tag);
    char Text[32];
    const long Sekunde = Nummer % (8 * 3600);
    std::snprintf(Text, sizeof Text, "%s.%s.%s %02ld:%02ld:%02ld", D.substr(8, 2).c_str(),
                  D.substr(5, 2).c_str(), D.substr(0, 4).c_str(), 8 + Sekunde / 3600,
                  Sekunde / 60 % 60, Sekunde % 60);
    return Text;
}

int Schreibe(long Zeilen, const std::filesystem::path& Ordner) {
    std::filesystem::create_directories(Ordner);
    std::ofstream(Ordner / "sieger.txt", std::ios::binary)
        << "Schüler 1;1;10;1000;100;01.09.2025\r";
    const std::filesystem::path Aufgaben = AufgabenordnerVon((Ordner / "sieger.txt").string());
    std::filesystem::create_directories(Aufgaben);
    const long Wettbewerbe = (Zeilen + AUFGABEN_PRO_WETTBEWERB - 1) / AUFGABEN_PRO_WETTBEWERB;
    // One file per computer and day, each written in one go.
    for (long Erster = 0; Erster < Wettbewerbe; Erster += WETTBEWERBE_PRO_TAG) {
        const int Tag = static_cast<int>(Erster / WETTBEWERBE_PRO_TAG);
        std::vector<std::string> Dateien(RECHNER, std::string(AUFGABEN_KOPFZEILE));
        for (long n = Erster; n < std::min(Wettbewerbe, Erster + WETTBEWERBE_PRO_TAG); ++n) {
            const TUebungsangaben Uebung{"Schüler " + std::to_string(n % SCHUELER + 1),
                                         Stempel(Tag, n), 1, 10, false};
            std::vector<TAufgabenEintrag> Liste = Wettbewerb(n);
            if (n == Wettbewerbe - 1 && Zeilen % AUFGABEN_PRO_WETTBEWERB != 0)
                Liste.resize(static_cast<std::size_t>(Zeilen % AUFGABEN_PRO_WETTBEWERB));
            Dateien[static_cast<std::size_t>(n % RECHNER)] += FormatiereAufgaben(Uebung, Liste);
        }
        for (int r = 0; r < RECHNER; ++r) {
            std::ofstream Aus(AufgabendateiFuer((Ordner / "sieger.txt").string(),
                                                "PC" + std::to_string(r + 1), Datum(Tag)),
                              std::ios::binary);
            Aus << Dateien[static_cast<std::size_t>(r)];
            if (!Aus)
                return 1;
        }
    }
    return 0;
}

// What the time until the view shows goes into: reading the record's files and counting
// them, on one thread and on as many as the view uses.
int MissTeile(const std::string& Ordner) {
    const std::vector<std::string> Pfade =
        AufgabendateienVon((std::filesystem::path(Ordner) / "sieger.txt").string());
    const TDatumsformate Formate(TRegionaleEinstellungen::Deutsch());
    const auto Lies = [](const std::string& Pfad) -> std::optional<std::string> {
        bool Vorhanden = false;
        std::string Inhalt = LiesDatei(Pfad, Aufgabenart(), Vorhanden);
        return Vorhanden ? std::optional(std::move(Inhalt)) : std::nullopt;
    };
    // First the files, read and counted as the view does, in a process whose memory is still
    // fresh as the window's is at its first look; then the parts from memory.
    QElapsedTimer Uhr;
    std::size_t Zeilen = 0;
    for (const unsigned Faeden : {static_cast<unsigned>(QThread::idealThreadCount()), 1u}) {
        Uhr.start();
        const TDateizaehlung L = TAufgabenstatistik::ZaehleDateien(Pfade, Lies, Formate, Faeden);
        std::printf("lesen_und_zaehlen_%u_faeden_ms=%.1f ", Faeden, Uhr.nsecsElapsed() / 1e6);
        Zeilen = L.Statistik.Zeilen();
    }
    Uhr.restart();
    std::vector<std::string> Inhalte;
    std::size_t Bytes = 0;
    for (const std::string& Pfad : Pfade) {
        Inhalte.push_back(*Lies(Pfad));
        Bytes += Inhalte.back().size();
    }
    std::printf("nur_lesen_ms=%.1f bytes=%zu", Uhr.nsecsElapsed() / 1e6, Bytes);
    Uhr.restart();
    std::size_t Gelesen = 0;
    for (const std::string& Inhalt : Inhalte)
        FuerJedeAufgabe(Inhalt, [&](const TAufgabenAnsicht&) { ++Gelesen; });
    std::printf(" nur_zeilen_ms=%.1f", Uhr.nsecsElapsed() / 1e6);
    // The count without the files' reading: each content handed over as a file's would be.
    std::vector<std::string> Namen;
    for (std::size_t i = 0; i < Inhalte.size(); ++i)
        Namen.push_back(std::to_string(i));
    const auto AusDemSpeicher = [&](const std::string& Name) -> std::optional<std::string> {
        return Inhalte[std::stoul(Name)];
    };
    for (const unsigned Faeden : {1u, static_cast<unsigned>(QThread::idealThreadCount())}) {
        Uhr.restart();
        const TDateizaehlung Z =
            TAufgabenstatistik::ZaehleDateien(Namen, AusDemSpeicher, Formate, Faeden);
        std::printf(" zaehlen_%u_faeden_ms=%.1f", Faeden, Uhr.nsecsElapsed() / 1e6);
        if (Z.Statistik.Zeilen() != Gelesen)
            return 1;
    }
    if (Gelesen != Zeilen || Zeilen == 0)
        return 1;
    std::printf("\n");
    return 0;
}

int MissFenster(int argc, char** argv, const QString& Ordner) {
    QApplication Anwendung(argc, argv);
    Anwendung.setQuitOnLastWindowClosed(false);
    TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
    auto* Aufgaben = new TAufgabenanbindung(Fenster, TRegionaleEinstellungen::Deutsch(),
                                            [] { return QDate(2026, 3, 17); });
    Fenster.show();
    Aufgaben->Zeige();
    TFormAufgaben& Ansicht = Aufgaben->Ansicht();

    QElapsedTimer Uhr;
    qint64 Letzter = 0;
    qint64 Pause = 0;
    QTimer Takt;
    Takt.setInterval(5);
    QObject::connect(&Takt, &QTimer::timeout, [&] {
        const qint64 Jetzt = Uhr.nsecsElapsed();
        Pause = std::max(Pause, Jetzt - Letzter);
        Letzter = Jetzt;
    });
    Uhr.start();
    Takt.start();
    {
        QEventLoop Ruhe;
        QTimer::singleShot(300, &Ruhe, &QEventLoop::quit);
        Ruhe.exec();
    }

    // From the click or the file opened to the count shown, and the longest pause meanwhile.
    const auto Miss = [&](const char* Schluessel, auto Handlung, auto Fertig) {
        QEventLoop Warten;
        qint64 Gezeigt = 0;
        const QMetaObject::Connection Verbindung =
            QObject::connect(&Ansicht, &TFormAufgaben::Aktualisiert, &Warten, [&] {
                if (Gezeigt == 0 && Fertig()) {
                    Gezeigt = Uhr.nsecsElapsed();
                    // One more tick after the grid is shown, so that its pause is seen.
                    QTimer::singleShot(20, &Warten, &QEventLoop::quit);
                }
            });
        QTimer::singleShot(60000, &Warten, &QEventLoop::quit); // never for ever
        Pause = 0;
        Letzter = Uhr.nsecsElapsed();
        const qint64 Anfang = Letzter;
        Handlung();
        Warten.exec();
        QObject::disconnect(Verbindung);
        std::printf(" %s_ms=%.1f %s_pause_ms=%.1f", Schluessel,
                    Gezeigt == 0 ? -1.0 : (Gezeigt - Anfang) / 1e6, Schluessel, Pause / 1e6);
    };
    const auto Immer = [] { return true; };
    qint64 Gelesen = 0; // when the count of the record was there, before the view counted it
    QObject::connect(Aufgaben, &TAufgabenanbindung::Gelesen, [&] {
        if (Gelesen == 0)
            Gelesen = Uhr.nsecsElapsed();
    });
    const qint64 Geoeffnet = Uhr.nsecsElapsed();
    Miss(
        "zeigen", [&] { Fenster.Oeffne(QDir(Ordner).filePath(QStringLiteral("sieger.txt"))); },
        [&] { return Aufgaben->Statistik() != nullptr; });
    std::printf(" gelesen_ms=%.1f", Gelesen == 0 ? -1.0 : (Gelesen - Geoeffnet) / 1e6);
    const auto Statistik = Aufgaben->Statistik();
    std::printf(" zeilen=%zu schueler=%zu beschaedigt=%zu",
                Statistik ? Statistik->Zeilen() : std::size_t{0},
                Statistik ? Statistik->Namen().size() : std::size_t{0},
                Statistik ? Statistik->Beschaedigt() : std::size_t{0});
    auto* Schueler = Ansicht.findChild<QComboBox*>(QStringLiteral("ComboSchueler"));
    auto* Zeitraum = Ansicht.findChild<QComboBox*>(QStringLiteral("ComboZeitraum"));
    auto* Stufe = Ansicht.findChild<QComboBox*>(QStringLiteral("ComboStufe"));
    Miss(
        "schueler",
        [&] { Schueler->setCurrentIndex(Schueler->findText(QStringLiteral("Schüler 7"))); }, Immer);
    Miss(
        "klasse", [&] { Schueler->setCurrentIndex(0); }, Immer);
    Miss(
        "zeitraum",
        [&] { Zeitraum->setCurrentIndex(Zeitraum->findText(QStringLiteral("Letzte 30 Tage"))); },
        Immer);
    Miss(
        "stufe", [&] { Stufe->setCurrentIndex(Stufe->findData(1)); }, Immer);
    std::printf("\n");
    return Statistik && Statistik->Zeilen() > 0 ? 0 : 1;
}

} // namespace
} // namespace fribo::bench

int main(int argc, char** argv) {
    using namespace fribo::bench;
    if (argc == 4 && std::string_view(argv[1]) == "--schreibe")
        return Schreibe(std::atol(argv[2]), argv[3]);
    if (argc == 3 && std::string_view(argv[1]) == "--teile")
        return MissTeile(argv[2]);
    if (argc == 3 && std::string_view(argv[1]) == "--fenster") {
        const int Status = MissFenster(argc, argv, QString::fromLocal8Bit(argv[2]));
        return fribo::BeendeNebenarbeit(Status);
    }
    std::fprintf(stderr, "usage: %s --schreibe ZEILEN ORDNER | --fenster ORDNER | --teile ORDNER\n",
                 argv[0]);
    return 2;
}
