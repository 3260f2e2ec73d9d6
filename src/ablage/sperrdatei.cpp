#include "ablage/sperrdatei.h"

#include "ablage/datei.h"
#include "ablage/system.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

namespace fribo {

namespace {

using namespace ablagesystem;

constexpr std::string_view KOPF = "fribo-sperre 1\n";
// Names beside the lock file: "<lock>.<token>" while a new lock is filled, and
// "<lock>.veraltet.<token>" for a stale lock being taken over.
constexpr std::string_view VERALTET_ZUSATZ = ".veraltet.";
constexpr std::size_t ZEICHEN_LAENGE = 32;

// The value after "<Schluessel> " on a line of a lock file's content; empty when absent.
std::string Feld(std::string_view Inhalt, std::string_view Schluessel) {
    std::size_t Stelle = 0;
    while (Stelle < Inhalt.size()) {
        std::size_t Ende = Inhalt.find('\n', Stelle);
        if (Ende == std::string_view::npos)
            Ende = Inhalt.size();
        const std::string_view Zeile = Inhalt.substr(Stelle, Ende - Stelle);
        if (Zeile.size() > Schluessel.size() && Zeile.starts_with(Schluessel) &&
            Zeile[Schluessel.size()] == ' ')
            return std::string(Zeile.substr(Schluessel.size() + 1));
        Stelle = Ende + 1;
    }
    return {};
}

// The identity of the lock file Pfad (size, modification time, file ID) as a text compared
// only for equality, read without opening it: a lock nobody may read has one too. False when
// there is none.
bool LiesIdentitaet(const std::string& Pfad, std::string& Identitaet) {
    TDateikennung Kennung;
    if (!LiesKennung(Pfad, Kennung))
        return false;
    Identitaet = std::to_string(Kennung.Groesse) + ':' + std::to_string(Kennung.GeaendertNs) + ':' +
                 std::to_string(Kennung.Geraet) + ':' + std::to_string(Kennung.Inode);
    return true;
}

std::string NeuesZeichen() {
    std::random_device Quelle;
    static constexpr char Ziffern[] = "0123456789abcdef";
    std::string Zeichen;
    for (std::size_t i = 0; i < ZEICHEN_LAENGE; i += 8) {
        std::uint32_t Wert = Quelle();
        for (int j = 0; j < 8; ++j, Wert >>= 4)
            Zeichen += Ziffern[Wert & 0xF];
    }
    return Zeichen;
}

std::string Signatur(const std::string& Inhalt, const std::string& Stand) {
    return Inhalt + '\0' + Stand;
}

// What is watched of a lock that cannot be read: its identity alone.
std::string UnlesbareSignatur(const std::string& Identitaet) {
    return std::string("unlesbar", 8) + '\0' + Identitaet;
}

// How long a removal refused because another process has the file open is tried again.
constexpr std::chrono::milliseconds ENTFERNEN_FRIST{3'000};

// Removes Pfad, trying again while the drive refuses because the file is open elsewhere. True
// when the name is gone.
bool EntferneGeduldig(const std::string& Pfad) {
    const auto Frist = std::chrono::steady_clock::now() + ENTFERNEN_FRIST;
    for (;;) {
        switch (Loesche(Pfad)) {
        case TEntfernen::Entfernt:
        case TEntfernen::Fehlt:
            return true;
        case TEntfernen::Fehler:
            return false;
        case TEntfernen::Besetzt:
            if (std::chrono::steady_clock::now() >= Frist)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            break;
        }
    }
}

} // namespace

TSperrbeobachtung& TSperrbeobachtung::Prozessweit() {
    static TSperrbeobachtung Beobachtung;
    return Beobachtung;
}

bool TSperrbeobachtung::LangeUnveraendert(const std::string& Pfad, const std::string& Neu,
                                          std::chrono::milliseconds Veraltet) {
    const auto Jetzt = std::chrono::steady_clock::now();
    const std::lock_guard Gesperrt(Sperre);
    auto [Eintrag, Eingefuegt] = Beobachtungen.try_emplace(Pfad, TBeobachtung{Neu, Jetzt});
    if (!Eingefuegt && Eintrag->second.Signatur != Neu)
        Eintrag->second = TBeobachtung{Neu, Jetzt};
    return Jetzt - Eintrag->second.Seit >= Veraltet;
}

void TSperrbeobachtung::Vergiss(const std::string& Pfad) {
    const std::lock_guard Gesperrt(Sperre);
    Beobachtungen.erase(Pfad);
}

void TSperrbeobachtung::MerkeEigenes(const std::string& Zeichen) {
    const std::lock_guard Gesperrt(Sperre);
    Eigene.insert(Zeichen);
}

bool TSperrbeobachtung::IstEigenes(const std::string& Zeichen) const {
    const std::lock_guard Gesperrt(Sperre);
    return Eigene.contains(Zeichen);
}

void TSperrbeobachtung::VergissEigenes(const std::string& Zeichen) {
    const std::lock_guard Gesperrt(Sperre);
    Eigene.erase(Zeichen);
}

std::string DieserProzess() {
    // Not kept: a child made by fork has a process ID of its own.
    const long Prozess = ProzessNummer();
    return BootKennung() + ':' + std::to_string(Prozess) + ':' + Startzeit(Prozess);
}

bool VonDiesemStart(const std::string& Kennung) {
    return !BootKennung().empty() && Kennung.starts_with(BootKennung() + ':');
}

bool ProzessLebt(const std::string& Kennung) {
    if (!VonDiesemStart(Kennung))
        return false;
    const std::string_view Rest = std::string_view(Kennung).substr(BootKennung().size() + 1);
    const std::size_t Trenner = Rest.find(':');
    long Prozess = 0;
    if (Trenner == std::string_view::npos ||
        std::from_chars(Rest.data(), Rest.data() + Trenner, Prozess).ec != std::errc() ||
        Prozess <= 0)
        return false;
    const std::string Start = Startzeit(Prozess);
    return !Start.empty() && Start == Rest.substr(Trenner + 1);
}

struct TSperrdatei::TZustand {
    std::string Pfad;
    std::chrono::milliseconds Veraltet;
    std::chrono::milliseconds Erneuerung;
    TSperrbeobachtung* Beobachtung = nullptr;
    std::string Zeichen;  // this attempt's; the holder's once the lock is taken
    TDatei Datei = KEINE; // open on the lock file while it is held
    std::string Inhaber;
    int Verweigert = 0; // exclusive creates refused in this wait where no lock stood

