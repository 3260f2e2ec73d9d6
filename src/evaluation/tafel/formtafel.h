#pragma once
// The class board: the best result of each pupil today (or this week, or ever), large enough
// to read from the back of a classroom on a projector. It follows every reload of the file,
// marks what is new, moves "today" on at midnight, turns its pages when the class does not
// fit ("Seite 1 von 2"), shows names as initials if asked, and says when the file cannot be
// read, keeping the last rows. Built in code: its parts are sized from the screen.

#include "evaluation/tafel/tafelansicht.h"
#include "evaluation/tafel/tafeldaten.h"
#include "support/regional.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace fribo {

class TFormTafel : public QWidget {
    Q_OBJECT
public:
    using TUhr = std::function<QDateTime()>;
    using TQuelle = std::function<const TRanglistendaten*()>;
    using TAngabenquelle = std::function<const TErgebnisangaben*()>;

    // Uhr gives the local date and time (the system's when empty).
    explicit TFormTafel(const TRegionaleEinstellungen& Regional, TUhr Uhr = {},
                        QWidget* Eltern = nullptr);

    // Where the rows come from: the data of the file loaded last, null when there is none.
    void SetzeQuelle(TQuelle Neu);
    // Where the seconds and decimals of the rows come from (taken only when made for the
    // data the board shows).
    void SetzeAngabenquelle(TAngabenquelle Neu) { Angabenquelle = std::move(Neu); }
    // A load has finished. The same file read again: the board follows it and marks the new
    // results; another file: its rows simply appear.
    void Aktualisiere(bool AndereDatei = false);
    // Another file: nothing on it counts as new.
    void VergissTafel();
    // 0: every level.
    void SetzeStufe(int Stufe);
    void SetzeZeitraum(TZeitraum Zeitraum);
    // False while the file cannot be read: the board keeps its rows and says so.
    void SetzeErreichbar(bool Erreichbar);
    // When the rows shown were read from the file; invalid: not yet.
    void SetzeStand(QTime Gelesen);
    // Moves "today" on when the date has changed (the midnight timer calls it).
    void PruefeTag();
    // The class's name for the title ("4a"); empty: none.
    void SetzeKlasse(const QString& Name);
    // Names as initials ("L. M."); the box "Initialen" and the key I switch it too.
    void SetzeInitialen(bool Neu);
    bool Initialen() const;

    const TTafel& Tafel() const { return Letzte; }
    TTafelansicht& Ansicht() const { return *Tabelle; }
    // Nothing moves or fades and no mark waits: no timer runs but the one that wakes at
    // midnight and, with several pages, the one that turns them.
    bool Ruht() const { return !Tabelle->Bewegt(); }
    // The type size of the rows for a board of this size, in pixels.
    static int Schriftgroesse(QSize Groesse);

signals:
    // Escape or F11: back to the table.
    void Verlassen();

protected:
    void resizeEvent(QResizeEvent* Ereignis) override;
    void showEvent(QShowEvent* Ereignis) override;
    bool eventFilter(QObject* Ziel, QEvent* Ereignis) override;

private:
    void Baue(bool Lebendig);
    void ZeigeKopf();
    void ZeigeFuss();
    void Skaliere();
    void WendeFarbenAn();
    void PlaneMitternacht();

    TRegionaleEinstellungen Regional;
    TUhr Uhr;
    TQuelle Quelle;
    TAngabenquelle Angabenquelle;
    TTafelauswahl Auswahl;
    TTafel Letzte;
    bool HatTafel = false; // Letzte is the board of the data shown
    bool Veraltet = false; // the data changed while the board was hidden
    bool Erreichbar = true;
    QTime Stand; // when the rows shown were read from the file
    QLabel* Titel;
    QString Klasse;
    QComboBox* Zeitraumwahl;
    QCheckBox* Initialenwahl;
    TTafelansicht* Tabelle;
    QLabel* Seitentext;
    QLabel* Hinweis;
    QLabel* Standtext;
    QTimer Mitternacht;
};

} // namespace fribo
