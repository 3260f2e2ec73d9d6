#include "results/rangliste.h"

#include "support/fehler.h"

#include <QLockFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace fribo {

namespace {

// How long a save waits for another copy of the program to release the lock.
constexpr std::chrono::milliseconds SPERRE_WARTEZEIT{5000};
// A lock file older than this is taken over even when its owner cannot be checked (a copy on
// another computer of a shared drive). Locks of dead processes on this computer are taken
// over at once by QLockFile itself.
constexpr int SPERRE_VERALTET_MS = 60'000;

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

// The numbers and texts of one stored line, as views into the line.
struct TZeilenFelder {
    std::string_view Teilnehmer;
    int Stufe = 0;
    int AnzahlRichtige = 0;
    int Erfolgszahl = 0;
    double Quote = 0.0;
    std::string_view Zeit;
};

std::string_view OhneLeerzeichen(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    return Text;
}

// A decimal integer as the file holds it; blanks around it are tolerated for files edited by
// hand, a plus sign is not.
bool LiesGanzzahlFeld(std::string_view Feld, int& Wert) {
    Feld = OhneLeerzeichen(Feld);
    if (Feld.empty())
        return false;
    const auto [Ende, Fehler] = std::from_chars(Feld.data(), Feld.data() + Feld.size(), Wert);
    return Fehler == std::errc{} && Ende == Feld.data() + Feld.size();
}

// The success rate: "," or "." (or the user's own separator) before the decimals, so a file
// written under other regional settings stays readable. The program never writes a
// thousands separator here.
bool LiesQuoteFeld(std::string_view Feld, const std::string& Dezimaltrenner, double& Wert) {
    Feld = OhneLeerzeichen(Feld);
    std::array<char, 64> Puffer{};
    std::size_t Laenge = 0;
    for (std::size_t i = 0; i < Feld.size();) {
        if (Laenge == Puffer.size())
            return false;
        if (Feld[i] == ',' || Feld[i] == '.') {
            Puffer[Laenge++] = '.';
            ++i;
        } else if (!Dezimaltrenner.empty() && Feld.substr(i).starts_with(Dezimaltrenner)) {
            Puffer[Laenge++] = '.';
            i += Dezimaltrenner.size();
        } else {
            Puffer[Laenge++] = Feld[i++];
        }
    }
    if (Laenge == 0)
        return false;
    const char* Anfang = Puffer.data();
    const char* Schluss = Puffer.data() + Laenge;
    const auto [Ende, Fehler] = std::from_chars(Anfang, Schluss, Wert, std::chars_format::general);
    return Fehler == std::errc{} && Ende == Schluss && std::isfinite(Wert);
}

[[noreturn]] void UngueltigeZeile(const std::string& Dateipfad, std::string_view Zeile,
                                  const std::string& Grund) {
    if (!Zeile.empty() && Zeile.back() == ZEILENENDE)
        Zeile.remove_suffix(1);
    throw TUngueltigeZahl("Die Rangliste " + InAnfuehrung(Dateipfad) +
                          " enthält eine ungültige Zeile: " + ZitatFuerMeldung(Zeile) + ". " +
                          Grund);
}

// Splits one line into its six fields and reads the numbers. Each field ends at the next ";"
// or carriage return; the sixth may also end with the text. Fields after the sixth are
// ignored. Throws TUngueltigeZahl naming the file and the line.
TZeilenFelder ZerlegeZeile(std::string_view Zeile, const TErgebnisUmgebung& Umgebung) {
    std::array<std::string_view, 6> Feld;
    std::size_t Position = 0;
    for (std::size_t Nummer = 0; Nummer < Feld.size(); ++Nummer) {
        std::size_t Ende = Position;
        while (Ende < Zeile.size() && Zeile[Ende] != ';' && Zeile[Ende] != ZEILENENDE)
            ++Ende;
        Feld[Nummer] = Zeile.substr(Position, Ende - Position);
        const bool Semikolon = Ende < Zeile.size() && Zeile[Ende] == ';';
        if (Nummer + 1 < Feld.size() && !Semikolon)
            UngueltigeZeile(Umgebung.Dateipfad, Zeile, "Sie hat weniger als sechs Felder.");
        Position = Ende + 1;
    }
    TZeilenFelder Ergebnis;
    Ergebnis.Teilnehmer = Feld[0];
    const std::array<std::pair<std::string_view, int*>, 3> Ganzzahlen{{
        {Feld[1], &Ergebnis.Stufe},
        {Feld[2], &Ergebnis.AnzahlRichtige},
        {Feld[3], &Ergebnis.Erfolgszahl},
    }};
    for (const auto& [Text, Ziel] : Ganzzahlen)
        if (!LiesGanzzahlFeld(Text, *Ziel))
            UngueltigeZeile(Umgebung.Dateipfad, Zeile,
                            ZitatFuerMeldung(Text) + " ist keine gültige ganze Zahl.");
    if (!LiesQuoteFeld(Feld[4], Umgebung.Regional.Dezimaltrenner, Ergebnis.Quote))
        UngueltigeZeile(Umgebung.Dateipfad, Zeile,
                        ZitatFuerMeldung(Feld[4]) + " ist keine gültige Zahl.");
    Ergebnis.Zeit = Feld[5];
    return Ergebnis;
}

// The ranking rule: points first, then the rate, then the right answers. Equal results do not
// rank above each other, so a new result goes below the stored equal ones.
bool RangiertDarueber(const TDatensatz& Neu, const TZeilenFelder& Alt) {
    if (Neu.Erfolgszahl != Alt.Erfolgszahl)
        return Neu.Erfolgszahl > Alt.Erfolgszahl;
    if (Neu.Quote != Alt.Quote)
        return Neu.Quote > Alt.Quote;
    return Neu.AnzahlRichtige > Alt.AnzahlRichtige;
}

// Reads the file. Vorhanden is false when there is no file, or a directory stands in its
// place. With BisZeilen above 0 the read stops once it holds that many carriage returns and
// one byte more: what follows cannot change the first BisZeilen lines' ranking text.
// Throws TDateiFehler.
std::string LiesDatei(const std::string& Dateipfad, bool& Vorhanden, int BisZeilen = 0) {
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

bool IstVerzeichnis(const std::string& Dateipfad) {
    struct stat Status {};
    return ::stat(Dateipfad.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode);
}

// Makes the rename of the new file durable: the directory entry itself is synced. A file
// system that cannot sync directories is accepted as it is.
void SynchronisiereVerzeichnis(const std::string& Dateipfad) {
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
        throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                           " wurde geschrieben, aber nicht sicher auf den Datenträger gebracht: " +
                           Systemfehler(Nummer));
}

// Writes the pieces of the new content, in order, to a temporary file beside the ranking file
// and renames it over the old one. On any failure the temporary file is removed and the old
// file stays as it was.
void SchreibeDateiSicher(const std::string& Dateipfad, std::span<const std::string_view> Inhalt) {
    const auto Fehler = [&Dateipfad](const std::string& Grund) {
        return TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                            " konnte nicht geschrieben werden: " + Grund);
    };
    // Qt's text names the system's reason in the user's language, where it has one; else the
    // reason comes from errno, which each step clears first.
    const auto Grund = [](const QSaveFile& Datei) -> std::string {
        const int Nummer = errno;
        if (Datei.errorString() != QStringLiteral("Unknown error"))
            return Datei.errorString().toStdString();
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
    errno = 0;
    if (!Datei.commit())
        throw Fehler(Grund(Datei));
    SynchronisiereVerzeichnis(Dateipfad);
}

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
    const std::string Praefix = Pfad.filename().string() + ".";
    fs::path Verzeichnis = Pfad.parent_path();
    if (Verzeichnis.empty())
        Verzeichnis = ".";
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(Verzeichnis, Fehler), Ende; !Fehler && Eintrag != Ende;
         Eintrag.increment(Fehler)) {
        const std::string Name = Eintrag->path().filename().string();
        if (Name.size() != Praefix.size() + 6 || !Name.starts_with(Praefix) ||
            !std::all_of(Name.begin() + static_cast<std::ptrdiff_t>(Praefix.size()), Name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }) ||
            !Eintrag->is_regular_file(Fehler))
            continue;
        bool Vorhanden = false;
        std::string Kandidat;
        try {
            Kandidat = LiesDatei(Eintrag->path().string(), Vorhanden);
        } catch (const TDateiFehler&) {
            continue; // unreadable: not ours to judge
        }
        if (Vorhanden && IstAbgebrochenesSpeichern(Kandidat, Aktuell))
            fs::remove(Eintrag->path(), Fehler);
        Fehler.clear();
    }
}

