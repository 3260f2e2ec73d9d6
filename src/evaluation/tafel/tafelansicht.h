#pragma once
// The rows of the class board: a table model (so that screen readers read the board as a
// table) and a table view that draws the rows large, lets rows that change places glide to
// their new place, and lets the highlight of a new result fade. Idle, it runs no timer.

#include "evaluation/tafel/tafeldaten.h"
#include "support/regional.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QTableView>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>
#include <vector>

namespace fribo {

class TTafelmodell : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TSpalte { PLATZ, SPIELER, STUFE, ERFOLGSZAHL, QUOTE, ANZAHL_SPALTEN };

    explicit TTafelmodell(const TRegionaleEinstellungen& Regional, QObject* Eltern = nullptr);

    void SetzeZeilen(std::vector<TTafelzeile> Neu);
    const std::vector<TTafelzeile>& Zeilen() const { return Inhalt; }
    // Takes the mark "neue Bestleistung" off row Zeile.
    void EntferneBestleistung(int Zeile);
    // The text of a cell as shown.
    QString Text(int Zeile, int Spalte) const;

    int rowCount(const QModelIndex& Eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& Eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Rolle = Qt::DisplayRole) const override;
    QVariant headerData(int Abschnitt, Qt::Orientation Richtung,
                        int Rolle = Qt::DisplayRole) const override;

private:
    TRegionaleEinstellungen Regional;
    std::vector<TTafelzeile> Inhalt;
};

// The colours of the board: black on white or white on black, after the desktop's palette.
struct TTafelfarben {
    QColor Hintergrund, Text, Streifen, Kopf, KopfText, Hervorhebung, Bestleistung, Warnung;
    static TTafelfarben Fuer(bool Dunkel);
};

class TTafelansicht : public QTableView {
    Q_OBJECT
public:
    // How long the highlight of a new result takes to fade, and how long the mark "neue
    // Bestleistung" stays.
    static constexpr int HERVORHEBUNG_MS = 10000;
    static constexpr int BESTLEISTUNG_MS = 60000;
    static constexpr int BEWEGUNG_MS = 300;

    explicit TTafelansicht(const TRegionaleEinstellungen& Regional, QWidget* Eltern = nullptr);

    // Shows the rows of Tafel. Lebendig: Tafel follows the board shown (the file was read
    // again), so rows whose pupil was on it glide from their old place, rows marked new are
    // highlighted and running marks stay; otherwise the rows simply appear. The same rows as
    // shown change nothing.
    void ZeigeTafel(const TTafel& Tafel, bool Lebendig);
    // Sets the type size (pixels of the row text) and with it the row height and the columns.
    void SetzeSchrift(int Pixel);
    void SetzeFarben(const TTafelfarben& Neu);
    // The text shown when the board has no row.
    void SetzeLeertext(const QString& Text);
    const QString& Leertext() const { return Leer; }

    const TTafelmodell& Modell() const { return Zeilen; }
    // How many rows fit without scrolling.
    int SichtbareZeilen() const;
    // Anything moving or fading, or a mark waiting to be taken off.
    bool Bewegt() const;
    // Rows gliding to their new places.
    bool Gleitet() const { return Bewegung.state() == QAbstractAnimation::Running; }
    // The name of row Zeile as it fits its column, shortened with "…", and whether the mark
    // "neue Bestleistung" stands beside it.
    struct TNamenszelle {
        QString Text;
        bool MitMarke = false;
    };
    TNamenszelle Namenszelle(int Zeile) const;
    // The strength of the highlight of row Zeile, 1 (new) to 0 (none).
    double Hervorhebung(int Zeile) const;

    // Replaces the clock of the fading (milliseconds of a steady clock), for tests.
    void SetzeUhr(std::function<qint64()> Neu) { Uhr = std::move(Neu); }
    // What the fading timer and the mark timer do on their events, callable from tests.
    void Verblasse();
    void NimmMarkenAb();

signals:
    // The number of rows that fit, or of rows, changed.
    void ZeilenGeaendert();

protected:
    void paintEvent(QPaintEvent* Ereignis) override;
    void resizeEvent(QResizeEvent* Ereignis) override;
    void scrollTo(const QModelIndex& Index, ScrollHint Hinweis = EnsureVisible) override;
    void wheelEvent(QWheelEvent* Ereignis) override;

private:
    void SetzeSpalten();
    void PlaneMarkenende();
    void ZeichneZeile(QPainter& Maler, int Zeile, int Oben);

    TTafelmodell Zeilen;
    TTafelfarben Farben = TTafelfarben::Fuer(false);
    QString Leer;
    int Schrift = 32;
    int Zeilenhoehe = 46;
    std::function<qint64()> Uhr;
    // Where each row stood before the last change, for the gliding.
    std::vector<int> AltePosition;
    QVariantAnimation Bewegung;
    QTimer Verblassen;
    QTimer Markenende;
    QHash<QString, qint64> NeuSeit;         // pupil -> when their new result arrived
    QHash<QString, qint64> BestleistungBis; // pupil -> when the mark goes
};

} // namespace fribo
