#include "ui/anwendung.h"

#include <QMessageBox>

#include <exception>
#include <utility>

namespace fribo {

TFriboAnwendung::TFriboAnwendung(int& argc, char** argv)
    : QApplication(argc, argv), Fehlermelder(&TFriboAnwendung::ZeigeFehlerbox) {
    // Only closing the setup window ends the program (it quits explicitly); hiding the
    // other windows never does.
    setQuitOnLastWindowClosed(false);
}

bool TFriboAnwendung::notify(QObject* Empfaenger, QEvent* Ereignis) {
    try {
        return QApplication::notify(Empfaenger, Ereignis);
    } catch (const std::exception& Fehler) {
        Fehlermelder(QString::fromUtf8(Fehler.what()));
        return true;
    }
}

void TFriboAnwendung::SetzeFehlermelder(TFehlermelder Melder) {
    Fehlermelder = std::move(Melder);
}

void TFriboAnwendung::ZeigeFehlerbox(const QString& Meldung) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Fehler"), Meldung);
}

} // namespace fribo
