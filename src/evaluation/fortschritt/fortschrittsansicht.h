#pragma once
// The chart area of the evaluation window: one pupil's progress chart with a note about the
// results left out, or a hint what to do while no pupil is chosen.

#include "evaluation/ergebnis.h"
#include "evaluation/fortschritt/fortschrittsdaten.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace fribo {

class TFortschrittsbild;

class TFortschrittsansicht : public QWidget {
    Q_OBJECT

public:
    explicit TFortschrittsansicht(QWidget* Eltern = nullptr);

    // Shows the chart of one pupil's results (in the file's order) in the same chart widget,
    // its date axis running to Heute.
    void ZeigeSchueler(const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
                       const QDate& Heute = QDate::currentDate());
    // No pupil chosen: says how to choose one.
    void ZeigeHinweis();

    // What the chart shows at present.
    const TFortschrittsdaten& GibMirDaten() const { return Daten; }

private:
    void ZeigeText(const QString& Text);

    QStackedWidget* Stapel;
    QLabel* Hinweis;
    TFortschrittsbild* Bild;
    QLabel* Auslassungen;
    TFortschrittsdaten Daten;
};

} // namespace fribo
