#pragma once
// Reading a ranking file off the user-interface thread, so that the window stays responsive
// while a large file loads; the window follows the progress.

#include "evaluation/ranglistenmodell.h"
#include "support/regional.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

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

struct TLadeergebnis {
    std::shared_ptr<const TAuswertungsdaten> Daten; // null when the file could not be read
    QString Fehler;                                 // German, naming the file; empty on success
    TDateikennung Kennung;                          // of the file as it was read
};

class TLadevorgang : public QObject {
    Q_OBJECT
public:
    explicit TLadevorgang(const TRegionaleEinstellungen& Regional, QObject* Eltern = nullptr);
    // Stops a running load and waits for its thread.
    ~TLadevorgang() override;

    // Reads Pfad on a thread of its own; Fertig follows on this object's thread. A load still
    // running is stopped first, and its result never arrives.
    void Starte(const QString& Pfad);
    bool Laeuft() const { return Aktiv; }
    // The part read so far, 0 to 1.
    double Fortschritt() const;

    // The German message for a file that is not there (or is a folder).
    static QString MeldungFehlend(const QString& Pfad);

signals:
    void Fertig(const fribo::TLadeergebnis& Ergebnis);

private:
    struct TZustand {
        std::atomic<std::size_t> Gelesen{0};
        std::atomic<std::size_t> Groesse{0};
        std::atomic<bool> Abbruch{false};
    };
    void Halte();

    TRegionaleEinstellungen Regional;
    std::shared_ptr<TZustand> Zustand;
    std::thread Faden;
    bool Aktiv = false;
};

} // namespace fribo
