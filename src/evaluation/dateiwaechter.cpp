#include "evaluation/dateiwaechter.h"

#include "evaluation/nebenarbeit.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QtConcurrent/QtConcurrentRun>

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
    connect(&Blick, &QFutureWatcher<TBlick>::finished, this, &TDateiwaechter::NimmBlick);
    if (Benachrichtigung) {
        Beobachter = new QFileSystemWatcher(this);
        connect(Beobachter, &QFileSystemWatcher::fileChanged, this, &TDateiwaechter::Pruefe);
        connect(Beobachter, &QFileSystemWatcher::directoryChanged, this, &TDateiwaechter::Pruefe);
    }
}

// Blick's destructor disconnects it from a look that still runs; nothing waits for that look.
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
    Blick.setFuture(QtConcurrent::run(&Nebenarbeit(), &TDateiwaechter::Blicke, Leser, Pfad,
                                      !BeobachtetAlles()));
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

void TDateiwaechter::NimmBlick() {
    Schaut = false;
    const TBlick Ergebnis = Blick.result();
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
