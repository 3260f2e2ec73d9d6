#include "evaluation/dateiwaechter.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <optional>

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

// The part that runs on the thread: it owns the timer and the notification.
class TDateipruefer : public QObject {
    Q_OBJECT
public:
    TDateipruefer(int IntervallMs, bool Benachrichtigung) {
        Takt.setInterval(IntervallMs);
        connect(&Takt, &QTimer::timeout, this, &TDateipruefer::Pruefe);
        if (Benachrichtigung) {
            Beobachter = new QFileSystemWatcher(this);
            connect(Beobachter, &QFileSystemWatcher::fileChanged, this, &TDateipruefer::Pruefe);
            connect(Beobachter, &QFileSystemWatcher::directoryChanged, this,
                    &TDateipruefer::Pruefe);
        }
    }

    void SetzePfad(const QString& Neu) {
        Pfad = Neu;
        Gezeigt.reset();
        Gemeldet.reset();
        if (Beobachter) {
            const QStringList Alt = Beobachter->files() + Beobachter->directories();
            if (!Alt.isEmpty())
                Beobachter->removePaths(Alt);
        }
        if (Pfad.isEmpty())
            Takt.stop();
        else
            Takt.start();
    }

    void SetzeGezeigt(const TDateikennung& Kennung) {
        Gezeigt = Kennung;
        Gemeldet.reset(); // a change during the load is reported again
        Pruefe();
    }

    void Pruefe() {
        if (Pfad.isEmpty())
            return;
        BeobachteDatei();
        if (!Gezeigt)
            return; // the first load has not come yet
        const TDateikennung Jetzt = TDateikennung::Von(Pfad);
        if (Jetzt == *Gezeigt || Jetzt == Gemeldet)
            return;
        Gemeldet = Jetzt;
        emit Geaendert();
    }

signals:
    void Geaendert();

private:
    void BeobachteDatei() {
        if (!Beobachter)
            return;
        // The folder too: a save renames a new file over the old one, which ends the watch on
        // the file itself, and a file that is missing now may appear later.
        const QFileInfo Datei(Pfad);
        const QString Ordner = Datei.absolutePath();
        if (!Beobachter->directories().contains(Ordner) && QFileInfo(Ordner).isDir())
            Beobachter->addPath(Ordner);
        if (!Beobachter->files().contains(Pfad) && Datei.isFile())
            Beobachter->addPath(Pfad);
    }

    QTimer Takt{this};
    QFileSystemWatcher* Beobachter = nullptr;
    QString Pfad;
    std::optional<TDateikennung> Gezeigt;
    std::optional<TDateikennung> Gemeldet;
};

TDateiwaechter::TDateiwaechter(int IntervallMs, bool Benachrichtigung, QObject* Eltern)
    : QObject(Eltern), Faden(new QThread),
      Pruefer(new TDateipruefer(IntervallMs, Benachrichtigung)) {
    Faden->setObjectName(QStringLiteral("Dateiwaechter"));
    Pruefer->moveToThread(Faden);
    connect(Faden, &QThread::finished, Pruefer, &QObject::deleteLater);
    connect(Pruefer, &TDateipruefer::Geaendert, this, &TDateiwaechter::Geaendert);
    Faden->start(QThread::LowPriority);
}

TDateiwaechter::~TDateiwaechter() {
    disconnect(Pruefer, nullptr, this, nullptr);
    Faden->quit();
    // A stat on a share that has gone away can block for a long time; the thread then ends by
    // itself and is left behind rather than holding the window.
    if (Faden->wait(QDeadlineTimer(2000))) {
        delete Faden;
    } else {
        connect(Faden, &QThread::finished, Faden, &QObject::deleteLater);
    }
}

void TDateiwaechter::Beobachte(const QString& Pfad) {
    QMetaObject::invokeMethod(Pruefer, [Pruefer = Pruefer, Pfad] { Pruefer->SetzePfad(Pfad); });
}

void TDateiwaechter::Geladen(const TDateikennung& Kennung) {
    QMetaObject::invokeMethod(Pruefer,
                              [Pruefer = Pruefer, Kennung] { Pruefer->SetzeGezeigt(Kennung); });
}

} // namespace fribo

#include "dateiwaechter.moc"
