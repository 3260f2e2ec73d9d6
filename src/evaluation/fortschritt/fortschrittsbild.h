#pragma once
// The progress chart on screen: a widget that paints TFortschrittsdiagramm over its whole area
// and tells a screen reader in words what the chart shows. Hovering a point shows it in words
// (BeschreibePunkt) as a tooltip; with the keyboard focus the arrow keys, Home and End choose
// a point, which is ringed, shown so and given as the accessible description.

#include "evaluation/fortschritt/fortschrittsdiagramm.h"

#include <QWidget>

namespace fribo {

// What the chart of Name's results shows, in German sentences for a screen reader: how many
// results over which days and levels, the best Erfolgszahl and its date, the latest result.
QString BeschreibeFortschritt(const QString& Name, const TFortschrittsdaten& Daten);

class TFortschrittsbild : public QWidget {
    Q_OBJECT

public:
    explicit TFortschrittsbild(QWidget* Eltern = nullptr);

    // Shows Name's chart and describes it; repaints.
    void Zeige(const QString& Name, const TFortschrittsdaten& Daten);

    const TFortschrittsdiagramm& Diagramm() const { return Inhalt; }

    // The text of the point under Ort (widget coordinates); empty when there is none.
    QString TextBei(QPointF Ort) const;

protected:
    bool event(QEvent* Ereignis) override;
    void keyPressEvent(QKeyEvent* Ereignis) override;
    void paintEvent(QPaintEvent* Ereignis) override;
    void changeEvent(QEvent* Ereignis) override;
    // The dotted frame of the keyboard focus comes and goes.
    void focusInEvent(QFocusEvent* Ereignis) override;
    void focusOutEvent(QFocusEvent* Ereignis) override;

private:
    // Chooses the point Index (-1: none) and says so.
    void Waehle(int Index);

    TFortschrittsdiagramm Inhalt;
    QString Name;
    QString Beschreibung; // of the whole chart
};

} // namespace fribo
