#include "evaluation/ladevorgang.h"

#include "results/ranglistendatei.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <exception>
#include <system_error>
#include <thread>

namespace fribo {

TLadevorgang::TLadevorgang(const TRegionaleEinstellungen& Einstellungen, QObject* Eltern)
    : QObject(Eltern), Regional(Einstellungen) {}

TLadevorgang::~TLadevorgang() {
    Halte();
}

void TLadevorgang::Halte() {
    if (Zustand)
        Zustand->Abbruch = true;
    Zustand.reset();
    Aktiv = false;
}

QString TLadevorgang::MeldungFehlend(const QString& Pfad) {
    if (QFileInfo(Pfad).isDir())
        return QStringLiteral("\"%1\" ist ein Ordner, keine Rangliste.").arg(Pfad);
    return QStringLiteral("Die Rangliste \"%1\" gibt es nicht.").arg(Pfad);
}

double TLadevorgang::Fortschritt() const {
    if (!Zustand)
        return 0.0;
    const std::size_t Groesse = Zustand->Groesse.load(std::memory_order_relaxed);
    const std::size_t Gelesen = Zustand->Gelesen.load(std::memory_order_relaxed);
    return Groesse == 0 ? 0.0 : static_cast<double>(Gelesen) / static_cast<double>(Groesse);
}

void TLadevorgang::Starte(const QString& Pfad, int Sortierspalte, bool Absteigend) {
    Halte();
    auto Neu = std::make_shared<TZustand>();
    Zustand = Neu;
    Aktiv = true;
    // The thread knows this object only through a guard checked on the window's thread: it
    // may outlive it.
    const QPointer<TLadevorgang> Empfaenger(this);
    const auto Liefere = [Empfaenger, Neu](TLadeergebnis Ergebnis) {
        // After the program's end there is nobody to tell.
        QCoreApplication* Anwendung = QCoreApplication::instance();
        if (!Anwendung)
            return;
        QMetaObject::invokeMethod(
            Anwendung,
            [Empfaenger, Neu, Ergebnis = std::move(Ergebnis)] {
                if (!Empfaenger || Empfaenger->Zustand != Neu || Neu->Abbruch)
                    return;
                Empfaenger->Aktiv = false;
                emit Empfaenger->Fertig(Ergebnis);
            },
            Qt::QueuedConnection);
    };
    try {
        std::thread([Pfad, Neu, Liefere, Sortierspalte, Absteigend, Regional = Regional] {
            TLadeergebnis Ergebnis;
            Ergebnis.Kennung = TDateikennung::Von(Pfad);
            try {
                bool Vorhanden = false;
                std::string Inhalt =
                    LiesRanglistendatei(QFile::encodeName(Pfad).toStdString(), Vorhanden);
                if (!Vorhanden) {
                    Ergebnis.Fehler = MeldungFehlend(Pfad);
                } else {
                    Neu->Groesse = Inhalt.size();
                    auto Daten = std::make_shared<const TRanglistendaten>(
                        std::move(Inhalt), Regional, &Neu->Gelesen, &Neu->Abbruch);
                    if (Sortierspalte >= 0 && Sortierspalte < ANZAHL_SPALTEN && !Neu->Abbruch)
                        Daten->Reihenfolge(static_cast<TSpalte>(Sortierspalte), Absteigend);
                    Ergebnis.Daten = std::move(Daten);
                }
            } catch (const std::exception& Fehler) {
                Ergebnis.Fehler = QString::fromUtf8(Fehler.what());
                Ergebnis.Daten.reset();
            }
            if (!Neu->Abbruch)
                Liefere(std::move(Ergebnis));
        }).detach();
    } catch (const std::system_error& Fehler) {
        TLadeergebnis Ergebnis;
        Ergebnis.Fehler =
            QStringLiteral("Die Rangliste \"%1\" konnte nicht gelesen werden: Das System hat "
                           "keinen weiteren Thread gestartet (%2).")
                .arg(Pfad, QString::fromLocal8Bit(Fehler.what()));
        Liefere(std::move(Ergebnis));
    }
}

} // namespace fribo
