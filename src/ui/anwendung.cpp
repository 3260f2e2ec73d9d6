#include "ui/anwendung.h"

#include "ui/fensterplatz.h"
#include "ui/zugang.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <exception>
#include <utility>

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
    : QApplication(argc, argv), Fehlermelder(&TFriboAnwendung::ZeigeFehlerbox) {
    // Only closing the setup window ends the program (it quits explicitly); hiding the
    // other windows never does.
    setQuitOnLastWindowClosed(false);
    // Qt's own texts (context menus, standard buttons, file error reasons) in the user's
    // language, where Qt has a translation for it.
    auto* Uebersetzung = new QTranslator(this);
    if (Uebersetzung->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(Uebersetzung);
    InstalliereZugang();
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
