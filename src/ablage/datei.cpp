#include "ablage/datei.h"

#include "ablage/datei_system.h"
#include "ablage/sperrdatei.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <span>

namespace fribo {

namespace {

// How long a save waits for another copy of the program to release the lock.
constexpr std::chrono::milliseconds SPERRE_WARTEZEIT{5000};

// A file name in quotes, for messages.
std::string InAnfuehrung(std::string_view Text) {
    std::string Ergebnis;
    Ergebnis.reserve(Text.size() + 2);
    Ergebnis += '"';
    Ergebnis += Text;
    Ergebnis += '"';
    return Ergebnis;
}

} // namespace

// Reading only the head serves the ranking window: what follows the first BisZeilen lines
// cannot change their ranking text.
std::string LiesDatei(const std::string& Dateipfad, const TDateiart& Art, bool& Vorhanden,
                      int BisZeilen) {
    Vorhanden = false;
    dateisystem::TDatei Datei{};
    std::size_t Groesse = 0;
    std::string Fehler;
    switch (dateisystem::OeffneZumLesen(Dateipfad, Datei, Groesse, Fehler)) {
    case dateisystem::TOeffnen::Fehlt:
        return {};
    case dateisystem::TOeffnen::Fehler:
        throw TDateiFehler(Art.Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " konnte nicht geöffnet werden: " + Fehler);
    case dateisystem::TOeffnen::Offen:
        break;
    }
    std::string Inhalt;
    {
        // Read straight into the string: the file may hold many megabytes. The size is only
        // where the reading starts: a network mount may still report the size of the file it
        // saw a moment ago, so the reading always goes on to the end. A size of 0 (also shown
        // by some special files) reads in blocks. Reading only the first lines starts with a
        // small block and doubles it.
        const std::size_t Block = BisZeilen > 0 ? 4096 : 65536;
        Inhalt.resize(Groesse > 0 && (BisZeilen == 0 || Groesse <= Block) ? Groesse : Block);
        std::size_t Gelesen = 0;
        int Zeilen = 0;
        for (;;) {
            if (Gelesen == Inhalt.size())
                Inhalt.resize(Gelesen < Groesse ? std::min(Groesse, 2 * Inhalt.size())
                                                : Inhalt.size() + Block);
            const std::int64_t n =
                dateisystem::Lies(Datei, Inhalt.data() + Gelesen, Inhalt.size() - Gelesen, Fehler);
            if (n <= 0)
                break; // the end, or Fehler tells what failed
            const std::size_t Neu = static_cast<std::size_t>(n);
            if (BisZeilen > 0) {
                // Stop once the BisZeilen-th carriage return has a byte after it.
                const std::size_t Anfang = Gelesen == 0 ? 0 : Gelesen - 1;
                Gelesen += Neu;
                for (std::size_t i = Anfang; i + 1 < Gelesen && Zeilen < BisZeilen; ++i)
                    if (Inhalt[i] == Art.Zeilenende && ++Zeilen == BisZeilen)
                        Gelesen = i + 2;
                if (Zeilen == BisZeilen)
                    break;
            } else {
                Gelesen += Neu;
            }
        }
        Inhalt.resize(Gelesen);
    }
    dateisystem::Schliesse(Datei);
    if (!Fehler.empty())
        throw TDateiFehler(Art.Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " konnte nicht gelesen werden: " + Fehler);
    Vorhanden = true;
    return Inhalt;
}

namespace {

// Removes what a save killed in the middle left beside the file: a temporary file named like
// the file plus a dot and six letters or digits, which Art.IstRest recognises. Anything else
// of that name is left alone. Runs under the lock.
void RaeumeAbgebrochenesSpeichernAuf(const std::string& Dateipfad, const TDateiart& Art,
                                     std::string_view Aktuell) {
    namespace fs = std::filesystem;
    const fs::path Pfad = PfadAusUtf8(Dateipfad);
    const std::string Dateiname = Utf8AusPfad(Pfad.filename());
    fs::path Verzeichnis = Pfad.parent_path();
    if (Verzeichnis.empty())
        Verzeichnis = ".";
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(Verzeichnis, Fehler), Ende; !Fehler && Eintrag != Ende;
         Eintrag.increment(Fehler)) {
        if (!IstTemporaereDatei(Utf8AusPfad(Eintrag->path().filename()), Dateiname) ||
            !Eintrag->is_regular_file(Fehler))
            continue;
        bool Vorhanden = false;
        std::string Kandidat;
        try {
            Kandidat = LiesDatei(Utf8AusPfad(Eintrag->path()), Art, Vorhanden);
        } catch (const TDateiFehler&) {
            continue; // unreadable: not ours to judge
        }
        if (Vorhanden && Art.IstRest(Kandidat, Aktuell))
            fs::remove(Eintrag->path(), Fehler);
        Fehler.clear();
    }
}

} // namespace

