#pragma once
// Reading the date and time of a stored result back from its text. A line is stamped with the
// short date and long time format of the PC that saved it; at midnight the time is left out.

#include "support/regional.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fribo {

// A moment packed into bit fields (year, month, day, hour, minute, second from the top), so
// that the order of the numbers is the order in time.
using TZeitschluessel = std::int64_t;
// The key of a text that does not read as a date: below every moment.
inline constexpr TZeitschluessel KEIN_ZEITPUNKT = INT64_MIN;

struct TZeitpunkt {
    int Jahr = 0;
    int Monat = 0;
    int Tag = 0;
    int Stunde = 0;
    int Minute = 0;
    int Sekunde = 0;
};

TZeitschluessel PackeZeitpunkt(const TZeitpunkt& Zeitpunkt);
TZeitpunkt EntpackeZeitpunkt(TZeitschluessel Schluessel);

class TDatumsleser {
public:
    // Tries, in this order: the regional short date, a blank and the long time; the regional
    // date alone; the German "dd.mm.yyyy HH:MM:SS" and "dd.mm.yyyy", so that a file saved on a
    // German PC reads under any locale.
    explicit TDatumsleser(const TRegionaleEinstellungen& Regional);

    // The moment Text gives, or KEIN_ZEITPUNKT. The whole text must match one pattern and name
    // a real calendar day and a time of day.
    TZeitschluessel Lies(std::string_view Text) const;

    // The moment that a text from Anfang on gives when the text ends at a ";", a carriage
    // return or at Ende; Feldende is then set on that end. KEIN_ZEITPUNKT otherwise (and
    // Feldende left alone). Gives the same moment as Lies on the text up to that end.
    TZeitschluessel LiesFeld(const char* Anfang, const char* Ende, const char*& Feldende) const;

private:
    enum class TArt : std::uint8_t {
        Zeichen,
        Leerraum,
        Tag,
        TagMitLeerstelle,
        Monat,
        Jahr,
        JahrZweistellig,
        Stunde,
        Stunde12,
        Minute,
        Sekunde,
        AmPm
    };
    struct TBaustein {
        TArt Art;
        char Zeichen;
    };
    using TMuster = std::vector<TBaustein>;
    // A pattern whose numbers all have their full width ("14.12.2024 11:13:05"), as
    // strftime writes them: a text of that form is read by position, with no search.
    struct TSchablone {
        static constexpr std::size_t GROESSE = 40;
        enum : std::uint8_t { ZEICHEN, ZIFFER, BUCHSTABE };
        std::size_t Laenge = 0; // 0: the pattern has no such form
        std::uint8_t Art[GROESSE] = {};
        char Zeichen[GROESSE] = {}; // where Art is ZEICHEN
        // The same per 8-byte word, for a test of eight bytes at once: 0xFF in ZiffernMaske
        // where a digit stands, in ZeichenMaske where a literal does (ZeichenWert).
        std::uint64_t ZiffernMaske[GROESSE / 8] = {};
        std::uint64_t ZeichenMaske[GROESSE / 8] = {};
        std::uint64_t ZeichenWert[GROESSE / 8] = {};
        std::int8_t Tag = -1, Monat = -1, Jahr = -1, Jahr2 = -1, Stunde = -1, Stunde12 = -1,
                    Minute = -1, Sekunde = -1, AmPm = -1; // positions; -1: not in it
    };
    static TSchablone BaueSchablone(const TMuster& Muster);
    static bool PasstSchablone(const TSchablone& Schablone, const char* p, const char* Ende,
                               TZeitpunkt& Zeitpunkt);

    // Appends the pieces of a strftime pattern; false for a conversion this reader does not
    // know (month names, week days and the like).
    static bool UebersetzeMuster(std::string_view Format, TMuster& Muster);
    void NimmMuster(std::string_view Format);
    // Matches Muster against the text from p on; returns where the match ends, or nullptr.
    static const char* Passt(const TMuster& Muster, const char* p, const char* Ende,
                             TZeitpunkt& Zeitpunkt);

    static bool IstGueltig(TZeitpunkt& Zeitpunkt, int Nachmittag);

    std::vector<TMuster> Muster;
    std::vector<TSchablone> Schablonen; // one per pattern
};

} // namespace fribo
