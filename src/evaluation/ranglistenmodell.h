#pragma once
// The table of every stored result: a model over the compact rows and a proxy that sorts by
// value (numbers as numbers, dates in time order) and filters by name and level.

#include "evaluation/ergebnis.h"
#include "evaluation/ranglistendaten.h"
#include "support/regional.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fribo {

// The rows of one file with what the table needs beside them: the names as texts and their
// order. Made off the user-interface thread, then only read.
struct TAuswertungsdaten {
    TRanglistendaten Daten;
    std::vector<QString> Namen;            // by SpielerNr
    std::vector<std::uint32_t> NamensRang; // by SpielerNr: place in alphabetical order

    // Reads Inhalt (the whole file). Fortschritt and Abbruch as for TRanglistendaten.
    static std::shared_ptr<const TAuswertungsdaten>
    Lade(std::string Inhalt, const TRegionaleEinstellungen& Regional,
         std::atomic<std::size_t>* Fortschritt = nullptr,
         const std::atomic<bool>* Abbruch = nullptr);
};

class TRanglistenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TSpalte { RANG, SPIELER, STUFE, RICHTIGE, ERFOLGSZAHL, QUOTE, DATUM, ANZAHL_SPALTEN };
    // data() with this role: true for a damaged line.
    static constexpr int BESCHAEDIGT_ROLLE = Qt::UserRole + 1;

    explicit TRanglistenModell(QObject* Eltern = nullptr);

    // Shows Daten (null: nothing); resets the model.
    void SetzeDaten(std::shared_ptr<const TAuswertungsdaten> Daten);
    const TAuswertungsdaten* Daten() const { return Aktuell.get(); }
    // Counts the calls of SetzeDaten, so that what was worked out from the data can tell
    // whether it is still current.
    std::uint64_t Stand() const { return Datenstand; }

    int rowCount(const QModelIndex& Eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& Eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Rolle = Qt::DisplayRole) const override;
    QVariant headerData(int Abschnitt, Qt::Orientation Richtung,
                        int Rolle = Qt::DisplayRole) const override;

    // Compares two rows by the value of a column: -1, 0 or 1. Values that do not read come
    // before all others.
    int Vergleiche(int Spalte, int Links, int Rechts) const;
    std::uint32_t SpielerNr(int Zeile) const {
        return Aktuell->Daten.SpielerNr(static_cast<std::size_t>(Zeile));
    }
    const QString& Spielername(int Zeile) const { return Aktuell->Namen[SpielerNr(Zeile)]; }

    // Every result of the pupil of exactly this name, in file order.
    TSchuelerErgebnisse ErgebnisseVon(const QString& Name) const;

private:
    QString Feldtext(int Zeile, int Spalte) const;

    std::shared_ptr<const TAuswertungsdaten> Aktuell;
    std::uint64_t Datenstand = 0;
};

// How many rows and pupils the filter lets through.
struct TZaehlung {
    std::size_t Ergebnisse = 0;
    std::size_t Schueler = 0;
    std::size_t Beschaedigt = 0;
    std::int64_t EinzigerSpieler = -1; // SpielerNr when exactly one pupil is shown
};

class TRanglistenFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TRanglistenFilter(TRanglistenModell& Modell, QObject* Eltern = nullptr);

    // Rows whose name contains Text, case-insensitive; an empty text lets every name through.
    void SetzeNamensfilter(const QString& Text);
    // 0: every level; 1 to 10: only rows of that level.
    void SetzeStufenfilter(int Stufe);
    const QString& Namensfilter() const { return Namenstext; }
    int Stufenfilter() const { return Stufe; }

    // Counted on the model's rows, without the proxy's mapping.
    TZaehlung Zaehle() const;
    bool LaesstDurch(int Quellzeile) const;

protected:
    bool filterAcceptsRow(int Quellzeile, const QModelIndex& Eltern) const override;
    bool lessThan(const QModelIndex& Links, const QModelIndex& Rechts) const override;

private:
    void PruefeNamen() const;

    TRanglistenModell& Modell;
    QString Namenstext;
    int Stufe = 0;
    // Per SpielerNr whether the name passes; made again when the data or the text change.
    mutable std::vector<std::uint8_t> NamePasst;
    mutable std::uint64_t NamePasstStand = ~std::uint64_t{0};
};

} // namespace fribo
