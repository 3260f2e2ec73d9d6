#pragma once
// The progress chart on screen: a widget that paints TFortschrittsdiagramm over its whole area
// and tells a screen reader in words what the chart shows.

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

protected:
    void paintEvent(QPaintEvent* Ereignis) override;
    void changeEvent(QEvent* Ereignis) override;
    // The dotted frame of the keyboard focus comes and goes.
    void focusInEvent(QFocusEvent* Ereignis) override;
    void focusOutEvent(QFocusEvent* Ereignis) override;

private:
    TFortschrittsdiagramm Inhalt;
};

} // namespace fribo
