#pragma once
// Every competition result goes into an outbox, a small file in the user's own data folder,
// before its save starts, and leaves it only once its line is in its file.
//
// The outbox "nachtrag.json" keeps, per result and in the order the results were made, the
// file's absolute path, the file system its folder was on when the program started, the
// result's complete line as text, when it was made and which process made it. It is replaced
// atomically under a lock file, held only for the moment of reading or writing it, so a second
// copy of the same user never waits long and a crash at any moment leaves it whole. Before a
// kept line is merged, its file is searched for exactly that line: a save that went through
// although an error was seen counts as done.
//
// The outbox knows files, not formats: whether a kept line is valid and how a line goes into
// its file come from the layer above as TAusgangsregeln, one set per kind of entry. An entry
// without a kind (as earlier versions wrote them) is of the first kind, the results.
//
// An entry of another kind (an exercise's tasks) may go into a file beside the ranking file
// rather than into it: such a file, and the one folder that holds it beside the ranking file,
// are made where missing, by a new entry and by a retry alike, but only while the ranking file
// exists and its folder is on the drive it was on at the start. The folder gets the ranking
// file's permission bits (with the right to enter it where it may be read), a new file the
// ranking file's bits; a folder that is another user's link, or no folder at all, is refused.
// Entries kept together with a result belong to it: they are let go with it, and they are not
// counted or listed as waiting results.
//
// A kept result goes only into the file it was made for: a retry never creates a missing
// file, and nothing is written while the folder's file system differs from the one recorded
// (a network drive that dropped leaves its bare mount folder behind).

#include "ablage/datei.h"
#include "ablage/sperrdatei.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

inline constexpr const char* AUSGANGSDATEI = "nachtrag.json";

// The sentence a kept result's message ends with.
inline constexpr const char* NOCH_NICHT_GESPEICHERT =
    "Das Ergebnis wurde noch nicht gespeichert. Fribo trägt es nach, sobald die Rangliste "
    "wieder erreichbar ist.";

// Grund, with a full stop where it has none, then a blank and Satz.
std::string MeldungMitSatz(std::string Grund, std::string_view Satz);

// What the outbox needs to know of the lines it keeps and the files they go into.
struct TAusgangsregeln {
    // The kind's name, stored with each entry ("Art"); entries without one are of the first
    // kind an outbox knows.
    std::string Name;
    // The kind of the files the lines go into (its Zeilenende ends a kept text).
    const TDateiart* Art = nullptr;
    // Whether a kept text (one line, or a block of lines), without its last line end, is one
    // that can be saved.
    std::function<bool(std::string_view Zeile)> IstGueltig;
    // Whether Inhalt holds Zeile (line end included) as whole lines.
    std::function<bool(std::string_view Inhalt, std::string_view Zeile)> Enthaelt;
    // The merge: the content of Dateipfad with Zeile (line end included) put in at its place,
    // or a new file of that text where there is none (Vorhanden false, or an empty file made
    // for it). Throws what a damaged file gives.
    std::function<TNeuerInhalt(const std::string& Dateipfad, const std::string& Zeile)> FuegeEin;
    // The message that the ranking file Dateipfad is missing and the entry waits for it.
    std::function<std::string(const std::string& Dateipfad)> Fehlt;
};

// A text to keep in the outbox.
struct TNeuerEintrag {
    std::string Art;   // the kind (TAusgangsregeln::Name); empty: the first kind
    std::string Zeile; // line end included
    std::string Datei; // the file it goes into; empty: the ranking file itself
};

// What became of a save, a retry round or a change of the outbox.
struct TAblageergebnis {
    bool Gespeichert = false; // a save: every new entry is in its file
    bool Behalten = false;    // a save: not all saved, but waiting in the outbox
    // A save: for each new entry, in the order given, whether it is in its file.
    std::vector<bool> Eingetragen;
    int Nachgetragen = 0; // waiting results that left the outbox, saved (or found in their file)
    // Results waiting afterwards; -1 when the outbox could not be read or another copy holds it.
    int Wartend = 0;
    // Entries of the other kinds (tasks) waiting afterwards; 0 when unknown.
    int WartendSonst = 0;
    std::string Grund; // why a new entry was not saved (the first that failed); empty when all were
    std::string Hinweis; // about the outbox itself (set aside as damaged, not writable)

