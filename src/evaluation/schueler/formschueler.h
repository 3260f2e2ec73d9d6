#pragma once
// "Ansicht → Schüler": the pupil overview of the open ranking file in a window of its own,
// above the main window. One row per pupil (schuelermodell.h), sortable by every column;
// pupils without a competition for the chosen number of days marked; the chosen pupil's
// progress chart below, its date axis running to today. A joke name or a second spelling is
// deleted or merged here through the teacher's housekeeping (pflege.h), with its question,
// backup and undo. The figures are worked out beside the window after every load.

#include "evaluation/schueler/schuelermodell.h"

#include <QDate>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class TFormSchueler;
}

namespace fribo {

class TFormAuswertung;
class TFortschrittsansicht;
class TPflege;

class TFormSchueler : public QWidget {
    Q_OBJECT
public:
    using TUhr = std::function<QDate()>; // today; the system's date when empty

    TFormSchueler(TFormAuswertung& Fenster, TPflege& Pflege, TUhr Uhr = {});
    ~TFormSchueler() override;

    const TSchuelermodell& Modell() const { return Schuelermodell; }
    const QSortFilterProxyModel& Sortierung() const { return Sortiert; }
    // Whether the figures shown are those of the window's current rows.
    bool Aktuell() const;
    // The names of the selected pupils, in the order shown.
    QStringList GewaehlteNamen() const;
    // Selects the pupil of this name (none when nobody has it).
    void Waehle(const QString& Name);

    // Deletes every result of the selected pupils, after the housekeeping's question.
    void LoescheGewaehlte();
    // Renames the selected pupil or merges it into another name, through the rename dialog.
    void BenenneGewaehltenUm();

signals:
    // New figures are shown.
    void Berechnet();

protected:
    void showEvent(QShowEvent* Ereignis) override;
    void hideEvent(QHideEvent* Ereignis) override;

private:
    // Works the figures out beside the window when the window's rows have changed.
    void Aktualisiere();
    void NimmZeilen(std::uint64_t Stand, std::shared_ptr<const TRanglistendaten> Daten,
                    std::vector<TSchuelerzeile> Zeilen);
    void ZeigeStand();
    void ZeigeGewaehlten();
    void PruefeAktionen();
    QDate Heute() const;

    std::unique_ptr<::Ui::TFormSchueler> ui;
    TFormAuswertung& Fenster;
    TPflege& Pflege;
    TUhr Uhr;
    TSchuelermodell Schuelermodell;
    QSortFilterProxyModel Sortiert;
    QTimer Mitternacht; // the days counted move on, once a day while the window is open
    TFortschrittsansicht* Diagramm = nullptr;
    QAction* AktionLoeschen = nullptr;
    QAction* AktionUmbenennen = nullptr;
    std::uint64_t Gezeigt = 0;   // the model's Stand whose figures are shown
    std::uint64_t Unterwegs = 0; // the Stand being worked out, 0 when none
    QString GewaehlterName;      // whose chart is shown
};

} // namespace fribo