// True for a lock file that its creator never filled in: a copy killed right after creating
// it. A live copy also holds a native lock on it from the next instruction on, which
// removeStaleLockFile respects; the age (to the nanosecond) covers the moment in between.
bool IstLeereVerwaisteSperre(const std::string& Sperrpfad) {
    struct stat Status {};
    if (::stat(Sperrpfad.c_str(), &Status) != 0 || Status.st_size != 0)
        return false;
    struct timespec Jetzt {};
    ::clock_gettime(CLOCK_REALTIME, &Jetzt);
    const auto Alter = std::chrono::seconds(Jetzt.tv_sec - Status.st_mtim.tv_sec) +
                       std::chrono::nanoseconds(Jetzt.tv_nsec - Status.st_mtim.tv_nsec);
    return Alter > std::chrono::milliseconds(300);
}

// Takes the lock file beside the ranking file, polling briefly so that a waiting copy gets
// its turn between the saves of another one. Throws TDateiFehler when it cannot be had.
void Sperre(QLockFile& Sperrdatei, const std::string& Dateipfad) {
    Sperrdatei.setStaleLockTime(SPERRE_VERALTET_MS);
    std::minstd_rand Zufall(
        static_cast<unsigned>(::getpid()) ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> Pause(2, 20);
    const auto Frist = std::chrono::steady_clock::now() + SPERRE_WARTEZEIT;
    while (!Sperrdatei.tryLock(0)) {
        if (Sperrdatei.error() != QLockFile::LockFailedError)
            throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                               " konnte nicht gesperrt werden: Die Sperrdatei " +
                               InAnfuehrung(Dateipfad + ".lock") + " lässt sich nicht anlegen.");
        // QLockFile judges an empty lock file only by its age (a minute); take it over now.
        // removeStaleLockFile still refuses a file that a live copy holds.
        if (IstLeereVerwaisteSperre(Dateipfad + ".lock") && Sperrdatei.removeStaleLockFile())
            continue;
        if (std::chrono::steady_clock::now() >= Frist)
            throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                               " wird gerade von einem anderen Programm benutzt. Das Ergebnis "
                               "wurde nicht gespeichert.");
        std::this_thread::sleep_for(std::chrono::milliseconds(Pause(Zufall)));
    }
}

} // namespace

