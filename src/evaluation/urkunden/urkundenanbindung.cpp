/*
 * Puts the certificates action into the main window and connects it with the dialog. No pointer to
 * the dialog is stored: it is looked up among the window's direct children, so a closed one leaves
 * nothing dangling. Each finished load sets the action's state and passes the rows on to an open
 * dialog.
 */
#include "evaluation/urkunden/urkundenanbindung.h"

#include "evaluation/formauswertung.h"
#include "evaluation/urkunden/formurkunden.h"
#include "widgets/abgesichert.h"

#include <QAction>

namespace fribo {

TUrkundenanbindung::TUrkundenanbindung(TFormAuswertung& Hauptfenster)
    : QObject(&Hauptfenster), Fenster(Hauptfenster),
      Urkunden(new QAction(QStringLiteral("&Urkunden…"), this)) {
    Urkunden->setObjectName(QStringLiteral("AktionUrkunden"));
    Urkunden->setEnabled(false);
    Fenster.BringeAktionenEin(TMenueplatz::Ausgabe, {Urkunden});
    connect(Urkunden, &QAction::triggered, this, Abgesichert([this] { Zeige(); }));
    connect(&Fenster, &TFormAuswertung::Geladen, this, [this] {
        const bool Geladen = Fenster.Modell().Daten() != nullptr;
        // Without data the action is locked, and an open dialog keeps the rows it has.
        Urkunden->setEnabled(Geladen);
        // The open dialog follows the table: a pupil's new result counts too.
        if (TFormUrkunden* Offen = Dialog(); Offen && Geladen)
            Offen->NimmDaten(Fenster.Modell().GeteilteDaten(), Fenster.Dateipfad());
    });
}

TFormUrkunden* TUrkundenanbindung::Dialog() const {
    return Fenster.findChild<TFormUrkunden*>(QString(), Qt::FindDirectChildrenOnly);
}

void TUrkundenanbindung::Zeige() {
    if (TFormUrkunden* Offen = Dialog()) {
        Offen->raise();
        Offen->activateWindow();
        return;
    }
    // Zeige is public and can be called while the action is disabled.
    if (!Fenster.Modell().Daten())
        return;
    auto* Neu = new TFormUrkunden(Fenster.Modell().GeteilteDaten(), Fenster.Dateipfad(),
                                  QDate::currentDate(), &Fenster);
    // Otherwise the closed dialog would live on hidden as a child, and Dialog() would still find
    // it.
    Neu->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the table stays usable beside it, and F1 opens the help at its section.
    Neu->show();
}

} // namespace fribo