std::string DateisystemVon(const std::string& Dateipfad) {
    std::filesystem::path Ordner = PfadAusUtf8(Dateipfad).parent_path();
    if (Ordner.empty())
        Ordner = ".";
    return LaufwerkVon(Utf8AusPfad(Ordner)).Art;
}

bool IstTemporaereDatei(std::string_view Name, std::string_view Dateiname) {
    return Name.size() == Dateiname.size() + 7 && Name.starts_with(Dateiname) &&
           Name[Dateiname.size()] == '.' &&
           std::all_of(Name.begin() + static_cast<std::ptrdiff_t>(Dateiname.size()) + 1, Name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

void ErsetzeDateiGesperrt(const std::string& Dateipfad, const TDateiart& Art,
                          const TNeuerInhalt& NeuerInhalt, const std::atomic<bool>* Abbruch) {
    // A ranking file reached through a symbolic link is written where the link points to
    // (QSaveFile does so); its lock lies there too, where every other way to the file finds it.
    std::string Echt = Dateipfad;
    std::error_code Fehler;
    if (std::filesystem::is_symlink(PfadAusUtf8(Dateipfad), Fehler)) {
        const std::filesystem::path Ziel =
            std::filesystem::canonical(PfadAusUtf8(Dateipfad), Fehler);
        if (!Fehler)
            Echt = Utf8AusPfad(Ziel);
    }
    TSperrdatei Sperre(Echt + ".lock");
    // A change that can be cancelled waits as long as a dead computer's lock takes to go
    // stale; a save gives up sooner, its result waits in the outbox.
    if (!Sperre.Nimm(Abbruch ? TSperrdatei::VERALTET + SPERRE_WARTEZEIT : SPERRE_WARTEZEIT,
                     Abbruch)) {
        if (Abbruch && *Abbruch)
            throw TDateiFehler("Die Änderung an der Datei " + InAnfuehrung(Dateipfad) +
                               " wurde abgebrochen; die Datei ist unverändert.");
        const std::string Inhaber = Sperre.Inhaber();
        throw TDateiFehler(Art.Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " wird gerade von einem anderen Programm benutzt" +
                           (Inhaber.empty() ? std::string() : " (Rechner " + Inhaber + ")") + ".");
    }
    // Read again under the lock: another copy may have saved since this one last looked.
    bool Vorhanden = false;
    const std::string Inhalt = LiesDatei(Dateipfad, Art, Vorhanden);
    if (Art.IstRest)
        RaeumeAbgebrochenesSpeichernAuf(Echt, Art, Inhalt);
    const std::vector<std::string_view> Stuecke = NeuerInhalt(Inhalt, Vorhanden);
    // The new file replaces the old one only while the lock is still this save's: a save
    // that stalled so long that another computer took the lock over must not erase what
    // that computer saved meanwhile.
    if (!Stuecke.empty())
        SchreibeDateiSicher(Dateipfad, Stuecke, Art.Bezeichnung, [&] { Sperre.PruefeBesitz(); });
}

} // namespace fribo