struct TRangliste::TStuecke {
    std::string Ergaenzt;  // the old content brought into form, when it had to be
    std::string NeueZeile; // the new result's line
    std::vector<std::string_view> Stuecke;

    std::size_t Laenge() const {
        std::size_t Summe = 0;
        for (const std::string_view Stueck : Stuecke)
            Summe += Stueck.size();
        return Summe;
    }
};

TRangliste::TRangliste(TErgebnisUmgebung Umgebung) : Umgebung(std::move(Umgebung)) {}

void TRangliste::SpeichereErfolg(const TDatensatz& Datensatz) {
    QLockFile Sperrdatei(QString::fromStdString(Umgebung.Dateipfad + ".lock"));
    Sperre(Sperrdatei, Umgebung.Dateipfad);
    // Read again under the lock: another copy may have saved since this one last looked.
    bool Vorhanden = false;
    const std::string Inhalt = LiesDatei(Umgebung.Dateipfad, Vorhanden);
    RaeumeAbgebrochenesSpeichernAuf(Umgebung.Dateipfad, Vorhanden && !Inhalt.empty()
                                                            ? std::string_view(Inhalt)
                                                            : std::string_view(&ENDEMARKE, 1));
    TStuecke Teile;
    if (Vorhanden) {
        SetzeZusammen(Datensatz, Inhalt, Teile);
    } else {
        Teile.NeueZeile = RecordToString(Datensatz);
        Teile.Stuecke = {Teile.NeueZeile, std::string_view(&ENDEMARKE, 1)};
    }
    SchreibeDateiSicher(Umgebung.Dateipfad, Teile.Stuecke);
}

