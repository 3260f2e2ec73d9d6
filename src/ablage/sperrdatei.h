#pragma once
// A lock file that holds between computers of a shared folder, without comparing clocks.
//
// The lock file names its holder: a random token, the computer's host name and this process
// (boot ID, process ID and start time), and a counter the holder raises while it works. It is
// made with its content in one step (a hard link of a filled file; where the file system has
// none, an exclusive create), then read back: only the own token means the lock is held.
//
// Another computer's lock is stale only when this process has watched it unchanged (content,
// size and modification time, compared for equality only; for a lock it cannot read, size,
// modification time and file ID) for VERALTET on its own steady clock; the holder's counter
// changes it every ERNEUERUNG. A lock of a process of this very boot that is gone is taken
// over at once. Taking over renames the stale lock to a name of its own first and goes on only
// when what was renamed is what was watched, so a lock that another computer took in the
// meantime is put back and not removed.
//
// Every attempt fills a file of a name of its own, "<lock>.<token>", and removes it after
// closing it; a removal that the drive refuses while another process has the file open (SMB,
// Windows) is tried again for a few seconds. What still could not be removed is remembered by
// its token: this process never waits for a lock of its own, and removes it instead.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace fribo {

// What this process has watched of other holders' lock files, by path, and the tokens of its
// own locks and filled files whose removal was refused. Kept across attempts, so that saves
// and retries a few seconds apart add up to the stale time. Safe to share between threads.
class TSperrbeobachtung {
public:
    // The one for locks given none: fribo-auswertung's changes and the tools, which have no
    // class-folder object. Fribo's saves use the one of its TKlassenablage.
    static TSperrbeobachtung& Prozessweit();

    // Whether the lock at Pfad, which shows Signatur now, has stayed unchanged for Veraltet
    // as far as this object has watched it.
    bool LangeUnveraendert(const std::string& Pfad, const std::string& Signatur,
                           std::chrono::milliseconds Veraltet);
    void Vergiss(const std::string& Pfad);

    // A token of this process whose file could not be removed; it is no other holder's.
    void MerkeEigenes(const std::string& Zeichen);
    bool IstEigenes(const std::string& Zeichen) const;
    void VergissEigenes(const std::string& Zeichen);

private:
    struct TBeobachtung {
        std::string Signatur;
        std::chrono::steady_clock::time_point Seit;
    };
    mutable std::mutex Sperre;
    std::map<std::string, TBeobachtung> Beobachtungen;
    std::set<std::string> Eigene;
};

class TSperrdatei {
public:
    // How long another computer's lock must stay unchanged before it counts as stale.
    static constexpr std::chrono::milliseconds VERALTET{60'000};
    // How often a holder changes its lock file while it holds it.
    static constexpr std::chrono::milliseconds ERNEUERUNG{2'000};

    // Pfad: the lock file, for example "<sieger.txt>.lock". Nothing is taken yet. Veraltet and
    // Erneuerung are the times above; tests shorten them. Beobachtung (not owned, must outlive
    // the lock): what is watched, kept across waits; TSperrbeobachtung::Prozessweit() when
    // none is given.
    explicit TSperrdatei(std::string Pfad, std::chrono::milliseconds Veraltet = VERALTET,
                         std::chrono::milliseconds Erneuerung = ERNEUERUNG,
                         TSperrbeobachtung* Beobachtung = nullptr);
    // Releases the lock when it is held.
    ~TSperrdatei();
    TSperrdatei(const TSperrdatei&) = delete;
    TSperrdatei& operator=(const TSperrdatei&) = delete;

    // Tries to take the lock, polling until Wartezeit has passed. True when it is held; false
    // when another holder kept it (Inhaber() names it). Throws TDateiFehler when the lock file
    // cannot be made at all (folder missing or write-protected, disk full).
    // A true *Abbruch ends the wait early (false is returned).
    bool Nimm(std::chrono::milliseconds Wartezeit, const std::atomic<bool>* Abbruch = nullptr);

    // Throws TDateiFehler when the lock is no longer this holder's (taken over, removed): what
    // was about to be written under it must not be.
    void PruefeBesitz() const;

    // Closes the lock file and removes it when it is still this holder's, trying again for a
    // few seconds while the drive refuses. Nothing thrown; a lock that stays is this process's
    // own to remove at its next attempt.
    void GibFrei();

    bool Gehalten() const;
    const std::string& Pfad() const;
    // The host name in the other holder's lock file as last read; empty when unknown.
    std::string Inhaber() const;

private:
    struct TZustand;
    std::unique_ptr<TZustand> Zustand;
};

// This process as the lock file and the outbox name it: boot ID, process ID and start time.
std::string DieserProzess();
// Whether Kennung (from DieserProzess) names a process of this boot that still runs. False for
// a process of another computer or another boot, which cannot be checked from here.
bool ProzessLebt(const std::string& Kennung);
// Whether Kennung names a process of this boot of this computer (running or not).
bool VonDiesemStart(const std::string& Kennung);

} // namespace fribo
