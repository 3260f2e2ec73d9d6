/*
 * Turns strftime-like date patterns into lists of pieces and matches text against them, giving a
 * moment packed into one sortable number. The constructor passes its formats to NimmMuster, which
 * fills Muster and Schablonen in step, so that index k means the same pattern in both. Lies goes
 * through the patterns with the general matcher Passt. LiesFeld first tries the fixed-width form
 * with PasstSchablone and falls back to Passt. Either matcher ends in IstGueltig, and
 * PackeZeitpunkt then packs what passed. The first pattern that fits decides the reading, so the
 * order of the patterns matters.
 */
#include "evaluation/datumsleser.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace fribo {

// The factors are the widths of the fields below the year: 4 bits for the month, 5 each for day
// and hour, 6 each for minute and second. 14.12.2024 11:13:05 becomes 2024 * 16 + 12 = 32396, then
// 1036686 with the day, 33173963 with the hour, 2123133645 with the minute and 135880553285 with
// the second. That is beyond 32 bits, so the year is widened before the first multiplication. A
// part larger than its field would spill into the one above it.
TZeitschluessel PackeZeitpunkt(const TZeitpunkt& Z) {
    return ((((static_cast<TZeitschluessel>(Z.Jahr) * 16 + Z.Monat) * 32 + Z.Tag) * 32 + Z.Stunde) *
                64 +
            Z.Minute) *
               64 +
           Z.Sekunde;
}

// Takes the fields off from the bottom, so the divisors must mirror the factors in PackeZeitpunkt
// in reverse order. It expects a key made there; KEIN_ZEITPUNKT stands for no moment and has to be
// sorted out by the caller.
TZeitpunkt EntpackeZeitpunkt(TZeitschluessel Schluessel) {
    TZeitpunkt Z;
    Z.Sekunde = static_cast<int>(Schluessel % 64);
    Schluessel /= 64;
    Z.Minute = static_cast<int>(Schluessel % 64);
    Schluessel /= 64;
    Z.Stunde = static_cast<int>(Schluessel % 32);
    Schluessel /= 32;
    Z.Tag = static_cast<int>(Schluessel % 32);
    Schluessel /= 32;
    Z.Monat = static_cast<int>(Schluessel % 16);
    Z.Jahr = static_cast<int>(Schluessel / 16);
    return Z;
}

namespace {

// 2024 is a leap year and 1900 is not, but 2000 is, because it divides by 400.
bool IstSchaltjahr(int Jahr) {
    return (Jahr % 4 == 0 && Jahr % 100 != 0) || Jahr % 400 == 0;
}

// Monat is used as an index and must be 1 to 12. IstGueltig tests the month before it calls this.
int TageImMonat(int Jahr, int Monat) {
    static constexpr int Tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Monat == 2 && IstSchaltjahr(Jahr) ? 29 : Tage[Monat - 1];
}

bool IstLeerraum(char c) {
    return c == ' ' || c == '\t';
}

// Reads MinZiffern to MaxZiffern decimal digits at p.
bool LiesZiffern(const char*& p, const char* Ende, int MinZiffern, int MaxZiffern, int& Wert) {
    // Wert is overwritten even when no digit follows, and p stays behind the digits read when
    // there are too few. Passt gives the whole pattern up in that case, so neither is used
    // further.
    Wert = 0;
    int Anzahl = 0;
    // Stopping at MaxZiffern leaves the digits behind it to the next piece: "20241214" read with
    // %Y%m%d gives 2024, 12 and 14. The callers ask for at most four digits, which keeps Wert far
    // from an overflow.
    while (Anzahl < MaxZiffern && p < Ende && *p >= '0' && *p <= '9') {
        Wert = Wert * 10 + (*p++ - '0');
        ++Anzahl;
    }
    return Anzahl >= MinZiffern;
}

} // namespace

// The order settles ambiguous texts. With a regional date of %m.%d.%Y, "03.04.2024" is the 4th of
// March and the German pattern is never asked; "14.12.2024" fails there because of month 14 and is
// then read by the German pattern as the 14th of December.
TDatumsleser::TDatumsleser(const TRegionaleEinstellungen& Regional) {
    NimmMuster(Regional.KurzesDatumsformat + " " + Regional.LangesZeitformat);
    NimmMuster(Regional.KurzesDatumsformat);
    NimmMuster("%d.%m.%Y %H:%M:%S");
    NimmMuster("%d.%m.%Y");
}

