// The ranking file at 10^3 to 10^6 stored results: saving a new result at the top, in the
// middle and at the bottom, and the ranking text, each beside a baseline of the same run that
// does the same file work without parsing.

#include "ablage/sperrdatei.h"
#include "gemeinsam/wie_fribo.h"
#include "results/rangliste.h"
#include "support/regional.h"
#include "zusammenfassung.h"

#include <QSaveFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fribo::bench {

namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory, removed at the end.
class TTempVerzeichnis {
public:
    TTempVerzeichnis() {
        std::string Muster = (fs::temp_directory_path() / "fribo_bench_XXXXXX").string();
        if (::mkdtemp(Muster.data()) == nullptr)
            throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
        Pfad = Muster;
    }
    ~TTempVerzeichnis() {
        std::error_code Fehler;
        fs::remove_all(Pfad, Fehler);
    }
    fs::path Pfad;
};

TTempVerzeichnis& Verzeichnis() {
    static TTempVerzeichnis Verzeichnis;
    return Verzeichnis;
}

// Success number of line i (from 0) of n: falling by one every two lines; of each pair the
// first line has the higher rate, so the file is in ranking order.
int Erfolgszahl(int i, int n) {
    return 10 + (n - 1 - i) / 2;
}

std::string Zeile(int i, int n) {
    static const char* const Namen[] = {"Lena",   "Jürgen",      "Maximilian", "Tim",
                                        "Ömer",   "Anna-Sophie", "Ben",        "Charlotte",
                                        "Müller", "Leonie Weiß"};
    std::string Text = Namen[i % 10];
    Text += ';' + std::to_string(1 + i % 10);
    Text += ';' + std::to_string(20 + i % 40);
    Text += ';' + std::to_string(Erfolgszahl(i, n));
    Text += (n - 1 - i) % 2 == 1 ? ";85,71;" : ";62,5;";
    char Zeit[32];
    std::snprintf(Zeit, sizeof Zeit, "%02d.%02d.20%02d %02d:%02d:%02d", 1 + i % 28, 1 + i % 12,
                  10 + i % 15, i % 24, i % 60, (i / 60) % 60);
    Text += Zeit;
    Text += ZEILENENDE;
    return Text;
}

// The template file of n results, written once per size. The benchmarks work on a hard link
// to it: a save replaces the ranking file by renaming a new file over it, so the template is
// never changed and a fresh ranking file costs one unlink and one link.
const fs::path& Vorlage(int n) {
    static std::map<int, fs::path> Vorlagen;
    if (const auto Eintrag = Vorlagen.find(n); Eintrag != Vorlagen.end())
        return Eintrag->second;
    std::string Inhalt;
    Inhalt.reserve(static_cast<std::size_t>(n) * 50);
    for (int i = 0; i < n; ++i)
        Inhalt += Zeile(i, n);
    Inhalt += ENDEMARKE;
    const fs::path Pfad = Verzeichnis().Pfad / ("vorlage_" + std::to_string(n) + ".txt");
    std::ofstream(Pfad, std::ios::binary).write(Inhalt.data(), Inhalt.size());
    return Vorlagen.emplace(n, Pfad).first->second;
}

fs::path Arbeitsdatei(int n) {
    return Verzeichnis().Pfad / ("sieger_" + std::to_string(n) + ".txt");
}

void Erneuere(const fs::path& Vorlage, const fs::path& Datei) {
    ::unlink(Datei.c_str());
    if (::link(Vorlage.c_str(), Datei.c_str()) != 0)
        throw std::runtime_error("link: " + std::string(std::strerror(errno)));
}

class TStilleAnzeige final : public TErgebnisAnzeige {
public:
    void ZeigeBericht(const TBerichtTexte&) override {}
    void ZeigeRangliste(const std::string& Siegeranzeige) override { Text = Siegeranzeige; }
    std::string Text;
};

