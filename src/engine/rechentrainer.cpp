#include "engine/rechentrainer.h"

#include <cstdint>
#include <utility>

namespace fribo {

TRechentrainer::TRechentrainer(TRechentrainerFenster& Fenster, TZufallsquelle& Zufall,
                               TErgebnisUmgebung Umgebung)
    : Fenster(Fenster), Zufall(Zufall), Umgebung(std::move(Umgebung)) {}

int TRechentrainer::GibMirStrichMin(int Level) const {
    return Level == 1 ? 2 : Level * Level * Level;
}

int TRechentrainer::GibMirStrichMax(int Level) const {
    std::int64_t Produkt = std::int64_t{Level} * Level * FAKTOR_LEVEL * FAKTOR_STRICHRECHNUNG;
    if (Training.Kommazahlen)
        Produkt *= FAKTOR_NACHKOMMASTELLEN;
    return static_cast<int>(Produkt / 2);
}

int TRechentrainer::GibMirPunktMin(int Level) const {
    return Level == 1 ? 2 : 5 * Level;
}

int TRechentrainer::GibMirPunktMax(int Level, bool Komma) const {
    return Komma ? Level * FAKTOR_LEVEL * FAKTOR_NACHKOMMASTELLEN : Level * FAKTOR_LEVEL;
}

} // namespace fribo
