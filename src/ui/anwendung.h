#pragma once
// The application object with the program's one error boundary.

#include <QApplication>
#include <QString>

#include <functional>

namespace fribo {

// An exception that escapes an event handler ends that handler; its message is shown to
// the user and the program goes on.
class TFriboAnwendung : public QApplication {
    Q_OBJECT
public:
    using TFehlermelder = std::function<void(const QString& Meldung)>;

    TFriboAnwendung(int& argc, char** argv);

    bool notify(QObject* Empfaenger, QEvent* Ereignis) override;

    // Replaces the message box, e.g. by a recorder in tests.
    void SetzeFehlermelder(TFehlermelder Melder);

    // Shows Meldung in a modal error box.
    static void ZeigeFehlerbox(const QString& Meldung);

private:
    TFehlermelder Fehlermelder;
};

} // namespace fribo
