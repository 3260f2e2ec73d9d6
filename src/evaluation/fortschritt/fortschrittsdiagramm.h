#pragma once
// The progress chart of one pupil: Erfolgszahl over the date as a line with a point per result
// coloured by level, the Quote on a second axis, and the best result marked. Drawn with
// QPainter into any rectangle, so that the view on screen and the printed page draw the same
// chart through one routine.

#include "evaluation/fortschritt/fortschrittsdaten.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace fribo {

// The marker colour of a level; levels outside 1 to 10 are grey.
QColor GibMirStufenfarbe(int Stufe);

// A text of the chart and the box it takes. A turned axis title gives the box it covers.
struct TBeschriftung {
    QString Text; // empty: nothing drawn
    QRectF Rahmen;
};

// A tick of an axis: where it stands along its axis (x for the date, y for the values) and its
// label, whose text is empty where the labels would crowd and every other one is left out.
struct TStrich {
    double Ort = 0.0;
    TBeschriftung Etikett;
};

// The marker of one result: its centre and its level; a result made with decimals is a
// diamond, any other a circle.
struct TMarke {
    QPointF Ort;
    int Stufe = 0;
    bool Kommazahlen = false;
};

struct TLegendeneintrag {
    // KOMMAZAHLEN (the diamond) only when some result was made with decimals.
    enum TArt { QUOTE, ERFOLG, STUFE, KOMMAZAHLEN, BESTES };
    TArt Art = QUOTE;
    int Stufe = 0;  // for STUFE
    QRectF Zeichen; // where its line or circle is drawn
    TBeschriftung Etikett;
};

// Where every part of the chart goes in a target rectangle; Zeichne draws exactly this.
struct TDiagrammaufteilung {
    TBeschriftung Titel;
    QRectF Zeichenflaeche;    // the area inside the axes
    TDatumsachse Datumsachse; // as drawn: fewer ticks on a narrow chart
    std::vector<TStrich> Datumsstriche;
    std::vector<TStrich> Erfolgsstriche;
    std::vector<TStrich> Quotenstriche;
    TBeschriftung Datumstitel;
    TBeschriftung Erfolgstitel;
    TBeschriftung Quotentitel;
    std::vector<QPointF> Erfolgslinie; // one point per result, oldest first
    std::vector<QPointF> Quotenlinie;
    std::vector<TMarke> Marken; // one per result, oldest first
    std::optional<QPointF> Bestort;
    TBeschriftung Bestwert; // the best result's Erfolgszahl beside its ring
    bool LegendeUnten = true;
    std::vector<TLegendeneintrag> Legende;
};

class TFortschrittsdiagramm {
public:
    // The application's font for the labels.
    TFortschrittsdiagramm();

    // Replaces what the chart shows. No title line when Titel is empty.
    void Zeige(TFortschrittsdaten NeueDaten, QString NeuerTitel);
    const TFortschrittsdaten& GibMirDaten() const { return Daten; }
    const QString& GibMirTitel() const { return Titel; }

    // The font of the labels and the legend; the title is a little larger, the axis titles and
    // the best result's number bold. Sizes are taken in pixels of the painter's coordinates.
    void SetzeSchrift(const QFont& Schrift);

    // The layout in Ziel: the legend below in one row (the levels after the first by their
    // number alone where the full names do not fit) or else at the side, fewer date ticks on
    // a narrow chart, and no label over another or outside Ziel.
    TDiagrammaufteilung TeileAuf(const QRectF& Ziel) const;

    // Draws the chart into Ziel, antialiased, and nothing outside it. The painter's state is
    // left as it was; the background is the caller's.
    void Zeichne(QPainter& Maler, const QRectF& Ziel) const;

    // The point (index into the data's Punkte) chosen with the keyboard, ringed in Farbe;
    // -1: none. Zeige chooses none.
    void SetzeAuswahl(int Index, QColor Farbe = Qt::blue);
    int GibMirAuswahl() const { return Auswahl; }

private:
    QFont Beschriftungsschrift() const { return Grundschrift; }
    QFont Titelschrift() const;
    QFont Fettschrift() const;

    TFortschrittsdaten Daten;
    QString Titel;
    QFont Grundschrift; // in pixels
    int Auswahl = -1;
    QColor Auswahlfarbe;
};

// The point whose marker lies under Ort (the nearest within a few pixels of its edge), as an
// index into the data's Punkte; -1 when there is none.
int GibMirPunktBei(const TDiagrammaufteilung& Aufteilung, QPointF Ort);

} // namespace fribo
