#include "ui/speicherdienst.h"

#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "widgets/abgesichert.h"
#include "widgets/anwendung.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

namespace fribo {

namespace {

// How long the end of the program waits for the worker. A save waits at most five seconds
// for a lock; only a write that hangs on an unreachable drive takes longer.
constexpr int ENDE_WARTEZEIT_MS = 30'000;

} // namespace

// The way back from the worker to the service, closed when the service goes.
struct TSpeicherdienst::TVerbindung {
    std::mutex Sperre;
    TSpeicherdienst* Dienst = nullptr;
    std::atomic<bool> Endet{false};

    void Antworte(TAntwort Antwort) {
        const std::lock_guard Gesperrt(Sperre);
        if (!Dienst)
            return;
        QMetaObject::invokeMethod(
            Dienst,
            [Dienst = Dienst, Antwort = std::move(Antwort)] {
                FuehreAbgesichertAus([&] { Antwort(*Dienst); });
                --Dienst->OffeneAuftraege;
                emit Dienst->Erledigt();
            },
            Qt::QueuedConnection);
    }
};

TSpeicherdienst::TSpeicherdienst(const QString& Ordner, TErgebnisAnzeige& Anzeige,
                                 const TRegionaleEinstellungen& Regional, unsigned Stapelgroesse,
                                 QObject* Eltern)
    : QObject(Eltern), Nachtrag(Ordner.toStdString(), Regional.Dezimaltrenner), Anzeige(Anzeige),
      Verbindung(std::make_shared<TVerbindung>()), Arbeiter(new QObject) {
    Verbindung->Dienst = this;
    auto* Neu = new QThread;
    Neu->setObjectName(QStringLiteral("Speichern"));
    if (Stapelgroesse > 0)
        Neu->setStackSize(Stapelgroesse);
    Neu->start();
    if (Neu->isRunning()) {
        Faden = Neu;
        Arbeiter->moveToThread(Faden);
    } else {
        delete Neu;
        // Saving still works, as before there was a worker: on the window's thread.
        QTimer::singleShot(0, this, [] {
            TAnwendung::MeldeFehler(QStringLiteral(
                "Fribo konnte keinen eigenen Thread zum Speichern starten. Ergebnisse werden "
                "trotzdem gespeichert, doch die Fenster können dabei kurz stehen bleiben."));
        });
    }
    Wiederholung.setInterval(WIEDERHOLUNG_MS);
    // A round queued behind a save that still waits (for a lock, for a slow drive) would only
    // wait too: the save brings in its own file's kept results first, the next tick the rest.
    connect(&Wiederholung, &QTimer::timeout, this, [this] {
        if (OffeneAuftraege == 0)
            TrageNach();
    });
    Wiederholung.start();
}

TSpeicherdienst::~TSpeicherdienst() {
    Verbindung->Endet = true;
    bool Beendet = true;
    if (Faden) {
        // Queued behind every save asked for, so each of them still ends saved or kept.
        QMetaObject::invokeMethod(
            Arbeiter, [Faden = Faden] { Faden->quit(); }, Qt::QueuedConnection);
        Beendet = Faden->wait(QDeadlineTimer(ENDE_WARTEZEIT_MS));
    }
    {
        const std::lock_guard Gesperrt(Verbindung->Sperre);
        Verbindung->Dienst = nullptr;
    }
    // A thread that still hangs in a write is left to the end of the process.
    if (Beendet) {
        delete Arbeiter;
        delete Faden;
    }
}

void TSpeicherdienst::Beauftrage(std::function<TAntwort()> Auftrag) {
    ++OffeneAuftraege;
    auto Lauf = [Verbindung = Verbindung, Auftrag = std::move(Auftrag)] {
        TAntwort Antwort;
        try {
            Antwort = Auftrag();
        } catch (const std::exception& Fehler) {
            Antwort = [Meldung = QString::fromUtf8(Fehler.what())](TSpeicherdienst&) {
                TAnwendung::MeldeFehler(Meldung);
            };
        }
        Verbindung->Antworte(std::move(Antwort));
    };
    if (Faden)
        QMetaObject::invokeMethod(Arbeiter, std::move(Lauf), Qt::QueuedConnection);
    else
        Lauf();
}

void TSpeicherdienst::SpeichereErfolg(const TDatensatz& Datensatz, const std::string& Zeile,
                                      const std::string& Dateipfad) {
    Beauftrage([Nachtrag = Nachtrag, Datensatz, Zeile, Dateipfad]() mutable -> TAntwort {
        const TSpeicherergebnis Ergebnis = Nachtrag.Speichere(Datensatz, Zeile, Dateipfad);
        // The ranking window's text is read here too: the file may sit on a slow drive.
        std::string Siegeranzeige;
        std::string Lesefehler;
        if (Ergebnis.Gespeichert) {
            try {
                bool Vorhanden = false;
                Siegeranzeige = TRangliste::FormatiereSieger(
                    LiesRanglistendatei(Dateipfad, Vorhanden, ANZAHL_ANGEZEIGTE));
            } catch (const std::exception& Fehler) {
                Lesefehler = Fehler.what();
            }
        }
        return [Ergebnis, Siegeranzeige, Lesefehler](TSpeicherdienst& Dienst) {
            Dienst.SetzeWartend(Ergebnis.Wartend);
            if (!Ergebnis.Gespeichert) {
                // No ranking window for a result that was not saved.
                TAnwendung::MeldeFehler(QString::fromStdString(Ergebnis.Meldung()));
                return;
            }
            if (!Lesefehler.empty()) {
                TAnwendung::MeldeFehler(QString::fromStdString(Lesefehler));
                return;
            }
            Dienst.Anzeige.ZeigeRangliste(Siegeranzeige);
            Dienst.MeldeHinweis(Ergebnis.Hinweis);
        };
    });
}

void TSpeicherdienst::TrageNach() {
    if (NachtragAngefragt)
        return;
    NachtragAngefragt = true;
    Beauftrage([Nachtrag = Nachtrag, Verbindung = Verbindung]() mutable -> TAntwort {
        TNachtragsstand Stand;
        Stand.Wartend = -1;
        // At the end of the program only the saves asked for still run.
        if (!Verbindung->Endet)
            Stand = Nachtrag.TrageNach();
        return [Stand](TSpeicherdienst& Dienst) {
            Dienst.NachtragAngefragt = false;
            Dienst.SetzeWartend(Stand.Wartend);
            Dienst.MeldeHinweis(Stand.Hinweis);
        };
    });
}

void TSpeicherdienst::SetzeWartend(int Anzahl) {
    if (Anzahl < 0 || Anzahl == Wartend)
        return;
    Wartend = Anzahl;
    emit WartendeGeaendert(Wartend);
}

// A note about the outbox itself is shown once, not at every retry.
void TSpeicherdienst::MeldeHinweis(const std::string& Hinweis) {
    if (Hinweis.empty() || Hinweis == LetzterHinweis)
        return;
    LetzterHinweis = Hinweis;
    TAnwendung::MeldeFehler(QString::fromStdString(Hinweis));
}

} // namespace fribo
