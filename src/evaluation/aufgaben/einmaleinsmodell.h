#pragma once
// One grid of the multiplication table for the task view: 2 to 9 times 2 to 9 ("*"), or the
// matching divisions (":", the cell in row a and column b is a·b : b), each cell with its task,
// its share not right and its median time, coloured by TBewertung.

#include "evaluation/aufgaben/aufgabenstatistik.h"

#include <QAbstractTableModel>
#include <QColor>

#include <array>

namespace fribo {

inline constexpr int EINMALEINS_VON = 2;
inline constexpr int EINMALEINS_BIS = 9;
inline constexpr int EINMALEINS_GROESSE = EINMALEINS_BIS - EINMALEINS_VON + 1;

// The colour of a band in the grid and in its legend.
QColor FarbeDerBewertung(TBewertung Bewertung);
// Its German name in the legend and for screen readers: "sicher", "unsicher", "üben",
// "keine Antwort".
QString NameDerBewertung(TBewertung Bewertung);

class TEinmaleinsmodell : public QAbstractTableModel {
    Q_OBJECT
public:
    // The band of a cell, as an int of TBewertung.
    static constexpr int BewertungRolle = Qt::UserRole + 1;

    // Operator: "*" or ":".
    explicit TEinmaleinsmodell(QString Operator, QObject* Eltern = nullptr);

    // The cells' values from a count: Werte is Statistik.Werte(some filter).
    void SetzeWerte(const TAufgabenstatistik& Statistik, const std::vector<TAufgabenwert>& Werte);

    // The task of a cell: its operands as the record shows them.
    TAufgabenschluessel Aufgabe(int Zeile, int Spalte) const;

    int rowCount(const QModelIndex& Eltern = {}) const override;
    int columnCount(const QModelIndex& Eltern = {}) const override;
    QVariant data(const QModelIndex& Index, int Rolle = Qt::DisplayRole) const override;
    QVariant headerData(int Abschnitt, Qt::Orientation Richtung,
                        int Rolle = Qt::DisplayRole) const override;

private:
    QString Operator;
    std::array<TAufgabenwert, EINMALEINS_GROESSE * EINMALEINS_GROESSE> Zellen{};
};

// "25 %" and "4,2 s" as the view writes them.
QString SchreibeAnteil(const TAufgabenwert& Wert);
QString SchreibeSekunden(std::int64_t Ms);

} // namespace fribo
