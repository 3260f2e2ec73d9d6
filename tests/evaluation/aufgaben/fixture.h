#pragma once
// A small class record for the task view's tests: Lena misses 7 · 8 and 9 · 6 on 01.12.2026
// and answers both right and quickly on 03.12.2026; Tom answers right, once at level 2, also
// tasks with an operand above 99 and with decimals; one
// damaged line and one line whose stamp does not read.

#include "results/aufgabenprotokoll.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace fribo::testhilfen {

inline TAufgabenEintrag Aufgabe(const char* Operator, const char* Zahl1, const char* Zahl2,
                                TUrteil Urteil, std::int64_t Ms) {
    return {Operator, Zahl1, Zahl2, Urteil == TUrteil::Richtig ? "1" : "0", Urteil, Ms};
}

inline std::string Uebung(const char* Name, const char* Stempel, int Stufe,
                          const std::vector<TAufgabenEintrag>& Aufgaben) {
    return FormatiereAufgaben({Name, Stempel, Stufe, 10, false}, Aufgaben);
}

// Days since 1970-01-01 of a date in December 2026.
inline std::int64_t Dezembertag(unsigned Tag) {
    using namespace std::chrono;
    return sys_days{year(2026) / December / day(Tag)}.time_since_epoch().count();
}

inline std::string KlassenprotokollFuerTests() {
    constexpr TUrteil R = TUrteil::Richtig;
    constexpr TUrteil F = TUrteil::Falsch;
    std::string Text(AUFGABEN_KOPFZEILE);
    Text += Uebung("Lena", "01.12.2026 10:00:00", 1,
                   {Aufgabe("*", "7", "8", F, 5000), Aufgabe("*", "9", "6", F, 4000),
                    Aufgabe("*", "2", "3", R, 1000)});
    Text += "1;Lena;01.12.2026 10:00:00;eins;10;nein;*;7;8;56;richtig;900\r\n"; // damaged
    Text += Uebung("Tom", "01.12.2026 11:00:00", 1,
                   {Aufgabe("*", "7", "8", R, 1000), Aufgabe("*", "2", "3", R, 1500),
                    Aufgabe("+", "12", "5", R, 1500), Aufgabe("+", "120", "35", R, 2500),
                    Aufgabe("-", "4,5", "1,2", R, 1800), Aufgabe("*", "8", "7", R, 1100),
                    Aufgabe("+", "7", "8", R, 1300)});
    Text += Uebung("Lena", "03.12.2026 10:00:00", 1,
                   {Aufgabe("*", "7", "8", R, 2800), Aufgabe("*", "9", "6", R, 2000)});
    Text += Uebung("Tom", "03.12.2026 12:00:00", 2, {Aufgabe("*", "7", "8", R, 1200)});
    Text += Uebung("Lena", "gestern", 1, {Aufgabe("*", "7", "8", TUrteil::ZeitAus, 10000)});
    return Text;
}

} // namespace fribo::testhilfen
