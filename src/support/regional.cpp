/*
 * Turns numbers and times into text and text back into numbers, with the regional settings handed
 * in by the caller. Both number directions work on a plain point: formatting swaps it for the
 * regional separator last, reading swaps the separator for a point first. The readers check the
 * notation themselves before std::from_chars converts the digits. LiesZahl reports bad input by
 * its return value, LiesGanzzahl by an exception.
 */
#include "support/regional.h"

#include "support/fehler.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace fribo {

// The values are matched by position to the struct's members: decimal, thousands, date, time. All
// four are strings, so a changed order would still compile.
TRegionaleEinstellungen TRegionaleEinstellungen::Deutsch() {
    return {",", ".", "%d.%m.%Y", "%H:%M:%S"};
}

TRegionaleEinstellungen TRegionaleEinstellungen::Englisch() {
    return {".", ",", "%m/%d/%Y", "%I:%M:%S %p"};
}

std::string FormatiereZahl(double Zahl, const TRegionaleEinstellungen& Regional) {
    if (Zahl == 0.0)
        Zahl = 0.0; // no "-0"
    // A whole number below 10^15 has at most 15 digits, so the general format writes exactly
    // its digits; the integer conversion gives the same text much faster. Task values are
    // mostly whole numbers, and a task shows several of them.
    if (std::fabs(Zahl) < 1e15 && static_cast<double>(static_cast<std::int64_t>(Zahl)) == Zahl) {
        // The size test comes first in the condition because casting a double outside the 64-bit
        // range is undefined; infinity and NaN fail it as well.
        std::array<char, 24> Ganz{};
        const auto Ende =
            std::to_chars(Ganz.data(), Ganz.data() + Ganz.size(), static_cast<std::int64_t>(Zahl))
                .ptr;
        return std::string(Ganz.data(), Ende);
    }
    // Fractions and large values come here. Fifteen digits hide binary noise, so 0.1 + 0.2 gives
    // "0.3", while 1e15 is written as "1e+15".
    std::array<char, 64> Puffer{};
    const auto [Ende, Fehler] = std::to_chars(Puffer.data(), Puffer.data() + Puffer.size(), Zahl,
                                              std::chars_format::general, 15);
    std::string Text(Puffer.data(), Fehler == std::errc{} ? Ende : Puffer.data());
    // The separator may be longer than one byte, so the point is replaced as a substring.
    if (const auto Punkt = Text.find('.'); Punkt != std::string::npos)
        Text.replace(Punkt, 1, Regional.Dezimaltrenner);
    return Text;
}

namespace {

std::string_view OhneRandleerzeichen(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    return Text;
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Ordinary decimal notation: [sign] digits with at most one point [e|E [sign] digits].
bool IstDezimalzahl(std::string_view Text) {
    std::size_t i = 0;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
        ++i;
    std::size_t Ziffern = 0;
    bool Punkt = false;
    for (; i < Text.size(); ++i) {
        if (IstZiffer(Text[i]))
            ++Ziffern;
        else if (Text[i] == '.' && !Punkt)
            Punkt = true;
        else
            break;
    }
    // "5." and ".5" pass, a lone "." or "+" does not.
    if (Ziffern == 0)
        return false;
    if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
            ++i;
        // Remembers where the exponent's digits should start, so that "1e" and "1e+" are refused.
        const std::size_t Anfang = i;
        while (i < Text.size() && IstZiffer(Text[i]))
            ++i;
        if (i == Anfang)
            return false;
    }
    return i == Text.size();
}

} // namespace