// A format that cannot be translated, or that lacks a part of the date, is dropped without a
// message; the patterns that remain still serve. Translation goes into a local list, so a
// half-translated format never reaches Muster.
void TDatumsleser::NimmMuster(std::string_view Format) {
    TMuster Neu;
    if (!UebersetzeMuster(Format, Neu))
        return;
    const auto Hat = [&Neu](TArt Art) {
        return std::any_of(Neu.begin(), Neu.end(),
                           [Art](const TBaustein& Baustein) { return Baustein.Art == Art; });
    };
    // Without a day, a month and a year the text names no moment.
    if (!(Hat(TArt::Tag) || Hat(TArt::TagMitLeerstelle)) || !Hat(TArt::Monat) ||
        !(Hat(TArt::Jahr) || Hat(TArt::JahrZweistellig)))
        return;
    // Compares the translated pieces, not the format strings, so "%F" and "%Y-%m-%d" count as the
    // same pattern and are tried once.
    const auto Gleich = [&Neu](const TMuster& Alt) {
        return std::equal(Alt.begin(), Alt.end(), Neu.begin(), Neu.end(),
                          [](const TBaustein& a, const TBaustein& b) {
                              return a.Art == b.Art && a.Zeichen == b.Zeichen;
                          });
    };
    if (std::none_of(Muster.begin(), Muster.end(), Gleich)) {
        // The template has to be built before Neu is moved from. Both lists grow here together,
        // which keeps their indexes matched.
        Schablonen.push_back(BaueSchablone(Neu));
        Muster.push_back(std::move(Neu));
    }
}

// Appends to Muster rather than replacing it, so composite conversions such as %T can call it
// again with their long form. When it returns false, the pieces added so far remain in Muster and
// the caller must discard them.
bool TDatumsleser::UebersetzeMuster(std::string_view Format, TMuster& Muster) {
    for (std::size_t i = 0; i < Format.size(); ++i) {
        const char c = Format[i];
        if (c != '%') {
            // A blank in the pattern stands for any run of blanks, as with strptime.
            if (c == ';' || c == '\r')
                return false; // a pattern must not reach beyond its field
            // Neighbouring blanks in the format fold into one piece, for which BaueSchablone then
            // sets aside a single place.
            if (IstLeerraum(c)) {
                if (Muster.empty() || Muster.back().Art != TArt::Leerraum)
                    Muster.push_back({TArt::Leerraum, ' '});
            } else {
                Muster.push_back({TArt::Zeichen, c});
            }
            continue;
        }
        // Moves on to the conversion letter; a format that ends in a lone "%" is refused.
        if (++i == Format.size())
            return false;
        // The alternative-digits modifiers (%Od, %Ey) read like the plain conversion.
        if ((Format[i] == 'E' || Format[i] == 'O') && ++i == Format.size())
            return false;
        switch (Format[i]) {
        case 'd':
            Muster.push_back({TArt::Tag, 0});
            break;
        case 'e':
            Muster.push_back({TArt::TagMitLeerstelle, 0});
            break;
        case 'm':
            Muster.push_back({TArt::Monat, 0});
            break;
        case 'Y':
            Muster.push_back({TArt::Jahr, 0});
            break;
        case 'y':
            Muster.push_back({TArt::JahrZweistellig, 0});
            break;
        case 'H':
            Muster.push_back({TArt::Stunde, 0});
            break;
        case 'I':
            Muster.push_back({TArt::Stunde12, 0});
            break;
        case 'M':
            Muster.push_back({TArt::Minute, 0});
            break;
        case 'S':
            Muster.push_back({TArt::Sekunde, 0});
            break;
        case 'p':
            Muster.push_back({TArt::AmPm, 0});
            break;
        case 'n':
        case 't':
            // The piece carries a blank because BaueSchablone copies that character into the
            // template. In Passt it matches blanks and tabs, not a line break.
            Muster.push_back({TArt::Leerraum, ' '});
            break;
        case '%':
            Muster.push_back({TArt::Zeichen, '%'});
            break;
        case 'D':
            if (!UebersetzeMuster("%m/%d/%y", Muster))
                return false;
            break;
        case 'F':
            if (!UebersetzeMuster("%Y-%m-%d", Muster))
                return false;
            break;
        case 'T':
            if (!UebersetzeMuster("%H:%M:%S", Muster))
                return false;
            break;
        case 'R':
            if (!UebersetzeMuster("%H:%M", Muster))
                return false;
            break;
        case 'r':
            if (!UebersetzeMuster("%I:%M:%S %p", Muster))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Works from left to right with one attempt per piece and no stepping back. The match may end
// before Ende, so the callers check where it stopped. When nullptr comes back, Z may hold parts of
// the failed attempt.
const char* TDatumsleser::Passt(const TMuster& Muster, const char* p, const char* Ende,
                                TZeitpunkt& Z) {
    Z = TZeitpunkt{};
    // Overwritten by the year piece, which NimmMuster demands of each pattern it stores.
    int Jahr = -1;
    bool Zwoelf = false;
    int Nachmittag = -1; // -1: no AM/PM read
    for (const TBaustein& Baustein : Muster) {
        bool Gelesen = true;
        switch (Baustein.Art) {
        case TArt::Zeichen:
            Gelesen = p < Ende && *p == Baustein.Zeichen;
            ++p;
            break;
        case TArt::Leerraum:
            // No blank at all matches too, so a blank in the pattern is optional in the text.
            while (p < Ende && IstLeerraum(*p))
                ++p;
            break;
        case TArt::TagMitLeerstelle:
            // %e pads a one-digit day with a blank, as in " 5"; the text "5" without the padding
            // is accepted as well.
            if (p < Ende && *p == ' ')
                ++p;
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Tag);
            break;
        case TArt::Tag:
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Tag);
            break;
        case TArt::Monat:
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Monat);
            break;
        case TArt::Jahr:
            Gelesen = LiesZiffern(p, Ende, 4, 4, Jahr);
            break;
        case TArt::JahrZweistellig:
            // As POSIX reads %y: 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
            Gelesen = LiesZiffern(p, Ende, 2, 2, Jahr);
            Jahr += Jahr >= 69 ? 1900 : 2000;
            break;
        case TArt::Stunde:
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Stunde);
            break;
        case TArt::Stunde12:
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Stunde) && Z.Stunde >= 1 && Z.Stunde <= 12;
            // Marks the hour as a twelve-hour one; without this, an AM/PM marker is read over but
            // leaves the hour as it stands.
            Zwoelf = true;
            break;
        case TArt::Minute:
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Minute);
            break;
        case TArt::Sekunde:
            Gelesen = LiesZiffern(p, Ende, 1, 2, Z.Sekunde);
            break;
        case TArt::AmPm: {
            // The length is tested before p[1] is read. Setting bit 0x20 turns a capital letter
            // into its small one ('A' 0x41 into 'a' 0x61), so "PM" and "pm" read alike.
            const char Erstes =
                static_cast<char>(Ende - p >= 2 && (p[1] | 0x20) == 'm' ? *p | 0x20 : 0);
            Gelesen = Erstes == 'a' || Erstes == 'p';
            Nachmittag = Erstes == 'p' ? 1 : 0;
            p += 2;
            break;
        }
        }
        if (!Gelesen)
            return nullptr;
    }
    Z.Jahr = Jahr;
    return IstGueltig(Z, Zwoelf ? Nachmittag : -1) ? p : nullptr;
}

