/*
 * Presents the pupil rows to a table view and adds what depends on the chosen day and limit: the
 * marking, the distance in days and the length of a pause. Rows and the data they refer to arrive
 * together through SetzeDaten; the names and result lines are looked up in that data by SpielerNr.
 * SetzeHeute and SetzeGrenze leave the rows alone and only announce changed cells, because marking
 * is worked out afresh at each request. Sorting is left to a proxy, which reads the numbers from
 * Schluessel through SORTIER_ROLLE.
 */
#include "evaluation/schueler/schuelermodell.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QStyle>

#include <limits>

namespace fribo {

namespace {

// Below every real number, so rows without a value stand together at the start of an ascending
// sort.
constexpr double KEIN_WERT = -std::numeric_limits<double>::infinity();

template <class T> double WertOder(const std::optional<T>& Wert) {
    return Wert ? static_cast<double>(*Wert) : KEIN_WERT;
}

} // namespace

TSchuelermodell::TSchuelermodell(QObject* Eltern) : QAbstractTableModel(Eltern) {}

void TSchuelermodell::SetzeDaten(std::shared_ptr<const TRanglistendaten> NeueDaten,
                                 std::vector<TSchuelerzeile> NeueZeilen) {
    beginResetModel();
    Daten = std::move(NeueDaten);
    // Rows are kept only along with their data. Name, Ergebniszeilen and Schluessel follow Daten
    // without a check and rely on this: where there is a row, Daten is set.
    Zeilen = Daten ? std::move(NeueZeilen) : std::vector<TSchuelerzeile>{};
    endResetModel();
}

void TSchuelermodell::SetzeHeute(const QDate& Neu) {
    if (Neu == Tag)
        return;
    Tag = Neu;
    // The day affects dates, marking and the colour of whole rows, so the full table is announced.
    // Unlike a reset this keeps the selection, and the proxy can sort again by the new keys. An
    // empty table has no last row to name, hence the check.
    if (!Zeilen.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ANZAHL_SPALTEN - 1));
}

void TSchuelermodell::SetzeGrenze(int Neu) {
    if (Neu == Tage)
        return;
    Tage = Neu;
    if (!Zeilen.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ANZAHL_SPALTEN - 1));
}

int TSchuelermodell::rowCount(const QModelIndex& Eltern) const {
    // A table has no rows below a cell, so a valid parent gets 0, here and in columnCount.
    return Eltern.isValid() ? 0 : static_cast<int>(Zeilen.size());
}

int TSchuelermodell::columnCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() ? 0 : ANZAHL_SPALTEN;
}

const QString& TSchuelermodell::Name(int Zeile) const {
    return Daten->Spielername(Schueler(Zeile).SpielerNr);
}

bool TSchuelermodell::Markiert(int Zeile) const {
    return IstMarkiert(Schueler(Zeile), Tag, Tage);
}

int TSchuelermodell::AnzahlMarkiert() const {
    int Anzahl = 0;
    // Uses the same test as the row colouring, so the number always agrees with the rows that are
    // marked.
    for (const TSchuelerzeile& Zeile : Zeilen)
        Anzahl += IstMarkiert(Zeile, Tag, Tage) ? 1 : 0;
    return Anzahl;
}

