#pragma once
// Saving competition results without holding up a window: every save and every retry of the
// outbox runs on one worker thread, in the order asked, and its outcome comes back to the
// window's thread, which shows the ranking or the error.

#include "results/anzeige.h"
#include "results/nachtrag.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QThread;

namespace fribo {

class TSpeicherdienst : public QObject, public TErgebnisSpeicher {
    Q_OBJECT
public:
    // How often the outbox is tried again while the program runs.
    static constexpr int WIEDERHOLUNG_MS = 10'000;

    // Ordner: the outbox folder. Anzeige shows the ranking after a save and must outlive the
    // service. Stapelgroesse: the worker thread's stack in bytes, 0 for the system's default.
    TSpeicherdienst(const QString& Ordner, TErgebnisAnzeige& Anzeige,
                    const TRegionaleEinstellungen& Regional, unsigned Stapelgroesse = 0,
                    QObject* Eltern = nullptr);
    // Lets the saves already asked for finish (a kept result is safe in the outbox), skips
    // retries, and waits a bounded time for a write that hangs on an unreachable drive.
    ~TSpeicherdienst() override;

    void SpeichereErfolg(const TDatensatz& Datensatz, const std::string& Zeile,
                         const std::string& Dateipfad) override;

    // A retry round of the outbox, unless one is under way already.
    void TrageNach();

    // Results waiting in the outbox, as last seen.
    int Wartende() const { return Wartend; }
    // Saves and retries asked for whose outcome has not been handled yet.
    int Offen() const { return OffeneAuftraege; }
    // False when the worker thread could not start: the work then runs on the window's thread.
    bool HatEigenenThread() const { return Faden != nullptr; }

signals:
    void WartendeGeaendert(int Anzahl);
    // After the outcome of a save or retry was handled.
    void Erledigt();

private:
    struct TVerbindung;
    // What the window's thread does with the outcome of a piece of work.
    using TAntwort = std::function<void(TSpeicherdienst& Dienst)>;

    // Runs Auftrag on the worker, then the answer it returns on the window's thread.
    void Beauftrage(std::function<TAntwort()> Auftrag);
    void SetzeWartend(int Anzahl);
    void MeldeHinweis(const std::string& Hinweis);

    TNachtrag Nachtrag;
    TErgebnisAnzeige& Anzeige;
    std::shared_ptr<TVerbindung> Verbindung;
    QThread* Faden = nullptr;
    QObject* Arbeiter = nullptr;
    QTimer Wiederholung;
    int Wartend = 0;
    int OffeneAuftraege = 0;
    bool NachtragAngefragt = false;
    std::string LetzterHinweis;
};

} // namespace fribo
