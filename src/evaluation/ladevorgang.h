#pragma once
// Reading a ranking file beside the window (widgets/nebenarbeit.h), so that the window stays
// responsive while a large file loads and closes at once while a read hangs on a share that
// has gone away; the window follows the progress.

#include "evaluation/dateiwaechter.h"
#include "evaluation/ranglistenmodell.h"
#include "support/regional.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace fribo {

struct TLadeergebnis {
    std::shared_ptr<const TRanglistendaten> Daten; // null when the file could not be read
    QString Fehler;                                // German, naming the file; empty on success
    TDateikennung Kennung;                         // of the file as it was read
};

class TLadevorgang : public QObject {
    Q_OBJECT
public:
    explicit TLadevorgang(const TRegionaleEinstellungen& Regional, QObject* Eltern = nullptr);
    // Tells a running load to stop and returns at once; the load ends by itself.
    ~TLadevorgang() override;

    // Reads Pfad beside the window and sorts its rows by Sortierspalte (-1: none), so that
    // the table shows them at once in the order chosen; Fertig follows on this object's
    // thread. A load still running is told to stop and left to end by itself, without
    // waiting for it (a read from a share that has gone away may take long); its result never
    // arrives.
    void Starte(const QString& Pfad, int Sortierspalte = -1, bool Absteigend = false);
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
        TDateikennung Kennung; // written by the load before it reads, read once it is done
    };
    void Halte();
    void NimmErgebnis(TLadeergebnis Ergebnis);

    TRegionaleEinstellungen Regional;
    std::shared_ptr<TZustand> Zustand;
    // Receives the running load's result (a child of this object): a load left behind
    // reaches nobody once it goes.
    QObject* Empfang = nullptr;
    bool Aktiv = false;
};

} // namespace fribo