// Changes Z as well as testing it: with Nachmittag at 0 or 1, the hour is turned into the 24-hour
// form.
bool TDatumsleser::IstGueltig(TZeitpunkt& Z, int Nachmittag) {
    if (Nachmittag >= 0) {
        if (Z.Stunde < 1 || Z.Stunde > 12)
            return false;
        // 12 AM becomes 12 % 12 + 0 = 0, 12 PM becomes 0 + 12 = 12, and 3 PM becomes 3 + 12 = 15.
        Z.Stunde = Z.Stunde % 12 + 12 * Nachmittag;
    }
    // The month test must come before TageImMonat, which indexes with it. The time parts come from
    // digits and cannot be negative, so upper limits suffice; parts the pattern lacks are 0, which
    // makes a bare date midnight.
    return Z.Monat >= 1 && Z.Monat <= 12 && Z.Tag >= 1 && Z.Tag <= TageImMonat(Z.Jahr, Z.Monat) &&
           Z.Stunde <= 23 && Z.Minute <= 59 && Z.Sekunde <= 59;
}

// Lays the pieces side by side at full width and notes where each number starts. "%d.%m.%Y
// %H:%M:%S" gives Tag 0, Monat 3, Jahr 6, Stunde 11, Minute 14, Sekunde 17 and a length of 19. A
// pattern that varies in width or exceeds GROESSE yields an empty template, and LiesFeld then uses
// Passt.
TDatumsleser::TSchablone TDatumsleser::BaueSchablone(const TMuster& Muster) {
    TSchablone S;
    std::size_t Laenge = 0;
    const auto Zahl = [&](std::int8_t& Position, std::size_t Ziffern) {
        if (Laenge + Ziffern > TSchablone::GROESSE)
            return false;
        Position = static_cast<std::int8_t>(Laenge);
        for (std::size_t k = 0; k < Ziffern; ++k)
            S.Art[Laenge++] = TSchablone::ZIFFER;
        return true;
    };
    for (const TBaustein& Baustein : Muster) {
        bool Passend = true;
        switch (Baustein.Art) {
        case TArt::Zeichen:
        case TArt::Leerraum: // one blank, as strftime writes it
            Passend = Laenge < TSchablone::GROESSE;
            if (Passend)
                S.Zeichen[Laenge++] = Baustein.Zeichen; // Art stays ZEICHEN
            break;
        case TArt::Tag:
            Passend = Zahl(S.Tag, 2);
            break;
        case TArt::Monat:
            Passend = Zahl(S.Monat, 2);
            break;
        case TArt::Jahr:
            Passend = Zahl(S.Jahr, 4);
            break;
        case TArt::JahrZweistellig:
            Passend = Zahl(S.Jahr2, 2);
            break;
        case TArt::Stunde:
            Passend = Zahl(S.Stunde, 2);
            break;
        case TArt::Stunde12:
            Passend = Zahl(S.Stunde12, 2);
            break;
        case TArt::Minute:
            Passend = Zahl(S.Minute, 2);
            break;
        case TArt::Sekunde:
            Passend = Zahl(S.Sekunde, 2);
            break;
        case TArt::AmPm:
            // The two letters are in neither mask, since either case is allowed; PasstSchablone
            // looks at them separately.
            Passend = Laenge + 2 <= TSchablone::GROESSE;
            if (Passend) {
                S.AmPm = static_cast<std::int8_t>(Laenge);
                S.Art[Laenge++] = TSchablone::BUCHSTABE;
                S.Art[Laenge++] = TSchablone::BUCHSTABE;
            }
            break;
        case TArt::TagMitLeerstelle: // its width varies
            Passend = false;
            break;
        }
        if (!Passend)
            return TSchablone{};
    }
    S.Laenge = Laenge;
    // The masks are built byte by byte and then copied into words. PasstSchablone loads the text
    // the same way, so mask and text bytes line up whatever the byte order of the machine.
    std::uint8_t Ziffern[TSchablone::GROESSE] = {};
    std::uint8_t Zeichen[TSchablone::GROESSE] = {};
    for (std::size_t i = 0; i < Laenge; ++i) {
        Ziffern[i] = S.Art[i] == TSchablone::ZIFFER ? 0xFF : 0;
        Zeichen[i] = S.Art[i] == TSchablone::ZEICHEN ? 0xFF : 0;
    }
    std::memcpy(S.ZiffernMaske, Ziffern, sizeof Ziffern);
    std::memcpy(S.ZeichenMaske, Zeichen, sizeof Zeichen);
    std::memcpy(S.ZeichenWert, S.Zeichen, sizeof S.Zeichen);
    for (std::size_t k = 0; k < TSchablone::GROESSE / 8; ++k)
        S.ZeichenWert[k] &= S.ZeichenMaske[k];
    return S;
}

