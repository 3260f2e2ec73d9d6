/*
 * Switches a stack between a centred text and the chart, with a line about left-out results below.
 * ZeigeSchueler stores its arguments and Zeichne computes everything from that store, so the
 * model's signal can repeat the drawing without the caller. ZeigeHinweis empties the store and
 * clears Gewaehlt; after that the signal draws nothing until a pupil is chosen again.
 */
#include "evaluation/fortschritt/fortschrittsansicht.h"

#include "evaluation/fortschritt/fortschrittsbild.h"
#include "evaluation/ranglistenmodell.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fribo {

TFortschrittsansicht::TFortschrittsansicht(QWidget* Eltern)
    : QWidget(Eltern), Stapel(new QStackedWidget(this)), Hinweis(new QLabel),
      Bild(new TFortschrittsbild), Auslassungen(new QLabel(this)) {
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    // The pupil's name goes into this text; as plain text a "<" in it appears as typed.
    Hinweis->setTextFormat(Qt::PlainText);
    Hinweis->setAlignment(Qt::AlignCenter);
    Hinweis->setWordWrap(true);
    Hinweis->setMargin(12);

    Bild->setMinimumSize(360, 240);

    Auslassungen->setObjectName(QStringLiteral("Auslassungen"));
    Auslassungen->setTextFormat(Qt::PlainText);
    Auslassungen->setWordWrap(true);
    Auslassungen->setVisible(false);
    Auslassungen->setContentsMargins(8, 2, 8, 4);

    // Hinweis and Bild were made without a parent; the stack becomes their parent here and deletes
    // them.
    Stapel->addWidget(Hinweis);
    Stapel->addWidget(Bild);
    auto* Anordnung = new QVBoxLayout(this);
    Anordnung->setContentsMargins(0, 0, 0, 0);
    Anordnung->addWidget(Stapel, 1);
    Anordnung->addWidget(Auslassungen);
    ZeigeHinweis();
}

void TFortschrittsansicht::ZeigeSchueler(const QString& NeuerName,
                                         const TSchuelerErgebnisse& NeueErgebnisse,
                                         const QDate& NeuesHeute) {
    Gewaehlt = true;
    Name = NeuerName;
    Ergebnisse = NeueErgebnisse;
    Heute = NeuesHeute;
    Zeichne();
}

void TFortschrittsansicht::FolgeAngaben(const TRanglistenModell& Modell) {
    Angabenmodell = &Modell;
    // The context object this ends the connection when the view is destroyed.
    connect(&Modell, &TRanglistenModell::ErgebnisangabenGesetzt, this, [this] {
        if (Gewaehlt)
            Zeichne();
    });
}

void TFortschrittsansicht::Zeichne() {
    // Computed before the early returns below, so that GibMirDaten and the note match this pupil
    // even when only a text is shown.
    Daten = BerechneFortschritt(Ergebnisse, Heute,
                                Angabenmodell ? Angabenmodell->Ergebnisangaben() : nullptr);
    const QString Auslassungstext = FormatiereAuslassungen(Daten);
    Auslassungen->setText(Auslassungstext);
    Auslassungen->setVisible(!Auslassungstext.isEmpty());
    if (Ergebnisse.empty()) {
        ZeigeText(QStringLiteral("Von %1 ist kein Ergebnis gespeichert.").arg(Name));
        return;
    }
    // There are results, but each is damaged or undated: three damaged ones give this text and the
    // note "3 beschädigte Ergebnisse sind nicht eingezeichnet."
    if (Daten.Punkte.empty()) {
        ZeigeText(QStringLiteral("Kein Ergebnis von %1 lässt sich einzeichnen.").arg(Name));
        return;
    }
    Bild->Zeige(Name, Daten);
    Stapel->setCurrentWidget(Bild);
}

void TFortschrittsansicht::ZeigeHinweis() {
    Daten = {};
    Gewaehlt = false;
    Name.clear();
    Ergebnisse = {};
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
