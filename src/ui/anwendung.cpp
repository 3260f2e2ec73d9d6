#include "ui/anwendung.h"

#include "ui/fensterplatz.h"

#include <QMessageBox>

namespace fribo {

namespace {

// The window an error box belongs to: the active window, or a shown window that stays on
// top (a report), or else none. A box that belongs to a window stays above it.
QWidget* FensterFuerFehlerbox() {
    QWidget* Aktiv = QApplication::activeWindow();
    if (Aktiv && Aktiv->isVisible() && Aktiv->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return Aktiv;
    for (QWidget* Fenster : QApplication::topLevelWidgets())
        if (Fenster->isVisible() && Fenster->windowType() == Qt::Window &&
            Fenster->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return Fenster;
    return Aktiv && Aktiv->isVisible() ? Aktiv : nullptr;
}

} // namespace

TFriboAnwendung::TFriboAnwendung(int& argc, char** argv)
    : TAnwendung(argc, argv, &TFriboAnwendung::ZeigeFehlerbox) {
    // Only closing the setup window ends the program (it quits explicitly); hiding the
    // other windows never does.
    setQuitOnLastWindowClosed(false);
    // Names the user's data folder, where results wait that could not be saved yet.
    setOrganizationName(QStringLiteral("Fribo"));
    setApplicationName(QStringLiteral("fribo"));
}

void TFriboAnwendung::ZeigeFehlerbox(const QString& Meldung) {
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Fehler"), Meldung, QMessageBox::Ok,
                    FensterFuerFehlerbox());
    // In front of every window of the program, also those that stay on top, and the only
    // one that takes input until it is confirmed.
    Box.setWindowModality(Qt::ApplicationModal);
    Box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Box.show();
    TFensterplatz::FuerDialog(Box);
    Box.raise();
    Box.activateWindow();
    Box.exec();
}

} // namespace fribo
