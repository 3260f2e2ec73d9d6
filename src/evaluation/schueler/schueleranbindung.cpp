/*
 * Adds the action for the pupil overview to the main window's view menu; triggering it runs Zeige,
 * which gets the window from Form.
 */
#include "evaluation/schueler/schueleranbindung.h"

#include "evaluation/formauswertung.h"
#include "widgets/abgesichert.h"

#include <QAction>

namespace fribo {

TSchueleranbindung::TSchueleranbindung(TFormAuswertung& Hauptfenster, TPflege& Aenderungen,
                                       TFormSchueler::TUhr NeueUhr)
    : QObject(&Hauptfenster), Fenster(Hauptfenster), Pflege(Aenderungen), Uhr(std::move(NeueUhr)),
      Oeffnen(new QAction(QStringLiteral("&Schüler"), this)) {
    Oeffnen->setObjectName(QStringLiteral("AktionSchueler"));
    Oeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Oeffnen->setStatusTip(QStringLiteral(
        "Jeder Schüler in einer Zeile: Wettbewerbe, erster und letzter, beste und letzte "
        "Erfolgszahl, Trend und Stufen"));
    Fenster.BringeAktionenEin(TMenueplatz::Ansicht, {Oeffnen});
    connect(Oeffnen, &QAction::triggered, this, Abgesichert([this] { Zeige(); }));
}

// Later calls return the same window. The main window is its Qt parent and deletes it, so the
// plain pointer needs no cleanup here.
TFormSchueler& TSchueleranbindung::Form() {
    if (!Uebersicht)
        Uebersicht = new TFormSchueler(Fenster, Pflege, Uhr);
    return *Uebersicht;
}

void TSchueleranbindung::Zeige() {
    TFormSchueler& Form = this->Form();
    Form.show();
    // An overview already open behind other windows would stay there with show alone.
    Form.raise();
    Form.activateWindow();
}

} // namespace fribo
