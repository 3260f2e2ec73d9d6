#pragma once
// The table of every stored result: the rows of one file in the order and with the filter
// chosen. The model shows a list of row numbers; a sort takes the order the data keeps per
// column (sorted once, beside the window when it is not there yet), a filter walks that order
// once.

#include "evaluation/ergebnis.h"
#include "evaluation/ergebnisangaben.h"
#include "evaluation/ranglistendaten.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <vector>

namespace fribo {

// How many rows and pupils the filter lets through.
struct TZaehlung {
    std::size_t Ergebnisse = 0;
    std::size_t Schueler = 0;
    std::size_t Beschaedigt = 0;
    std::int64_t EinzigerSpieler = -1; // SpielerNr when exactly one pupil is shown
};

class TRanglistenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // data() with this role: true for a damaged line.
    static constexpr int BESCHAEDIGT_ROLLE = Qt::UserRole + 1;
    // After the file's own columns: seconds per task and decimals, from the task record.
    static constexpr int SPALTE_SEKUNDEN = ANZAHL_SPALTEN;
    static constexpr int SPALTE_KOMMAZAHLEN = ANZAHL_SPALTEN + 1;
    static constexpr int ANZAHL_TABELLENSPALTEN = ANZAHL_SPALTEN + 2;

    explicit TRanglistenModell(QObject* Eltern = nullptr);
    // Returns at once; a running sort ends by itself, holding its own share of the data.
    ~TRanglistenModell() override;

    // Shows Daten (null: nothing) in the order and with the filter chosen; resets the model.
    // The order for the chosen column is sorted here when Daten does not have it yet.
    void SetzeDaten(std::shared_ptr<const TRanglistendaten> Daten);
    const TRanglistendaten* Daten() const { return Aktuell.get(); }
    const std::shared_ptr<const TRanglistendaten>& GeteilteDaten() const { return Aktuell; }
    // Counts the calls of SetzeDaten, so that what was worked out from the data can tell
    // whether it is still current.
    std::uint64_t Stand() const { return Datenstand; }
    // Seconds per task and decimals of the rows, worked out for the current data from the
    // task record; ignored when made for other data. SetzeDaten drops them.
    void SetzeErgebnisangaben(std::shared_ptr<const TErgebnisangaben> Neu);
    const TErgebnisangaben* Ergebnisangaben() const { return Angaben.get(); }

    int rowCount(const QModelIndex& Eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& Eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Rolle = Qt::DisplayRole) const override;
    QVariant headerData(int Abschnitt, Qt::Orientation Richtung,
                        int Rolle = Qt::DisplayRole) const override;

    // Sorts by Spalte (-1: file order). Equal values stay in file order in both directions;
    // values that do not read come first in an ascending order. When the data has no order
    // for the column yet, it is sorted beside the window and shown when ready (Geordnet).
    void sort(int Spalte, Qt::SortOrder Folge = Qt::AscendingOrder) override;
    int Sortierspalte() const { return Spalte; }
    Qt::SortOrder Sortierfolge() const { return Folge; }
    // Whether a sort runs beside the window.
    bool SortiertGerade() const { return Wartet; }

    // Rows whose name contains Text, case-insensitive; an empty text lets every name through.
    void SetzeNamensfilter(const QString& Text);
    // 0: every level; 1 to 10: only rows of that level.
    void SetzeStufenfilter(int Stufe);
    const QString& Namensfilter() const { return Namenstext; }
    int Stufenfilter() const { return Stufe; }

    // The data's row number of table row Zeile, and the table row of a data row (-1 when the
    // filter hides it).
    std::size_t Quellzeile(int Zeile) const { return Gezeigt[static_cast<std::size_t>(Zeile)]; }
    int Tabellenzeile(std::size_t Quelle) const;
    const QString& Spielername(int Zeile) const {
        return Aktuell->Spielername(Aktuell->Zeile(Quellzeile(Zeile)).SpielerNr);
    }
    TZaehlung Zaehle() const { return Zaehlung; }

    // Every result of the pupil of exactly this name, in file order.
    TSchuelerErgebnisse ErgebnisseVon(const QString& Name) const;

signals:
    // A new order or filter is shown.
    void Geordnet();
    // A sort has started beside the window; Geordnet follows.
    void SortierungBeginnt();
    // Seconds and decimals for the current data have come (SetzeErgebnisangaben).
    void ErgebnisangabenGesetzt();

private:
    // Shows the rows of the current data in the chosen order through the filter, keeping the
    // selected rows; starts a sort beside the window when the order is not there yet.
    void Ordne();
    // A sort is done (Fehler: what it threw): shows the order if still wanted.
    void NimmSortierung(const std::exception_ptr& Fehler);
    // Shows the order the data has for the chosen column, through the filter.
    void ZeigeReihenfolge();
    // The rows through the filter in the chosen order, counted.
    void Filtere();
    void PruefeNamen();

    // The order of the rows by the record's columns (file order while there are no figures).
    const std::vector<std::uint32_t>& Zusatzordnung();

    std::shared_ptr<const TRanglistendaten> Aktuell;
    std::uint64_t Datenstand = 0;
    std::shared_ptr<const TErgebnisangaben> Angaben;
    std::vector<std::uint32_t> Zusatzreihe; // rows by SPALTE_SEKUNDEN or _KOMMAZAHLEN
    // Data rows in table order: the data's own order, or Gefiltert.
    std::span<const std::uint32_t> Gezeigt;
    std::vector<std::uint32_t> Gefiltert;
    mutable std::vector<std::int32_t> Platz; // table row by data row, made when asked for
    mutable bool PlatzGueltig = false;
    TZaehlung Zaehlung;
    int Spalte = -1;
    Qt::SortOrder Folge = Qt::AscendingOrder;
    QString Namenstext;
    int Stufe = 0;
    std::vector<std::uint8_t> NamePasst; // by SpielerNr
    bool Wartet = false;
};

} // namespace fribo
