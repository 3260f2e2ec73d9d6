#pragma once
// Every competition result goes into an outbox, a small file in the user's own data folder,
// before its save starts, and leaves it only once its line is in the ranking file.
//
// The outbox "nachtrag.json" keeps, per result and in the order the results were made, the
// ranking file's absolute path, the file system its folder was on when Fribo started, the
// result's complete stored line with its original date and time, when it was made and which
// process made it. It is replaced atomically under a lock file, held only for the moment of
// reading or writing it, so a second Fribo of the same user never waits long and a crash at
// any moment leaves it whole. Before a kept line is merged, the ranking file is searched for
// exactly that line: a save that went through although an error was seen counts as done.
//
// A kept result goes only into the file it was made for: a retry never creates a missing
// ranking file, and nothing is written while the folder's file system differs from the one
// recorded (a network drive that dropped leaves its bare mount folder behind).

#include "results/ranglistenzeile.h"

#include <string>
#include <vector>

namespace fribo {

inline constexpr const char* NACHTRAGSDATEI = "nachtrag.json";

// The sentence a kept result's message ends with.
inline constexpr const char* NOCH_NICHT_GESPEICHERT =
    "Das Ergebnis wurde noch nicht gespeichert. Fribo trägt es nach, sobald die Rangliste "
    "wieder erreichbar ist.";

// What became of a new result.
struct TSpeicherergebnis {
    bool Gespeichert = false; // its line is in the ranking file
    bool Behalten = false;    // not saved, but waiting in the outbox
    std::string Grund;        // why it was not saved; empty when it was
    std::string Hinweis;      // about the outbox itself (set aside as damaged, not writable)
    int Wartend = 0;          // results waiting afterwards; -1 when the outbox could not be read

    // The message for the user when the result was not saved: the cause, then what becomes of
    // the result.
    std::string Meldung() const;
};

// What a retry round did.
struct TNachtragsstand {
    int Gespeichert = 0; // results that left the outbox, saved (or found in their file)
    int Wartend = 0;     // results still waiting; -1 when another Fribo holds the outbox
    std::string Hinweis; // about the outbox itself, as in TSpeicherergebnis
};

// A result waiting in the outbox, as the setup window lists it.
struct TWartendesErgebnis {
    std::string Kennung;   // identifies it in the outbox
    std::string Rangliste; // absolute path of the ranking file it was made for
    std::string Zeile;     // its stored line, without the carriage return
    std::string Seit;      // when it was kept, "dd.MM.yyyy HH:mm:ss" local time; may be empty
};

// One result in the outbox.
struct TNachtragseintrag {
    std::string Rangliste;   // absolute path
    std::string Zeile;       // carriage return included
    std::string Dateisystem; // of the folder when the result was made; empty: unknown
    std::string Seit;        // when it was kept
    std::string Besitzer;    // the process that made it (DieserProzess)
    std::string Kennung;     // random, unique in the outbox
};

// A new result as TNachtrag::Behalte kept it, for the save that follows.
struct TBehaltenes {
    TNachtragseintrag Eintrag;
    std::string Dateipfad; // the ranking file as the caller named it
    bool Behalten = false; // it is in the outbox
    std::string Hinweis;   // why it is not, or about the outbox itself
};

class TNachtrag {
public:
    // Ordner: the outbox folder, made when first needed. Dezimaltrenner: the user's, for
    // reading the rate of a kept line.
    TNachtrag(std::string Ordner, std::string Dezimaltrenner);

    // Behalte, then SpeichereBehaltenes; an empty Dateisystem is read from the folder now.
    TSpeicherergebnis Speichere(const TDatensatz& Datensatz, const std::string& Zeile,
                                const std::string& Dateipfad, const std::string& Dateisystem = {});

    // Keeps Zeile, the stored line of a new result with its carriage return, in the outbox,
    // synced, before anything else happens to it; a kill, a logout or a power cut from then on
    // loses nothing. Dateisystem: what DateisystemVon said of the ranking file when the
    // program started; empty when unknown (the folder then is not checked, only that the file
    // exists). Touches nothing but the outbox. Throws nothing but std::bad_alloc.
    TBehaltenes Behalte(const std::string& Zeile, const std::string& Dateipfad,
                        const std::string& Dateisystem = {});

    // Saves a result that Behalte kept (Datensatz: its record) into its ranking file: results
    // for the same file that still wait go in first, in their order. While the folder's file
    // system differs from the one recorded, nothing is written and the result waits. Once saved
    // it leaves the outbox. Throws nothing but std::bad_alloc.
    TSpeicherergebnis SpeichereBehaltenes(const TBehaltenes& Neu, const TDatensatz& Datensatz);

    // One retry round over every waiting result, in order. A result whose save fails holds
    // back the later ones of the same file, so they still go in in the order they were made.
    // Results that another running Fribo of this computer made are left to it, and so are new
    // results of this one whose first save has not been tried yet.
    TNachtragsstand TrageNach();

    // The number of results waiting (Gespeichert stays 0).
    TNachtragsstand Wartende();

    // Every waiting result, in order. Throws TDateiFehler when the outbox cannot be read.
    std::vector<TWartendesErgebnis> Liste();

    // Lets a waiting result go: it leaves the outbox unsaved. Throws TDateiFehler.
    void LassLos(const std::string& Kennung);

    // Saves a waiting result into another ranking file (made when missing), then lets it go.
    // Throws TDateiFehler or TUngueltigeZahl; the result then still waits.
    void SpeichereAnderswo(const std::string& Kennung, const std::string& Dateipfad);

    // The outbox file.
    std::string Datei() const;

private:
    using TEintrag = TNachtragseintrag;
    class TSperre;

    // Reads the outbox under its lock; entries that cannot be read are set aside, the rest
    // stay (Hinweis says so).
    std::vector<TEintrag> Lies(std::string& Hinweis) const;
    void Schreibe(const std::vector<TEintrag>& Eintraege) const;
    // Takes the outbox's lock, reads it, lets Aendere change the entries and writes them back
    // when it returns true. Returns the entries afterwards. Throws TDateiFehler.
    template <class F> std::vector<TEintrag> Bearbeite(std::string& Hinweis, F Aendere) const;
    // Merges a kept line, unless its file holds it already; Neu: the record of a new result,
    // which is merged as it is and may make a missing file. Throws as SpeichereZeile.
    void TrageEin(const TEintrag& Eintrag, const TDatensatz* Neu) const;
    void SetzeBeiseite(const std::string& Inhalt, const std::string& Mangel, bool Ganz,
                       std::string& Hinweis) const;
    std::string GesperrtHinweis() const;
    void RaeumeAbgebrochenesSchreibenAuf() const;

    std::string Ordner;
    std::string Dezimaltrenner;
};

} // namespace fribo
