#include "ablage/datei.h"

#include "ablage/sperrdatei.h"
#include "ablage/system.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <thread>
#include <utility>

namespace fribo {

namespace {

// How long a save waits for another copy of the program to release the lock.
constexpr std::chrono::milliseconds SPERRE_WARTEZEIT{5000};

} // namespace

namespace {

using ablagesystem::TArt;

// Why a file of the class folder is not read or written, naming it: another user's link, a
// FIFO or device, a file above the cap. Empty for the other kinds.
std::string Verweigerung(const std::string& Bezeichnung, const std::string& Dateipfad, TArt Art,
                         const std::string& Grund) {
    const std::string Datei = Bezeichnung + " " + InAnfuehrung(Dateipfad);
    switch (Art) {
    case TArt::FremdeVerknuepfung:
        return Datei + " ist eine Verknüpfung eines anderen Benutzers; Fribo folgt ihr nicht.";
    case TArt::KeineDatei:
        return Datei + " ist keine gewöhnliche Datei, sondern " + Grund +
               "; Fribo öffnet sie nicht.";
    case TArt::ZuGross:
        return Datei + " ist größer als 1 GiB; so große Dateien liest Fribo nicht.";
    default:
        return {};
    }
}

// Steps the system refuses for now while another program has the file open (EBUSY on a
// network drive, a sharing violation on Windows) are tried again for a few seconds.
constexpr std::chrono::milliseconds BESETZT_WARTEZEIT{3000};
constexpr std::chrono::milliseconds BESETZT_TAKT{50};

template <typename TTun> ablagesystem::TSchritt MitWiederholung(TTun Tun) {
    const auto Ende = std::chrono::steady_clock::now() + BESETZT_WARTEZEIT;
    for (;;) {
        const ablagesystem::TSchritt Ergebnis = Tun();
        if (Ergebnis != ablagesystem::TSchritt::Besetzt || std::chrono::steady_clock::now() >= Ende)
            return Ergebnis;
        std::this_thread::sleep_for(BESETZT_TAKT);
    }
}

// The name of a new temporary file beside Dateipfad: its name, a dot and six letters or digits
// (IstTemporaereDatei).
std::string TemporaererName(const std::string& Dateipfad) {
    static constexpr char Zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 Zufall{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> Wahl(0, sizeof Zeichen - 2);
    std::string Name = Dateipfad + '.';
    for (int i = 0; i < 6; ++i)
        Name += Zeichen[Wahl(Zufall)];
    return Name;
}

} // namespace

// Reading only the head serves the ranking window: what follows the first BisZeilen lines
// cannot change their ranking text.
std::string LiesDatei(const std::string& Dateipfad, const TDateiart& Art, bool& Vorhanden,
                      int BisZeilen) {
    Vorhanden = false;
    ablagesystem::TDatei Datei{};
    std::uint64_t Groesse = 0;
    std::string Fehler;
    switch (const TArt Gefunden = ablagesystem::OeffneZumLesen(Dateipfad, Datei, Groesse, Fehler)) {
    case TArt::Fehlt:
    case TArt::Verzeichnis:
        return {};
    case TArt::Fehler:
        throw TDateiFehler(Art.Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " konnte nicht geöffnet werden: " + Fehler);
    case TArt::Datei:
        break;
    default:
        throw TDateiFehler(Verweigerung(Art.Bezeichnung, Dateipfad, Gefunden, Fehler));
    }
    std::string Inhalt;
    bool ZuGross = false;
    {
        // Read straight into the string: the file may hold many megabytes. The size is only
        // where the reading starts: a network mount may still report the size of the file it
        // saw a moment ago, so the reading always goes on to the end. A size of 0 (also shown
        // by some special files) reads in blocks. Reading only the first lines starts with a
        // small block and doubles it. One byte beyond the cap shows a file that grew past it
        // while it was read; nothing more is read then.
        const std::size_t Grenze = GROESSTE_DATEI + 1;
        const std::size_t Bekannt = static_cast<std::size_t>(Groesse);
        const std::size_t Block = BisZeilen > 0 ? 4096 : 65536;
        Inhalt.resize(Bekannt > 0 && (BisZeilen == 0 || Bekannt <= Block) ? Bekannt : Block);
        std::size_t Gelesen = 0;
        int Zeilen = 0;
        for (;;) {
            if (Gelesen == Inhalt.size()) {
                if (Gelesen >= Grenze) {
                    ZuGross = true;
                    break;
                }
                Inhalt.resize(std::min(Grenze, Gelesen < Bekannt
                                                   ? std::min(Bekannt, 2 * Inhalt.size())
                                                   : Inhalt.size() + Block));
            }
            const std::int64_t n =
                ablagesystem::Lies(Datei, Inhalt.data() + Gelesen, Inhalt.size() - Gelesen, Fehler);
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
        Inhalt.resize(ZuGross ? 0 : Gelesen);
    }
    ablagesystem::Schliesse(Datei);
    if (ZuGross)
        throw TDateiFehler(Verweigerung(Art.Bezeichnung, Dateipfad, TArt::ZuGross, Fehler));
    if (!Fehler.empty())
        throw TDateiFehler(Art.Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " konnte nicht gelesen werden: " + Fehler);
    Vorhanden = true;
    return Inhalt;
}

// Written once for every system over the steps of datei_system.h: a temporary file of its own
// beside the target, filled, synced and closed, then renamed over the target.
void SchreibeDateiSicher(const std::string& Dateipfad, std::span<const std::string_view> Inhalt,
                         const std::string& Bezeichnung,
                         const std::function<void()>& VorDemErsetzen) {
    const auto Fehler = [&](const std::string& Grund) {
        return TDateiFehler(Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                            " konnte nicht geschrieben werden: " + Grund);
    };
    // The user's own link is written through, to where it leads; anything else that is no
    // regular file is refused before anything is made.
    std::string Ziel;
    std::uint32_t Rechte = 0;
    std::string Grund;
    switch (const TArt Gefunden = ablagesystem::PruefeZiel(Dateipfad, Ziel, Rechte, Grund)) {
    case TArt::Fehlt:
    case TArt::Datei:
        break;
    case TArt::Verzeichnis:
        throw Fehler("An ihrer Stelle steht ein Verzeichnis.");
    case TArt::Schreibgeschuetzt:
        throw Fehler("Die vorhandene Datei ist nicht schreibbar.");
    case TArt::Fehler:
        throw Fehler(Grund);
    default:
        throw TDateiFehler(Verweigerung(Bezeichnung, Dateipfad, Gefunden, Grund));
    }

    // The new file is made without a name where the file system allows, so that a save killed
    // while it writes leaves nothing behind; it gets its temporary name once it is complete.
    // Elsewhere it is made under that name at once.
    std::string Neu;
    ablagesystem::TDatei Datei = ablagesystem::LegeUnbenanntAn(Ziel, Rechte);
    bool Benannt = Datei == ablagesystem::KEINE;
    const auto GibNamen = [&](const auto& Versuch) {
        for (int Nummer = 0;; ++Nummer) {
            Neu = TemporaererName(Ziel);
            bool Vorhanden = false;
            if (Versuch(Vorhanden))
                return;
            if (!Vorhanden || Nummer >= 100)
                throw Fehler(Grund);
        }
    };
    if (Benannt)
        GibNamen([&](bool& Vorhanden) {
            Datei = ablagesystem::LegeNeuAn(Neu, Rechte, Vorhanden, Grund);
            return Datei != ablagesystem::KEINE;
        });
    // From here on a failure removes the new file and leaves the old one as it was.
    try {
        if (!ablagesystem::Schreibe(Datei, Inhalt, Grund))
            throw Fehler(Grund);
        // A full disk may only show when the data reaches it.
        if (!ablagesystem::Synchronisiere(Datei, Grund))
            throw Fehler(Grund);
        if (!Benannt) {
            GibNamen([&](bool& Vorhanden) {
                return ablagesystem::Benenne(Datei, Neu, Vorhanden, Grund);
            });
            Benannt = true;
        }
        const ablagesystem::TDatei Geschrieben = std::exchange(Datei, ablagesystem::KEINE);
        if (!ablagesystem::SchliesseGeschrieben(Geschrieben, Grund))
            throw Fehler(Grund);
        if (VorDemErsetzen)
            VorDemErsetzen(); // throws to keep the old file
        if (MitWiederholung([&] { return ablagesystem::Ersetze(Neu, Ziel, Grund); }) !=
            ablagesystem::TSchritt::Erledigt)
            throw Fehler(Grund);
    } catch (...) {
        if (Datei != ablagesystem::KEINE)
            ablagesystem::Schliesse(Datei);
        if (Benannt)
            MitWiederholung([&] { return ablagesystem::Entferne(Neu); });
        throw;
    }
    if (!ablagesystem::SynchronisiereOrdner(Ziel, Grund))
        throw TDateiFehler(
            Bezeichnung + " " + InAnfuehrung(Dateipfad) +
            " wurde geschrieben, aber nicht sicher auf den Datenträger gebracht: " + Grund);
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
                          const TNeuerInhalt& NeuerInhalt, const std::atomic<bool>* Abbruch,
                          TSperrbeobachtung* Beobachtung) {
    // A file reached through the user's own symbolic link is written where the link leads;
    // its lock lies there too, where every other way to the file finds it. Another user's
    // link, a FIFO or a device is refused before the lock is taken.
    std::string Echt;
    std::uint32_t Rechte = 0;
    std::string Grund;
    const TArt Gefunden = ablagesystem::PruefeZiel(Dateipfad, Echt, Rechte, Grund);
    if (const std::string Meldung = Verweigerung(Art.Bezeichnung, Dateipfad, Gefunden, Grund);
        !Meldung.empty())
        throw TDateiFehler(Meldung);
    TSperrdatei Sperre(Echt + ".lock", TSperrdatei::VERALTET, TSperrdatei::ERNEUERUNG, Beobachtung);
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

bool SetzeRechte(const std::string& Pfad, unsigned Rechte, std::string& Grund) {
    return ablagesystem::SetzeRechte(Pfad, Rechte, Grund);
}

unsigned RechteDerDatei(const std::string& Pfad, unsigned Sonst) {
    std::error_code Fehler;
    const auto Status = std::filesystem::status(PfadAusUtf8(Pfad), Fehler);
    return Fehler ? Sonst : static_cast<unsigned>(Status.permissions()) & 0666;
}

bool EntferneName(const std::string& Pfad) {
    return MitWiederholung([&] { return ablagesystem::Entferne(Pfad); }) ==
           ablagesystem::TSchritt::Erledigt;
}

bool NameBelegt(const std::string& Pfad) {
    std::error_code Fehler;
    return std::filesystem::symlink_status(PfadAusUtf8(Pfad), Fehler).type() !=
           std::filesystem::file_type::not_found;
}

std::string NameDiesesRechners() {
    return ablagesystem::Rechnername();
}

std::vector<std::string> NamenImOrdner(const std::string& Ordner) {
    namespace fs = std::filesystem;
    std::vector<std::string> Namen;
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(PfadAusUtf8(Ordner), Fehler), Ende;
         !Fehler && Eintrag != Ende; Eintrag.increment(Fehler))
        Namen.push_back(Utf8AusPfad(Eintrag->path().filename()));
    return Namen;
}

} // namespace fribo