    // The message for the user when the result was not saved: the cause, then what becomes of
    // the result.
    std::string Meldung() const;
};

// A result waiting in the outbox, as the setup window lists it.
struct TWartendesErgebnis {
    std::string Kennung;   // identifies it in the outbox
    std::string Rangliste; // absolute path of the file it was made for
    std::string Zeile;     // its line, without the line end
    std::string Seit;      // when it was kept, "dd.MM.yyyy HH:mm:ss" local time; may be empty
};

// One entry in the outbox.
struct TAusgangseintrag {
    std::string Rangliste;   // the ranking file it was made for, absolute
    std::string Zeile;       // line end included
    std::string Dateisystem; // of the ranking file's folder when it was made; empty: unknown
    std::string Seit;        // when it was kept
    std::string Besitzer;    // the process that made it (DieserProzess)
    std::string Kennung;     // random, unique in the outbox
    std::string Art;         // the kind (TAusgangsregeln::Name)
    std::string Datei;       // the file it goes into, absolute; Rangliste for a result
    std::string Gruppe;      // the Kennung of the result it was kept with; empty: none
};

// New entries as TAusgang::Behalte kept them, for the save that follows.
struct TBehaltenes {
    std::vector<TAusgangseintrag> Eintraege; // in the order given
    std::string Dateipfad;                   // the ranking file as the caller named it
    // Each entry's file as the caller named it (the ranking file's when none was given): the
    // first save writes there, as the caller's messages name it.
    std::vector<std::string> Dateinamen;
    bool Behalten = false; // they are in the outbox
    std::string Hinweis;   // why they are not, or about the outbox itself
};

// New results of one program whose first save has not ended yet. That save merges the result
// as it is; a retry in between would bring it in too, twice then. Shared by every copy of the
// program's outbox (TKlassenablage owns it); thread-safe.
class TErsteVersuche {
public:
    void Setze(const std::string& Kennung, bool Offen);
    bool Offen(const std::string& Kennung) const;

private:
    mutable std::mutex Sperre;
    std::set<std::string> Kennungen;
};

class TAusgang {
public:
    // Ordner: the outbox folder, made when first needed. Versuche: shared with the other copies
    // of this program's outbox; a set of its own when absent.
    // Beobachtung: what the program has watched of other holders' locks, shared likewise.
    TAusgang(std::string Ordner, TAusgangsregeln Regeln,
             std::shared_ptr<TErsteVersuche> Versuche = nullptr,
             std::shared_ptr<TSperrbeobachtung> Beobachtung = nullptr);
    // Regeln: one set per kind of entry; the first is the kind of the results.
    TAusgang(std::string Ordner, std::vector<TAusgangsregeln> Regeln,
             std::shared_ptr<TErsteVersuche> Versuche = nullptr,
             std::shared_ptr<TSperrbeobachtung> Beobachtung = nullptr);

    // Behalte, then SpeichereBehaltenes; an empty Dateisystem is read from the folder now.
    TAblageergebnis Speichere(const std::string& Zeile, const std::string& Dateipfad,
                              const std::string& Dateisystem = {});

    // Keeps Zeile, the line of a new result with its line end, in the outbox, synced, before
    // anything else happens to it; a kill, a logout or a power cut from then on loses nothing.
    // Dateisystem: what DateisystemVon said of the file when the program started; empty when
    // unknown (the folder then is not checked, only that the file exists). Touches nothing but
    // the outbox. Throws nothing but std::bad_alloc.
    TBehaltenes Behalte(const std::string& Zeile, const std::string& Dateipfad,
                        const std::string& Dateisystem = {});
    // The same for several texts made for the ranking file Dateipfad, kept in one write of the
    // outbox (all or none). When the first is a result, the others belong to it (Gruppe).
    TBehaltenes Behalte(const std::vector<TNeuerEintrag>& Neue, const std::string& Dateipfad,
                        const std::string& Dateisystem = {});

