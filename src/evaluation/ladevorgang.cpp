/*
 * Keeps at most one load current: Starte drops the previous one, hands the reading to Nebenbei,
 * and success and failure alike come back through NimmErgebnis, which emits Fertig. The load and
 * this object share a TZustand, through which progress flows out and the cancel flag flows in.
 * Deleting Empfang is what cuts a dropped load off from this object.
 */
#include "evaluation/ladevorgang.h"

#include "results/ranglistendatei.h"
#include "support/fehler.h"
#include "widgets/nebenarbeit.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <utility>

namespace fribo {

TLadevorgang::TLadevorgang(const TRegionaleEinstellungen& Einstellungen, QObject* Eltern)
    : QObject(Eltern), Regional(Einstellungen) {}

TLadevorgang::~TLadevorgang() {
    Halte();
}

void TLadevorgang::Halte() {
    // The flag must be set before the reference goes; the load holds its own reference, so it can
    // still read the flag afterwards.
    if (Zustand)
        Zustand->Abbruch = true;
    Zustand.reset();
    // Disconnects the load left behind; nothing waits for it.
    delete std::exchange(Empfang, nullptr);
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
    // Stays 0 until the load has stored the size, which also avoids dividing by zero; 250 of 1000
    // bytes gives 0.25.
    return Groesse == 0 ? 0.0 : static_cast<double>(Gelesen) / static_cast<double>(Groesse);
}

void TLadevorgang::Starte(const QString& Pfad, int Sortierspalte, bool Absteigend) {
    Halte();
    auto Neu = std::make_shared<TZustand>();
    Zustand = Neu;
    Aktiv = true;
    Empfang = new QObject(this);
    // The load knows only its own copies and the shared state: it may outlive this object.
    Nebenbei(
        Empfang,
        [Pfad, Neu, Sortierspalte, Absteigend, Regional = Regional] {
            Neu->Kennung = KennungVon(Pfad);
            bool Vorhanden = false;
            std::string Inhalt =
                LiesRanglistendatei(QFile::encodeName(Pfad).toStdString(), Vorhanden);
            if (!Vorhanden)
                throw TDateiFehler(MeldungFehlend(Pfad).toStdString());
            Neu->Groesse = Inhalt.size();
            auto Daten = std::make_shared<const TRanglistendaten>(std::move(Inhalt), Regional,
                                                                  &Neu->Gelesen, &Neu->Abbruch);
            // Sorting here keeps that cost off the window's thread; -1 or a column out of range
            // skips it, as does a cancelled load.
            if (Sortierspalte >= 0 && Sortierspalte < ANZAHL_SPALTEN && !Neu->Abbruch)
                Daten->Reihenfolge(static_cast<TSpalte>(Sortierspalte), Absteigend);
            return Daten;
        },
        [this, Neu](std::shared_ptr<const TRanglistendaten> Daten) {
            NimmErgebnis({std::move(Daten), {}, Neu->Kennung});
        },
        [this, Neu](const std::exception_ptr& Fehler) {
            NimmErgebnis({nullptr, MeldungVon(Fehler), Neu->Kennung});
        });
}

void TLadevorgang::NimmErgebnis(TLadeergebnis Ergebnis) {
    // Goes after this answer, so that Fertig's receivers may start the next load at once.
    std::exchange(Empfang, nullptr)->deleteLater();
    // Cleared before the signal, so receivers already see Laeuft() as false.
    Aktiv = false;
    emit Fertig(Ergebnis);
}

} // namespace fribo
