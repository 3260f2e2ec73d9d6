#include "evaluation/ladevorgang.h"

#include "evaluation/nebenarbeit.h"
#include "results/ranglistendatei.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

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
    // Disconnects the load left behind; nothing waits for it.
    delete std::exchange(Beobachter, nullptr);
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
    Beobachter = new QFutureWatcher<TLadeergebnis>(this);
    connect(Beobachter, &QFutureWatcher<TLadeergebnis>::finished, this,
            &TLadevorgang::NimmErgebnis);
    // The load knows only its own copies and the shared state: it may outlive this object.
    Beobachter->setFuture(QtConcurrent::run(&Nebenarbeit(), [Pfad, Neu, Sortierspalte, Absteigend,
                                                             Regional = Regional] {
        TLadeergebnis Ergebnis;
        Ergebnis.Kennung = KennungVon(Pfad);
        try {
            bool Vorhanden = false;
            std::string Inhalt =
                LiesRanglistendatei(QFile::encodeName(Pfad).toStdString(), Vorhanden);
            if (!Vorhanden) {
                Ergebnis.Fehler = MeldungFehlend(Pfad);
            } else {
                Neu->Groesse = Inhalt.size();
                auto Daten = std::make_shared<const TRanglistendaten>(std::move(Inhalt), Regional,
                                                                      &Neu->Gelesen, &Neu->Abbruch);
                if (Sortierspalte >= 0 && Sortierspalte < ANZAHL_SPALTEN && !Neu->Abbruch)
                    Daten->Reihenfolge(static_cast<TSpalte>(Sortierspalte), Absteigend);
                Ergebnis.Daten = std::move(Daten);
            }
        } catch (const std::exception& Fehler) {
            Ergebnis.Fehler = QString::fromUtf8(Fehler.what());
            Ergebnis.Daten.reset();
        }
        return Ergebnis;
    }));
}

void TLadevorgang::NimmErgebnis() {
    const TLadeergebnis Ergebnis = Beobachter->result();
    // Goes after this signal, so that Fertig's receivers may start the next load at once.
    std::exchange(Beobachter, nullptr)->deleteLater();
    Aktiv = false;
    emit Fertig(Ergebnis);
}

} // namespace fribo
