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
class TRanglistenModell;

class TFortschrittsansicht : public QWidget {
    Q_OBJECT

public:
    explicit TFortschrittsansicht(QWidget* Eltern = nullptr);

    // Shows the chart of one pupil's results (in the file's order) in the same chart widget,
    // its date axis running to Heute; with their seconds and decimals where the model followed
    // (FolgeAngaben) has them for the results' data.
    void ZeigeSchueler(const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
                       const QDate& Heute = QDate::currentDate());
    // From now on takes the seconds and decimals from Modell, and shows the chosen pupil's
    // chart again whenever they arrive (they come after the rows). Modell outlives the view.
    void FolgeAngaben(const TRanglistenModell& Modell);
    // No pupil chosen: says how to choose one.
    void ZeigeHinweis();

    // What the chart shows at present.
    const TFortschrittsdaten& GibMirDaten() const { return Daten; }

private:
    void ZeigeText(const QString& Text);
    void Zeichne();

    QStackedWidget* Stapel;
    QLabel* Hinweis;
    TFortschrittsbild* Bild;
    QLabel* Auslassungen;
    TFortschrittsdaten Daten;
    // What ZeigeSchueler was given, to draw it again with new figures.
    bool Gewaehlt = false;
    QString Name;
    TSchuelerErgebnisse Ergebnisse;
    QDate Heute;
    const TRanglistenModell* Angabenmodell = nullptr;
};

} // namespace fribo