    // Saves the entries that Behalte kept into their files: entries for the same files that
    // still wait go in first, in their order. While the folder's file system differs from the one
    // recorded, nothing is written and the result waits. Once saved it leaves the outbox.
    // Throws nothing but std::bad_alloc.
    TAblageergebnis SpeichereBehaltenes(const TBehaltenes& Neu);

    // One retry round over every waiting result, in order. A result whose save fails holds
    // back the later ones of the same file, so they still go in in the order they were made.
    // Results that another running copy of this computer made are left to it, and so are new
    // results of this one whose first save has not been tried yet.
    TAblageergebnis TrageNach();

    // The number of results waiting (Nachgetragen stays 0).
    TAblageergebnis Wartende();

    // Every waiting result, in order. Throws TDateiFehler when the outbox cannot be read.
    std::vector<TWartendesErgebnis> Liste();

    // Lets a waiting result go, with the entries kept with it: they leave the outbox unsaved.
    // Throws TDateiFehler.
    void LassLos(const std::string& Kennung);

    // Saves a waiting result into another file (made when missing), then lets it go, with the
    // entries kept with it (their files belong to the folder it was made for). Throws
    // TDateiFehler or what the merge throws; the result then still waits.
    void SpeichereAnderswo(const std::string& Kennung, const std::string& Dateipfad);

    // Moves the results waiting in the outbox of AlterOrdner (where an earlier version kept
    // them) into this one, under both locks, then removes the old outbox. A result already
    // here (same Kennung) is not taken twice, so a run cut off in between is simply repeated.
    // Nothing to do when AlterOrdner is this outbox's folder or holds no outbox. Nachgetragen
    // counts the results moved. Throws nothing but std::bad_alloc (Hinweis says what failed).
    TAblageergebnis UebernimmAus(const std::string& AlterOrdner);

    // The outbox file.
    std::string Datei() const;

private:
    using TEintrag = TAusgangseintrag;
    class TSperre;

    // Reads the outbox under its lock; entries that cannot be read are set aside, the rest
    // stay (Hinweis says so). Entries without a Kennung get one and the outbox is written back
    // at once, so every later read sees the same.
    std::vector<TEintrag> Lies(std::string& Hinweis) const;
    void Schreibe(const std::vector<TEintrag>& Eintraege) const;
    // Takes the outbox's lock, reads it, lets Aendere change the entries and writes them back
    // when it returns true. Returns the entries afterwards. Throws TDateiFehler.
    template <class F> std::vector<TEintrag> Bearbeite(std::string& Hinweis, F Aendere) const;
    // Merges a kept line, unless its file holds it already; Neu: a new result, which is
    // merged as it is and may make a missing file. Throws TDateiFehler or what the merge
    // throws.
    void TrageEin(const TEintrag& Eintrag, bool Neu) const;
    // The rules of Eintrag's kind; nullptr for a kind this version does not know.
    const TAusgangsregeln* RegelnFuer(const TEintrag& Eintrag) const;
    bool IstErgebnis(const TEintrag& Eintrag) const;
    // The results among Eintraege, and the entries of the other kinds.
    int ZaehleErgebnisse(const std::vector<TEintrag>& Eintraege) const;
    // Whether a retry of this process may take Eintrag: not while another running copy of
    // this computer has it, nor while its own first save is still to come.
    bool Nachtragbar(const TEintrag& Eintrag) const;
    void SetzeBeiseite(const std::string& Inhalt, const std::string& Mangel, bool Ganz,
                       std::string& Hinweis) const;
    std::string GesperrtHinweis() const;
    void RaeumeAbgebrochenesSchreibenAuf() const;

    std::string Ordner;
    std::vector<TAusgangsregeln> Regeln; // never empty
    std::shared_ptr<TErsteVersuche> Versuche;
    std::shared_ptr<TSperrbeobachtung> Beobachtung;
};

} // namespace fribo
