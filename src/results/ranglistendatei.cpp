#include "results/ranglistendatei.h"

#include "results/ranglistenzeile.h"

namespace fribo {

bool IstAbgebrochenesSpeichern(std::string_view Kandidat, std::string_view Aktuell) {
    // No file, or an empty one: a save would have written one line and the end marker.
    static constexpr char Endemarke[] = {ENDEMARKE};
    if (Aktuell.empty())
        Aktuell = std::string_view(Endemarke, 1);
    if (Kandidat.size() <= Aktuell.size())
        return false;
    std::size_t Gleich = 0;
    while (Gleich < Aktuell.size() && Kandidat[Gleich] == Aktuell[Gleich])
        ++Gleich;
    // The inserted line starts right after a line end (or at the start).
    const std::size_t Anfang = Aktuell.substr(0, Gleich).rfind(ZEILENENDE);
    const std::size_t Stelle = Anfang == std::string_view::npos ? 0 : Anfang + 1;
    const std::string_view Zeile = Kandidat.substr(Stelle, Kandidat.size() - Aktuell.size());
    return Zeile.back() == ZEILENENDE && Zeile.find(ZEILENENDE) == Zeile.size() - 1 &&
           Zeile.find(ENDEMARKE) == std::string_view::npos &&
           Kandidat.substr(Stelle + Zeile.size()) == Aktuell.substr(Stelle);
}

const TDateiart& Ranglistenart() {
    static const TDateiart Art{"Die Rangliste", ZEILENENDE, IstAbgebrochenesSpeichern};
    return Art;
}

std::string LiesRanglistendatei(const std::string& Dateipfad, bool& Vorhanden, int BisZeilen) {
    return LiesDatei(Dateipfad, Ranglistenart(), Vorhanden, BisZeilen);
}

void ErsetzeRanglisteGesperrt(const std::string& Dateipfad, const TNeuerInhalt& NeuerInhalt,
                              const std::atomic<bool>* Abbruch) {
    ErsetzeDateiGesperrt(Dateipfad, Ranglistenart(), NeuerInhalt, Abbruch);
}

} // namespace fribo