    // The holder's counter, raised by the refresher.
    std::mutex Sperre;
    std::condition_variable Wecker;
    bool Ende = false;
    unsigned long long Stand = 0;
    std::thread Erneuerer;

    std::string Inhalt() const {
        char Zaehler[21] = {};
        std::snprintf(Zaehler, sizeof Zaehler, "%020llu", Stand);
        return std::string(KOPF) + "Zeichen " + Zeichen + "\nRechner " + Rechnername() +
               "\nProzess " + DieserProzess() + "\nStand " + Zaehler + "\n";
    }

    [[noreturn]] void Fehler(const std::string& Grund) const {
        throw TDateiFehler("Die Sperrdatei " + InAnfuehrung(Pfad) +
                           " lässt sich nicht anlegen: " + Grund);
    }

    // Removes a closed file of this attempt; what the drive keeps refusing is remembered as
    // this process's own, so that it is removed later and never waited for.
    void EntferneEigene(const std::string& Name) const {
        if (!EntferneGeduldig(Name))
            Beobachtung->MerkeEigenes(Zeichen);
    }

    // Makes a filled lock file in one step. True when this holder made it; false when a lock
    // file is there already. Throws when none can be made.
    bool Lege() {
        bool Vorhanden = false;
        std::string Grund;
        const std::string Text = Inhalt();
        // Best: a file without a name, filled, then named, so a kill leaves nothing behind.
        if (const TDatei Unbenannt = LegeUnbenanntAn(Pfad, 0644); Unbenannt != KEINE) {
            if (!SchreibeAmAnfang(Unbenannt, Text, Grund)) {
                Schliesse(Unbenannt);
                Fehler(Grund);
            }
            bool Vergeben = false;
            std::string Warum;
            const TVerknuepfung Benannt =
                Benenne(Unbenannt, Pfad, Vergeben, Warum)
                    ? TVerknuepfung::Verknuepft
                    : (Vergeben ? TVerknuepfung::Vorhanden : TVerknuepfung::Unmoeglich);
            Schliesse(Unbenannt);
            if (Benannt == TVerknuepfung::Vorhanden)
                return false;
            if (Benannt == TVerknuepfung::Verknuepft)
                return OeffneEigene();
            if (Existiert(Pfad))
                return false;
        }
        const std::string Neu = Pfad + '.' + Zeichen;
        const TDatei Handle = LegeAn(Neu, Vorhanden, Grund);
        if (Handle == KEINE)
            Fehler(Grund);
        if (!SchreibeAmAnfang(Handle, Text, Grund)) {
            Schliesse(Handle);
            EntferneEigene(Neu);
            Fehler(Grund);
        }
        const TVerknuepfung Verknuepft = Verknuepfe(Neu, Pfad);
        // Closed before its name goes: a network mount keeps a name that goes while the
        // file is open as a hidden file of its own, and an SMB drive refuses to remove it.
        Schliesse(Handle);
        EntferneEigene(Neu);
        if (Verknuepft == TVerknuepfung::Verknuepft)
            return OeffneEigene();
        if (Verknuepft == TVerknuepfung::Vorhanden)
            return false;
        // Refused (EPERM, not supported): where a lock stands, it is another holder's (an
        // SFTP server refuses a link onto an existing name so); where none does, the drive
        // has no hard links, or the lock went just now.
        if (Existiert(Pfad))
            return false;
        // No hard links here (some shares): an exclusive create, then the content. The
        // read-back decides, since some SMB clients do not keep a create exclusive.
        const TDatei Direkt = LegeAn(Pfad, Vorhanden, Grund);
        if (Direkt == KEINE) {
            // An SFTP server refuses an exclusive create onto an existing name with EPERM
            // too: a lock taken in the meantime, perhaps released again before the look.
            // Only a refusal that repeats is an error (folder write-protected, disk full).
            if (Vorhanden || Existiert(Pfad) || ++Verweigert < 3)
                return false;
            Fehler(Grund);
        }
        if (!SchreibeAmAnfang(Direkt, Text, Grund)) {
            Schliesse(Direkt);
            EntferneEigene(Pfad);
            Fehler(Grund);
        }
        Datei = Direkt;
        return true;
    }