std::string TRangliste::LadeRangliste() const {
    bool Vorhanden = false;
    return LiesDatei(Umgebung.Dateipfad, Vorhanden);
}

std::string TRangliste::ErgaenzeDatensatzInRangliste(const TDatensatz& Datensatz,
                                                     std::string_view Rangliste) const {
    TStuecke Teile;
    SetzeZusammen(Datensatz, Rangliste, Teile);
    std::string Ergebnis;
    Ergebnis.reserve(Teile.Laenge());
    for (const std::string_view Stueck : Teile.Stuecke)
        Ergebnis += Stueck;
    return Ergebnis;
}

void TRangliste::SetzeZusammen(const TDatensatz& Datensatz, std::string_view Rangliste,
                               TStuecke& Teile) const {
    static constexpr char Zeilenende[] = {ZEILENENDE};
    static constexpr char Endemarke[] = {ENDEMARKE};
    const std::string_view Zeilenendstueck(Zeilenende, 1);
    const std::string_view Endestueck(Endemarke, 1);

    // Bring the content into form: it ends with a carriage return and the end marker, or is
    // the end marker alone.
    if (Rangliste.empty() || Rangliste.back() != ENDEMARKE ||
        (Rangliste.size() > 1 && Rangliste[Rangliste.size() - 2] != ZEILENENDE)) {
        Teile.Ergaenzt.assign(Rangliste);
        if (!Teile.Ergaenzt.empty() && Teile.Ergaenzt.back() == ENDEMARKE)
            Teile.Ergaenzt.pop_back();
        if (!Teile.Ergaenzt.empty() && Teile.Ergaenzt.back() != ZEILENENDE)
            Teile.Ergaenzt.push_back(ZEILENENDE);
        Teile.Ergaenzt.push_back(ENDEMARKE);
        Rangliste = Teile.Ergaenzt;
    }

    Teile.NeueZeile = RecordToString(Datensatz);
    auto& Stuecke = Teile.Stuecke;
    Stuecke.clear();
    const std::size_t Letztes = Rangliste.size() - 1; // the end marker
    // Lines above the new one are copied with a carriage return after each; empty lines are
    // dropped. Runs of lines that already end with a carriage return go as one piece from
    // Lauf up to the current line.
    std::size_t Lauf = 0;
    const auto SchliesseLauf = [&](std::size_t Bis) {
        if (Bis > Lauf)
            Stuecke.push_back(Rangliste.substr(Lauf, Bis - Lauf));
    };
    std::size_t Anfang = 0;
    while (true) {
        // A line ends at a carriage return or at an end marker.
        std::size_t Ende = Anfang;
        while (Rangliste[Ende] != ZEILENENDE && Rangliste[Ende] != ENDEMARKE)
            ++Ende;
        const std::string_view Zeile = Rangliste.substr(Anfang, Ende - Anfang);
        if (!Zeile.empty()) {
            const TZeilenFelder Alt = ZerlegeZeile(Zeile, Umgebung);
            if (RangiertDarueber(Datensatz, Alt)) {
                SchliesseLauf(Anfang);
                Stuecke.push_back(Teile.NeueZeile);
                Stuecke.push_back(Zeile);
                Stuecke.push_back(Zeilenendstueck);
                // Everything below is copied as it stands, in one piece.
                Stuecke.push_back(Rangliste.substr(Ende + 1));
                return;
            }
            if (Rangliste[Ende] != ZEILENENDE) {
                // Ended by an end marker inside the content: copied with a carriage return.
                SchliesseLauf(Anfang);
                Stuecke.push_back(Zeile);
                Stuecke.push_back(Zeilenendstueck);
                Lauf = Ende + 1;
            }
        } else {
            SchliesseLauf(Anfang);
            Lauf = Ende + 1;
        }
        if (Ende == Letztes)
            break;
        Anfang = Ende + 1;
    }
    SchliesseLauf(std::min(Anfang, Letztes));
    Stuecke.push_back(Teile.NeueZeile);
    Stuecke.push_back(Endestueck);
}

