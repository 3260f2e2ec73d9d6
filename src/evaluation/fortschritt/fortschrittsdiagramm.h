#pragma once
// The progress chart of one pupil: Erfolgszahl over the date as a line with a point per result
// coloured by level, the Quote on a second axis, and the best result marked. The view on
// screen and the printed page draw the same chart.

#include "evaluation/fortschritt/fortschrittsdaten.h"

#include <QChart>
#include <QColor>

#include <map>

class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace fribo {

// The marker colour of a level; levels outside 1 to 10 are grey.
QColor GibMirStufenfarbe(int Stufe);

class TFortschrittsdiagramm : public QChart {
public:
    explicit TFortschrittsdiagramm(QGraphicsItem* Eltern = nullptr);

    // Replaces the data of the series and the axes' ranges; the series and axes stay.
    void Zeige(const TFortschrittsdaten& Daten);

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* Ereignis) override;

private:
    // Fewer date ticks on a narrow chart, and the legend at the side when it does not fit in
    // one row below: Qt cuts labels short rather than leave one out.
    void RichteNachBreiteAus();
    QScatterSeries* GibMirStufenreihe(int Stufe);
    void SetzeSichtbar(QAbstractSeries* Reihe, bool Sichtbar);

    QDateTimeAxis* Datumsachse;
    QValueAxis* Erfolgsachse;
    QValueAxis* Quotenachse;
    QLineSeries* Erfolgslinie;
    QLineSeries* Quotenlinie;
    QScatterSeries* Bestmarke;
    std::map<int, QScatterSeries*> Stufenreihen;
    QDateTime Erster; // the first and last result shown; invalid while none is
    QDateTime Letzter;
};

} // namespace fribo
