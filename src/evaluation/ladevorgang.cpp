#include "evaluation/ladevorgang.h"

#include "results/ranglistendatei.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <exception>

#include <sys/stat.h>

namespace fribo {

TDateikennung TDateikennung::Von(const QString& Pfad) {
    TDateikennung Kennung;
    struct stat Status {};
    if (::stat(QFile::encodeName(Pfad).constData(), &Status) != 0)
        return Kennung;
    Kennung.Vorhanden = true;
    Kennung.Geraet = Status.st_dev;
    Kennung.Inode = Status.st_ino;
    Kennung.Groesse = Status.st_size;
    Kennung.GeaendertNs =
        static_cast<std::int64_t>(Status.st_mtim.tv_sec) * 1'000'000'000 + Status.st_mtim.tv_nsec;
    return Kennung;
}

TLadevorgang::TLadevorgang(const TRegionaleEinstellungen& Einstellungen, QObject* Eltern)
    : QObject(Eltern), Regional(Einstellungen) {}

TLadevorgang::~TLadevorgang() {
    Halte();
}

void TLadevorgang::Halte() {
    if (Zustand)
        Zustand->Abbruch = true;
    if (Faden.joinable())
        Faden.join();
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

void TLadevorgang::Starte(const QString& Pfad) {
    Halte();
    Zustand = std::make_shared<TZustand>();
    Aktiv = true;
    Faden = std::thread([this, Pfad, Zustand = Zustand, Regional = Regional] {
        TLadeergebnis Ergebnis;
        Ergebnis.Kennung = TDateikennung::Von(Pfad);
        try {
            bool Vorhanden = false;
            std::string Inhalt =
                LiesRanglistendatei(QFile::encodeName(Pfad).toStdString(), Vorhanden);
            if (!Vorhanden) {
                Ergebnis.Fehler = MeldungFehlend(Pfad);
            } else {
                Zustand->Groesse = Inhalt.size();
                Ergebnis.Daten = TAuswertungsdaten::Lade(std::move(Inhalt), Regional,
                                                         &Zustand->Gelesen, &Zustand->Abbruch);
            }
        } catch (const std::exception& Fehler) {
            Ergebnis.Fehler = QString::fromUtf8(Fehler.what());
            Ergebnis.Daten.reset();
        }
        if (Zustand->Abbruch)
            return;
        // Delivered on this object's thread; dropped if the object is gone by then (its
        // destructor waits for this thread, so it still exists here).
        QMetaObject::invokeMethod(
            this,
            [this, Ergebnis = std::move(Ergebnis), Zustand] {
                if (Zustand != this->Zustand || Zustand->Abbruch)
                    return;
                if (Faden.joinable())
                    Faden.join();
                Aktiv = false;
                emit Fertig(Ergebnis);
            },
            Qt::QueuedConnection);
    });
}

} // namespace fribo
