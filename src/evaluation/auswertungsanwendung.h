#pragma once
// The application object of fribo-auswertung with its one error boundary.

#include <QApplication>

namespace fribo {

// An exception that escapes an event handler ends that handler; its message is shown in a
// box and the program goes on.
class TAuswertungsanwendung : public QApplication {
    Q_OBJECT
public:
    TAuswertungsanwendung(int& argc, char** argv);

    bool notify(QObject* Empfaenger, QEvent* Ereignis) override;
};

} // namespace fribo
