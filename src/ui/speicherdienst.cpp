#include "ui/speicherdienst.h"

#include "results/aufgabenablage.h"
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "widgets/anwendung.h"
#include "widgets/nebenarbeit.h"

#include <exception>
#include <utility>

namespace fribo {

namespace {

// How long the end of the program waits for results still being written into the outbox,
// a small file on the local disk.
constexpr int BEHALTEN_WARTEZEIT_MS = 800;

// One thread each, so work runs in the order asked.

// Keeps new results in the outbox; never waits for a ranking file. The end of the program
// waits a moment for it.
QThreadPool& Ausgangsarbeit() {
    return Reihe(QStringLiteral("Behalten"), BEHALTEN_WARTEZEIT_MS);
}

// Saves into ranking files and retries; left behind at the end (its results are in the
// outbox).
QThreadPool& Speicherarbeit() {
    return Reihe(QStringLiteral("Speichern"));
}

} // namespace

TSpeicherdienst::TSpeicherdienst(TKlassenablage& Ablage, TErgebnisAnzeige& Anzeige, QObject* Eltern)
    : QObject(Eltern), Klassenablage(Ablage), Anzeige(Anzeige) {
    Wiederholung.setInterval(WIEDERHOLUNG_MS);
    // A round queued behind a save that still waits (for a lock, for a slow drive) would only
    // wait too: the save brings in its own file's kept results first, the next tick the rest.
    connect(&Wiederholung, &QTimer::timeout, this, [this] {
        if (OffeneAuftraege == 0)
            TrageNach();
    });
    Wiederholung.start();
    Meldungszeit.setInterval(300);
    connect(&Meldungszeit, &QTimer::timeout, this, &TSpeicherdienst::ZeigeMeldungen);
}

TSpeicherdienst::~TSpeicherdienst() {
    Wiederholung.stop();
    // Saves and retries not yet begun are not needed: their results are in the outbox.
    Speicherarbeit().clear();
    Ausgangsarbeit().waitForDone(BEHALTEN_WARTEZEIT_MS);
}

void TSpeicherdienst::MerkeRangliste(const std::string& Dateipfad) {
    // Nothing to wait for: the keeping reads the value when it is there.
    Nebenbei(
        this,
        [Dateipfad, Ablage = Klassenablage]() mutable {
            Ablage.MerkeStartdateisystem(DateisystemVon(Dateipfad));
        },
        [] {}, {}, Speicherarbeit());
}

void TSpeicherdienst::SetzeUebungLaeuft(std::function<bool()> Pruefung) {
    UebungLaeuft = std::move(Pruefung);
}

void TSpeicherdienst::Beauftrage(std::function<TAntwort()> Auftrag, bool Lokal) {
    ++OffeneAuftraege;
    Nebenbei(
        this, std::move(Auftrag),
        [this](const TAntwort& Antwort) {
            --OffeneAuftraege;
            Antwort(*this);
            emit Erledigt();
        },
        [this](const std::exception_ptr& Fehler) {
            --OffeneAuftraege;
            Melde(MeldungVon(Fehler).toStdString()); // waits until no exercise runs
            emit Erledigt();
        },
        Lokal ? Ausgangsarbeit() : Speicherarbeit());
}

void TSpeicherdienst::SetzeAufgabenquelle(std::function<std::vector<TAufgabenEintrag>()> Quelle) {
    Aufgabenquelle = std::move(Quelle);
}

void TSpeicherdienst::SpeichereErfolg(const TDatensatz& Datensatz, const std::string& Zeile,
                                      const std::string& Dateipfad) {
    std::vector<TNeuerEintrag> Neue{{RANGLISTENEINTRAG, Zeile, {}}};
    if (Aufgabenquelle) {
        // Under the stamp of the ranking line, so that the two belong together.
        const std::vector<TAufgabenEintrag> Aufgaben = Aufgabenquelle();
        const TUebungsangaben Uebung{
            Datensatz.Teilnehmer, std::string(LiesStempelDerRanglistenzeile(Zeile)),
            Datensatz.Stufe, Datensatz.DauerProRechnung, Datensatz.Kommazahlen};
        if (!Aufgaben.empty())
            Neue.push_back(AufgabenEintrag(Uebung, Aufgaben, Dateipfad, NameDiesesRechners(),
                                           HeutigesDatum()));
    }
    BehalteUndSpeichere(std::move(Neue), Dateipfad);
}

void TSpeicherdienst::SpeichereAufgaben(const TUebungsangaben& Uebung,
                                        const std::vector<TAufgabenEintrag>& Aufgaben,
                                        const std::string& Ranglistenpfad) {
    if (Aufgaben.empty())
        return;
    BehalteUndSpeichere(
        {AufgabenEintrag(Uebung, Aufgaben, Ranglistenpfad, NameDiesesRechners(), HeutigesDatum())},
        Ranglistenpfad);
}

void TSpeicherdienst::BehalteUndSpeichere(std::vector<TNeuerEintrag> Neue,
                                          const std::string& Dateipfad) {
    // First into the outbox, on a worker that never waits for a ranking file; the save
    // follows once the entries are kept there.
    ++OffeneAuftraege;
    Nebenbei(
        this,
        [Ausgang = Klassenablage.Ausgang(), Neue = std::move(Neue), Dateipfad,
         Ablage = Klassenablage]() mutable {
            return Ausgang.Behalte(Neue, Dateipfad, Ablage.Startdateisystem());
        },
        [this](const TBehaltenes& Behalten) {
            --OffeneAuftraege;
            if (Behalten.Behalten && !Behalten.Eintraege.empty() &&
                Behalten.Eintraege.front().Art == RANGLISTENEINTRAG)
                SetzeWartend(Wartend + 1);
            Speichere(Behalten);
        },
        [this](const std::exception_ptr& Fehler) {
            --OffeneAuftraege;
            Melde(MeldungVon(Fehler).toStdString());
        },
        Ausgangsarbeit());
}

void TSpeicherdienst::Speichere(const TBehaltenes& Behalten) {
    Beauftrage([Ausgang = Klassenablage.Ausgang(), Behalten]() mutable -> TAntwort {
        const TAblageergebnis Ergebnis = Ausgang.SpeichereBehaltenes(Behalten);
        const bool MitErgebnis =
            !Behalten.Eintraege.empty() && Behalten.Eintraege.front().Art == RANGLISTENEINTRAG;
        const bool ErgebnisDrin =
            MitErgebnis && !Ergebnis.Eingetragen.empty() && Ergebnis.Eingetragen.front();
        bool AufgabenOffen = false;
        for (std::size_t i = 0; i < Behalten.Eintraege.size() && i < Ergebnis.Eingetragen.size();
             ++i)
            AufgabenOffen = AufgabenOffen || (Behalten.Eintraege[i].Art == AUFGABENEINTRAG &&
                                              !Ergebnis.Eingetragen[i]);
        // The ranking window's text is read here too: the file may sit on a slow drive.
        std::string Siegeranzeige;
        std::string Lesefehler;
        if (ErgebnisDrin) {
            try {
                bool Vorhanden = false;
                Siegeranzeige = TRangliste::FormatiereSieger(
                    LiesRanglistendatei(Behalten.Dateipfad, Vorhanden, ANZAHL_ANGEZEIGTE));
            } catch (const std::exception& Fehler) {
                Lesefehler = Fehler.what();
            }
        }
        // What is said of tasks that did not go in; empty when they did.
        const std::string Aufgabenmeldung =
            AufgabenOffen
                ? MeldungMitSatz(Ergebnis.Grund, Behalten.Behalten
                                                     ? AUFGABEN_NOCH_NICHT_GESPEICHERT
                                                     : "Die Aufgaben wurden nicht gespeichert.")
                : std::string();
        return [Ergebnis, MitErgebnis, ErgebnisDrin, Aufgabenmeldung, Siegeranzeige,
                Lesefehler](TSpeicherdienst& Dienst) {
            Dienst.SetzeWartend(Ergebnis.Wartend);
            if (MitErgebnis && !ErgebnisDrin) {
                // No ranking window for a result that was not saved.
                Dienst.Melde(Ergebnis.Meldung(), Ergebnis.Behalten);
                return;
            }
            if (!Aufgabenmeldung.empty())
                Dienst.Melde(Aufgabenmeldung);
            if (!MitErgebnis) {
                Dienst.MeldeHinweis(Ergebnis.Hinweis);
                return;
            }
            if (!Lesefehler.empty()) {
                Dienst.Melde(Lesefehler);
                return;
            }
            // Only a result saved right away shows the ranking; the exercise is over.
            Dienst.Anzeige.ZeigeRangliste(Siegeranzeige);
            Dienst.MeldeHinweis(Ergebnis.Hinweis);
        };
    });
}

void TSpeicherdienst::TrageNach() {
    if (NachtragAngefragt)
        return;
    NachtragAngefragt = true;
    Beauftrage([Ausgang = Klassenablage.Ausgang()]() mutable -> TAntwort {
        const TAblageergebnis Stand = Ausgang.TrageNach();
        return [Stand](TSpeicherdienst& Dienst) {
            Dienst.NachtragAngefragt = false;
            Dienst.SetzeWartend(Stand.Wartend);
            Dienst.MeldeHinweis(Stand.Hinweis);
        };
    });
}

void TSpeicherdienst::UebernimmAusgang(const std::string& AlterOrdner) {
    Beauftrage(
        [Ablage = Klassenablage, AlterOrdner]() -> TAntwort {
            const TAblageergebnis Ergebnis = Ablage.UebernimmAusgang(AlterOrdner);
            return [Ergebnis](TSpeicherdienst& Dienst) {
                Dienst.MeldeHinweis(Ergebnis.Hinweis);
                if (Ergebnis.Nachgetragen > 0)
                    Dienst.TrageNach();
            };
        },
        true);
}

void TSpeicherdienst::LiesAusgang() {
    Beauftrage(
        [Ausgang = Klassenablage.Ausgang()]() mutable -> TAntwort {
            std::vector<TWartendesErgebnis> Liste = Ausgang.Liste();
            return [Liste = std::move(Liste)](TSpeicherdienst& Dienst) {
                Dienst.SetzeWartend(static_cast<int>(Liste.size()));
                emit Dienst.AusgangGelesen(Liste);
            };
        },
        true);
}

void TSpeicherdienst::LassLos(const std::string& Kennung) {
    Beauftrage(
        [Ausgang = Klassenablage.Ausgang(), Kennung]() mutable -> TAntwort {
            Ausgang.LassLos(Kennung);
            return [](TSpeicherdienst& Dienst) { Dienst.LiesAusgang(); };
        },
        true);
}

void TSpeicherdienst::SpeichereAnderswo(const std::string& Kennung, const std::string& Dateipfad) {
    Beauftrage([Ausgang = Klassenablage.Ausgang(), Kennung, Dateipfad]() mutable -> TAntwort {
        Ausgang.SpeichereAnderswo(Kennung, Dateipfad);
        return [](TSpeicherdienst& Dienst) { Dienst.LiesAusgang(); };
    });
}

void TSpeicherdienst::SetzeWartend(int Anzahl) {
    if (Anzahl < 0 || Anzahl == Wartend)
        return;
    // The list behind the setup window's line follows the count.
    if (Anzahl > 0)
        QMetaObject::invokeMethod(this, &TSpeicherdienst::LiesAusgang, Qt::QueuedConnection);
    Wartend = Anzahl;
    if (Wartend == 0)
        Meldungen.removeIf([](const TMeldung& Meldung) { return Meldung.UeberBehaltenes; });
    emit WartendeGeaendert(Wartend);
}

// A message never interrupts an exercise: it waits until none runs.
void TSpeicherdienst::Melde(const std::string& Meldung, bool UeberBehaltenes) {
    Meldungen.append({QString::fromStdString(Meldung), UeberBehaltenes});
    ZeigeMeldungen();
}

// A note about the outbox itself is shown once, not at every retry.
void TSpeicherdienst::MeldeHinweis(const std::string& Hinweis) {
    if (Hinweis.empty() || Hinweis == LetzterHinweis)
        return;
    LetzterHinweis = Hinweis;
    Melde(Hinweis);
}

void TSpeicherdienst::ZeigeMeldungen() {
    if (MeldetGerade)
        return; // a box is open; its nested event loop keeps the work going meanwhile
    if (UebungLaeuft && UebungLaeuft()) {
        Meldungszeit.start();
        return;
    }
    Meldungszeit.stop();
    MeldetGerade = true;
    while (!Meldungen.isEmpty() && !(UebungLaeuft && UebungLaeuft()))
        TAnwendung::MeldeFehler(Meldungen.takeFirst().Text);
    MeldetGerade = false;
    if (!Meldungen.isEmpty())
        Meldungszeit.start();
}

} // namespace fribo
