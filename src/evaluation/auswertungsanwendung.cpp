#include "evaluation/auswertungsanwendung.h"

#include "widgets/zugang.h"

#include <QMessageBox>

#include <exception>

namespace fribo {

TAuswertungsanwendung::TAuswertungsanwendung(int& argc, char** argv) : QApplication(argc, argv) {
    // The level filter is announced as "Stufe", not by the level it shows.
    InstalliereZugang();
}

bool TAuswertungsanwendung::notify(QObject* Empfaenger, QEvent* Ereignis) {
    try {
        return QApplication::notify(Empfaenger, Ereignis);
    } catch (const std::exception& Fehler) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Fribo Auswertung"),
                              QString::fromUtf8(Fehler.what()));
        return true;
    }
}

} // namespace fribo
