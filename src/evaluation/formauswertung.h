#pragma once
// The main window of fribo-auswertung: every stored result of a ranking file in a table that
// sorts and filters, with CSV export, and a place below it for a pupil's progress chart.

#include "evaluation/dateiwaechter.h"
#include "evaluation/ladevorgang.h"
#include "evaluation/ranglistenmodell.h"
#include "support/regional.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTime>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QEvent;
class QProgressBar;

namespace Ui {
class TFormAuswertung;
}

namespace fribo {

class TFormAuswertungshilfe;

// Where a view's actions go in the main window's menus.
enum class TMenueplatz {
    Ausgabe,    // "Datei", after "Exportieren…": what writes or prints
    Bearbeiten, // "Bearbeiten": changes of the file
    Ansicht,    // "Ansicht": views and windows
};

// A pupil's name and how many results the file holds of it.
struct TNamensanzahl {
    QString Name;
    int Anzahl = 0;
};

// The folder that file dialogs propose for what the teacher saves (CSV, a pupil's PDF): the
// user's documents, or the home folder where there is none.
QString Dokumentenordner();

class TFormAuswertung : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormAuswertung(const TRegionaleEinstellungen& Regional, QWidget* Eltern = nullptr);
    ~TFormAuswertung() override;

    // Opens Pfad and follows its changes on disk. A missing or unreadable file gives a message
    // and an empty table.
    void Oeffne(const QString& Pfad);
    // Writes the rows shown, as sorted, to Ziel as CSV; false (after a message) on failure.
    bool Exportiere(const QString& Ziel);
    // The file dialogs behind "Öffnen…" and "Exportieren…".
    void OeffneMitDialog();
    void ExportiereMitDialog();
    // "Vorgaben für die Klasse…": the class settings beside the file open, in a dialog that
    // blocks this window only; brings it to the front when it is open already.
    void ZeigeVorgaben();

    const QString& Dateipfad() const { return Pfad; }
    bool LaedtGerade() const { return Lader.Laeuft(); }
    const TRanglistenModell& Modell() const { return Ergebnisse; }
    // The seconds per task and decimals of the rows, worked out from the task record (the
    // task view reads it); taken only when made for the rows shown now.
    void SetzeErgebnisangaben(std::shared_ptr<const TErgebnisangaben> Angaben) {
        Ergebnisse.SetzeErgebnisangaben(std::move(Angaben));
    }

    // Puts a widget (the progress chart) into the area below the table and shows the area.
    void SetzeDiagramm(QWidget* Diagramm);
    // The window's form owns the menus; a view brings its actions here, at the end of their
    // place (a separator is an action too). A menu without actions is not shown.
    void BringeAktionenEin(TMenueplatz Platz, const QList<QAction*>& Aktionen);
    QMenu* Menue(TMenueplatz Platz) const;

    // Why the last load failed (German, naming the file); empty after a successful one. A
    // reload of its own that fails keeps the rows shown before.
    const QString& Ladefehlertext() const { return Ladefehler; }
    // When the rows shown were read; invalid before the first successful load.
    QTime Stand() const { return Gelesen; }

    // The selected rows' lines as the file holds them (without the carriage return), in the
    // order shown.
    std::vector<std::string> GewaehlteZeilen() const;
    // Every pupil of the rows loaded, with the number of their results.
    std::vector<TNamensanzahl> Namen() const;
    // Reads the file again (after a change of the teacher's own).
    void LadeNeu();
    // A message as failures get it: through the application's error boundary (a box).
    void MeldeHinweis(const QString& Text);

    // "Hilfe → Hilfe zu Fribo Auswertung" (F1, in every window of the program): the help at
    // the part of the view that has the focus (the table and its filters, the progress chart,
    // the class board), else at its top.
    void ZeigeHilfe();
    // The part of the help (a HILFE_… anchor) for the view in use now; empty for the top.
    QString Hilfeabschnitt() const;
    // "Hilfe → Über Fribo Auswertung": version, licence and where the data stay.
    void ZeigeUeber();

signals:
    // The pupil whose results are in view: the selected row's, or else the only one the
    // filter leaves; empty when there is none. Emitted when it changes.
    void SchuelerGewaehlt(const QString& Name);
    // A load has finished and the table shows its result (also after a failure).
    void Geladen();
    // The selected rows changed.
    void AuswahlGeaendert();

protected:
private:
    void Lade(bool VomBenutzer);
    void NimmErgebnis(const TLadeergebnis& Ergebnis);
    void PruefeAenderung();
    void ZeigeFortschritt();
    void NimmOrdnung();
    void ZeigeSortierung();
    void AktualisiereStatus();
    void PruefeSchueler();
    void SetzeNamensfilter();
    // The selected rows, to find their lines again after a reload: rows of the data read
    // before, which the remembered selection keeps alive.
    struct TMerkauswahl {
        std::shared_ptr<const TRanglistendaten> Daten;
        std::vector<std::uint32_t> Quellen; // the first is the row the selection began with
    };
    TMerkauswahl MerkeAuswahl() const;
    void StelleAuswahlWiederHer(const TMerkauswahl& Auswahl);

    std::unique_ptr<::Ui::TFormAuswertung> ui;
    TRegionaleEinstellungen Regional;
    TRanglistenModell Ergebnisse;
    TLadevorgang Lader;
    TDateiwaechter Waechter;
    QTimer Nachladen;      // collects the burst of change signals of one save
    QTimer Fortschritt;    // follows a running load
    QTimer Namenseingabe;  // lets the typing of a name come to rest before filtering
    QTimer Statuspruefung; // one count after a burst of row or selection changes
    QProgressBar* Fortschrittsbalken = nullptr;
    QLabel* Statustext = nullptr;
    QLabel* Standtext = nullptr; // when the rows shown were read
    QAction* TrennerAusgabe = nullptr;
    TFormAuswertungshilfe* Hilfe = nullptr; // made at the first F1, owned by the window
    QString Pfad;
    bool MeldungImFenster = false; // the running load was asked for by the user
    QString Ladefehler;            // of the last load, shown in the status bar
    QTime Gelesen;                 // when the rows shown were read
    bool HatteAuswahl = false;     // before the order or filter changes
    std::int64_t EinzigerSpieler = -1;
    QString GewaehlterSchueler;
};

} // namespace fribo
