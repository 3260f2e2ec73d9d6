#pragma once
// Joins the pupil overview to the main window: "Ansicht → Schüler" (Ctrl+L) opens it, made at
// its first use. Not Ctrl+U: on Linux the name filter's line edit takes that to clear itself.

#include "evaluation/schueler/formschueler.h"

#include <QObject>

#include <memory>

class QAction;

namespace fribo {

class TFormAuswertung;
class TPflege;

class TSchueleranbindung : public QObject {
    Q_OBJECT
public:
    TSchueleranbindung(TFormAuswertung& Fenster, TPflege& Pflege, TFormSchueler::TUhr Uhr = {});

    // The overview in front.
    void Zeige();
    // The overview, made when it is first asked for.
    TFormSchueler& Form();
    QAction& Aktion() const { return *Oeffnen; }

private:
    TFormAuswertung& Fenster;
    TPflege& Pflege;
    TFormSchueler::TUhr Uhr;
    TFormSchueler* Uebersicht = nullptr; // a child window of Fenster
    QAction* Oeffnen;
};

} // namespace fribo
