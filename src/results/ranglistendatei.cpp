#include "results/ranglistendatei.h"

#include "results/ranglistenzeile.h"
#include "results/sperrdatei.h"
#include "support/fehler.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fribo {

namespace {

// How long a save waits for another copy of the program to release the lock.
constexpr std::chrono::milliseconds SPERRE_WARTEZEIT{5000};

std::string Systemfehler(int Nummer) {
    return std::generic_category().message(Nummer);
}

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
std::string LiesRanglistendatei(const std::string& Dateipfad, bool& Vorhanden, int BisZeilen) {
    Vorhanden = false;
    const int Datei = ::open(Dateipfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (Datei < 0) {
        const int Nummer = errno;
        if (Nummer == ENOENT || Nummer == ENOTDIR)
            return {};
        throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                           " konnte nicht geöffnet werden: " + Systemfehler(Nummer));
    }
    std::string Inhalt;
    int Fehler = 0;
    struct stat Status {};
    if (::fstat(Datei, &Status) != 0) {
        Fehler = errno;
    } else if (S_ISDIR(Status.st_mode)) {
        ::close(Datei);
        return {};
    } else {
        // Read straight into the string: the file may hold many megabytes. As many bytes as
        // the file is long, so no further read has to meet its end: a save replaces the file
        // by renaming a new one over it, so an open file keeps its size. A size of 0 (also
        // shown by some special files) reads on to the end. Reading only the first lines
        // starts with a small block and doubles it.
        const std::size_t Groesse =
            Status.st_size > 0 ? static_cast<std::size_t>(Status.st_size) : 0;
        const std::size_t Block = BisZeilen > 0 ? 4096 : 65536;
        Inhalt.resize(Groesse > 0 && (BisZeilen == 0 || Groesse <= Block) ? Groesse : Block);
        std::size_t Gelesen = 0;
        int Zeilen = 0;
        while (Groesse == 0 || Gelesen < Groesse) {
            if (Gelesen == Inhalt.size())
                Inhalt.resize(Groesse > 0 ? std::min(Groesse, 2 * Inhalt.size())
                                          : Inhalt.size() + Block);
            const ssize_t n = ::read(Datei, Inhalt.data() + Gelesen, Inhalt.size() - Gelesen);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                Fehler = errno;
                break;
            }
            if (n == 0)
                break;
            const std::size_t Neu = static_cast<std::size_t>(n);
            if (BisZeilen > 0) {
                // Stop once the BisZeilen-th carriage return has a byte after it.
                const std::size_t Anfang = Gelesen == 0 ? 0 : Gelesen - 1;
                Gelesen += Neu;
                for (std::size_t i = Anfang; i + 1 < Gelesen && Zeilen < BisZeilen; ++i)
                    if (Inhalt[i] == ZEILENENDE && ++Zeilen == BisZeilen)
                        Gelesen = i + 2;
                if (Zeilen == BisZeilen)
                    break;
            } else {
                Gelesen += Neu;
            }
        }
        Inhalt.resize(Gelesen);
    }
    ::close(Datei);
    if (Fehler != 0)
        throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                           " konnte nicht gelesen werden: " + Systemfehler(Fehler));
    Vorhanden = true;
    return Inhalt;
}