    // Opens the lock file just made for the refreshes. Should it be gone already (taken over
    // in this moment), the read-back finds that out.
    bool OeffneEigene() {
        Datei = OeffneZumSchreiben(Pfad);
        if (Datei != KEINE)
            return true;
        std::string Gelesen;
        if (LiesKlein(Pfad, Gelesen) && IstUnser(Gelesen))
            EntferneEigene(Pfad);
        return false;
    }

    bool IstUnser(const std::string& Gelesen) const {
        return Gelesen.starts_with(KOPF) && Feld(Gelesen, "Zeichen") == Zeichen;
    }

    // The signature of the file Name as Versuche watches it: content and state where it can
    // be read, identity otherwise. Empty when it is gone.
    static std::string Aufnahme(const std::string& Name, bool Lesbar) {
        std::string Inhalt;
        std::string Dateistand;
        if (Lesbar)
            return LiesKlein(Name, Inhalt, &Dateistand) ? Signatur(Inhalt, Dateistand) : "";
        return LiesIdentitaet(Name, Dateistand) ? UnlesbareSignatur(Dateistand) : "";
    }

    // Takes over a lock judged stale as Gesehen showed it: renamed aside first, removed only
    // when what was renamed is what was watched, else put back.
    void UebernimmVeraltete(const std::string& Gesehen, bool Lesbar) {
        const std::string Beiseite = Pfad + std::string(VERALTET_ZUSATZ) + Zeichen;
        if (!BenenneUm(Pfad, Beiseite))
            return; // gone already, open elsewhere, or not ours to move: the next attempt looks
        if (Aufnahme(Beiseite, Lesbar) == Gesehen) {
            EntferneEigene(Beiseite);
            Beobachtung->Vergiss(Pfad);
            return;
        }
        // Another holder's fresh lock was moved: it goes back unless a newer one stands there.
        if (Verknuepfe(Beiseite, Pfad) == TVerknuepfung::Unmoeglich && !Existiert(Pfad) &&
            BenenneUm(Beiseite, Pfad))
            return;
        EntferneEigene(Beiseite);
    }

