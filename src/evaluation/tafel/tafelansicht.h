#pragma once
// The rows of the class board: a table model (so that screen readers read the board as a
// table) and a table view that draws the rows large, lets rows that change places glide to
// their new place, lets the highlight of a new result fade, and turns its pages when more
// rows than fit are on it. Idle, it runs no timer but the one that turns the pages.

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
    // ZEIT: seconds per task and decimals; the model has that column only while a row has
    // them, so a board of results without a task record looks and reads as before.
    enum TSpalte { PLATZ, SPIELER, STUFE, ERFOLGSZAHL, QUOTE, ZEIT, ANZAHL_SPALTEN };

    explicit TTafelmodell(const TRegionaleEinstellungen& Regional, QObject* Eltern = nullptr);

    void SetzeZeilen(std::vector<TTafelzeile> Neu);
    const std::vector<TTafelzeile>& Zeilen() const { return Inhalt; }
    // Takes the mark "neue Bestleistung" off row Zeile.
    void EntferneBestleistung(int Zeile);
    // Names shown as initials ("L. M."), told apart from each other.
    void SetzeInitialen(bool Neu);
    bool Initialen() const { return MitInitialen; }
    // The text of a cell as shown.
    QString Text(int Zeile, int Spalte) const;
    // The name of the pupil of row Zeile as stored.
    QString Name(int Zeile) const;
    // Whether a row has its seconds per task from the task record.
    bool HatZeiten() const { return MitZeiten; }

    int rowCount(const QModelIndex& Eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& Eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Rolle = Qt::DisplayRole) const override;
    QVariant headerData(int Abschnitt, Qt::Orientation Richtung,
                        int Rolle = Qt::DisplayRole) const override;

private:
    void BildeAnzeigenamen();

    TRegionaleEinstellungen Regional;
    std::vector<TTafelzeile> Inhalt;
    bool MitInitialen = false;
    bool MitZeiten = false;
    QStringList Anzeigenamen; // of Inhalt, with initials on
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
    // How long a page stays when the rows fill more than one.
    static constexpr int SEITE_MS = 10000;

    explicit TTafelansicht(const TRegionaleEinstellungen& Regional, QWidget* Eltern = nullptr);

    // Shows the rows of Tafel. Lebendig: Tafel follows the board shown (the file was read
    // again), so rows whose pupil was on it glide from their old place, rows marked new are
    // highlighted and running marks stay, and the page with the best of the new rows is shown
    // (its pupil has just saved and looks for it) for a whole turn; otherwise the rows simply
    // appear on the first page. The same rows as shown change nothing.
    void ZeigeTafel(const TTafel& Tafel, bool Lebendig);
    // Sets the type size (pixels of the row text) and with it the row height and the columns.
    void SetzeSchrift(int Pixel);
    void SetzeFarben(const TTafelfarben& Neu);
    // The text shown when the board has no row.
    void SetzeLeertext(const QString& Text);
    const QString& Leertext() const { return Leer; }

    const TTafelmodell& Modell() const { return Zeilen; }
    void SetzeInitialen(bool Neu);
    // How many rows fit without scrolling.
    int SichtbareZeilen() const;
    // The pages the rows fill (at least 1) and the one shown, from 0.
    int Seiten() const;
    int Seite() const { return Aktuelle; }
    // The first row of the page shown.
    int ErsteZeile() const { return Aktuelle * std::max(1, SichtbareZeilen()); }
    // Whether the pages turn by themselves.
    bool Blaettert() const { return Blaettern.isActive(); }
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
    // The next page, after the last the first again: what the page timer does.
    void Blaettere();

signals:
    // The number of rows that fit, or of rows, or the page shown changed.
    void ZeilenGeaendert();

protected:
    void paintEvent(QPaintEvent* Ereignis) override;
    void resizeEvent(QResizeEvent* Ereignis) override;
    void scrollTo(const QModelIndex& Index, ScrollHint Hinweis = EnsureVisible) override;
    void wheelEvent(QWheelEvent* Ereignis) override;

private:
    void SetzeSpalten();
    void PlaneMarkenende();
    // Keeps the page shown among the pages there are and the timer running while there are
    // several.
    void PruefeSeiten();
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
    QTimer Blaettern;
    int Aktuelle = 0;                       // the page shown
    QHash<QString, qint64> NeuSeit;         // pupil -> when their new result arrived
    QHash<QString, qint64> BestleistungBis; // pupil -> when the mark goes
};

} // namespace fribo
