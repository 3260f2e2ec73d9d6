#include "widgets/anwendung.h"

#include "widgets/abgesichert.h"
#include "widgets/zugang.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <utility>

namespace fribo {

void InstalliereUebersetzung(QCoreApplication& Anwendung) {
    auto* Uebersetzung = new QTranslator(&Anwendung);
    if (Uebersetzung->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(Uebersetzung);
    else
        delete Uebersetzung;
}

TAnwendung::TAnwendung(int& argc, char** argv, TFehlermelder Melder)
    : QApplication(argc, argv), Fehlermelder(std::move(Melder)) {
    InstalliereUebersetzung(*this);
    InstalliereZugang();
}

bool TAnwendung::notify(QObject* Empfaenger, QEvent* Ereignis) {
    try {
        return QApplication::notify(Empfaenger, Ereignis);
    } catch (...) {
        MeldeFehler(MeldungVon(std::current_exception()));
        return true;
    }
}

void TAnwendung::SetzeFehlermelder(TFehlermelder Melder) {
    Fehlermelder = std::move(Melder);
}

void TAnwendung::MeldeFehler(const QString& Meldung) {
    auto* Anwendung = qobject_cast<TAnwendung*>(QCoreApplication::instance());
    if (Anwendung && Anwendung->Fehlermelder)
        Anwendung->Fehlermelder(Meldung);
    else
        qWarning("%s", qUtf8Printable(Meldung));
}

} // namespace fribo
