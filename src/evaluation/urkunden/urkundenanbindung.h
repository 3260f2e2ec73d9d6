#pragma once
// Joins the certificates to the main window: "Datei → Urkunden…", enabled while a file is
// loaded, opens the dialog on the rows the window shows.

#include <QObject>

class QAction;

namespace fribo {

class TFormAuswertung;
class TFormUrkunden;

class TUrkundenanbindung : public QObject {
    Q_OBJECT
public:
    explicit TUrkundenanbindung(TFormAuswertung& Fenster);

    QAction& Aktion() const { return *Urkunden; }
    // The dialog on the rows loaded now, beside the window; brings it to the front when it is
    // open already.
    void Zeige();
    // The open dialog, or null.
    TFormUrkunden* Dialog() const;

private:
    TFormAuswertung& Fenster;
    QAction* Urkunden;
};

} // namespace fribo
