#pragma once
// The class folder as the program sees it: one object, made in main and handed in, that owns
// what the copies of the outbox share (which new results still wait for their first save, the
// file system of the ranking file's folder at the start, what was watched of other computers'
// locks). Copies of its outbox run on workers
// beside the windows; they keep the shared state alive, so a worker may outlive this object.

#include "ablage/ausgang.h"

#include <memory>
#include <string>
#include <vector>

namespace fribo {

class TKlassenablage {
public:
    // Ausgangsordner: the outbox folder. Regeln: how lines are checked and merged.
    TKlassenablage(std::string Ausgangsordner, TAusgangsregeln Regeln);
    // Regeln: one set per kind of entry, the results' first.
    TKlassenablage(std::string Ausgangsordner, std::vector<TAusgangsregeln> Regeln);

    // A copy of the outbox, for one piece of work; every copy shares this object's state.
    TAusgang Ausgang() const;

    // Records the file system of the ranking file's folder, read at the program's start: a
    // kept result is later written only while its folder is on that kind of drive.
    // Thread-safe, as is Startdateisystem.
    void MerkeStartdateisystem(std::string Dateisystem);
    // Empty until it is recorded.
    std::string Startdateisystem() const;

    // Moves results waiting in the outbox of an earlier version's folder into this one
    // (TAusgang::UebernimmAus).
    TAblageergebnis UebernimmAusgang(const std::string& AlterOrdner) const;

    const std::string& Ausgangsordner() const { return Ordner; }

private:
    struct TZustand;
    std::string Ordner;
    std::vector<TAusgangsregeln> Regeln;
    std::shared_ptr<TZustand> Zustand;
};

} // namespace fribo