std::string TRangliste::RecordToString(const TDatensatz& Datensatz) const {
    // The format has no escaping: a ";" in the name becomes ",", every control character
    // (carriage return and end marker among them) a blank.
    std::string Zeile = Datensatz.Teilnehmer;
    for (char& Zeichen : Zeile) {
        const auto Byte = static_cast<unsigned char>(Zeichen);
        if (Zeichen == ';')
            Zeichen = ',';
        else if (Byte < 0x20 || Byte == 0x7F)
            Zeichen = ' ';
    }
    Zeile += ';';
    Zeile += std::to_string(Datensatz.Stufe);
    Zeile += ';';
    Zeile += std::to_string(Datensatz.AnzahlRichtige);
    Zeile += ';';
    Zeile += std::to_string(Datensatz.Erfolgszahl);
    Zeile += ';';
    Zeile += FormatiereZahl(Datensatz.Quote, Umgebung.Regional);
    Zeile += ';';
    Zeile += FormatiereZeitstempel(Umgebung.Uhr(), Umgebung.Regional);
    Zeile += ZEILENENDE;
    return Zeile;
}

TDatensatz TRangliste::StringToRecord(std::string_view Eintrag) const {
    const TZeilenFelder Felder = ZerlegeZeile(Eintrag, Umgebung);
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = Felder.Teilnehmer;
    Datensatz.Stufe = Felder.Stufe;
    Datensatz.AnzahlRichtige = Felder.AnzahlRichtige;
    Datensatz.Erfolgszahl = Felder.Erfolgszahl;
    Datensatz.Quote = Felder.Quote;
    Datensatz.Zeit = Felder.Zeit;
    return Datensatz;
}

void TRangliste::ZeigeRangliste() const {
    // The list shows ten rows: only the head of the file is read, however long it has grown.
    bool Vorhanden = false;
    const std::string Siegeranzeige =
        FormatiereSieger(LiesDatei(Umgebung.Dateipfad, Vorhanden, ANZAHL_ANGEZEIGTE));
    if (Umgebung.Anzeige)
        Umgebung.Anzeige->ZeigeRangliste(Siegeranzeige);
}

namespace {

// GibMirSpielername as a view into DateiInhalt, without copying the name.
std::string_view SpielernameAb(std::string_view DateiInhalt, std::size_t& Position) {
    if (Position > DateiInhalt.size())
        Position = DateiInhalt.size();
    const std::size_t Anfang = Position;
    while (Position < DateiInhalt.size() && DateiInhalt[Position] != ';')
        ++Position;
    return DateiInhalt.substr(Anfang, Position - Anfang);
}

} // namespace

