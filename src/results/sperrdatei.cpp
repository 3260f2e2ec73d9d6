#include "results/sperrdatei.h"

#include "support/fehler.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fribo {

namespace {

constexpr std::string_view KOPF = "fribo-sperre 1\n";
// Names beside the lock file: "<lock>.<token>" while a new lock is filled, and
// "<lock>.veraltet.<token>" for a stale lock being taken over.
constexpr std::string_view VERALTET_ZUSATZ = ".veraltet.";
constexpr std::size_t ZEICHEN_LAENGE = 32;

std::string Systemfehler(int Nummer) {
    return std::generic_category().message(Nummer);
}

std::string InAnfuehrung(std::string_view Text) {
    return '"' + std::string(Text) + '"';
}

// A small file read whole; false with errno set when it cannot be read.
bool LiesKlein(const std::string& Pfad, std::string& Inhalt, struct stat* Status = nullptr) {
    const int Datei = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (Datei < 0)
        return false;
    Inhalt.clear();
    char Puffer[4096];
    bool Gut = true;
    for (;;) {
        const ssize_t n = ::read(Datei, Puffer, sizeof Puffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Gut = false;
            break;
        }
        if (n == 0)
            break;
        Inhalt.append(Puffer, static_cast<std::size_t>(n));
        if (Inhalt.size() > 65536)
            break; // no lock file of ours is that long
    }
    if (Gut && Status && ::fstat(Datei, Status) != 0)
        Gut = false;
    const int Nummer = errno;
    ::close(Datei);
    errno = Nummer;
    return Gut;
}

std::string ErsteZeile(const std::string& Pfad) {
    std::string Inhalt;
    if (!LiesKlein(Pfad, Inhalt))
        return {};
    return Inhalt.substr(0, Inhalt.find('\n'));
}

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

const std::string& BootKennung() {
    static const std::string Kennung = [] {
        std::string Text = ErsteZeile("/proc/sys/kernel/random/boot_id");
        Text.erase(
            std::remove_if(Text.begin(), Text.end(), [](char c) { return c == ' ' || c == '\r'; }),
            Text.end());
        return Text;
    }();
    return Kennung;
}

// The start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat);
// empty when the process does not exist.
std::string Startzeit(long Prozess) {
    std::string Inhalt;
    if (!LiesKlein("/proc/" + std::to_string(Prozess) + "/stat", Inhalt))
        return {};
    // The command name in parentheses may hold blanks: count fields after its end.
    std::size_t Stelle = Inhalt.rfind(')');
    if (Stelle == std::string::npos)
        return {};
    // Field 3 follows ") "; field 22 is 19 fields further.
    for (int Feldnummer = 2; Feldnummer < 22 && Stelle != std::string::npos; ++Feldnummer)
        Stelle = Inhalt.find(' ', Stelle + 1);
    if (Stelle == std::string::npos)
        return {};
    const std::size_t Ende = Inhalt.find(' ', Stelle + 1);
    return Inhalt.substr(Stelle + 1, Ende == std::string::npos ? Ende : Ende - Stelle - 1);
}

std::string Rechnername() {
    char Name[256] = {};
    if (::gethostname(Name, sizeof Name - 1) != 0)
        return {};
    return Name;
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

// A lock file as another process left it, as this process last saw it.
struct TBeobachtung {
    std::string Signatur;
    std::chrono::steady_clock::time_point Seit;
};

// What this process has watched of other holders' lock files, by path: kept across attempts,
// so that saves and retries a few seconds apart add up to the stale time.
std::mutex BeobachtungenSperre;
std::map<std::string, TBeobachtung> Beobachtungen;

std::string Signatur(const std::string& Inhalt, const struct stat& Status) {
    return Inhalt + '\0' + std::to_string(Status.st_size) + ':' +
           std::to_string(Status.st_mtim.tv_sec) + '.' + std::to_string(Status.st_mtim.tv_nsec);
}

// Whether the lock that shows Signatur has stayed unchanged for VERALTET as far as this
// process has watched it.
bool LangeUnveraendert(const std::string& Pfad, const std::string& Neu,
                       std::chrono::milliseconds Veraltet) {
    const auto Jetzt = std::chrono::steady_clock::now();
    const std::lock_guard Gesperrt(BeobachtungenSperre);
    auto [Eintrag, Eingefuegt] = Beobachtungen.try_emplace(Pfad, TBeobachtung{Neu, Jetzt});
    if (!Eingefuegt && Eintrag->second.Signatur != Neu)
        Eintrag->second = TBeobachtung{Neu, Jetzt};
    return Jetzt - Eintrag->second.Seit >= Veraltet;
}

void VergissBeobachtung(const std::string& Pfad) {
    const std::lock_guard Gesperrt(BeobachtungenSperre);
    Beobachtungen.erase(Pfad);
}

bool SchreibeGanz(int Datei, std::string_view Text) {
    std::size_t Geschrieben = 0;
    while (Geschrieben < Text.size()) {
        const ssize_t n = ::pwrite(Datei, Text.data() + Geschrieben, Text.size() - Geschrieben,
                                   static_cast<off_t>(Geschrieben));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string DieserProzess() {
    // Not kept: a child made by fork has a process ID of its own.
    const long Prozess = static_cast<long>(::getpid());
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
    std::string Zeichen;
    int Datei = -1; // open on the lock file while it is held
    std::string Inhaber;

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

    // Makes a filled lock file in one step. True when this holder made it; false when a lock
    // file is there already. Throws when none can be made.
    bool Lege() {
        const std::string Neu = Pfad + '.' + Zeichen;
        const int Handle = ::open(Neu.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
        if (Handle < 0)
            Fehler(Systemfehler(errno));
        const std::string Text = Inhalt();
        if (!SchreibeGanz(Handle, Text) || ::fsync(Handle) != 0) {
            const int Nummer = errno;
            ::close(Handle);
            ::unlink(Neu.c_str());
            Fehler(Systemfehler(Nummer));
        }
        if (::link(Neu.c_str(), Pfad.c_str()) == 0) {
            ::unlink(Neu.c_str());
            Datei = Handle;
            return true;
        }
        const int Nummer = errno;
        ::unlink(Neu.c_str());
        if (Nummer == EEXIST || Nummer == ENOENT) {
            ::close(Handle);
            return false;
        }
        // No hard links here (some shares): an exclusive create, then the content.
        ::close(Handle);
        const int Direkt = ::open(Pfad.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
        if (Direkt < 0) {
            if (errno == EEXIST)
                return false;
            Fehler(Systemfehler(errno));
        }
        if (!SchreibeGanz(Direkt, Text) || ::fsync(Direkt) != 0) {
            const int Grund = errno;
            ::close(Direkt);
            ::unlink(Pfad.c_str());
            Fehler(Systemfehler(Grund));
        }
        Datei = Direkt;
        return true;
    }

    bool IstUnser(const std::string& Gelesen) const {
        return Gelesen.starts_with(KOPF) && Feld(Gelesen, "Zeichen") == Zeichen;
    }

    // Takes over a lock judged stale as Gesehen showed it: renamed aside first, removed only
    // when what was renamed is what was watched, else put back.
    void UebernimmVeraltete(const std::string& Gesehen) {
        const std::string Beiseite = Pfad + std::string(VERALTET_ZUSATZ) + Zeichen;
        if (::rename(Pfad.c_str(), Beiseite.c_str()) != 0)
            return; // gone already, or not ours to move: the next attempt looks again
        std::string Inhalt;
        struct stat Status {};
        if (LiesKlein(Beiseite, Inhalt, &Status) && Signatur(Inhalt, Status) == Gesehen) {
            ::unlink(Beiseite.c_str());
            VergissBeobachtung(Pfad);
            return;
        }
        // Another holder's fresh lock was moved: it goes back unless a newer one stands there.
        if (::link(Beiseite.c_str(), Pfad.c_str()) == 0 || errno == EEXIST) {
            ::unlink(Beiseite.c_str());
        } else if (::access(Pfad.c_str(), F_OK) != 0) {
            ::rename(Beiseite.c_str(), Pfad.c_str());
        } else {
            ::unlink(Beiseite.c_str());
        }
    }

    // One attempt. True when the lock is held now.
    bool Versuche() {
        if (Lege()) {
            std::string Gelesen;
            if (LiesKlein(Pfad, Gelesen) && IstUnser(Gelesen))
                return true;
            ::close(Datei);
            Datei = -1;
            return false;
        }
        std::string Gelesen;
        struct stat Status {};
        if (!LiesKlein(Pfad, Gelesen, &Status))
            return false; // released meanwhile: the next attempt takes it
        Inhaber = Feld(Gelesen, "Rechner");
        const std::string Prozess = Feld(Gelesen, "Prozess");
        const std::string Gesehen = Signatur(Gelesen, Status);
        // A process of this boot that is gone cannot refresh its lock: no need to watch it.
        const bool Verwaist = VonDiesemStart(Prozess) && !ProzessLebt(Prozess);
        if (Verwaist || LangeUnveraendert(Pfad, Gesehen, Veraltet))
            UebernimmVeraltete(Gesehen);
        return false;
    }

    void Erneuere() {
        std::unique_lock Gesperrt(Sperre);
        while (!Wecker.wait_for(Gesperrt, Erneuerung, [this] { return Ende; })) {
            ++Stand;
            const std::string Text = Inhalt();
            Gesperrt.unlock();
            // Same length every time: the counter has a fixed width.
            if (SchreibeGanz(Datei, Text))
                ::fdatasync(Datei);
            Gesperrt.lock();
        }
    }

    // Removes what killed attempts left beside the lock file: filled files never linked and
    // stale locks renamed aside. Runs while the lock is held.
    void RaeumeAuf() const {
        namespace fs = std::filesystem;
        const fs::path Sperrpfad(Pfad);
        const std::string Name = Sperrpfad.filename().string();
        fs::path Ordner = Sperrpfad.parent_path();
        if (Ordner.empty())
            Ordner = ".";
        std::error_code Fehler;
        for (fs::directory_iterator Eintrag(Ordner, Fehler), Ende; !Fehler && Eintrag != Ende;
             Eintrag.increment(Fehler)) {
            const std::string Kandidat = Eintrag->path().filename().string();
            if (!Kandidat.starts_with(Name + '.'))
                continue;
            std::string_view Rest = std::string_view(Kandidat).substr(Name.size());
            if (Rest.starts_with(VERALTET_ZUSATZ))
                Rest.remove_prefix(VERALTET_ZUSATZ.size());
            else
                Rest.remove_prefix(1);
            if (Rest.size() == ZEICHEN_LAENGE && Rest != Zeichen &&
                Rest.find_first_not_of("0123456789abcdef") == std::string_view::npos) {
                std::error_code Ignoriert;
                fs::remove(Eintrag->path(), Ignoriert);
            }
        }
    }
};

TSperrdatei::TSperrdatei(std::string Pfad, std::chrono::milliseconds Veraltet,
                         std::chrono::milliseconds Erneuerung)
    : Zustand(std::make_unique<TZustand>()) {
    Zustand->Pfad = std::move(Pfad);
    Zustand->Veraltet = Veraltet;
    Zustand->Erneuerung = Erneuerung;
}

TSperrdatei::~TSperrdatei() {
    GibFrei();
}

bool TSperrdatei::Nimm(std::chrono::milliseconds Wartezeit) {
    if (Gehalten())
        return true;
    TZustand& Z = *Zustand;
    Z.Zeichen = NeuesZeichen();
    Z.Stand = 0;
    Z.Ende = false;
    std::minstd_rand Zufall(static_cast<unsigned>(std::random_device{}()));
    std::uniform_int_distribution<int> Pause(5, 40);
    const auto Frist = std::chrono::steady_clock::now() + Wartezeit;
    while (!Z.Versuche()) {
        if (std::chrono::steady_clock::now() >= Frist)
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
    if (Z.Datei >= 0 && LiesKlein(Z.Pfad, Gelesen) && Z.IstUnser(Gelesen))
        return;
    throw TDateiFehler("Die Sperre " + InAnfuehrung(Z.Pfad) +
                       " wurde während des Speicherns von einem anderen Rechner übernommen.");
}

void TSperrdatei::GibFrei() {
    TZustand& Z = *Zustand;
    if (Z.Datei < 0)
        return;
    {
        const std::lock_guard Gesperrt(Z.Sperre);
        Z.Ende = true;
    }
    Z.Wecker.notify_all();
    if (Z.Erneuerer.joinable())
        Z.Erneuerer.join();
    std::string Gelesen;
    if (LiesKlein(Z.Pfad, Gelesen) && Z.IstUnser(Gelesen))
        ::unlink(Z.Pfad.c_str());
    ::close(Z.Datei);
    Z.Datei = -1;
}

bool TSperrdatei::Gehalten() const {
    return Zustand->Datei >= 0;
}

const std::string& TSperrdatei::Pfad() const {
    return Zustand->Pfad;
}

std::string TSperrdatei::Inhaber() const {
    return Zustand->Inhaber;
}

} // namespace fribo
