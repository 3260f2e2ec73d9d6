#include "evaluation/dateiwaechter.h"

#include "widgets/nebenarbeit.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace fribo {

TDateikennung KennungVon(const QString& Pfad) {
    TDateikennung Kennung;
    LiesKennung(Pfad.toStdString(), Kennung);
    return Kennung;
}

TDateiwaechter::TDateiwaechter(int IntervallMs, bool Benachrichtigung, QObject* Eltern,
                               TKennungsleser Kennungsleser)
    : QObject(Eltern), Leser(std::move(Kennungsleser)) {
    Takt.setInterval(IntervallMs);
    connect(&Takt, &QTimer::timeout, this, &TDateiwaechter::Pruefe);
    if (Benachrichtigung) {
        Beobachter = new QFileSystemWatcher(this);
        connect(Beobachter, &QFileSystemWatcher::fileChanged, this, &TDateiwaechter::Pruefe);
        connect(Beobachter, &QFileSystemWatcher::directoryChanged, this, &TDateiwaechter::Pruefe);
    }
}

// A look that still runs is disconnected with this object's children; nothing waits for it.
TDateiwaechter::~TDateiwaechter() = default;

void TDateiwaechter::Beobachte(const QString& Neu) {
    Pfad = Neu;
    Fern = false;
    Gezeigt.reset();
    Gemeldet.reset();
    if (Beobachter) {
        // Removing a watch looks up no path, so it cannot block on a share.
        const QStringList Alt = Beobachter->files() + Beobachter->directories();
        if (!Alt.isEmpty())
            Beobachter->removePaths(Alt);
    }
    if (Pfad.isEmpty()) {
        Takt.stop();
        return;
    }
    Takt.start();
    Pruefe();
}

void TDateiwaechter::Geladen(const TDateikennung& Kennung) {
    Gezeigt = Kennung;
    Gemeldet.reset(); // a change during the load is reported again
    Pruefe();
}

bool TDateiwaechter::BeobachtetAlles() const {
    return !Beobachter || Fern ||
           (Beobachter->directories().size() == 1 && Beobachter->files().size() == 1);
}

void TDateiwaechter::Pruefe() {
    if (Pfad.isEmpty())
        return;
    if (Schaut) {
        // One look at a time: on a share that hangs, looks do not pile up behind each other.
        NochEinmal = true;
        return;
    }
    Schaut = true;
    NochEinmal = false;
    Nebenbei(
        this,
        [Leser = Leser, Pfad = Pfad, MitUmgebung = !BeobachtetAlles()] {
            return Blicke(Leser, Pfad, MitUmgebung);
        },
        [this](const TBlick& Ergebnis) { NimmBlick(Ergebnis); },
        [this](const std::exception_ptr& Fehler) {
            Schaut = false; // the next tick looks again
            std::rethrow_exception(Fehler);
        });
}

TDateiwaechter::TBlick TDateiwaechter::Blicke(const TKennungsleser& Leser, const QString& Pfad,
                                              bool MitUmgebung) {
    TBlick Ergebnis;
    Ergebnis.Pfad = Pfad;
    Ergebnis.Kennung = Leser(Pfad);
    if (MitUmgebung) {
        // The folder too: a save renames a new file over the old one, which ends the watch on
        // the file itself, and a file that is missing now may appear later.
        const QFileInfo Datei(Pfad);
        const QString Ordner = Datei.absolutePath();
        if (QFileInfo(Ordner).isDir()) {
            Ergebnis.OrdnerLokal = LaufwerkVon(Ordner.toStdString()).Lokal;
            Ergebnis.OrdnerFern = !Ergebnis.OrdnerLokal;
        }
        Ergebnis.DateiLokal =
            Ergebnis.OrdnerLokal && Datei.isFile() && LaufwerkVon(Pfad.toStdString()).Lokal;
    }
    return Ergebnis;
}

void TDateiwaechter::NimmBlick(const TBlick& Ergebnis) {
    Schaut = false;
    if (Ergebnis.Pfad != Pfad) {
        // A look at the file followed before; the one now followed gets its own.
        Pruefe();
        return;
    }
    Fern = Fern || Ergebnis.OrdnerFern;
    if (Beobachter) {
        // Found on a local disk just now, so adding the watch does not block.
        const QString Ordner = QFileInfo(Pfad).absolutePath();
        if (Ergebnis.OrdnerLokal && !Beobachter->directories().contains(Ordner))
            Beobachter->addPath(Ordner);
        if (Ergebnis.DateiLokal && !Beobachter->files().contains(Pfad))
            Beobachter->addPath(Pfad);
    }
    if (Gezeigt && Ergebnis.Kennung != *Gezeigt && Ergebnis.Kennung != Gemeldet) {
        Gemeldet = Ergebnis.Kennung;
        emit Geaendert();
    }
    if (NochEinmal)
        Pruefe();
}

} // namespace fribo