bool LiesZahl(std::string_view Text, const TRegionaleEinstellungen& Regional, double& Ergebnis) {
    const std::string& D = Regional.Dezimaltrenner;
    const std::string& T = Regional.Tausendertrenner;
    // With "." as thousands separator "1.000" is refused rather than guessed to be 1 or 1000. If
    // both separators are the same, the text counts as decimal and goes on.
    if (!T.empty() && T != D && Text.find(T) != std::string_view::npos)
        return false;
    // Needed besides the test above, since the thousands separator may be empty or a blank;
    // otherwise a typed point would pass as the decimal separator.
    if (D != "." && Text.find('.') != std::string_view::npos)
        return false;
    // The first decimal separator becomes a point. Built from the pieces rather than by
    // std::string::replace, in which GCC 12 wrongly sees an overlapping copy (-Wrestrict).
    const auto Stelle = D.empty() ? std::string_view::npos : Text.find(D);
    std::string Normiert;
    Normiert.reserve(Text.size());
    // Only the first separator is exchanged: "1,2,3" becomes "1.2,3", which the notation check
    // then refuses.
    if (Stelle == std::string_view::npos) {
        Normiert.append(Text);
    } else {
        Normiert.append(Text.substr(0, Stelle));
        Normiert.push_back('.');
        Normiert.append(Text.substr(Stelle + D.size()));
    }
    std::string_view Rest = OhneRandleerzeichen(Normiert);
    // std::from_chars alone would also accept "inf" and "nan" and would stop at trailing text
    // without an error.
    if (!IstDezimalzahl(Rest))
        return false;
    bool Negativ = false;
    // std::from_chars takes no leading "+", so the sign is removed by hand. front() is valid here
    // because the check above guarantees at least one digit.
    if (Rest.front() == '+' || Rest.front() == '-') {
        Negativ = Rest.front() == '-';
        Rest.remove_prefix(1);
    }
    double Wert = 0.0;
    const auto [Ende, Fehler] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), Wert);
    // A value too large for a double, such as "1e999", ends here. Ergebnis is assigned only after
    // this test, so a failed read leaves the caller's value as it was.
    if (Fehler != std::errc{} || Ende != Rest.data() + Rest.size() || !std::isfinite(Wert))
        return false;
    Ergebnis = Negativ ? -Wert : Wert;
    return true;
}

std::int32_t LiesGanzzahl(std::string_view Text) {
    std::string_view Rest = OhneRandleerzeichen(Text);
    bool Negativ = false;
    if (!Rest.empty() && (Rest.front() == '+' || Rest.front() == '-')) {
        Negativ = Rest.front() == '-';
        Rest.remove_prefix(1);
    }
    bool Gueltig = !Rest.empty();
    // Checking for digits only also keeps out a second sign: std::from_chars would read the "-5"
    // left over from "--5".
    for (char c : Rest)
        Gueltig = Gueltig && IstZiffer(c);
    // 64 bits, because the magnitude is read before the sign is applied: 2147483648 does not fit
    // in 32 bits, yet -2147483648 is valid.
    std::int64_t Wert = 0;
    if (Gueltig) {
        const auto [Ende, Fehler] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), Wert);
        Gueltig = Fehler == std::errc{} && Ende == Rest.data() + Rest.size();
        if (Negativ)
            Wert = -Wert;
        Gueltig = Gueltig && Wert >= INT32_MIN && Wert <= INT32_MAX;
    }
    if (!Gueltig)
        throw TUngueltigeZahl(ZitatFuerMeldung(Text) + " ist keine gültige ganze Zahl.");
    return static_cast<std::int32_t>(Wert);
}

std::string FormatiereZeitstempel(const std::tm& Zeit, const TRegionaleEinstellungen& Regional) {
    const bool Mitternacht = Zeit.tm_hour == 0 && Zeit.tm_min == 0 && Zeit.tm_sec == 0;
    const std::string Format = Mitternacht
                                   ? Regional.KurzesDatumsformat
                                   : Regional.KurzesDatumsformat + " " + Regional.LangesZeitformat;
    std::array<char, 128> Puffer{};
    // strftime returns 0 when the text and its terminator do not fit the buffer; the result is
    // then empty.
    const std::size_t Laenge = std::strftime(Puffer.data(), Puffer.size(), Format.c_str(), &Zeit);
    return std::string(Puffer.data(), Laenge);
}

} // namespace fribo
