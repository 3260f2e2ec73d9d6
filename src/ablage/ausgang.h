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
// its file come from the layer above as TAusgangsregeln.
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
    // The kind of the files the lines go into (its Zeilenende ends a kept line).
    const TDateiart* Art = nullptr;
    // Whether a kept line, without its line end, is one that can be saved.
    std::function<bool(std::string_view Zeile)> IstGueltig;
    // Whether Inhalt holds Zeile (line end included) as one whole line.
    std::function<bool(std::string_view Inhalt, std::string_view Zeile)> Enthaelt;
    // The merge: the content of Dateipfad with Zeile (line end included) put in at its place,
    // or a new file of that line where there is none. Throws what a damaged file gives.
    std::function<TNeuerInhalt(const std::string& Dateipfad, const std::string& Zeile)> FuegeEin;
    // The message that a kept result's file is missing and the result waits for it.
    std::function<std::string(const std::string& Dateipfad)> Fehlt;
};

// What became of a save, a retry round or a change of the outbox.
struct TAblageergebnis {
    bool Gespeichert = false; // a save: the new result's line is in its file
    bool Behalten = false;    // a save: not saved, but waiting in the outbox
    int Nachgetragen = 0; // waiting results that left the outbox, saved (or found in their file)
    // Results waiting afterwards; -1 when the outbox could not be read or another copy holds it.
    int Wartend = 0;
    std::string Grund;   // why the new result was not saved; empty when it was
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

// One result in the outbox.
struct TAusgangseintrag {
    std::string Rangliste;   // absolute path
    std::string Zeile;       // line end included
    std::string Dateisystem; // of the folder when the result was made; empty: unknown
    std::string Seit;        // when it was kept
    std::string Besitzer;    // the process that made it (DieserProzess)
    std::string Kennung;     // random, unique in the outbox
};

// A new result as TAusgang::Behalte kept it, for the save that follows.
struct TBehaltenes {
    TAusgangseintrag Eintrag;
    std::string Dateipfad; // the file as the caller named it
    bool Behalten = false; // it is in the outbox
    std::string Hinweis;   // why it is not, or about the outbox itself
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

    // Saves a result that Behalte kept into its file: results for the same file that still
    // wait go in first, in their order. While the folder's file system differs from the one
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

    // Lets a waiting result go: it leaves the outbox unsaved. Throws TDateiFehler.
    void LassLos(const std::string& Kennung);

    // Saves a waiting result into another file (made when missing), then lets it go. Throws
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
    // Whether a retry of this process may take Eintrag: not while another running copy of
    // this computer has it, nor while its own first save is still to come.
    bool Nachtragbar(const TEintrag& Eintrag) const;
    void SetzeBeiseite(const std::string& Inhalt, const std::string& Mangel, bool Ganz,
                       std::string& Hinweis) const;
    std::string GesperrtHinweis() const;
    void RaeumeAbgebrochenesSchreibenAuf() const;

    std::string Ordner;
    TAusgangsregeln Regeln;
    std::shared_ptr<TErsteVersuche> Versuche;
    std::shared_ptr<TSperrbeobachtung> Beobachtung;
};

} // namespace fribo