TErgebnisUmgebung Umgebung(const fs::path& Datei, TErgebnisAnzeige* Anzeige = nullptr) {
    TErgebnisUmgebung U;
    U.Anzeige = Anzeige;
    U.Regional = TRegionaleEinstellungen::Deutsch();
    U.Dateipfad = Datei.string();
    U.Uhr = [] {
        std::tm Zeit{};
        Zeit.tm_year = 124;
        Zeit.tm_mon = 11;
        Zeit.tm_mday = 14;
        Zeit.tm_hour = 11;
        Zeit.tm_min = 13;
        Zeit.tm_sec = 5;
        return Zeit;
    };
    return U;
}

// The whole file, read the way a program plainly reads one: its size, one buffer, read().
std::string LiesDatei(const fs::path& Pfad) {
    const int Datei = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (Datei < 0)
        throw std::runtime_error("open: " + std::string(std::strerror(errno)));
    struct stat Status {};
    ::fstat(Datei, &Status);
    std::string Inhalt(static_cast<std::size_t>(Status.st_size), '\0');
    std::size_t Gelesen = 0;
    while (Gelesen < Inhalt.size()) {
        const ssize_t n = ::read(Datei, Inhalt.data() + Gelesen, Inhalt.size() - Gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        Gelesen += static_cast<std::size_t>(n);
    }
    ::close(Datei);
    Inhalt.resize(Gelesen);
    return Inhalt;
}

// The baseline of a save: the same lock, the same read and the same atomic rewrite (QSaveFile
// without direct-write fallback, flush, fsync of the data, rename, fsync of the directory) of
// the unchanged bytes. Only the parsing and merging are left out.
void SchreibeUnveraendert(const fs::path& Pfad, bool MitSperre) {
    fribo::TSperrdatei Sperre(Pfad.string() + ".lock");
    if (MitSperre && !Sperre.Nimm(std::chrono::milliseconds(0)))
        throw std::runtime_error("lock file taken");
    const std::string Inhalt = LiesDatei(Pfad);
    QSaveFile Datei(QString::fromStdString(Pfad.string()));
    Datei.setDirectWriteFallback(false);
    if (!Datei.open(QIODevice::WriteOnly))
        throw std::runtime_error("QSaveFile::open");
    const auto Laenge = static_cast<qint64>(Inhalt.size());
    if (Datei.write(Inhalt.data(), Laenge) != Laenge || !Datei.flush())
        throw std::runtime_error("QSaveFile::write");
    if (::fsync(Datei.handle()) != 0 && errno != EINVAL)
        throw std::runtime_error("fsync");
    if (!Datei.commit())
        throw std::runtime_error("QSaveFile::commit");
    const int Ordner = ::open(Pfad.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Ordner >= 0) {
        ::fsync(Ordner);
        ::close(Ordner);
    }
}

enum class TPlatz { Oben, Mitte, Unten };

// The new result for its place: above all, at the first of the two lines with the middle
// line's success number (a higher rate), or below all.
TDatensatz NeuerDatensatz(TPlatz Platz, int n) {
    TDatensatz D;
    D.Teilnehmer = "Neuling";
    D.Stufe = 5;
    D.AnzahlAufgaben = 40;
    D.DauerProRechnung = 10;
    switch (Platz) {
    case TPlatz::Oben:
        D.Erfolgszahl = n + 100;
        D.Quote = 75.0;
        D.AnzahlRichtige = 30;
        break;
    case TPlatz::Mitte:
        D.Erfolgszahl = Erfolgszahl(n / 2, n);
        D.Quote = 100.0;
        D.AnzahlRichtige = 40;
        break;
    case TPlatz::Unten:
        D.Erfolgszahl = 0;
        D.Quote = 0.0;
        D.AnzahlRichtige = 0;
        break;
    }
    return D;
}

// Line number (from 0) of the new result in the file, or -1.
long PlatzIn(const std::string& Inhalt) {
    long Nummer = 0;
    std::size_t Anfang = 0;
    while (Anfang < Inhalt.size()) {
        if (std::string_view(Inhalt).substr(Anfang).starts_with("Neuling;"))
            return Nummer;
        const std::size_t Ende = Inhalt.find(ZEILENENDE, Anfang);
        if (Ende == std::string::npos)
            break;
        Anfang = Ende + 1;
        ++Nummer;
    }
    return -1;
}

void Speichern(benchmark::State& State, int n, TPlatz Platz) {
    const fs::path& Quelle = Vorlage(n);
    const fs::path Datei = Arbeitsdatei(n);
    TRangliste Rangliste(Umgebung(Datei));
    const TDatensatz Neu = NeuerDatensatz(Platz, n);
    // As Fribo saves: through its outbox, kept there first, then merged.
    TSpeichernWieFribo Speichern;
    for (auto _ : State) {
        State.PauseTiming();
        Erneuere(Quelle, Datei);
        State.ResumeTiming();
        Speichern.Speichere(Rangliste, Neu);
    }
    // The file holds the last save: the new line must stand where this benchmark says.
    const long Ist = PlatzIn(LiesDatei(Datei));
    const bool Richtig = Platz == TPlatz::Oben    ? Ist == 0
                         : Platz == TPlatz::Unten ? Ist == n
                                                  : Ist >= n / 2 - 1 && Ist <= n / 2 + 1;
    if (!Richtig)
        State.SkipWithError(("new line at " + std::to_string(Ist)).c_str());
    State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Quelle)));
}

