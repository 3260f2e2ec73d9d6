#pragma once
// The teacher's housekeeping of the open ranking file in fribo-auswertung: deleting chosen
// results, renaming or merging a pupil's name, taking a change back, closing a school year.
// Each change runs beside the window under the file's lock, on the file's content at that
// moment; it can be cancelled while it waits for the lock. Removed lines are kept in a dated
// file in the teacher's data folder first.

#include "evaluation/formauswertung.h"
#include "results/ranglistenpflege.h"
#include "support/regional.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QProgressDialog;
class QTableView;

namespace fribo {

// The teacher's own data folder, where removed lines are kept
// (QStandardPaths::AppLocalDataLocation, e.g. ~/.local/share/Fribo/fribo-auswertung).
QString StandardSicherungsordner();

class TPflege : public QObject {
    Q_OBJECT
public:
    // Adds the menu "Bearbeiten" and "Schuljahr abschließen…" to Fenster's menus.
    // Sicherungsordner: where removed lines are kept.
    TPflege(TFormAuswertung& Fenster, const TRegionaleEinstellungen& Regional, QString Ordner);
    ~TPflege() override;

    // The questions to the teacher; dialogs unless a test sets others.
    std::function<bool(const QString& Frage)> Bestaetige;
    // The new name for Alt, or none when cancelled.
    std::function<std::optional<QString>(const TNamensanzahl& Alt,
                                         const std::vector<TNamensanzahl>& Namen)>
        FrageNeuenNamen;

    void LoescheGewaehlte();
    void BenenneGewaehltenUm();
    // The same for lines chosen elsewhere (the pupil overview): Zeilen as the file holds them,
    // without the carriage return; Name a pupil's exact name.
    void LoescheErgebnisse(const std::vector<std::string>& Zeilen);
    void BenenneSchuelerUm(const QString& Name);
    void NimmZurueck();
    void SchliesseSchuljahr();

    // A change is under way.
    bool Laeuft() const { return Arbeit != nullptr; }
    // Stops a change that still waits for the lock (at the program's end).
    void BrichAb();
    // What can be taken back, newest last.
    int Schritte() const { return static_cast<int>(Verlauf.size()); }
    const QString& Sicherungsordner() const { return Ordner; }

    QAction* AktionLoeschen = nullptr;
    QAction* AktionUmbenennen = nullptr;
    QAction* AktionRueckgaengig = nullptr;
    QAction* AktionSchuljahr = nullptr;

signals:
    // A change has ended (done, refused or cancelled).
    void Fertig();

private:
    struct TSchritt {
        enum TArt { GELOESCHT, UMBENANNT, SCHULJAHR } Art;
        std::string Datei;
        TPflegeergebnis Ergebnis;
        QString Beschreibung;
        std::string Archiv; // SCHULJAHR: the archive the close made
    };
    struct TArbeit;

    // Runs Aenderung beside the window with a cancel flag; Danach then runs on the window's
    // thread with its result, or the error is shown.
    void Fuehreaus(const QString& Was,
                   std::function<TPflegeergebnis(const std::atomic<bool>& Abbruch)> Aenderung,
                   std::function<void(const TPflegeergebnis&)> Danach);
    // Where a change keeps what it removes, dated now.
    TSicherung Sicherung(const std::string& Was) const;
    void Melde(const QString& Text);
    // The status bar's Text, with what the task record adds to it; what went wrong there is
    // shown as a hint too.
    void MeldeMitAufgaben(QString Text, const TPflegeergebnis& Ergebnis);
    void AktualisiereAktionen();

    TFormAuswertung& Fenster;
    QTableView* Tabelle = nullptr; // the window's table, whose selection the actions follow
    TRegionaleEinstellungen Regional;
    QString Ordner;
    std::vector<TSchritt> Verlauf;
    std::unique_ptr<TArbeit> Arbeit;
};

} // namespace fribo
