#pragma once
// Saving competition results and their tasks without holding up a window. A new result is
// first kept in the outbox with its tasks (a local file, on a worker of its own), then saved
// into the ranking file and the task record; every save and retry runs on one worker, in the
// order asked. Outcomes come back to the window's thread
// through the helper for work beside the windows; messages wait until no exercise runs.

#include "ablage/klassenablage.h"
#include "results/anzeige.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fribo {

class TSpeicherdienst : public QObject, public TErgebnisSpeicher {
    Q_OBJECT
public:
    // How often the outbox is tried again while the program runs.
    static constexpr int WIEDERHOLUNG_MS = 10'000;

    // Ablage: the class folder with the outbox; Anzeige shows the ranking after a save. Both
    // must outlive the service.
    TSpeicherdienst(TKlassenablage& Ablage, TErgebnisAnzeige& Anzeige, QObject* Eltern = nullptr);
    // Waits a moment for results still being kept in the outbox, never for a save: a save
    // that hangs on an unreachable drive is left behind (its result is in the outbox).
    ~TSpeicherdienst() override;

    // Records the file system of the ranking file's folder now, at the program's start: a
    // kept result is later written only while its folder is on that kind of drive.
    void MerkeRangliste(const std::string& Dateipfad);

    // Keeps the result's line and the tasks that Aufgabenquelle gives in one write of the
    // outbox, then saves both.
    void SpeichereErfolg(const TDatensatz& Datensatz, const std::string& Zeile,
                         const std::string& Dateipfad) override;
    void SpeichereAufgaben(const TUebungsangaben& Uebung,
                           const std::vector<TAufgabenEintrag>& Aufgaben,
                           const std::string& Ranglistenpfad) override;

    // Where a competition's tasks come from when its result is saved: the exercise window's
    // engine, which still holds them then. Without it a result is saved without its tasks.
    void SetzeAufgabenquelle(std::function<std::vector<TAufgabenEintrag>()> Quelle);

    // A retry round of the outbox, unless one is under way already.
    void TrageNach();

    // Moves results waiting in an earlier version's outbox folder into this one, beside the
    // windows (before any new result is kept), then tries them.
    void UebernimmAusgang(const std::string& AlterOrdner);

    // Reads the list of waiting results beside the windows; AusgangGelesen brings it.
    void LiesAusgang();
    // Lets a waiting result go, or saves it into another file, then reads the list again.
    void LassLos(const std::string& Kennung);
    void SpeichereAnderswo(const std::string& Kennung, const std::string& Dateipfad);

    // Whether an exercise runs now: messages wait until it does not.
    void SetzeUebungLaeuft(std::function<bool()> Pruefung);

    // The class folder with the outbox.
    const TKlassenablage& Ablage() const { return Klassenablage; }

    // Results waiting in the outbox, as last seen.
    int Wartende() const { return Wartend; }
    // Saves and retries asked for whose outcome has not been handled yet.
    int Offen() const { return OffeneAuftraege; }
    // Messages waiting for the end of an exercise.
    int WartendeMeldungen() const { return static_cast<int>(Meldungen.size()); }

signals:
    void WartendeGeaendert(int Anzahl);
    void AusgangGelesen(const std::vector<TWartendesErgebnis>& Liste);
    // After the outcome of a save or retry was handled.
    void Erledigt();

private:
    // What the window's thread does with the outcome of a piece of work.
    using TAntwort = std::function<void(TSpeicherdienst& Dienst)>;

    // Runs Auftrag on the save worker (or with Lokal on the outbox's own worker), then the
    // answer it returns on the window's thread (widgets/nebenarbeit.h); what it throws is
    // shown as a message.
    void Beauftrage(std::function<TAntwort()> Auftrag, bool Lokal = false);
    // Keeps Neue in the outbox on its own worker, then saves them (Speichere).
    void BehalteUndSpeichere(std::vector<TNeuerEintrag> Neue, const std::string& Dateipfad);
    // Saves what the outbox keeps (or could not keep) into its files: a result, with the
    // tasks kept with it, shows the ranking; tasks alone show only a failure.
    void Speichere(const TBehaltenes& Behalten);
    void SetzeWartend(int Anzahl);
    // UeberBehaltenes: the message is about a result kept in the outbox; once nothing waits
    // any more, it is dropped unshown.
    void Melde(const std::string& Meldung, bool UeberBehaltenes = false);
    void MeldeHinweis(const std::string& Hinweis);
    void ZeigeMeldungen();

    TKlassenablage& Klassenablage;
    TErgebnisAnzeige& Anzeige;
    QTimer Wiederholung;
    QTimer Meldungszeit;
    struct TMeldung {
        QString Text;
        bool UeberBehaltenes;
    };
    QList<TMeldung> Meldungen;
    std::function<bool()> UebungLaeuft;
    std::function<std::vector<TAufgabenEintrag>()> Aufgabenquelle;
    int Wartend = 0;
    int OffeneAuftraege = 0;
    bool NachtragAngefragt = false;
    bool MeldetGerade = false;
    std::string LetzterHinweis;
};

} // namespace fribo