bool TDatumsleser::PasstSchablone(const TSchablone& S, const char* p, const char* Ende,
                                  TZeitpunkt& Z) {
    if (S.Laenge == 0 || static_cast<std::size_t>(Ende - p) < S.Laenge)
        return false;
    bool Passend = true;
    const std::size_t Woerter = (S.Laenge + 7) / 8;
    // Whole words are read, so up to seven bytes behind the template must still lie before Ende. A
    // length of 19 needs three words, that is 24 bytes; nearer to the end of the text the loop
    // below goes byte by byte.
    if (static_cast<std::size_t>(Ende - p) >= 8 * Woerter) {
        // Eight bytes at a time: a digit has the high nibble 3, and adding 6 keeps it 3 (no
        // carry leaves a byte whose high nibble is 3).
        constexpr std::uint64_t HOCH = 0xF0F0F0F0F0F0F0F0ULL;
        constexpr std::uint64_t DREI = 0x3030303030303030ULL;
        constexpr std::uint64_t SECHS = 0x0606060606060606ULL;
        for (std::size_t k = 0; k < Woerter; ++k) {
            std::uint64_t Wort;
            std::memcpy(&Wort, p + 8 * k, 8);
            // This Z is the digit mask of the word and hides the parameter of the same name inside
            // the loop.
            const std::uint64_t Z = S.ZiffernMaske[k];
            const std::uint64_t Ziffern = Wort & Z;
            // The second test excludes the characters above '9' that share its high nibble: '9' is
            // 0x39 and gives 0x3F, while ':' is 0x3A and gives 0x40.
            Passend &= (Ziffern & HOCH) == (DREI & Z) &&
                       ((Ziffern + (SECHS & Z)) & HOCH) == (DREI & Z) &&
                       (Wort & S.ZeichenMaske[k]) == S.ZeichenWert[k];
        }
    } else {
        // The cast to unsigned makes characters below '0' wrap to large values, so one comparison
        // covers both ends of the digit range.
        for (std::size_t i = 0; i < S.Laenge; ++i)
            Passend &= S.Art[i] == TSchablone::ZIFFER ? static_cast<unsigned char>(p[i] - '0') < 10
                       : S.Art[i] == TSchablone::ZEICHEN ? p[i] == S.Zeichen[i]
                                                         : true;
    }
    if (!Passend)
        return false;
    // Two digits at a place, or 0 for a part the pattern does not have.
    const auto Zwei = [p](std::int8_t Position) {
        return Position < 0 ? 0 : (p[Position] - '0') * 10 + (p[Position + 1] - '0');
    };
    Z.Tag = Zwei(S.Tag);
    Z.Monat = Zwei(S.Monat);
    if (S.Jahr >= 0) {
        // Read as two pairs: 2024 is 20 * 100 + 24.
        Z.Jahr = Zwei(S.Jahr) * 100 + Zwei(static_cast<std::int8_t>(S.Jahr + 2));
    } else {
        Z.Jahr = Zwei(S.Jahr2);
        Z.Jahr += Z.Jahr >= 69 ? 1900 : 2000;
    }
    Z.Stunde = S.Stunde >= 0 ? Zwei(S.Stunde) : Zwei(S.Stunde12);
    Z.Minute = Zwei(S.Minute);
    Z.Sekunde = Zwei(S.Sekunde);
    int Nachmittag = -1;
    if (S.AmPm >= 0) {
        const char Erstes = static_cast<char>(p[S.AmPm] | 0x20);
        if ((p[S.AmPm + 1] | 0x20) != 'm' || (Erstes != 'a' && Erstes != 'p'))
            return false;
        Nachmittag = Erstes == 'p' ? 1 : 0;
    }
    return IstGueltig(Z, Nachmittag);
}

