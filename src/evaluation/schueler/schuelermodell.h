#pragma once
// The table of the pupil overview: one row per pupil with the figures of schuelerdaten.h,
// the days counted to a given today and the pupils without a recent competition marked. Sorted
// through a proxy by SORTIER_ROLLE: numbers as numbers, dates as dates, names alphabetically.

#include "evaluation/ranglistendaten.h"
#include "evaluation/schueler/schuelerdaten.h"

#include <QAbstractTableModel>
#include <QDate>

#include <memory>
#include <string>
#include <vector>

namespace fribo {

class TSchuelermodell : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TSpalte { NAME, WETTBEWERBE, ERSTER, LETZTER, BESTE, LETZTE, TREND, STUFEN, HINWEIS };
    static constexpr int ANZAHL_SPALTEN = HINWEIS + 1;
    // A double to sort by; what has no value sorts first in an ascending order.
    static constexpr int SORTIER_ROLLE = Qt::UserRole + 1;
    // True for a marked pupil.
    static constexpr int MARKIERT_ROLLE = Qt::UserRole + 2;

    explicit TSchuelermodell(QObject* Eltern = nullptr);

    // The pupils of Daten (null: none), their figures worked out already; resets the model.
    void SetzeDaten(std::shared_ptr<const TRanglistendaten> Daten,
                    std::vector<TSchuelerzeile> Zeilen);
    // The day the days are counted to, and from how many days on a pupil is marked.
    void SetzeHeute(const QDate& Tag);
    void SetzeGrenze(int Tage);
    const QDate& Heute() const { return Tag; }
    int Grenze() const { return Tage; }

    int rowCount(const QModelIndex& Eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& Eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Rolle = Qt::DisplayRole) const override;
    QVariant headerData(int Abschnitt, Qt::Orientation Richtung,
                        int Rolle = Qt::DisplayRole) const override;

    const TSchuelerzeile& Schueler(int Zeile) const {
        return Zeilen[static_cast<std::size_t>(Zeile)];
    }
    const QString& Name(int Zeile) const;
    bool Markiert(int Zeile) const;
    // How many pupils are marked.
    int AnzahlMarkiert() const;
    // The row of the pupil of exactly this name, or -1.
    int ZeileVon(const QString& Name) const;
    // The pupil's lines as the file holds them (without the carriage return), in file order.
    std::vector<std::string> Ergebniszeilen(int Zeile) const;

private:
    QString Datum(std::int64_t Zeitpunkt) const;
    double Schluessel(const TSchuelerzeile& Zeile, int Spalte) const;

    std::shared_ptr<const TRanglistendaten> Daten;
    std::vector<TSchuelerzeile> Zeilen;
    QDate Tag = QDate::currentDate();
    int Tage = 14;
};

} // namespace fribo
