#pragma once
// The application object that Fribo and fribo-auswertung share: Qt's own texts in the user's
// language, screen-reader names for combo boxes, and the error boundary.

#include <QApplication>
#include <QString>

#include <functional>

class QCoreApplication;

namespace fribo {

// Loads Qt's translation of its own texts (context menus, standard buttons, file error
// reasons) for the user's language, where Qt has one.
void InstalliereUebersetzung(QCoreApplication& Anwendung);

// An exception that escapes an event handler is reported through the error melder and the
// program goes on. Handlers that can throw run through FuehreAbgesichertAus (abgesichert.h);
// notify() only catches what still slips through.
class TAnwendung : public QApplication {
    Q_OBJECT
public:
    using TFehlermelder = std::function<void(const QString& Meldung)>;

    // Melder shows a message to the user, e.g. in a message box.
    TAnwendung(int& argc, char** argv, TFehlermelder Melder);

    bool notify(QObject* Empfaenger, QEvent* Ereignis) override;

    // Replaces the melder, e.g. by a recorder in tests.
    void SetzeFehlermelder(TFehlermelder Melder);

    // Reports Meldung through the running application's melder; without a TAnwendung, as a
    // warning on standard error.
    static void MeldeFehler(const QString& Meldung);

private:
    TFehlermelder Fehlermelder;
};

} // namespace fribo