// A match that stops short of the end does not count: the date-only pattern takes the first ten
// characters of "14.12.2024 11:13" and is passed over.
TZeitschluessel TDatumsleser::Lies(std::string_view Text) const {
    TZeitpunkt Zeitpunkt;
    const char* const Ende = Text.data() + Text.size();
    for (const TMuster& Eines : Muster)
        if (Passt(Eines, Text.data(), Ende, Zeitpunkt) == Ende)
            return PackeZeitpunkt(Zeitpunkt);
    return KEIN_ZEITPUNKT;
}

TZeitschluessel TDatumsleser::LiesFeld(const char* Anfang, const char* Ende,
                                       const char*& Feldende) const {
    // No pattern holds a ";" or a carriage return, so a match that ends at one of them covers
    // exactly the field.
    TZeitpunkt Zeitpunkt;
    // Ende is compared first because the character there must not be read.
    const auto IstFeldende = [Ende](const char* Stelle) {
        return Stelle == Ende || *Stelle == ';' || *Stelle == '\r';
    };
    for (std::size_t k = 0; k < Muster.size(); ++k) {
        const std::size_t Laenge = Schablonen[k].Laenge;
        const char* Schluss = nullptr;
        // Testing the character behind the template first rules out most wrong lengths cheaply. A
        // text that misses the fixed form, such as "1.2.2024" with its one-digit day and month,
        // still gets its chance with Passt on the same pattern.
        if (Laenge > 0 && static_cast<std::size_t>(Ende - Anfang) >= Laenge &&
            IstFeldende(Anfang + Laenge) && PasstSchablone(Schablonen[k], Anfang, Ende, Zeitpunkt))
            Schluss = Anfang + Laenge;
        else
            Schluss = Passt(Muster[k], Anfang, Ende, Zeitpunkt);
        // Passt may have stopped inside the field, for example at the blank before the time; the
        // next pattern is tried then.
        if (Schluss && IstFeldende(Schluss)) {
            Feldende = Schluss;
            return PackeZeitpunkt(Zeitpunkt);
        }
    }
    return KEIN_ZEITPUNKT;
}

} // namespace fribo
