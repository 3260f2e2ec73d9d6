#pragma once
// Following a ranking file on disk, also on a network drive. Change notification (inotify)
// reports only what this computer writes; on an SMB, NFS or SFTP share the writes of other
// computers show only in the file's identity. So the file is watched for instant notice and
// its identity compared about once a second as well. Both happen on a thread of their own:
// a stat on a share that has gone away may block, and the window must not.

#include <QObject>
#include <QString>

#include <cstdint>

class QThread;

namespace fribo {

// What tells one state of the file from another: a save renames a new file over the old one.
struct TDateikennung {
    bool Vorhanden = false;
    std::uint64_t Geraet = 0;
    std::uint64_t Inode = 0;
    std::int64_t Groesse = -1;
    std::int64_t GeaendertNs = 0;

    static TDateikennung Von(const QString& Pfad);
    bool operator==(const TDateikennung&) const = default;
};

class TDateipruefer;

class TDateiwaechter : public QObject {
    Q_OBJECT
public:
    // Intervall: milliseconds between two comparisons. Benachrichtigung false leaves out the
    // change notification (for tests: as on a share where it sees nothing).
    explicit TDateiwaechter(int IntervallMs = 1000, bool Benachrichtigung = true,
                            QObject* Eltern = nullptr);
    // Stops the thread; one blocked in a stat on a dead share is left to end by itself.
    ~TDateiwaechter() override;

    // Follows Pfad from now on (empty: nothing); the state shown is none until Geladen.
    void Beobachte(const QString& Pfad);
    // The state of the file that the window shows now, as the load read it.
    void Geladen(const TDateikennung& Kennung);

signals:
    // The file is in a state other than the one shown. Emitted once per new state.
    void Geaendert();

private:
    QThread* Faden = nullptr;
    TDateipruefer* Pruefer = nullptr; // lives on Faden
};

} // namespace fribo
