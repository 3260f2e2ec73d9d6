#pragma once
// The class's settings: what the teacher sets for every pupil's setup window (level, seconds
// per task, decimals, mode, training minutes and kind, whether pupils may change them, the
// class's name). They live in "vorgaben.txt" beside the ranking file, a small UTF-8 text:
//
//   Fribo-Vorgaben 1
//   stufe=2
//   sekunden=10
//   gesperrt=ja
//
// one key=value per line after the first; any key may be absent (no setting). Blank lines and
// lines starting with '#' are skipped. Like every file of the class folder it may have been put
// there by a pupil, so what does not read as such a file is ignored with a message.

#include "ablage/datei.h"
#include "support/fehler.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fribo {

inline constexpr const char* VORGABEN_DATEINAME = "vorgaben.txt";
inline constexpr const char* VORGABEN_KOPF = "Fribo-Vorgaben";
inline constexpr int VORGABEN_FASSUNG = 1;
// Larger files (in bytes or lines) are no settings of ours; a written one has ten lines.
inline constexpr std::size_t VORGABEN_HOECHSTGROESSE = 16 * 1024;
inline constexpr int VORGABEN_HOECHSTZEILEN = 100;

// The values the setup window offers.
inline constexpr int VORGABE_STUFE_MIN = 1;
inline constexpr int VORGABE_STUFE_MAX = 10;
inline constexpr int VORGABE_SEKUNDEN_MIN = 3; // what the window clamps a typed time to
inline constexpr int VORGABE_SEKUNDEN_MAX = 30;
inline constexpr int VORGABE_MINUTEN_MIN = 1;
inline constexpr int VORGABE_MINUTEN_MAX = 5;
inline constexpr std::size_t VORGABE_KLASSE_HOECHSTLAENGE = 40; // characters
inline constexpr std::array<const char*, 2> VORGABE_MODI = {"Training", "Wettbewerb"};
inline constexpr std::array<const char*, 7> VORGABE_ARTEN = {
    "Addition",       "Subtraktion",   "Multiplikation",  "Division",
    "Strichrechnung", "Punktrechnung", "Grundrechenarten"};

// Each member empty: not set.
struct TKlassenvorgaben {
    std::optional<int> Stufe;
    std::optional<int> Sekunden;
    std::optional<bool> Kommazahlen;
    std::optional<std::string> Modus; // one of VORGABE_MODI
    std::optional<int> Minuten;
    std::optional<std::string> Art; // one of VORGABE_ARTEN
    std::optional<bool> Gesperrt;
    std::optional<std::string> Klasse; // "4a"

    // True when nothing is set.
    bool Leer() const;
    // True when a control of the setup window is set (the class's name and the lock are none).
    bool SetztEtwas() const;
    bool operator==(const TKlassenvorgaben&) const = default;
};

// The settings read from a file's content, and what was wrong with it.
struct TGeleseneVorgaben {
    TKlassenvorgaben Vorgaben;
    // German, each naming the file: why the file or a line of it was ignored.
    std::vector<std::string> Probleme;
    // The whole file was ignored: foreign, from an unknown version, not UTF-8, binary or too
    // large (Vorgaben are then empty).
    bool Verworfen = false;

    // The problems, one per line; empty when there are none.
    std::string Meldung() const;
};

// A key or value that is none of the settings' (names it); see WendeZuweisungenAn.
class TUngueltigeVorgabe : public TFehler {
public:
    using TFehler::TFehler;
};

// Reads the content of a settings file; Dateipfad only names it in the messages. A line with
// an unknown key, a bad value or a key seen before is ignored with a message; the rest counts.
TGeleseneVorgaben ZerlegeVorgaben(std::string_view Inhalt, const std::string& Dateipfad);

// The content of a settings file holding Vorgaben (the set keys in a fixed order).
std::string FormatiereVorgaben(const TKlassenvorgaben& Vorgaben);

// Only the "key=value" lines of the set keys, each ending in '\n' (for printing).
std::string ZeilenDerVorgaben(const TKlassenvorgaben& Vorgaben);

// Applies "key=value" texts as given on the command line ("stufe=2", "gesperrt=ja"; an empty
// value as in "stufe=" removes the setting). Keys and the words of values are read without
// regard to case. All or nothing: throws TUngueltigeVorgabe for the first bad text and leaves
// Vorgaben unchanged.
void WendeZuweisungenAn(TKlassenvorgaben& Vorgaben, const std::vector<std::string>& Zuweisungen);

// The settings file's kind for the storage layer: "Die Vorgaben der Klasse".
const TDateiart& Vorgabenart();

// The settings file of the class whose ranking file is Ranglistenpfad: beside it.
std::string VorgabendateiBei(const std::string& Ranglistenpfad);

// Reads the settings file through the storage layer. No file: nothing set and no problem. A
// file that cannot be read (another user's link, a FIFO, no permission) counts as ignored with
// the layer's message; never throws for the file.
TGeleseneVorgaben LiesKlassenvorgaben(const std::string& Dateipfad);

// Changes the settings file under its lock: Aenderung gets the settings the file holds at that
// moment and changes them; the file is then replaced with them (written anew without the
// lines that were ignored). A file that would be ignored as a whole is not replaced:
// TDateiFehler names it. Returns the settings written. Throws TDateiFehler for the file, and
// whatever Aenderung throws (the file then stays as it was).
TKlassenvorgaben AendereKlassenvorgaben(const std::string& Dateipfad,
                                        const std::function<void(TKlassenvorgaben&)>& Aenderung);

} // namespace fribo