    // One attempt, with a token of its own. True when the lock is held now.
    bool Versuche() {
        Zeichen = NeuesZeichen();
        if (Lege()) {
            std::string Gelesen;
            if (LiesKlein(Pfad, Gelesen) && IstUnser(Gelesen))
                return true;
            Schliesse(Datei);
            Datei = KEINE;
            return false;
        }
        std::string Gelesen;
        std::string Dateistand;
        if (LiesKlein(Pfad, Gelesen, &Dateistand)) {
            const std::string Fremd = Feld(Gelesen, "Zeichen");
            if (!Fremd.empty() && Beobachtung->IstEigenes(Fremd)) {
                // This process's own lock, whose removal the drive refused before: nobody's
                // to wait for. Removed, the next attempt takes it.
                const TEntfernen Entfernt = Loesche(Pfad);
                if (Entfernt == TEntfernen::Entfernt || Entfernt == TEntfernen::Fehlt)
                    Beobachtung->VergissEigenes(Fremd);
                return false;
            }
            Inhaber = Feld(Gelesen, "Rechner");
            const std::string Prozess = Feld(Gelesen, "Prozess");
            const std::string Gesehen = Signatur(Gelesen, Dateistand);
            // A process of this boot that is gone cannot refresh its lock: no need to watch it.
            const bool Verwaist = VonDiesemStart(Prozess) && !ProzessLebt(Prozess);
            if (Verwaist || Beobachtung->LangeUnveraendert(Pfad, Gesehen, Veraltet))
                UebernimmVeraltete(Gesehen, true);
            return false;
        }
        // Unreadable (another account's, made under a strict umask) or gone: a lock that
        // cannot be read is watched by its identity like any other.
        std::string Identitaet;
        if (!LiesIdentitaet(Pfad, Identitaet))
            return false; // released meanwhile: the next attempt takes it
        Inhaber.clear();
        const std::string Gesehen = UnlesbareSignatur(Identitaet);
        if (Beobachtung->LangeUnveraendert(Pfad, Gesehen, Veraltet))
            UebernimmVeraltete(Gesehen, false);
        return false;
    }

    void Erneuere() {
        std::unique_lock Gesperrt(Sperre);
        while (!Wecker.wait_for(Gesperrt, Erneuerung, [this] { return Ende; })) {
            ++Stand;
            const std::string Text = Inhalt();
            Gesperrt.unlock();
            // Same length every time: the counter has a fixed width.
            std::string Grund;
            SchreibeAmAnfang(Datei, Text, Grund); // a failure shows as a lock left unchanged
            Gesperrt.lock();
        }
    }

