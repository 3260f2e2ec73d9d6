/*
 * Turns the counted values of one operator into an 8 × 8 table that Qt views can draw. A cell's
 * position stands for a task: SetzeWerte asks the count for that task's index and copies its value
 * into Zellen, and data() later derives text, colour and tooltip from the copy. The task itself is
 * not stored but rebuilt from row and column by Aufgabe, so lookup and display agree. The free
 * functions for colour, name, share and seconds also serve the form, which keeps grid, legend and
 * list alike.
 */
#include "evaluation/aufgaben/einmaleinsmodell.h"

#include <QBrush>
#include <QLocale>

#include <cmath>

namespace fribo {

QColor FarbeDerBewertung(TBewertung Bewertung) {
    switch (Bewertung) {
    case TBewertung::Sicher:
        return QColor(0x8f, 0xd1, 0x8f);
    case TBewertung::Unsicher:
        return QColor(0xf5, 0xdc, 0x6e);
    case TBewertung::Ueben:
        return QColor(0xee, 0x86, 0x80);
    case TBewertung::Keine:
        break;
    }
    return QColor(0xe4, 0xe4, 0xe4);
}

QString NameDerBewertung(TBewertung Bewertung) {
    switch (Bewertung) {
    case TBewertung::Sicher:
        return QStringLiteral("sicher");
    case TBewertung::Unsicher:
        return QStringLiteral("unsicher");
    case TBewertung::Ueben:
        return QStringLiteral("üben");
    case TBewertung::Keine:
        break;
    }
    return QStringLiteral("keine Antwort");
}

QString SchreibeAnteil(const TAufgabenwert& Wert) {
    if (Wert.Antworten == 0)
        return QStringLiteral("–");
    // The factor 100.0 makes the whole expression floating point: 3 of 8 gives 37.5, which llround
    // takes to 38. The check above keeps zero answers out of the division.
    const double Prozent = 100.0 * Wert.Falsch / Wert.Antworten;
    return QStringLiteral("%1 %").arg(static_cast<long long>(std::llround(Prozent)));
}

// A negative time is the MedianMs of a task without answers. The decimal sign follows the default
// locale: 4249 ms reads "4,2 s" under a German one.
QString SchreibeSekunden(std::int64_t Ms) {
    if (Ms < 0)
        return QStringLiteral("–");
    return QStringLiteral("%1 s").arg(QLocale().toString(static_cast<double>(Ms) / 1000.0, 'f', 1));
}

TEinmaleinsmodell::TEinmaleinsmodell(QString NeuerOperator, QObject* Eltern)
    : QAbstractTableModel(Eltern), Operator(std::move(NeuerOperator)) {}

// For ":" the row is the quotient and the column the divisor, so every division comes out even:
// row 5, column 6 gives a = 7, b = 8 and the task 56 : 8. The operands are plain decimal text
// because the count looks tasks up by their text.
TAufgabenschluessel TEinmaleinsmodell::Aufgabe(int Zeile, int Spalte) const {
    const int a = EINMALEINS_VON + Zeile;
    const int b = EINMALEINS_VON + Spalte;
    if (Operator == QLatin1String(":"))
        return {":", std::to_string(a * b), std::to_string(b)};
    return {Operator.toStdString(), std::to_string(a), std::to_string(b)};
}

void TEinmaleinsmodell::SetzeWerte(const TAufgabenstatistik& Statistik,
                                   const std::vector<TAufgabenwert>& Werte) {
    for (int Zeile = 0; Zeile < EINMALEINS_GROESSE; ++Zeile)
        for (int Spalte = 0; Spalte < EINMALEINS_GROESSE; ++Spalte) {
            const TAufgabenschluessel A = Aufgabe(Zeile, Spalte);
            const int t = Statistik.FindeAufgabe(A.Operator, A.Zahl1, A.Zahl2);
            // Index t is -1 for a task the record lacks, and Werte is empty while there is no
            // count. Such a cell gets a fresh value, so nothing of the previous count stays
            // behind.
            Zellen[static_cast<std::size_t>(Zeile * EINMALEINS_GROESSE + Spalte)] =
                t >= 0 && static_cast<std::size_t>(t) < Werte.size()
                    ? Werte[static_cast<std::size_t>(t)]
                    : TAufgabenwert{};
        }
    // Attached views redraw on this signal; it names no roles, so text, colour and tooltip all
    // count as changed.
    emit dataChanged(index(0, 0), index(EINMALEINS_GROESSE - 1, EINMALEINS_GROESSE - 1));
}

int TEinmaleinsmodell::rowCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() ? 0 : EINMALEINS_GROESSE;
}

int TEinmaleinsmodell::columnCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() ? 0 : EINMALEINS_GROESSE;
}

QVariant TEinmaleinsmodell::data(const QModelIndex& Index, int Rolle) const {
    if (!Index.isValid())
        return {};
    const TAufgabenwert& Wert =
        Zellen[static_cast<std::size_t>(Index.row() * EINMALEINS_GROESSE + Index.column())];
    const TBewertung Bewertung = Bewerte(Wert);
    const QString Text =
        QString::fromStdString(SchreibeAufgabe(Aufgabe(Index.row(), Index.column())));
    switch (Rolle) {
    case Qt::DisplayRole:
        if (Wert.Antworten == 0)
            return Text;
        // The form's minimum table height reckons with these three lines per cell. One arg call
        // fills all places in a single pass, so inserted text is not searched for markers again.
        return QStringLiteral("%1\n%2\n%3")
            .arg(Text, SchreibeAnteil(Wert), SchreibeSekunden(Wert.MedianMs));
    case Qt::BackgroundRole:
        return QBrush(FarbeDerBewertung(Bewertung));
    case Qt::ForegroundRole:
        // The band colours are fixed light tones, so the text is fixed too instead of following
        // the palette.
        return QBrush(Qt::black);
    case Qt::TextAlignmentRole:
        return Qt::AlignCenter;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        if (Wert.Antworten == 0)
            return QStringLiteral("%1: keine Antwort").arg(Text);
        return QStringLiteral("%1: %2 von %3 nicht richtig, Median %4, %5")
            .arg(Text, QLocale().toString(Wert.Falsch), QLocale().toString(Wert.Antworten),
                 SchreibeSekunden(Wert.MedianMs), NameDerBewertung(Bewertung));
    case BewertungRolle:
        return static_cast<int>(Bewertung);
    default:
        return {};
    }
}

QVariant TEinmaleinsmodell::headerData(int Abschnitt, Qt::Orientation Richtung, int Rolle) const {
    if (Rolle != Qt::DisplayRole && Rolle != Qt::AccessibleTextRole)
        return QAbstractTableModel::headerData(Abschnitt, Richtung, Rolle);
    const int Zahl = EINMALEINS_VON + Abschnitt;
    // Row and column headers read together as the task: "= 7" and ": 8" meet at 56 : 8, "7 ·" and
    // "· 8" at 7 · 8.
    if (Operator == QLatin1String(":"))
        return Richtung == Qt::Vertical ? QStringLiteral("= %1").arg(Zahl)
                                        : QStringLiteral(": %1").arg(Zahl);
    return Richtung == Qt::Vertical ? QStringLiteral("%1 ·").arg(Zahl)
                                    : QStringLiteral("· %1").arg(Zahl);
}

} // namespace fribo