std::string TRangliste::FormatiereSieger(std::string_view DateiInhalt) {
    std::string Ergebnis = "1\t";
    if (DateiInhalt.empty())
        return Ergebnis;
    // The last byte (the end marker) is never looked at, not even by the name scan.
    const std::string_view Inhalt = DateiInhalt.substr(0, DateiInhalt.size() - 1);
    // The scan ends at the tenth carriage return at the latest, and every byte it reads gives
    // at most four bytes of text (a carriage return, a row number of up to two digits and a
    // tab; three tabs after a name). So the text is written into a buffer of that size, which
    // never has to grow.
    std::array<std::size_t, 10> Zeilenenden{}; // positions of the first ten carriage returns
    std::size_t AnzahlZeilenenden = 0;
    std::size_t Bereich = 0;
    while (AnzahlZeilenenden < Zeilenenden.size() && Bereich < Inhalt.size()) {
        const std::size_t Ende = Inhalt.find(ZEILENENDE, Bereich);
        if (Ende == std::string_view::npos) {
            Bereich = Inhalt.size();
            break;
        }
        Zeilenenden[AnzahlZeilenenden++] = Ende;
        Bereich = Ende + 1;
    }
    Ergebnis.resize(2 + 4 * Bereich);
    char* Aus = Ergebnis.data() + 2;
    const auto Schreibe = [&Aus](std::string_view Text) {
        std::memcpy(Aus, Text.data(), Text.size());
        Aus += Text.size();
    };
    int Spalte = 2;
    int AnzahlEintraege = 0;
    std::string_view Spielername;
    std::size_t Zeichen = 0;
    while (Zeichen < Inhalt.size() && AnzahlEintraege < ANZAHL_ANGEZEIGTE) {
        if (Inhalt[Zeichen] == ZEILENENDE) {
            Spalte = 1;
            ++AnzahlEintraege;
        }
        if (Spalte == 2) {
            // Leaves Zeichen on the ";" after the name. A damaged line without one ends its
            // name at its carriage return, so it stays one row and the list ten rows at most.
            std::size_t Zeilenende = Inhalt.size();
            for (std::size_t k = 0; k < AnzahlZeilenenden; ++k)
                if (Zeilenenden[k] >= Zeichen) {
                    Zeilenende = Zeilenenden[k];
                    break;
                }
            Spielername = SpielernameAb(Inhalt.substr(0, Zeilenende), Zeichen);
            Schreibe(Spielername);
            if (Zeichen >= Inhalt.size())
                break;
            if (Inhalt[Zeichen] == ZEILENENDE) {
                Spalte = 1;
                ++AnzahlEintraege;
            }
        }
        const char Byte = Inhalt[Zeichen];
        if (Byte == ';' || Byte == ZEILENENDE) {
            if (Spalte == 1 && AnzahlEintraege < ANZAHL_ANGEZEIGTE &&
                DateiInhalt[Zeichen + 1] != ENDEMARKE) {
                *Aus++ = ZEILENENDE;
                Aus = std::to_chars(Aus, Aus + 2, AnzahlEintraege + 1).ptr;
                *Aus++ = '\t';
            } else if (Spalte == 2) {
                Schreibe(ErgaenzeTab(AnzahlZeichen(Spielername)));
            } else {
                *Aus++ = '\t';
            }
            ++Spalte;
        } else {
            // The bytes up to the next separator, in one piece.
            std::size_t Ende = Zeichen + 1;
            while (Ende < Inhalt.size() && Inhalt[Ende] != ';' && Inhalt[Ende] != ZEILENENDE)
                ++Ende;
            Schreibe(Inhalt.substr(Zeichen, Ende - Zeichen));
            Zeichen = Ende - 1;
        }
        ++Zeichen;
    }
    Ergebnis.resize(static_cast<std::size_t>(Aus - Ergebnis.data()));
    return Ergebnis;
}

std::string TRangliste::GibMirSpielername(std::string_view DateiInhalt, std::size_t& Position) {
    return std::string(SpielernameAb(DateiInhalt, Position));
}

int TRangliste::AnzahlZeichen(std::string_view Wort) {
    int Anzahl = 0;
    for (const char Zeichen : Wort)
        if (static_cast<unsigned char>(Zeichen) != 0xC3)
            ++Anzahl;
    return Anzahl;
}

std::string_view TRangliste::ErgaenzeTab(int WortLaenge) {
    if (WortLaenge <= 7)
        return "\t\t\t";
    if (WortLaenge <= 14)
        return "\t\t";
    return "\t";
}

} // namespace fribo