int TSchuelermodell::ZeileVon(const QString& Gesucht) const {
    if (!Daten)
        return -1;
    // The byte array needs a name of its own: the string_view below only points into it and would
    // dangle with a temporary.
    const QByteArray Text = Gesucht.toUtf8();
    const std::int64_t Nr = Daten->SucheSpieler(std::string_view(Text.data(), Text.size()));
    if (Nr < 0)
        return -1;
    // Looks for the pupil's number instead of taking it as the row, so the result holds for rows
    // in any order.
    for (std::size_t i = 0; i < Zeilen.size(); ++i)
        if (Zeilen[i].SpielerNr == static_cast<std::uint32_t>(Nr))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> TSchuelermodell::Ergebniszeilen(int Zeile) const {
    std::vector<std::string> Liste;
    // The texts are copied into strings of their own, so the list stays valid when SetzeDaten
    // replaces the data.
    for (const std::uint32_t i : Daten->ZeilenVon(Schueler(Zeile).SpielerNr))
        Liste.emplace_back(Daten->Text(i));
    return Liste;
}

QString TSchuelermodell::Datum(std::int64_t Zeitpunkt) const {
    const std::optional<qint64> Seit = TageSeit(Zeitpunkt, Tag);
    // Checked first, because the marker for a missing moment must not be formatted as a date.
    if (!Seit)
        return QStringLiteral("–");
    return QStringLiteral("%1 (%2)").arg(
        AlsDatumZeit(Zeitpunkt).date().toString(QStringLiteral("dd.MM.yyyy")),
        FormatiereTageSeit(*Seit));
}

// Every column answers with a double, so the proxy compares numbers only, and missing values share
// KEIN_WERT.
double TSchuelermodell::Schluessel(const TSchuelerzeile& Zeile, int Spalte) const {
    const auto Zeitpunkt = [](std::int64_t Wert) {
        return Wert == KEIN_ZEITPUNKT ? KEIN_WERT : static_cast<double>(Wert);
    };
    switch (Spalte) {
    // front() requires that the pupil has at least one line in the data.
    case NAME:
        // The place of the name in the table's alphabetical order, from any of its rows.
        return Daten->Schluessel(SPIELER, Daten->ZeilenVon(Zeile.SpielerNr).front());
    case WETTBEWERBE:
        return Zeile.Wettbewerbe;
    case ERSTER:
        return Zeitpunkt(Zeile.Erster);
    case LETZTER:
        return Zeitpunkt(Zeile.Letzter);
    case BESTE:
        return WertOder(Zeile.Beste);
    case LETZTE:
        return WertOder(Zeile.Letzte);
    case TREND:
        return WertOder(Zeile.Trend);
    // The count is scaled down so that it only decides between equal highest levels: 1, 2, 3 gives
    // 3.003 and comes after a lone 3 with 3.001, but before a lone 5 with 5.001.
    case STUFEN:
        // By the highest level, then by how many.
        return Zeile.Stufen.empty() ? KEIN_WERT
                                    : Zeile.Stufen.back() + Zeile.Stufen.size() / 1000.0;
    case HINWEIS: {
        // The marked ones by the length of their pause, the longest (or undated) last.
        if (!IstMarkiert(Zeile, Tag, Tage))
            return KEIN_WERT;
        // A marked pupil with a pause of 45 days gets 45. Without a date the key is plus infinity,
        // at the opposite end from the unmarked ones with minus infinity.
        const std::optional<qint64> Seit = TageSeit(Zeile.Letzter, Tag);
        return Seit ? static_cast<double>(*Seit) : std::numeric_limits<double>::infinity();
    }
    default:
        return 0.0;
    }
}

QVariant TSchuelermodell::data(const QModelIndex& Index, int Rolle) const {
    if (!Index.isValid() || Index.row() >= rowCount())
        return {};
    const TSchuelerzeile& Zeile = Schueler(Index.row());
    const int Spalte = Index.column();
    const bool Markierung = IstMarkiert(Zeile, Tag, Tage);
    const std::optional<qint64> Seit = TageSeit(Zeile.Letzter, Tag);
    // A lambda, so that the sentence is put together only when a tooltip or description asks for
    // it and not for every other role.
    const auto Hinweis = [&] {
        return Seit ? QStringLiteral("Seit %1 Tagen kein Wettbewerb").arg(*Seit)
                    : QStringLiteral("Kein Wettbewerb mit lesbarem Datum");
    };
    switch (Rolle) {
    case SORTIER_ROLLE:
        return Schluessel(Zeile, Spalte);
    case MARKIERT_ROLLE:
        return Markierung;
    case Qt::DisplayRole:
        switch (Spalte) {
        case NAME:
            return Daten->Spielername(Zeile.SpielerNr);
        case WETTBEWERBE:
            // The damaged lines are already part of the first number: 7 lines with 2 damaged read
            // "7 (2 beschädigt)".
            return Zeile.Beschaedigt > 0 ? QStringLiteral("%1 (%2 beschädigt)")
                                               .arg(Zeile.Wettbewerbe)
                                               .arg(Zeile.Beschaedigt)
                                         : QString::number(Zeile.Wettbewerbe);
        case ERSTER:
            return Datum(Zeile.Erster);
        case LETZTER:
            return Datum(Zeile.Letzter);
        case BESTE:
            return Zeile.Beste ? QString::number(*Zeile.Beste) : QStringLiteral("–");
        case LETZTE:
            return Zeile.Letzte ? QString::number(*Zeile.Letzte) : QStringLiteral("–");
        case TREND:
            return Zeile.Trend ? FormatiereTrend(Zeile) : QStringLiteral("–");
        case STUFEN:
            return FormatiereStufen(Zeile.Stufen);
        case HINWEIS:
            // Distinguishes the two reasons for a marking: a pause that is too long, or no
            // readable date at all.
            return Markierung ? (Seit ? QStringLiteral("Pause: %1 Tage").arg(*Seit)
                                      : QStringLiteral("ohne Datum"))
                              : QString();
        default:
            return {};
        }
    case Qt::ToolTipRole:
    // The description repeats the tooltip for screen readers, which cannot convey the colour and
    // icon of a marked row.
    case Qt::AccessibleDescriptionRole:
        if (Spalte == TREND)
            return BeschreibeTrend(Zeile);
        if (Markierung && (Spalte == NAME || Spalte == HINWEIS || Spalte == LETZTER))
            return Hinweis();
        return {};
    case Qt::DecorationRole:
        if (Markierung && (Spalte == NAME || Spalte == HINWEIS))
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::BackgroundRole:
        return Markierung ? QVariant(QBrush(QColor(255, 236, 200))) : QVariant();
    case Qt::ForegroundRole:
        // Goes with the light background above: in a dark colour scheme the default text would be
        // light and hardly readable on it.
        return Markierung ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::TextAlignmentRole:
        // Numbers are aligned to the right so that their digits line up and sizes compare at a
        // glance.
        if (Spalte == WETTBEWERBE || Spalte == BESTE || Spalte == LETZTE || Spalte == TREND)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TSchuelermodell::headerData(int Abschnitt, Qt::Orientation Richtung, int Rolle) const {
    // Rows have no headings; the view hides its vertical header as well.
    if (Richtung != Qt::Horizontal)
        return {};
    if (Rolle == Qt::DisplayRole) {
        switch (Abschnitt) {
        case NAME:
            return QStringLiteral("Name");
        case WETTBEWERBE:
            return QStringLiteral("Wettbewerbe");
        case ERSTER:
            return QStringLiteral("Erster");
        case LETZTER:
            return QStringLiteral("Letzter");
        case BESTE:
            return QStringLiteral("Beste");
        case LETZTE:
            return QStringLiteral("Letzte");
        case TREND:
            return QStringLiteral("Trend");
        case STUFEN:
            return QStringLiteral("Stufen");
        case HINWEIS:
            return QStringLiteral("Hinweis");
        default:
            return {};
        }
    }
    if (Rolle == Qt::ToolTipRole) {
        switch (Abschnitt) {
        case BESTE:
            return QStringLiteral("Die höchste Erfolgszahl");
        case LETZTE:
            return QStringLiteral("Die Erfolgszahl des letzten Wettbewerbs");
        case TREND:
            // The number comes from the constant, so the explanation follows when the length of
            // the trend is changed.
            return QStringLiteral(
                       "Wie sich die Erfolgszahl über die letzten %1 Wettbewerbe im Mittel je "
                       "Wettbewerb verändert hat (Ausgleichsgerade)")
                .arg(TRENDERGEBNISSE);
        default:
            return {};
        }
    }
    return {};
}

} // namespace fribo
