/*
 * Reads a time by walking a strftime pattern and the text side by side, and builds such patterns
 * from Windows' format pictures. The reader keeps one position in each string, and every numeric
 * field goes through LiesFeld, which moves the text position on. The 12-hour clock is settled only
 * after the loop, because its two parts may come in either order. The builder works on runs of
 * equal letters, whose length selects the conversion.
 */
#include "support/zeitlesen.h"

#include <cctype>

namespace fribo {

namespace {

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Up to MaxZiffern digits (at least one) into Wert; false when there is none or the value lies
// outside Min..Max.
bool LiesFeld(const char*& Text, int MaxZiffern, int Min, int Max, int& Wert) {
    int Zahl = 0;
    int Ziffern = 0;
    // Stopping at MaxZiffern lets fields stand without a separator: "%Y%m%d" splits "20240305"
    // into 2024, 3 and 5. With at most four digits asked for, Zahl cannot overflow.
    while (Ziffern < MaxZiffern && IstZiffer(*Text)) {
        Zahl = Zahl * 10 + (*Text - '0');
        ++Text;
        ++Ziffern;
    }
    if (Ziffern == 0 || Zahl < Min || Zahl > Max)
        return false;
    Wert = Zahl;
    return true;
}

bool GleichOhneGross(char a, char b) {
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 can
    // be as plain char.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

} // namespace

// Fields are stored as soon as they are read, so Zeit may be partly changed when nullptr is
// returned.
const char* LiesZeitOhneStrptime(const char* Text, const char* Format, std::tm& Zeit) {
    // %I and %p meet only at the end: the hour counts from 1 to 12 until then.
    int Stunde12 = -1;
    // -1 means not seen, 0 AM, 1 PM.
    int Nachmittag = -1;
    for (const char* f = Format; *f != '\0'; ++f) {
        if (*f == ' ') {
            while (*Text == ' ' || *Text == '\t')
                ++Text;
            continue;
        }
        if (*f != '%') {
            if (*Text != *f)
                return nullptr;
            ++Text;
            continue;
        }
        ++f;
        // The "#" only suppresses leading zeros when writing; reading takes one or two digits
        // either way, so it is skipped.
        if (*f == '#')
            ++f;
        int Wert = 0;
        switch (*f) {
        case 'd':
        case 'e':
            // %e pads a single digit with a blank, so blanks before the day are passed over for
            // it, but not for %d.
            while (*f == 'e' && *Text == ' ')
                ++Text;
            if (!LiesFeld(Text, 2, 1, 31, Wert))
                return nullptr;
            Zeit.tm_mday = Wert;
            break;
        case 'm':
            if (!LiesFeld(Text, 2, 1, 12, Wert))
                return nullptr;
            Zeit.tm_mon = Wert - 1;
            break;
        case 'Y':
            if (!LiesFeld(Text, 4, 0, 9999, Wert))
                return nullptr;
            // tm_year counts from 1900: 2024 is stored as 124.
            Zeit.tm_year = Wert - 1900;
            break;
        case 'y':
            // As POSIX says: 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
            if (!LiesFeld(Text, 2, 0, 99, Wert))
                return nullptr;
            Zeit.tm_year = Wert < 69 ? Wert + 100 : Wert;
            break;
        case 'H':
            if (!LiesFeld(Text, 2, 0, 23, Wert))
                return nullptr;
            Zeit.tm_hour = Wert;
            // A 24-hour field discards an earlier 12-hour one, so the later of the two decides.
            Stunde12 = -1;
            break;
        case 'I':
            if (!LiesFeld(Text, 2, 1, 12, Wert))
                return nullptr;
            Stunde12 = Wert;
            break;
        case 'M':
            if (!LiesFeld(Text, 2, 0, 59, Wert))
                return nullptr;
            Zeit.tm_min = Wert;
            break;
        case 'S':
            if (!LiesFeld(Text, 2, 0, 61, Wert))
                return nullptr;
            Zeit.tm_sec = Wert;
            break;
        case 'p':
            // Text[1] is looked at only after Text[0] matched a letter, so the test never reads
            // past the terminator.
            if ((GleichOhneGross(Text[0], 'A') || GleichOhneGross(Text[0], 'P')) &&
                GleichOhneGross(Text[1], 'M')) {
                Nachmittag = GleichOhneGross(Text[0], 'P') ? 1 : 0;
                Text += 2;
            } else {
                return nullptr;
            }
            break;
        case 'n':
        case 't':
            while (*Text == ' ' || *Text == '\t' || *Text == '\n')
                ++Text;
            break;
        case '%':
            if (*Text != '%')
                return nullptr;
            ++Text;
            break;
        default:
            return nullptr; // a conversion no stamp of ours uses
        }
    }
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM 12 and 3
    // PM 15. Without %p the hour counts as morning. In the 24-hour branch PM shifts only hours
    // below 12, so 15 PM stays 15.
    if (Stunde12 >= 0)
        Zeit.tm_hour = Stunde12 % 12 + (Nachmittag == 1 ? 12 : 0);
    else if (Nachmittag >= 0 && Zeit.tm_hour < 12)
        Zeit.tm_hour += Nachmittag == 1 ? 12 : 0;
    // Text may go on after this point; whether a remainder is acceptable is left to the caller.
    return Text;
}

std::string StrftimeAusWindowsBild(std::string_view Bild) {
    std::string Muster;
    std::size_t i = 0;
    while (i < Bild.size()) {
        const char c = Bild[i];
        if (c == '\'' && i + 1 < Bild.size() && Bild[i + 1] == '\'') {
            Muster += '\''; // two quotes in a row stand for one
            i += 2;
            continue;
        }
        if (c == '\'') {
            // Quoted text; two quotes in a row inside stand for one too.
            ++i;
            // A quote that is never closed runs to the end of the picture.
            while (i < Bild.size()) {
                if (Bild[i] == '\'') {
                    if (i + 1 < Bild.size() && Bild[i + 1] == '\'') {
                        Muster += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Doubled so that strftime writes a literal percent sign instead of starting a
                // conversion.
                if (Bild[i] == '%')
                    Muster += '%';
                Muster += Bild[i++];
            }
            continue;
        }
        // Measures the run of equal characters: "d. MMMM yyyy" has runs of 1, 1, 1, 4, 1 and 4 and
        // becomes "%#d. %B %Y".
        std::size_t n = 1;
        while (i + n < Bild.size() && Bild[i + n] == c)
            ++n;
        i += n;
        switch (c) {
        case 'd':
            Muster += n == 1 ? "%#d" : n == 2 ? "%d" : n == 3 ? "%a" : "%A";
            break;
        case 'M':
            Muster += n == 1 ? "%#m" : n == 2 ? "%m" : n == 3 ? "%b" : "%B";
            break;
        case 'y':
            Muster += n <= 2 ? "%y" : "%Y";
            break;
        case 'H':
            Muster += n == 1 ? "%#H" : "%H";
            break;
        case 'h':
            Muster += n == 1 ? "%#I" : "%I";
            break;
        case 'm':
            Muster += n == 1 ? "%#M" : "%M";
            break;
        case 's':
            Muster += n == 1 ? "%#S" : "%S";
            break;
        case 't':
            Muster += "%p";
            break;
        case 'g':
            break; // the era: none in the calendars Fribo meets
        case '%':
            // Each of the n percent signs needs two in the pattern.
            Muster.append(2 * n, '%');
            break;
        default:
            // Separators, and letters without a case above, are copied unchanged.
            Muster.append(n, c);
        }
    }
    // An era left out may leave a blank at either end.
    while (!Muster.empty() && Muster.back() == ' ')
        Muster.pop_back();
    while (!Muster.empty() && Muster.front() == ' ')
        Muster.erase(0, 1);
    return Muster;
}

} // namespace fribo
