#pragma once
// Following a ranking file on disk, also on a network drive. Change notification (inotify)
// reports only what this computer writes; on an SMB, NFS or SFTP share the writes of other
// computers show only in the file's identity. So the file's identity is compared about once a
// second, and a file on a local disk is watched for instant notice as well. Every look at the
// file runs beside the window (widgets/nebenarbeit.h): a stat on a share that has gone away may
// block, and neither the window nor its closing may wait for it.

#include "ablage/datei.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QFileSystemWatcher;

namespace fribo {

// The identity of the file Pfad (LiesKennung); may block as long as the file system does.
TDateikennung KennungVon(const QString& Pfad);

class TDateiwaechter : public QObject {
    Q_OBJECT
public:
    // Reads the identity of a file; may block as long as the file system does.
    using TKennungsleser = std::function<TDateikennung(const QString& Pfad)>;

    // Intervall: milliseconds between two comparisons. Benachrichtigung false leaves out the
    // change notification (for tests: as on a share where it sees nothing). Leser stands in
    // for the stat in tests.
    explicit TDateiwaechter(int IntervallMs = 1000, bool Benachrichtigung = true,
                            QObject* Eltern = nullptr, TKennungsleser Leser = &KennungVon);
    // Returns at once; a look blocked on a dead share is left to end by itself and reaches
    // nobody.
    ~TDateiwaechter() override;

    // Follows Pfad from now on (empty: nothing); the state shown is none until Geladen.
    void Beobachte(const QString& Pfad);
    // The state of the file that the window shows now, as the load read it.
    void Geladen(const TDateikennung& Kennung);

signals:
    // The file is in a state other than the one shown. Emitted once per new state.
    void Geaendert();

private:
    // What one look beside the window found.
    struct TBlick {
        QString Pfad;
        TDateikennung Kennung;
        // Whether the folder and the file are there and on a local disk, where change
        // notification may be asked for without a path lookup that could block the window.
        bool OrdnerLokal = false;
        bool DateiLokal = false;
        bool OrdnerFern = false; // there, on a share: compared only, not asked again
    };
    static TBlick Blicke(const TKennungsleser& Leser, const QString& Pfad, bool MitUmgebung);
    void Pruefe();
    void NimmBlick(const TBlick& Ergebnis);
    bool BeobachtetAlles() const;

    TKennungsleser Leser;
    QTimer Takt;
    QFileSystemWatcher* Beobachter = nullptr; // null without change notification
    bool Schaut = false;                      // a look runs
    bool NochEinmal = false;                  // asked for another look while one ran
    bool Fern = false;                        // the file's folder is on a share
    QString Pfad;
    std::optional<TDateikennung> Gezeigt;
    std::optional<TDateikennung> Gemeldet;
};

} // namespace fribo