namespace {

bool IstVerzeichnis(const std::string& Dateipfad) {
    struct stat Status {};
    return ::stat(Dateipfad.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
}

// Makes the rename of the new file durable: the directory entry itself is synced. A file
// system that cannot sync directories is accepted as it is.
void SynchronisiereVerzeichnis(const std::string& Dateipfad, const std::string& Bezeichnung) {
    std::filesystem::path Verzeichnis = std::filesystem::path(Dateipfad).parent_path();
    if (Verzeichnis.empty())
        Verzeichnis = ".";
    const int Handle = ::open(Verzeichnis.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Handle < 0)
        return;
    const int Ergebnis = ::fsync(Handle);
    const int Nummer = errno;
    ::close(Handle);
    if (Ergebnis != 0 && Nummer != EINVAL && Nummer != EROFS)
        throw TDateiFehler(Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                           " wurde geschrieben, aber nicht sicher auf den Datenträger gebracht: " +
                           Systemfehler(Nummer));
}

} // namespace

void SchreibeDateiSicher(const std::string& Dateipfad, std::span<const std::string_view> Inhalt,
                         const std::string& Bezeichnung,
                         const std::function<void()>& VorDemErsetzen) {
    const auto Fehler = [&](const std::string& Grund) {
        return TDateiFehler(Bezeichnung + " " + InAnfuehrung(Dateipfad) +
                            " konnte nicht geschrieben werden: " + Grund);
    };
    // Qt's text names the system's reason in the user's language, where it has one; else the
    // reason comes from errno, which each step clears first.
    const auto Grund = [](const QSaveFile& Datei) -> std::string {
        const int Nummer = errno;
        // Qt's placeholder for "no reason known", in English or in the loaded translation.
        const QString Text = Datei.errorString();
        if (Text != QStringLiteral("Unknown error") &&
            Text != QCoreApplication::translate("QIODevice", "Unknown error"))
            return Text.toStdString();
        return Nummer != 0 ? Systemfehler(Nummer) : "Unbekannter Fehler.";
    };
    if (IstVerzeichnis(Dateipfad))
        throw Fehler("An ihrer Stelle steht ein Verzeichnis.");
    QSaveFile Datei(QString::fromStdString(Dateipfad));
    Datei.setDirectWriteFallback(false);
    errno = 0;
    if (!Datei.open(QIODevice::WriteOnly))
        throw Fehler(Grund(Datei));
    for (const std::string_view Stueck : Inhalt) {
        const auto Laenge = static_cast<qint64>(Stueck.size());
        errno = 0;
        if (Datei.write(Stueck.data(), Laenge) != Laenge)
            throw Fehler(Grund(Datei));
    }
    errno = 0;
    if (!Datei.flush())
        throw Fehler(Grund(Datei));
    // A full disk may only show when the data reaches it.
    if (::fsync(Datei.handle()) != 0 && errno != EINVAL)
        throw Fehler(Systemfehler(errno));
    if (VorDemErsetzen)
        VorDemErsetzen(); // throws to keep the old file; QSaveFile removes the new one
    errno = 0;
    if (!Datei.commit())
        throw Fehler(Grund(Datei));
    SynchronisiereVerzeichnis(Dateipfad, Bezeichnung);
}

namespace {

// True when Kandidat is Aktuell with exactly one more line put in between two of its lines:
// what a save that was cut off after its new file got a name, and before that file replaced
// the old one, leaves behind. A copy the user made of the list holds the same lines or fewer.
bool IstAbgebrochenesSpeichern(std::string_view Kandidat, std::string_view Aktuell) {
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

// Removes what a save killed in the middle left beside the ranking file: a temporary file
// named like the ranking file plus a dot and six letters or digits, holding the old content
// with one new line. Anything else of that name is left alone. Runs under the lock.
void RaeumeAbgebrochenesSpeichernAuf(const std::string& Dateipfad, std::string_view Aktuell) {
    namespace fs = std::filesystem;
    const fs::path Pfad(Dateipfad);
    const std::string Dateiname = Pfad.filename().string();
    fs::path Verzeichnis = Pfad.parent_path();
    if (Verzeichnis.empty())
        Verzeichnis = ".";
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(Verzeichnis, Fehler), Ende; !Fehler && Eintrag != Ende;
         Eintrag.increment(Fehler)) {
        if (!IstTemporaereDatei(Eintrag->path().filename().string(), Dateiname) ||
            !Eintrag->is_regular_file(Fehler))
            continue;
        bool Vorhanden = false;
        std::string Kandidat;
        try {
            Kandidat = LiesRanglistendatei(Eintrag->path().string(), Vorhanden);
        } catch (const TDateiFehler&) {
            continue; // unreadable: not ours to judge
        }
        if (Vorhanden && IstAbgebrochenesSpeichern(Kandidat, Aktuell))
            fs::remove(Eintrag->path(), Fehler);
        Fehler.clear();
    }
}

} // namespace

std::string DateisystemVon(const std::string& Dateipfad) {
    std::filesystem::path Ordner = std::filesystem::path(Dateipfad).parent_path();
    if (Ordner.empty())
        Ordner = ".";
    struct statfs Status {};
    if (::statfs(Ordner.c_str(), &Status) != 0)
        return {};
    char Text[32] = {};
    std::snprintf(Text, sizeof Text, "%llx",
                  static_cast<unsigned long long>(static_cast<std::uint32_t>(Status.f_type)));
    return Text;
}

bool IstTemporaereDatei(std::string_view Name, std::string_view Dateiname) {
    return Name.size() == Dateiname.size() + 7 && Name.starts_with(Dateiname) &&
           Name[Dateiname.size()] == '.' &&
           std::all_of(Name.begin() + static_cast<std::ptrdiff_t>(Dateiname.size()) + 1, Name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

void ErsetzeDateiGesperrt(const std::string& Dateipfad, const TNeuerInhalt& NeuerInhalt) {
    TSperrdatei Sperre(Dateipfad + ".lock");
    if (!Sperre.Nimm(SPERRE_WARTEZEIT)) {
        const std::string Inhaber = Sperre.Inhaber();
        throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                           " wird gerade von einem anderen Programm benutzt" +
                           (Inhaber.empty() ? std::string() : " (Rechner " + Inhaber + ")") + ".");
    }
    // Read again under the lock: another copy may have saved since this one last looked.
    bool Vorhanden = false;
    const std::string Inhalt = LiesRanglistendatei(Dateipfad, Vorhanden);
    RaeumeAbgebrochenesSpeichernAuf(Dateipfad, Vorhanden && !Inhalt.empty()
                                                   ? std::string_view(Inhalt)
                                                   : std::string_view(&ENDEMARKE, 1));
    const std::vector<std::string_view> Stuecke = NeuerInhalt(Inhalt, Vorhanden);
    // The new file replaces the old one only while the lock is still this save's: a save
    // that stalled so long that another computer took the lock over must not erase what
    // that computer saved meanwhile.
    if (!Stuecke.empty())
        SchreibeDateiSicher(Dateipfad, Stuecke, "Die Rangliste", [&] { Sperre.PruefeBesitz(); });
}

} // namespace fribo
