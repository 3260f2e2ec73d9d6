/*
 * Each outbox is built on demand from the folder, the rules and two trackers in one shared state
 * block, so what one copy learns about first saves and locks reaches the next.
 */
#include "ablage/klassenablage.h"

#include <mutex>
#include <utility>

namespace fribo {

struct TKlassenablage::TZustand {
    std::shared_ptr<TErsteVersuche> Versuche = std::make_shared<TErsteVersuche>();
    // What this program has watched of other computers' locks, across saves and retries.
    std::shared_ptr<TSperrbeobachtung> Beobachtung = std::make_shared<TSperrbeobachtung>();
    mutable std::mutex Sperre; // guards Startdateisystem
    std::string Startdateisystem;
};

// A single rule set becomes a list of one and so counts as the results' set.
TKlassenablage::TKlassenablage(std::string Ausgangsordner, TAusgangsregeln Regeln)
    : TKlassenablage(std::move(Ausgangsordner), std::vector<TAusgangsregeln>{std::move(Regeln)}) {}

TKlassenablage::TKlassenablage(std::string Ausgangsordner, std::vector<TAusgangsregeln> Regeln)
    : Ordner(std::move(Ausgangsordner)), Regeln(std::move(Regeln)),
      Zustand(std::make_shared<TZustand>()) {}

// Takes no lock: both pointers are set when the state is built and never reassigned, and the mutex
// covers only the file system name.
TAusgang TKlassenablage::Ausgang() const {
    return TAusgang(Ordner, Regeln, Zustand->Versuche, Zustand->Beobachtung);
}

void TKlassenablage::MerkeStartdateisystem(std::string Dateisystem) {
    const std::lock_guard Gesperrt(Zustand->Sperre);
    Zustand->Startdateisystem = std::move(Dateisystem);
}

std::string TKlassenablage::Startdateisystem() const {
    const std::lock_guard Gesperrt(Zustand->Sperre);
    // The copy is made before the guard unlocks; a returned reference could be read during a later
    // write.
    return Zustand->Startdateisystem;
}

TAblageergebnis TKlassenablage::UebernimmAusgang(const std::string& AlterOrdner) const {
    return Ausgang().UebernimmAus(AlterOrdner);
}

} // namespace fribo
