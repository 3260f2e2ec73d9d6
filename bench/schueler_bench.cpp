// fribo_schueler_bench: the pupil overview ("Ansicht → Schüler") with a ranking file of 10^6
// results (3000 pupils over six years), offscreen:
//   - from the menu entry to the overview painted with every pupil's row, sorted by the last
//     competition: the figures worked out beside the window, the rows put into the table and
//     sorted, the window drawn; median of RUNS runs, each after a reload of the file; target
//     <= 300 ms;
//   - beside it, as context: the figures alone (on a pool thread in the program), and the
//     part on the window's thread (rows into the table, sorting, drawing), which is how long
//     the window cannot answer.
// Prints one line per figure; exits with 1 when the target is missed.

#include "evaluation/formauswertung.h"
#include "evaluation/pflege.h"
#include "evaluation/schueler/schueleranbindung.h"
#include "schulrangliste.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace fribo;

namespace {

using bench::Median;
using bench::Millisekunden;
constexpr int ANZAHL = bench::SCHULERGEBNISSE;
constexpr int SCHUELER = bench::SCHULSCHUELER;
const QDate HEUTE = bench::SCHULHEUTE;

// Runs the event loop until Signal of Sender came, at most 60 s; false when it did not.
template <class TSender, class TSignal> bool WarteAuf(TSender* Sender, TSignal Signal) {
    QEventLoop Schleife;
    bool Gekommen = false;
    const auto Verbindung = QObject::connect(Sender, Signal, &Schleife, [&] {
        Gekommen = true;
        Schleife.quit();
    });
    QTimer::singleShot(60'000, &Schleife, &QEventLoop::quit);
    Schleife.exec();
    QObject::disconnect(Verbindung);
    return Gekommen;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Anwendung(argc, argv);
    const int Laeufe = std::max(3, std::atoi(qgetenv("RUNS").isEmpty() ? "9" : qgetenv("RUNS")));
    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::Deutsch();

    QTemporaryDir Ordner;
    const QString Pfad = QDir(Ordner.path()).filePath(QStringLiteral("sieger.txt"));
    {
        const std::string Inhalt = bench::Schulrangliste();
        std::FILE* Datei = std::fopen(QFile::encodeName(Pfad).constData(), "wb");
        if (!Datei || std::fwrite(Inhalt.data(), 1, Inhalt.size(), Datei) != Inhalt.size() ||
            std::fclose(Datei) != 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(Pfad));
            return 2;
        }
    }

    TFormAuswertung Fenster(Regional);
    auto* Pflege = new TPflege(Fenster, Regional, Ordner.filePath(QStringLiteral("daten")));
    auto* Anbindung = new TSchueleranbindung(Fenster, *Pflege, [] { return HEUTE; });
    Fenster.resize(1024, 768);
    Fenster.show();
    Fenster.Oeffne(Pfad);
    if (!WarteAuf(&Fenster, &TFormAuswertung::Geladen) || !Fenster.Modell().Daten()) {
        std::fprintf(stderr, "the file did not load\n");
        return 2;
    }
    TFormSchueler& Form = Anbindung->Form();
    Form.resize(1024, 768);
    // Sorted by the last competition, the oldest first: who has not practised.
    Form.findChild<QTableView*>(QStringLiteral("TabelleSchueler"))
        ->horizontalHeader()
        ->setSortIndicator(TSchuelermodell::LETZTER, Qt::AscendingOrder);

    std::vector<double> Gesamt;
    for (int i = 0; i < Laeufe; ++i) {
        // A reload while the overview is closed: the next opening works the figures out anew.
        Form.hide();
        Fenster.LadeNeu();
        if (!WarteAuf(&Fenster, &TFormAuswertung::Geladen))
            return 2;
        QEventLoop Schleife;
        const auto Verbindung =
            QObject::connect(&Form, &TFormSchueler::Berechnet, &Schleife, &QEventLoop::quit);
        QTimer::singleShot(60'000, &Schleife, &QEventLoop::quit);
        const auto Anfang = std::chrono::steady_clock::now();
        Anbindung->Aktion().trigger();
        Schleife.exec();
        Form.repaint();
        const auto Ende = std::chrono::steady_clock::now();
        QObject::disconnect(Verbindung);
        if (Form.Modell().rowCount() != SCHUELER) {
            std::fprintf(stderr, "the overview shows %d rows\n", Form.Modell().rowCount());
            return 2;
        }
        Gesamt.push_back(Millisekunden(Ende - Anfang));
    }

    // The same two parts apart: the figures (on a pool thread in the program), and what the
    // window's thread does with them (rows into the model, the sort, drawing the table).
    std::vector<double> Zahlen;
    std::vector<double> Fensterfaden;
    const std::shared_ptr<const TRanglistendaten> Daten = Fenster.Modell().GeteilteDaten();
    TSchuelermodell Modell;
    QSortFilterProxyModel Sortiert;
    Sortiert.setSourceModel(&Modell);
    Sortiert.setSortRole(TSchuelermodell::SORTIER_ROLLE);
    QTableView Tabelle;
    Tabelle.setModel(&Sortiert);
    Tabelle.setSortingEnabled(true);
    Tabelle.horizontalHeader()->setSortIndicator(TSchuelermodell::LETZTER, Qt::AscendingOrder);
    Tabelle.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tabelle.resize(1000, 500);
    Tabelle.show();
    for (int i = 0; i < Laeufe; ++i) {
        const auto Anfang = std::chrono::steady_clock::now();
        std::vector<TSchuelerzeile> Zeilen = BerechneSchuelerliste(*Daten);
        const auto Berechnet = std::chrono::steady_clock::now();
        Modell.SetzeDaten(Daten, std::move(Zeilen)); // a reset: the proxy sorts anew
        Tabelle.repaint();
        const auto Ende = std::chrono::steady_clock::now();
        Zahlen.push_back(Millisekunden(Berechnet - Anfang));
        Fensterfaden.push_back(Millisekunden(Ende - Berechnet));
    }

    std::printf("== fribo_schueler_bench (pupil overview, %d results, %d pupils, offscreen) ==\n",
                ANZAHL, SCHUELER);
    std::printf("  %-62s %9.2f ms (context)\n", "the figures alone, beside the window (median)",
                Median(Zahlen));
    std::printf("  %-62s %9.2f ms (context)\n",
                "on the window's thread: rows, sort, drawing (median)", Median(Fensterfaden));
    const double Ms = Median(Gesamt);
    const bool Erfuellt = Ms <= 300.0;
    char Titel[96];
    std::snprintf(Titel, sizeof Titel, "Ansicht -> Schüler to the painted overview (median of %d)",
                  Laeufe);
    std::printf("  %-62s %9.2f ms <= 300    %s\n", Titel, Ms, Erfuellt ? "met" : "MISSED");
    return Erfuellt ? 0 : 1;
}