void Basis(benchmark::State& State, int n, bool MitSperre) {
    const fs::path& Quelle = Vorlage(n);
    const fs::path Datei = Arbeitsdatei(n);
    for (auto _ : State) {
        State.PauseTiming();
        Erneuere(Quelle, Datei);
        State.ResumeTiming();
        SchreibeUnveraendert(Datei, MitSperre);
    }
    if (fs::file_size(Datei) != fs::file_size(Quelle))
        State.SkipWithError("rewritten file differs in size");
    State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Quelle)));
}

// What ZeigeRangliste computes: it reads the head of the file (up to the tenth line) and formats
// it; the display only keeps the text.
void Text(benchmark::State& State, int n) {
    TStilleAnzeige Anzeige;
    const fs::path& Quelle = Vorlage(n);
    TRangliste Rangliste(Umgebung(Quelle, &Anzeige));
    for (auto _ : State) {
        Rangliste.ZeigeRangliste();
        benchmark::DoNotOptimize(Anzeige.Text.data());
    }
    // Ten rows, the last one ended by a tab.
    if (std::count(Anzeige.Text.begin(), Anzeige.Text.end(), ZEILENENDE) != 9)
        State.SkipWithError("ranking text without ten rows");
}

void Lesen(benchmark::State& State, int n) {
    const fs::path& Quelle = Vorlage(n);
    std::size_t Laenge = 0;
    for (auto _ : State) {
        const std::string Inhalt = LiesDatei(Quelle);
        benchmark::DoNotOptimize(Inhalt.data());
        Laenge = Inhalt.size();
    }
    if (Laenge != fs::file_size(Quelle))
        State.SkipWithError("short read");
}

} // namespace

void RegistriereRanglistenBenchmarks() {
    for (const int n : RANGLISTEN_GROESSEN) {
        const auto Registriere = [n](const char* Art, auto Funktion) {
            std::string Name = "Rangliste/";
            Name.append(Art).append("/").append(std::to_string(n));
            benchmark::RegisterBenchmark(Name.c_str(), Funktion)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        };
        Registriere("Basis", [n](benchmark::State& S) { Basis(S, n, true); });
        Registriere("BasisOhneSperre", [n](benchmark::State& S) { Basis(S, n, false); });
        Registriere("Speichern_oben", [n](benchmark::State& S) { Speichern(S, n, TPlatz::Oben); });
        Registriere("Speichern_Mitte",
                    [n](benchmark::State& S) { Speichern(S, n, TPlatz::Mitte); });
        Registriere("Speichern_unten",
                    [n](benchmark::State& S) { Speichern(S, n, TPlatz::Unten); });
        Registriere("Lesen", [n](benchmark::State& S) { Lesen(S, n); });
        Registriere("Text", [n](benchmark::State& S) { Text(S, n); });
    }
}

} // namespace fribo::bench
