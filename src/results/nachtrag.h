#pragma once
// Results whose save failed wait in an outbox, a small file in the user's own data folder, and
// are saved later, exactly once.
//
// The outbox "nachtrag.json" keeps, per waiting result and in the order the results were
// made, the ranking file's absolute path and the result's complete stored line with its
// original date and time. It is replaced atomically under a lock file, so a second Fribo of
// the same user and a crash at any moment leave it whole; a result leaves it only after its
// save is complete. Before a kept line is merged, the ranking file is searched for exactly that
// line: a save that succeeded although an error was seen counts as done.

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

class TNachtrag {
public:
    // Ordner: the outbox folder, made when first needed. Dezimaltrenner: the user's, for
    // reading the rate of a kept line.
    TNachtrag(std::string Ordner, std::string Dezimaltrenner);

    // Saves Zeile, the stored line of Datensatz with its carriage return, into the ranking file
    // Dateipfad, as at the end of a competition: results for the same file that still wait go
    // in first, in their order. When the save fails, for whatever reason, the line is kept in
    // the outbox. Throws nothing but std::bad_alloc.
    TSpeicherergebnis Speichere(const TDatensatz& Datensatz, const std::string& Zeile,
                                const std::string& Dateipfad);

    // One retry round over every waiting result, in order. A result whose save fails holds
    // back the later ones of the same file, so they still go in in the order they were made.
    TNachtragsstand TrageNach();

    // The number of results waiting (Gespeichert stays 0).
    TNachtragsstand Wartende();

    // The outbox file.
    std::string Datei() const;

private:
    struct TEintrag {
        std::string Rangliste; // absolute path
        std::string Zeile;     // carriage return included
    };
    class TSperre;

    std::vector<TEintrag> Lies(std::string& Hinweis) const;
    void Schreibe(const std::vector<TEintrag>& Eintraege) const;
    // Merges a kept line, unless its file holds it already. Throws as SpeichereZeile.
    void TrageEin(const TEintrag& Eintrag) const;
    std::string GesperrtHinweis() const;
    void RaeumeAbgebrochenesSchreibenAuf() const;

    std::string Ordner;
    std::string Dezimaltrenner;
};

} // namespace fribo
