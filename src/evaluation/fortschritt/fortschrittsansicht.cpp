#include "evaluation/fortschritt/fortschrittsansicht.h"

#include "evaluation/fortschritt/fortschrittsdiagramm.h"

#include <QChartView>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fribo {

TFortschrittsansicht::TFortschrittsansicht(QWidget* Eltern)
    : QWidget(Eltern), Stapel(new QStackedWidget(this)), Hinweis(new QLabel),
      Diagrammansicht(new QChartView), Diagramm(new TFortschrittsdiagramm),
      Auslassungen(new QLabel(this)) {
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    Hinweis->setTextFormat(Qt::PlainText);
    Hinweis->setAlignment(Qt::AlignCenter);
    Hinweis->setWordWrap(true);
    Hinweis->setMargin(12);

    // The view owns the chart from here on.
    Diagrammansicht->setObjectName(QStringLiteral("Diagramm"));
    Diagrammansicht->setChart(Diagramm);
    Diagrammansicht->setRenderHint(QPainter::Antialiasing);
    Diagrammansicht->setMinimumSize(360, 240);
    Diagrammansicht->setAccessibleName(QStringLiteral("Fortschritt"));

    Auslassungen->setObjectName(QStringLiteral("Auslassungen"));
    Auslassungen->setTextFormat(Qt::PlainText);
    Auslassungen->setWordWrap(true);
    Auslassungen->setVisible(false);
    Auslassungen->setContentsMargins(8, 2, 8, 4);

    Stapel->addWidget(Hinweis);
    Stapel->addWidget(Diagrammansicht);
    auto* Anordnung = new QVBoxLayout(this);
    Anordnung->setContentsMargins(0, 0, 0, 0);
    Anordnung->addWidget(Stapel, 1);
    Anordnung->addWidget(Auslassungen);
    ZeigeHinweis();
}

void TFortschrittsansicht::ZeigeSchueler(const QString& Name,
                                         const TSchuelerErgebnisse& Ergebnisse) {
    Daten = BerechneFortschritt(Ergebnisse);
    const QString Auslassungstext = FormatiereAuslassungen(Daten);
    Auslassungen->setText(Auslassungstext);
    Auslassungen->setVisible(!Auslassungstext.isEmpty());
    if (Ergebnisse.empty()) {
        ZeigeText(QStringLiteral("Von %1 ist kein Ergebnis gespeichert.").arg(Name));
        return;
    }
    if (Daten.Punkte.empty()) {
        ZeigeText(QStringLiteral("Kein Ergebnis von %1 lässt sich einzeichnen.").arg(Name));
        return;
    }
    Diagramm->setTitle(QStringLiteral("Fortschritt von %1").arg(Name.toHtmlEscaped()));
    Diagramm->Zeige(Daten);
    Stapel->setCurrentWidget(Diagrammansicht);
}

void TFortschrittsansicht::ZeigeHinweis() {
    Daten = {};
    Auslassungen->clear();
    Auslassungen->setVisible(false);
    ZeigeText(QStringLiteral(
        "Wählen Sie einen Schüler in der Tabelle aus oder filtern Sie nach seinem Namen."));
}

void TFortschrittsansicht::ZeigeText(const QString& Text) {
    Hinweis->setText(Text);
    Stapel->setCurrentWidget(Hinweis);
}

} // namespace fribo