    // Removes what killed processes of this computer left beside the lock file: filled files
    // never linked and stale locks renamed aside. Runs while the lock is held.
    void RaeumeAuf() const {
        namespace fs = std::filesystem;
        const fs::path Sperrpfad = PfadAusUtf8(Pfad);
        const std::string Name = Utf8AusPfad(Sperrpfad.filename());
        fs::path Ordner = Sperrpfad.parent_path();
        if (Ordner.empty())
            Ordner = ".";
        std::error_code Fehler;
        for (fs::directory_iterator Eintrag(Ordner, Fehler), Ende; !Fehler && Eintrag != Ende;
             Eintrag.increment(Fehler)) {
            const std::string Kandidat = Utf8AusPfad(Eintrag->path().filename());
            if (!Kandidat.starts_with(Name + '.'))
                continue;
            std::string_view Rest = std::string_view(Kandidat).substr(Name.size());
            if (Rest.starts_with(VERALTET_ZUSATZ))
                Rest.remove_prefix(VERALTET_ZUSATZ.size());
            else
                Rest.remove_prefix(1);
            if (Rest.size() != ZEICHEN_LAENGE ||
                Rest.find_first_not_of("0123456789abcdef") != std::string_view::npos)
                continue;
            // This process's own, whose removal was refused before.
            if (const std::string Eigenes(Rest); Beobachtung->IstEigenes(Eigenes)) {
                const TEntfernen Entfernt = Loesche(Utf8AusPfad(Eintrag->path()));
                if (Entfernt == TEntfernen::Entfernt || Entfernt == TEntfernen::Fehlt)
                    Beobachtung->VergissEigenes(Eigenes);
                continue;
            }
            if (Rest == Zeichen)
                continue;
            // Only what a process of this computer left that is gone: another computer's
            // file may belong to an attempt in progress right now.
            std::string Text;
            const std::string Prozess =
                LiesKlein(Utf8AusPfad(Eintrag->path()), Text) ? Feld(Text, "Prozess") : "";
            if (VonDiesemStart(Prozess) && !ProzessLebt(Prozess)) {
                std::error_code Ignoriert;
                fs::remove(Eintrag->path(), Ignoriert);
            }
        }
    }
};

TSperrdatei::TSperrdatei(std::string Pfad, std::chrono::milliseconds Veraltet,
                         std::chrono::milliseconds Erneuerung, TSperrbeobachtung* Beobachtung)
    : Zustand(std::make_unique<TZustand>()) {
    Zustand->Pfad = std::move(Pfad);
    Zustand->Beobachtung = Beobachtung ? Beobachtung : &TSperrbeobachtung::Prozessweit();
    Zustand->Veraltet = Veraltet;
    Zustand->Erneuerung = Erneuerung;
}

TSperrdatei::~TSperrdatei() {
    GibFrei();
}

bool TSperrdatei::Nimm(std::chrono::milliseconds Wartezeit, const std::atomic<bool>* Abbruch) {
    if (Gehalten())
        return true;
    TZustand& Z = *Zustand;
    Z.Stand = 0;
    Z.Ende = false;
    Z.Verweigert = 0;
    std::minstd_rand Zufall(static_cast<unsigned>(std::random_device{}()));
    std::uniform_int_distribution<int> Pause(5, 40);
    const auto Frist = std::chrono::steady_clock::now() + Wartezeit;
    while (!Z.Versuche()) {
        if (std::chrono::steady_clock::now() >= Frist || (Abbruch && *Abbruch))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(Pause(Zufall)));
    }
    Z.RaeumeAuf();
    Z.Erneuerer = std::thread([&Z] { Z.Erneuere(); });
    return true;
}

void TSperrdatei::PruefeBesitz() const {
    const TZustand& Z = *Zustand;
    std::string Gelesen;
    if (Z.Datei != KEINE && LiesKlein(Z.Pfad, Gelesen) && Z.IstUnser(Gelesen))
        return;
    throw TDateiFehler("Die Sperre " + InAnfuehrung(Z.Pfad) +
                       " wurde während des Speicherns von einem anderen Rechner übernommen.");
}

void TSperrdatei::GibFrei() {
    TZustand& Z = *Zustand;
    if (Z.Datei == KEINE)
        return;
    {
        const std::lock_guard Gesperrt(Z.Sperre);
        Z.Ende = true;
    }
    Z.Wecker.notify_all();
    if (Z.Erneuerer.joinable())
        Z.Erneuerer.join();
    // Closed before it is removed: an SMB drive, like Windows, refuses to remove a file that
    // is open, and the lock would stay for the stale time.
    Schliesse(Z.Datei);
    Z.Datei = KEINE;
    std::string Gelesen;
    if (LiesKlein(Z.Pfad, Gelesen) && Z.IstUnser(Gelesen))
        Z.EntferneEigene(Z.Pfad);
}

bool TSperrdatei::Gehalten() const {
    return Zustand->Datei != ablagesystem::KEINE;
}

const std::string& TSperrdatei::Pfad() const {
    return Zustand->Pfad;
}

std::string TSperrdatei::Inhaber() const {
    return Zustand->Inhaber;
}

} // namespace fribo
