// Results whose save fails wait in the outbox and are saved later, in order and exactly once.

#include "ablage/ausgang.h"
#include "ablage/datei.h"
#include "ablage/klassenablage.h"
#include "ablage/sperrdatei.h"
#include "gemeinsam/kindprozess.h"
#include "gemeinsam/schreibschutz.h"
#include "results/aufgabenablage.h"
#include "results/aufgabenordner.h"
#include "results/rangliste.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace fribo;
using namespace fribo::testhilfen;
namespace fs = std::filesystem;

const TRegionaleEinstellungen DEUTSCH = TRegionaleEinstellungen::Deutsch();

// The stored line of a result, stamped at the given second of 14.12.2024 11:13.
std::string Zeile(const TDatensatz& Datensatz, int Sekunde = 5) {
    return ErstelleZeile(Datensatz, Zeitpunkt(14, 12, 2024, 11, 13, Sekunde), DEUTSCH);
}

// Twenty stored results, 900 points down to 520.
std::string AlteRangliste() {
    std::string Inhalt;
    for (int i = 0; i < 20; ++i)
        Inhalt += Zeile(Ergebnis("Alt" + std::to_string(i), 3, 20, 900 - 20 * i, 90.0));
    return Inhalt + '\x01';
}

// The file as a save of Neu into Alt leaves it.
std::string Eingefuegt(const std::string& Alt, const TDatensatz& Neu,
                       const std::string& NeueZeile) {
    TZusammenfuehrung Teile;
    FuegeEin(Neu, NeueZeile, Alt, "sieger.txt", DEUTSCH.Dezimaltrenner, Teile);
    return Teile.Zusammen();
}

int Anzahl(const std::string& Inhalt, const std::string& Zeile) {
    int Gefunden = 0;
    for (std::size_t Stelle = Inhalt.find(Zeile); Stelle != std::string::npos;
         Stelle = Inhalt.find(Zeile, Stelle + 1))
        ++Gefunden;
    return Gefunden;
}

struct TUmgebung {
    TTestVerzeichnis Verzeichnis;
    TKlassenablage Ablage{Ordner(), Ranglistenregeln(DEUTSCH.Dezimaltrenner)};
    std::string Ordner() const { return (Verzeichnis.Pfad() / "ausgang").string(); }
    TAusgang Ausgang() const { return Ablage.Ausgang(); }
};

// Speichere in a child process whose files cannot grow beyond Grenze bytes (no limit when
// absent), as on a full disk.
TAblageergebnis SpeichereImKind(const TAusgang& Ausgang, const std::string& Zeile,
                                const std::string& Pfad, std::optional<rlim_t> Grenze) {
    const std::string Antwort = ImKindprozess(
        [&] {
            const TAblageergebnis Ergebnis = TAusgang(Ausgang).Speichere(Zeile, Pfad);
            return std::string(1, Ergebnis.Gespeichert ? 'G' : '-') +
                   (Ergebnis.Behalten ? 'B' : '-') + std::to_string(Ergebnis.Wartend) + '\n' +
                   Ergebnis.Grund + '\0' + Ergebnis.Hinweis;
        },
        Grenze);
    TAblageergebnis Ergebnis;
    const std::size_t Zeilenende = Antwort.find('\n');
    const std::size_t Trenner = Antwort.find('\0');
    if (Antwort.size() < 3 || Zeilenende == std::string::npos || Trenner == std::string::npos) {
        Ergebnis.Grund = "the child ended without an answer";
        return Ergebnis;
    }
    Ergebnis.Gespeichert = Antwort[0] == 'G';
    Ergebnis.Behalten = Antwort[1] == 'B';
    Ergebnis.Wartend = std::stoi(Antwort.substr(2, Zeilenende - 2));
    Ergebnis.Grund = Antwort.substr(Zeilenende + 1, Trenner - Zeilenende - 1);
    Ergebnis.Hinweis = Antwort.substr(Trenner + 1);
    return Ergebnis;
}

// One way a save fails. Stoere makes the cause and returns what undoes it (by running it, or
// by being destroyed); nullptr when this machine cannot make the cause.
struct TFehlerart {
    const char* Name;
    std::function<std::shared_ptr<void>(const fs::path& Verzeichnis, std::string& Pfad)> Stoere;
    std::optional<rlim_t> Grenze; // a full disk
    std::function<void(const std::string& Pfad, const std::string& Alt)> Behebe = {};
};

std::shared_ptr<void> Nichts() {
    return std::make_shared<int>(0);
}

// Runs Rueckgaengig when destroyed.
struct TRueckgaengig {
    std::function<void()> Rueckgaengig;
    ~TRueckgaengig() { Rueckgaengig(); }
};

// The lock held by another process, as by another Fribo, until the returned handle goes;
// nullptr when it could not be taken. Not a thread of this process: its saves are forked off,
// and a child forked while another thread is in the allocator would wait for it forever.
std::shared_ptr<void> SperreEinesAnderenProgramms(const std::string& Pfad) {
    int Bereit[2];
    int Ende[2];
    if (::pipe(Bereit) != 0)
        return nullptr;
    if (::pipe(Ende) != 0) {
        ::close(Bereit[0]);
        ::close(Bereit[1]);
        return nullptr;
    }
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        ::close(Bereit[0]);
        ::close(Ende[1]);
        {
            TSperrdatei Sperre(Pfad);
            const char Antwort = Sperre.Nimm(std::chrono::milliseconds(0)) ? '1' : '0';
            [[maybe_unused]] const auto n = ::write(Bereit[1], &Antwort, 1);
            char Zeichen;
            while (::read(Ende[0], &Zeichen, 1) < 0 && errno == EINTR) {
            } // until the test closes its end
        }
        ::_exit(0);
    }
    ::close(Bereit[1]);
    ::close(Ende[0]);
    char Antwort = '0';
    if (Kind < 0 || ::read(Bereit[0], &Antwort, 1) != 1)
        Antwort = '0';
    ::close(Bereit[0]);
    auto Freigabe = std::make_shared<TRueckgaengig>([Kind, Ende = Ende[1]] {
        ::close(Ende);
        if (Kind > 0)
            ::waitpid(Kind, nullptr, 0);
    });
    return Antwort == '1' ? Freigabe : nullptr;
}

// A protection that only holds while Schutz lives; nullptr when it does not hold.
std::shared_ptr<void> Unveraenderlich(const fs::path& Pfad, const fs::path& Probe) {
    auto Schutz = std::make_shared<TUnveraenderlich>(Pfad);
    if (!Schutz->Wirksam() || KannAnlegen(Probe))
        return nullptr;
    return Schutz;
}

const TFehlerart FEHLERARTEN[] = {
    {"Sperre gehalten",
     [](const fs::path&, std::string& Pfad) -> std::shared_ptr<void> {
         return SperreEinesAnderenProgramms(Pfad + ".lock");
     },
     std::nullopt},
    {"Ordner fehlt",
     [](const fs::path& Verzeichnis, std::string& Pfad) -> std::shared_ptr<void> {
         const std::string Alt = LiesDatei(Pfad);
         fs::remove_all(Verzeichnis);
         // The share comes back with its file.
         return std::make_shared<TRueckgaengig>([Verzeichnis, Pfad, Alt] {
             fs::create_directory(Verzeichnis);
             SchreibeDatei(Pfad, Alt);
         });
     },
     std::nullopt},
    {"Platte voll", [](const fs::path&, std::string&) { return Nichts(); }, 500},
    {"Ordner schreibgeschuetzt",
     [](const fs::path& Verzeichnis, std::string&) {
         return Unveraenderlich(Verzeichnis, Verzeichnis);
     },
     std::nullopt},
    {"Datei schreibgeschuetzt",
     [](const fs::path&, std::string& Pfad) -> std::shared_ptr<void> {
         auto Schutz = std::make_shared<TUnveraenderlich>(Pfad);
         return Schutz->Wirksam() ? Schutz : nullptr;
     },
     std::nullopt},
    {"Beschaedigte Zeile oberhalb",
     [](const fs::path&, std::string& Pfad) {
         SchreibeDatei(Pfad, "Zorro;1;1;abc;50;14.12.2024 11:13:05\r" + LiesDatei(Pfad));
         return Nichts();
     },
     std::nullopt,
     [](const std::string& Pfad, const std::string& Alt) { SchreibeDatei(Pfad, Alt); }},
};

// Names the case in test listings.
void PrintTo(const TFehlerart& Art, std::ostream* Aus) {
    *Aus << Art.Name;
}

class Fehlerart : public ::testing::TestWithParam<TFehlerart> {};

// Whatever the cause, the result waits in the outbox with a message naming the cause and the
// file, the file stays as it was, and once the cause is gone a retry saves it at its place.
TEST_P(Fehlerart, ErgebnisWartetUndKommtSpaeterGenauEinmal) {
    const TFehlerart& Art = GetParam();
    TUmgebung Umgebung;
    const fs::path Verzeichnis = Umgebung.Verzeichnis.Pfad();
    fs::create_directory(Verzeichnis / "klasse");
    std::string Pfad = (Verzeichnis / "klasse" / "sieger.txt").string();
    const std::string Alt = AlteRangliste();
    SchreibeDatei(Pfad, Alt);
    // Ranks below the third line, so a damaged first line is read.
    const TDatensatz Neu = Ergebnis("Lena", 4, 18, 780, 85.71);
    const std::string NeueZeile = Zeile(Neu);

    std::shared_ptr<void> Stoerung = Art.Stoere(Verzeichnis / "klasse", Pfad);
    if (!Stoerung)
        GTEST_SKIP() << "this machine cannot make the cause: " << Art.Name;
    const std::string Vorher = LiesDatei(Pfad);
    const TAblageergebnis Ergebnis =
        SpeichereImKind(Umgebung.Ausgang(), NeueZeile, Pfad, Art.Grenze);
    EXPECT_FALSE(Ergebnis.Gespeichert);
    EXPECT_TRUE(Ergebnis.Behalten) << Ergebnis.Grund << " / " << Ergebnis.Hinweis;
    EXPECT_EQ(Ergebnis.Wartend, 1);
    EXPECT_NE(Ergebnis.Grund.find(Pfad), std::string::npos) << Ergebnis.Grund;
    EXPECT_TRUE(Ergebnis.Meldung().starts_with(Ergebnis.Grund)) << Ergebnis.Meldung();
    EXPECT_TRUE(Ergebnis.Meldung().ends_with(
        ". Das Ergebnis wurde noch nicht gespeichert. Fribo trägt es nach, sobald die "
        "Rangliste wieder erreichbar ist."))
        << Ergebnis.Meldung();
    EXPECT_EQ(LiesDatei(Pfad), Vorher);

    // Still there: a retry changes nothing.
    if (Art.Name != std::string("Platte voll")) {
        const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 0);
        EXPECT_EQ(Stand.Wartend, 1);
        EXPECT_EQ(LiesDatei(Pfad), Vorher);
    }

    Stoerung.reset();
    if (Art.Behebe)
        Art.Behebe(Pfad, Alt);
    const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
    EXPECT_EQ(Stand.Nachgetragen, 1);
    EXPECT_EQ(Stand.Wartend, 0);
    EXPECT_EQ(Stand.Hinweis, "");
    EXPECT_EQ(LiesDatei(Pfad), Eingefuegt(Alt, Neu, NeueZeile));
    EXPECT_EQ(Eintraege(Verzeichnis / "klasse"), std::vector<std::string>{"sieger.txt"});
    EXPECT_EQ(Umgebung.Ausgang().Wartende().Wartend, 0);
}

INSTANTIATE_TEST_SUITE_P(Ausgang, Fehlerart, ::testing::ValuesIn(FEHLERARTEN),
                         [](const auto& Info) {
                             std::string Name = Info.param.Name;
                             std::replace(Name.begin(), Name.end(), ' ', '_');
                             return Name;
                         });

// Equal results keep the order they were made in: the kept ones go in before a newer one, and
// a kept result that fails holds back the later ones of its file, but not those of another.
TEST(Ausgang, ReihenfolgeBleibt) {
    TUmgebung Umgebung;
    const fs::path Verzeichnis = Umgebung.Verzeichnis.Pfad();
    const std::string Klasse = (Verzeichnis / "klasse" / "sieger.txt").string();
    const std::string Andere = (Verzeichnis / "andere" / "sieger.txt").string();
    TAusgang Ausgang = Umgebung.Ausgang();
    const TDatensatz Gleich = Ergebnis("Gleich", 2, 10, 500, 50.0);
    std::vector<std::string> Gemacht;
    for (int i = 0; i < 3; ++i) {
        Gemacht.push_back(Zeile(Gleich, 10 + i));
        EXPECT_TRUE(Ausgang.Speichere(Gemacht.back(), Klasse).Behalten);
    }
    EXPECT_TRUE(Ausgang.Speichere(Zeile(Gleich, 20), Andere).Behalten);
    EXPECT_EQ(Ausgang.Wartende().Wartend, 4);

    // The other class's folder is back with its file: its result goes in, the others wait.
    fs::create_directory(Verzeichnis / "andere");
    SchreibeDatei(Andere, "\x01");
    TAblageergebnis Stand = Ausgang.TrageNach();
    EXPECT_EQ(Stand.Nachgetragen, 1);
    EXPECT_EQ(Stand.Wartend, 3);

    // The first class's file is back with a damaged second line: the first kept result ranks
    // below the first line and fails there; the later one would rank above it, but waits.
    fs::create_directory(Verzeichnis / "klasse");
    const std::string Beschaedigt =
        Zeile(Ergebnis("Oben", 1, 1, 900, 90.0)) + "Zorro;1;1;abc;50;14.12.2024 11:13:05\r\x01";
    SchreibeDatei(Klasse, Beschaedigt);
    const TDatensatz Hoch = Ergebnis("Hoch", 9, 30, 950, 100.0);
    const TAblageergebnis Gehalten = Ausgang.Speichere(Zeile(Hoch), Klasse);
    EXPECT_TRUE(Gehalten.Behalten);
    EXPECT_NE(Gehalten.Grund.find("abc"), std::string::npos) << Gehalten.Grund;
    EXPECT_EQ(LiesDatei(Klasse), Beschaedigt);
    Gemacht.push_back(Zeile(Hoch));

    SchreibeDatei(Klasse, Zeile(Ergebnis("Oben", 1, 1, 900, 90.0)) + '\x01');
    Stand = Ausgang.TrageNach();
    EXPECT_EQ(Stand.Nachgetragen, 4);
    EXPECT_EQ(Stand.Wartend, 0);
    EXPECT_EQ(LiesDatei(Klasse), Zeile(Hoch) + Zeile(Ergebnis("Oben", 1, 1, 900, 90.0)) +
                                     Gemacht[0] + Gemacht[1] + Gemacht[2] + '\x01');
}

// A save that went through although an error was seen: the line is in the file already, so
// the kept result counts as saved and the file stays as it is.
TEST(Ausgang, ZeileSchonInDerDateiZaehltAlsGespeichert) {
    TUmgebung Umgebung;
    const fs::path Verzeichnis = Umgebung.Verzeichnis.Pfad();
    const std::string Pfad = (Verzeichnis / "klasse" / "sieger.txt").string();
    const TDatensatz Neu = Ergebnis("Lena", 4, 18, 700, 85.71);
    const std::string NeueZeile = Zeile(Neu);
    ASSERT_TRUE(Umgebung.Ausgang().Speichere(NeueZeile, Pfad).Behalten);

    fs::create_directory(Verzeichnis / "klasse");
    const std::string Datei = Eingefuegt(AlteRangliste(), Neu, NeueZeile);
    SchreibeDatei(Pfad, Datei);
    const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
    EXPECT_EQ(Stand.Nachgetragen, 1);
    EXPECT_EQ(Stand.Wartend, 0);
    EXPECT_EQ(LiesDatei(Pfad), Datei);
    EXPECT_EQ(Anzahl(LiesDatei(Pfad), NeueZeile), 1);

    // A line that only ends like the kept one is another result: this one still goes in.
    const TDatensatz Zweiter = Ergebnis("Lena", 4, 18, 700, 85.71);
    const std::string ZweiteZeile = Zeile(Zweiter, 6);
    ASSERT_TRUE(Umgebung.Ausgang()
                    .Speichere(ZweiteZeile, (Verzeichnis / "klasse2" / "sieger.txt").string())
                    .Behalten);
    fs::create_directory(Verzeichnis / "klasse2");
    SchreibeDatei(Verzeichnis / "klasse2" / "sieger.txt", "X" + ZweiteZeile + '\x01');
    EXPECT_EQ(Umgebung.Ausgang().TrageNach().Nachgetragen, 1);
    EXPECT_EQ(LiesDatei(Verzeichnis / "klasse2" / "sieger.txt"),
              "X" + ZweiteZeile + ZweiteZeile + '\x01');
}

// A damaged outbox is set aside under a name of its own, never dropped; the message names both
// files, and the outbox works again at once.
TEST(Ausgang, BeschaedigterAusgangWirdBeiseitegelegt) {
    const std::vector<std::string> Faelle{
        "{\"Format\":\"fribo-nachtrag 1\",\"Ergebnisse\":[{\"Rangli",
        "\x01\x02 binary",
        R"({"Format":"etwas anderes","Ergebnisse":[]})",
    };
    for (const std::string& Inhalt : Faelle) {
        SCOPED_TRACE(Inhalt);
        TUmgebung Umgebung;
        fs::create_directory(Umgebung.Ordner());
        const fs::path Datei = fs::path(Umgebung.Ordner()) / AUSGANGSDATEI;
        SchreibeDatei(Datei, Inhalt);

        const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Wartend, 0);
        EXPECT_NE(Stand.Hinweis.find(Datei.string()), std::string::npos) << Stand.Hinweis;
        EXPECT_NE(Stand.Hinweis.find("beschädigt"), std::string::npos) << Stand.Hinweis;
        const std::vector<std::string> Namen = Eintraege(Umgebung.Ordner());
        ASSERT_EQ(Namen.size(), 1u);
        EXPECT_TRUE(Namen[0].starts_with("nachtrag-beschaedigt-")) << Namen[0];
        EXPECT_NE(Stand.Hinweis.find(Namen[0]), std::string::npos) << Stand.Hinweis;
        EXPECT_EQ(LiesDatei(fs::path(Umgebung.Ordner()) / Namen[0]), Inhalt);

        const TDatensatz Neu = Ergebnis("Lena", 4, 18, 700, 85.71);
        const std::string Fehlt = (Umgebung.Verzeichnis.Pfad() / "fehlt" / "sieger.txt").string();
        EXPECT_TRUE(Umgebung.Ausgang().Speichere(Zeile(Neu), Fehlt).Behalten);
        EXPECT_EQ(Umgebung.Ausgang().Wartende().Wartend, 1);
    }
}

// One entry that cannot be read (an incomplete line, a line break in it, a relative path as
// an earlier version kept when the working folder could not be named) is set aside alone: the
// entries around it stay and are saved.
TEST(Ausgang, UnlesbarerEintragWirdAlleinBeiseitegelegt) {
    const std::vector<std::pair<std::string, std::string>> Faelle{
        {"/tmp/sieger.txt", "Lena;4;18"},
        {"/tmp/sieger.txt", "Lena;4;18;700;85,71;14.12.2024 11:13:05\r"},
        {"sieger.txt", "Lena;4;18;700;85,71;14.12.2024 11:13:05"},
    };
    for (const auto& [Rangliste, Kaputt] : Faelle) {
        SCOPED_TRACE(Rangliste + " " + Kaputt);
        TUmgebung Umgebung;
        const fs::path Klasse = Umgebung.Verzeichnis.Pfad() / "klasse";
        fs::create_directory(Klasse);
        const std::string Pfad = (Klasse / "sieger.txt").string();
        SchreibeDatei(Pfad, "\x01");
        const std::string Vor = Zeile(Ergebnis("Vor", 1, 1, 10, 50.0), 1);
        const std::string Nach = Zeile(Ergebnis("Nach", 1, 1, 5, 50.0), 2);
        const auto Eintrag = [](const std::string& Liste, const std::string& Text) {
            QJsonObject Objekt{{"Rangliste", QString::fromStdString(Liste)},
                               {"Zeile", QString::fromStdString(Text)}};
            return Objekt;
        };
        const QJsonObject Wurzel{
            {"Format", "fribo-nachtrag 1"},
            {"Ergebnisse",
             QJsonArray{Eintrag(Pfad, Vor.substr(0, Vor.size() - 1)), Eintrag(Rangliste, Kaputt),
                        Eintrag(Pfad, Nach.substr(0, Nach.size() - 1))}}};
        fs::create_directory(Umgebung.Ordner());
        SchreibeDatei(fs::path(Umgebung.Ordner()) / AUSGANGSDATEI,
                      QJsonDocument(Wurzel).toJson().toStdString());

        const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 2);
        EXPECT_EQ(Stand.Wartend, 0);
        EXPECT_NE(Stand.Hinweis.find("Eintrag 2"), std::string::npos) << Stand.Hinweis;
        EXPECT_NE(Stand.Hinweis.find("die übrigen Ergebnisse trägt Fribo nach"), std::string::npos)
            << Stand.Hinweis;
        EXPECT_EQ(LiesDatei(Pfad), Vor + Nach + '\x01');
        const std::vector<std::string> Namen = Eintraege(Umgebung.Ordner());
        ASSERT_EQ(Namen.size(), 1u);
        EXPECT_TRUE(Namen[0].starts_with("nachtrag-beschaedigt-")) << Namen[0];
        const QJsonArray Beiseite =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(LiesDatei(fs::path(Umgebung.Ordner()) / Namen[0])))
                .object()
                .value("Ergebnisse")
                .toArray();
        ASSERT_EQ(Beiseite.size(), 1);
        EXPECT_EQ(Beiseite[0].toObject(), Eintrag(Rangliste, Kaputt));
    }
}

// A write of the outbox that was cut off leaves a temporary file beside it; the next round
// removes it and the outbox still holds what it held.
TEST(Ausgang, AbgebrochenesSchreibenHinterlaesstNichts) {
    TUmgebung Umgebung;
    const fs::path Verzeichnis = Umgebung.Verzeichnis.Pfad();
    const std::string Pfad = (Verzeichnis / "klasse" / "sieger.txt").string();
    const TDatensatz Neu = Ergebnis("Lena", 4, 18, 700, 85.71);
    ASSERT_TRUE(Umgebung.Ausgang().Speichere(Zeile(Neu), Pfad).Behalten);
    const fs::path Ausgang = Umgebung.Ordner();
    SchreibeDatei(Ausgang / "nachtrag.json.Ab12Cd", "{\"Format\":\"fribo-nach");
    SchreibeDatei(Ausgang / "nachtrag.json.fremd", "bleibt");

    EXPECT_EQ(Umgebung.Ausgang().TrageNach().Wartend, 1);
    EXPECT_EQ(Eintraege(Ausgang),
              (std::vector<std::string>{"nachtrag.json", "nachtrag.json.fremd"}));
    fs::create_directory(Verzeichnis / "klasse");
    SchreibeDatei(Pfad, "\x01");
    EXPECT_EQ(Umgebung.Ausgang().TrageNach().Nachgetragen, 1);
    EXPECT_EQ(LiesDatei(Pfad), Zeile(Neu) + '\x01');
    EXPECT_EQ(Eintraege(Ausgang), std::vector<std::string>{"nachtrag.json.fremd"});
}

// Where the outbox cannot be written either, the message says the result was not saved, and
// why the outbox did not take it.
TEST(Ausgang, AusgangNichtBeschreibbar) {
    TUmgebung Umgebung;
    SchreibeDatei(Umgebung.Ordner(), "eine Datei, kein Ordner");
    const TDatensatz Neu = Ergebnis("Lena", 4, 18, 700, 85.71);
    const std::string Fehlt = (Umgebung.Verzeichnis.Pfad() / "fehlt" / "sieger.txt").string();
    const TAblageergebnis Ergebnis = Umgebung.Ausgang().Speichere(Zeile(Neu), Fehlt);
    EXPECT_FALSE(Ergebnis.Gespeichert);
    EXPECT_FALSE(Ergebnis.Behalten);
    EXPECT_NE(Ergebnis.Meldung().find("Das Ergebnis wurde nicht gespeichert."), std::string::npos)
        << Ergebnis.Meldung();
    EXPECT_NE(Ergebnis.Meldung().find(Umgebung.Ordner()), std::string::npos) << Ergebnis.Meldung();
}

// The result is in the outbox before its save starts: a Fribo killed while its save waits for
// another copy's lock loses nothing, and the next start saves it once.
TEST(Ausgang, ErgebnisIstVorDemSpeichernBehalten) {
    TUmgebung Umgebung;
    const fs::path Klasse = Umgebung.Verzeichnis.Pfad() / "klasse";
    fs::create_directory(Klasse);
    const std::string Pfad = (Klasse / "sieger.txt").string();
    SchreibeDatei(Pfad, AlteRangliste());
    std::shared_ptr<void> Sperre = SperreEinesAnderenProgramms(Pfad + ".lock");
    ASSERT_TRUE(Sperre);
    const TDatensatz Neu = Ergebnis("Lena", 4, 18, 780, 85.71);
    const std::string NeueZeile = Zeile(Neu);

    const pid_t Kind = ::fork();
    ASSERT_GE(Kind, 0);
    if (Kind == 0) {
        Umgebung.Ausgang().Speichere(NeueZeile, Pfad);
        ::_exit(0);
    }
    const fs::path Ausgang = fs::path(Umgebung.Ordner()) / AUSGANGSDATEI;
    const std::string Gesucht = NeueZeile.substr(0, 10);
    bool Behalten = false;
    for (int i = 0; i < 2000 && !Behalten; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Behalten = fs::exists(Ausgang) && LiesDatei(Ausgang).find(Gesucht) != std::string::npos;
    }
    ::kill(Kind, SIGKILL);
    ::waitpid(Kind, nullptr, 0);
    ASSERT_TRUE(Behalten) << "the result was not kept while its save waited";
    EXPECT_EQ(LiesDatei(Pfad), AlteRangliste());

    Sperre.reset();
    const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
    EXPECT_EQ(Stand.Nachgetragen, 1);
    EXPECT_EQ(Stand.Wartend, 0);
    EXPECT_EQ(LiesDatei(Pfad), Eingefuegt(AlteRangliste(), Neu, NeueZeile));
}

// A kept result goes only into the file it was made for: not into a folder whose file system
// is no longer the one recorded (the bare mount folder of a dropped network drive), and not
// as a new file where its file is missing; there nothing at all is written. The next normal
// save into a folder that is back makes the file, and the kept result follows it.
TEST(Ausgang, BehaltenesNurInDieEigeneDatei) {
    struct TFall {
        const char* Name;
        bool DateiDa;
        const char* Dateisystem; // nullptr: the folder's own
    };
    const TFall Faelle[] = {
        {"other file system", true, "ff"},
        {"file missing", false, nullptr},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TUmgebung Umgebung;
        const fs::path Klasse = Umgebung.Verzeichnis.Pfad() / "klasse";
        const std::string Pfad = (Klasse / "sieger.txt").string();
        const TDatensatz Alt = Ergebnis("Alt", 4, 18, 780, 85.71);
        const std::string AlteZeile = Zeile(Alt, 1);
        // Kept while the folder was away.
        ASSERT_TRUE(Umgebung.Ausgang().Speichere(AlteZeile, Pfad, "ff").Behalten);
        fs::create_directory(Klasse);
        if (Fall.DateiDa)
            SchreibeDatei(Pfad, "\x01");
        const std::string Dateisystem = Fall.Dateisystem ? Fall.Dateisystem : DateisystemVon(Pfad);
        // The record of the folder as the test wants it.
        const fs::path Ausgang = fs::path(Umgebung.Ordner()) / AUSGANGSDATEI;
        QJsonObject Wurzel =
            QJsonDocument::fromJson(QByteArray::fromStdString(LiesDatei(Ausgang))).object();
        QJsonArray Liste = Wurzel.value("Ergebnisse").toArray();
        QJsonObject Eintrag = Liste[0].toObject();
        Eintrag.insert("Dateisystem", QString::fromStdString(Dateisystem));
        Liste[0] = Eintrag;
        Wurzel.insert("Ergebnisse", Liste);
        SchreibeDatei(Ausgang, QJsonDocument(Wurzel).toJson().toStdString());

        const std::vector<std::string> Vorher = Eintraege(Klasse);
        const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 0);
        EXPECT_EQ(Stand.Wartend, 1);
        EXPECT_EQ(Eintraege(Klasse), Vorher);
        if (Fall.DateiDa) {
            EXPECT_EQ(LiesDatei(Pfad), "\x01");
        }
        const std::vector<TWartendesErgebnis> Wartend = Umgebung.Ausgang().Liste();
        ASSERT_EQ(Wartend.size(), 1u);
        EXPECT_EQ(Wartend[0].Rangliste, Pfad);
        EXPECT_EQ(Wartend[0].Zeile + '\r', AlteZeile);
        EXPECT_FALSE(Wartend[0].Seit.empty());

        if (!Fall.DateiDa) {
            // A new result of this folder makes the file; the kept one follows.
            const TDatensatz Neu = Ergebnis("Neu", 4, 18, 700, 85.71);
            const TAblageergebnis Ergebnis =
                Umgebung.Ausgang().Speichere(Zeile(Neu, 2), Pfad, Dateisystem);
            EXPECT_TRUE(Ergebnis.Gespeichert) << Ergebnis.Grund;
            EXPECT_EQ(Ergebnis.Wartend, 0);
            EXPECT_EQ(LiesDatei(Pfad), AlteZeile + Zeile(Neu, 2) + '\x01');
        }
    }
}

// A result whose class folder stays away can be let go, or saved into a file elsewhere.
TEST(Ausgang, WartendesLoslassenOderAnderswoSpeichern) {
    TUmgebung Umgebung;
    const std::string Weg = (Umgebung.Verzeichnis.Pfad() / "weg" / "sieger.txt").string();
    const TDatensatz Erster = Ergebnis("Erster", 4, 18, 780, 85.71);
    const TDatensatz Zweiter = Ergebnis("Zweiter", 4, 18, 700, 85.71);
    ASSERT_TRUE(Umgebung.Ausgang().Speichere(Zeile(Erster), Weg).Behalten);
    ASSERT_TRUE(Umgebung.Ausgang().Speichere(Zeile(Zweiter), Weg).Behalten);
    std::vector<TWartendesErgebnis> Liste = Umgebung.Ausgang().Liste();
    ASSERT_EQ(Liste.size(), 2u);
    EXPECT_NE(Liste[0].Kennung, Liste[1].Kennung);

    const std::string Anderswo = (Umgebung.Verzeichnis.Pfad() / "gerettet.txt").string();
    Umgebung.Ausgang().SpeichereAnderswo(Liste[0].Kennung, Anderswo);
    EXPECT_EQ(LiesDatei(Anderswo), Zeile(Erster) + '\x01');
    Umgebung.Ausgang().LassLos(Liste[1].Kennung);
    EXPECT_EQ(Umgebung.Ausgang().Wartende().Wartend, 0);
    EXPECT_TRUE(Umgebung.Ausgang().Liste().empty());
}

// An outbox file of an earlier version, whose entries have no Kennung: one per (path, line).
std::string AlterAusgang(const std::vector<std::pair<std::string, std::string>>& Ergebnisse) {
    QJsonArray Liste;
    for (const auto& [Rangliste, Text] : Ergebnisse)
        Liste.append(
            QJsonObject{{"Rangliste", QString::fromStdString(Rangliste)},
                        {"Zeile", QString::fromStdString(Text.substr(0, Text.size() - 1))}});
    return QJsonDocument(QJsonObject{{"Format", "fribo-nachtrag 1"}, {"Ergebnisse", Liste}})
        .toJson()
        .toStdString();
}

// An entry without Kennung gets one at the first read, kept from then on: a retry that fails
// and one that succeeds save it once, and once the teacher has deleted its line it never
// comes back.
TEST(Ausgang, EintragOhneKennungKommtGenauEinmal) {
    struct TFall {
        const char* Name;
        bool DateiDa; // else the file is missing at the first retry
        bool Gesperrt;
    };
    const TFall Faelle[] = {{"file missing", false, false}, {"file locked", true, true}};
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TUmgebung Umgebung;
        const fs::path Klasse = Umgebung.Verzeichnis.Pfad() / "klasse";
        fs::create_directory(Klasse);
        const std::string Pfad = (Klasse / "sieger.txt").string();
        const std::string Alt = Zeile(Ergebnis("Lena", 4, 18, 700, 85.71));
        fs::create_directory(Umgebung.Ordner());
        SchreibeDatei(fs::path(Umgebung.Ordner()) / AUSGANGSDATEI, AlterAusgang({{Pfad, Alt}}));
        if (Fall.DateiDa)
            SchreibeDatei(Pfad, "\x01");
        std::shared_ptr<void> Sperre;
        if (Fall.Gesperrt) {
            Sperre = SperreEinesAnderenProgramms(Pfad + ".lock");
            ASSERT_TRUE(Sperre);
        }

        TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 0);
        EXPECT_EQ(Stand.Wartend, 1);
        Sperre.reset();
        if (!Fall.DateiDa)
            SchreibeDatei(Pfad, "\x01");
        Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 1);
        EXPECT_EQ(Stand.Wartend, 0);
        EXPECT_EQ(LiesDatei(Pfad), Alt + '\x01');

        // Another retry finds nothing to do; the teacher deletes the line; it stays deleted.
        Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 0);
        EXPECT_EQ(LiesDatei(Pfad), Alt + '\x01');
        SchreibeDatei(Pfad, "\x01");
        Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_EQ(Stand.Nachgetragen, 0);
        EXPECT_EQ(Stand.Wartend, 0);
        EXPECT_EQ(LiesDatei(Pfad), "\x01");
    }
}

// Results waiting in the outbox of an earlier version's folder move into the new one once:
// a second run finds nothing to do, and a run cut off before the old outbox was removed (each
// entry then in both) is repeated without doubling anything.
TEST(Ausgang, UebernahmeAusAltemOrdner) {
    TUmgebung Umgebung;
    const fs::path Klasse = Umgebung.Verzeichnis.Pfad() / "klasse";
    const std::string Pfad = (Klasse / "sieger.txt").string();
    const fs::path AlterOrdner = Umgebung.Verzeichnis.Pfad() / "lokal";
    const fs::path AlteDatei = AlterOrdner / AUSGANGSDATEI;
    const std::string Erster = Zeile(Ergebnis("Erster", 4, 18, 700, 85.71), 1);
    const std::string Zweiter = Zeile(Ergebnis("Zweiter", 4, 18, 600, 85.71), 2);
    const std::string Neuer = Zeile(Ergebnis("Neuer", 4, 18, 500, 85.71), 3);
    // Kept by an earlier version, without Kennung, while the class folder was away.
    fs::create_directory(AlterOrdner);
    SchreibeDatei(AlteDatei, AlterAusgang({{Pfad, Erster}, {Pfad, Zweiter}}));
    ASSERT_TRUE(Umgebung.Ausgang().Speichere(Neuer, Pfad).Behalten);
    const TAusgang Alt(AlterOrdner.string(), Ranglistenregeln(DEUTSCH.Dezimaltrenner));

    struct TLauf {
        const char* Name;
        bool Abgebrochen; // the old outbox is back as a run cut off before removing it left it
        int Uebernommen;
    };
    std::string VorDemEntfernen;
    for (const TLauf& Lauf :
         {TLauf{"first", false, 2}, TLauf{"second", false, 0}, TLauf{"cut off", true, 0}}) {
        SCOPED_TRACE(Lauf.Name);
        if (Lauf.Abgebrochen)
            SchreibeDatei(AlteDatei, VorDemEntfernen);
        else if (fs::exists(AlteDatei))
            // What the old outbox holds once the move has read it: its entries named.
            VorDemEntfernen = (TAusgang(Alt).Liste(), LiesDatei(AlteDatei));
        const TAblageergebnis Ergebnis = Umgebung.Ablage.UebernimmAusgang(AlterOrdner.string());
        EXPECT_EQ(Ergebnis.Hinweis, "");
        EXPECT_EQ(Ergebnis.Nachgetragen, Lauf.Uebernommen);
        EXPECT_FALSE(fs::exists(AlteDatei));
        EXPECT_EQ(Umgebung.Ausgang().Wartende().Wartend, 3);
    }
    // The outbox's own folder: nothing to do, nothing removed.
    EXPECT_EQ(Umgebung.Ablage.UebernimmAusgang(Umgebung.Ordner()).Nachgetragen, 0);
    EXPECT_EQ(Umgebung.Ausgang().Wartende().Wartend, 3);

    fs::create_directory(Klasse);
    SchreibeDatei(Pfad, "\x01");
    const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
    EXPECT_EQ(Stand.Nachgetragen, 3);
    EXPECT_EQ(Stand.Wartend, 0);
    EXPECT_EQ(LiesDatei(Pfad), Erster + Zweiter + Neuer + '\x01');
}

// ---- An exercise's tasks, kept with its result or alone ----

// The outbox of Fribo: results and blocks of task lines.
struct TAufgabenumgebung {
    TTestVerzeichnis Verzeichnis;
    TKlassenablage Ablage{Ordner(), {Ranglistenregeln(DEUTSCH.Dezimaltrenner), Aufgabenregeln()}};
    std::string Ordner() const { return (Verzeichnis.Pfad() / "ausgang").string(); }
    TAusgang Ausgang() const { return Ablage.Ausgang(); }
    fs::path Klasse() const { return Verzeichnis.Pfad() / "klasse"; }
    std::string Rangliste() const { return (Klasse() / "sieger.txt").string(); }
    std::string Protokoll() const { return AufgabendateiFuer(Rangliste(), "PC07", "2024-12-14"); }
    TNeuerEintrag Aufgaben(const std::string& Name, int Sekunde) const {
        return AufgabenEintrag(Uebung(Name, Sekunde), AUFGABEN, Rangliste(), "PC07", "2024-12-14");
    }
    static TUebungsangaben Uebung(const std::string& Name, int Sekunde) {
        return {Name, "14.12.2024 11:13:0" + std::to_string(Sekunde), 3, 10, false};
    }
    static std::string Block(const std::string& Name, int Sekunde) {
        return FormatiereAufgaben(Uebung(Name, Sekunde), AUFGABEN);
    }
    static inline const std::vector<TAufgabenEintrag> AUFGABEN = {
        {"*", "7", "8", "54", TUrteil::Falsch, 2400},
        {":", "54", "9", "6", TUrteil::Richtig, 8100},
        {"+", "3", "4", "", TUrteil::ZeitAus, 10000}};
};

// A result and its tasks are kept in one write and saved together: the line into the ranking
// file, the block after the column names into this computer's file of the day; the next
// exercise's block is appended below it. A block that is in the file already (a save that went
// through before the program died) counts as saved and is not written again.
TEST(Aufgabenablage, BlockKommtMitDemErgebnisGenauEinmal) {
    TAufgabenumgebung Umgebung;
    fs::create_directory(Umgebung.Klasse());
    SchreibeDatei(Umgebung.Rangliste(), AlteRangliste());
    const TDatensatz Lena = Ergebnis("Lena", 3, 1, 300, 33.33);
    TBehaltenes Behalten = Umgebung.Ausgang().Behalte(
        {{RANGLISTENEINTRAG, Zeile(Lena, 1), {}}, Umgebung.Aufgaben("Lena", 1)},
        Umgebung.Rangliste());
    ASSERT_TRUE(Behalten.Behalten) << Behalten.Hinweis;
    ASSERT_EQ(Behalten.Eintraege.size(), 2u);
    // Kept, not saved yet: one waiting result, its tasks not counted as a result.
    EXPECT_EQ(Umgebung.Ausgang().Liste().size(), 1u);
    EXPECT_FALSE(fs::exists(Umgebung.Klasse() / AUFGABENORDNER));

    TAblageergebnis Ergebnis = Umgebung.Ausgang().SpeichereBehaltenes(Behalten);
    EXPECT_TRUE(Ergebnis.Gespeichert) << Ergebnis.Grund;
    EXPECT_EQ(Ergebnis.Eingetragen, (std::vector<bool>{true, true}));
    EXPECT_EQ(Ergebnis.Wartend, 0);
    EXPECT_EQ(Ergebnis.WartendSonst, 0);
    EXPECT_EQ(LiesDatei(Umgebung.Rangliste()), Eingefuegt(AlteRangliste(), Lena, Zeile(Lena, 1)));
    const std::string Erster =
        std::string(AUFGABEN_KOPFZEILE) + TAufgabenumgebung::Block("Lena", 1);
    EXPECT_EQ(LiesDatei(Umgebung.Protokoll()), Erster);

    // Only the tasks, as "Fehler üben" keeps them: appended, the column names once.
    Ergebnis = Umgebung.Ausgang().SpeichereBehaltenes(
        Umgebung.Ausgang().Behalte({Umgebung.Aufgaben("Lena", 2)}, Umgebung.Rangliste()));
    EXPECT_TRUE(Ergebnis.Gespeichert) << Ergebnis.Grund;
    const std::string Beide = Erster + TAufgabenumgebung::Block("Lena", 2);
    EXPECT_EQ(LiesDatei(Umgebung.Protokoll()), Beide);

    // Kept, and in the file already when the retry comes.
    Behalten = Umgebung.Ausgang().Behalte({Umgebung.Aufgaben("Tom", 3)}, Umgebung.Rangliste());
    ASSERT_TRUE(Behalten.Behalten);
    SchreibeDatei(Umgebung.Protokoll(), Beide + TAufgabenumgebung::Block("Tom", 3));
    Umgebung.Ablage.Ausgang().SpeichereBehaltenes(Behalten);
    const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
    EXPECT_EQ(Stand.WartendSonst, 0);
    EXPECT_EQ(LiesDatei(Umgebung.Protokoll()), Beide + TAufgabenumgebung::Block("Tom", 3));
}

// A kept block makes its file, and the folder "aufgaben", only while the ranking file exists
// on the drive the program started on: nothing at all is written into a bare mount folder or
// a folder whose ranking file is gone. Once the ranking file is back, one retry brings the
// block in once; a result kept with it is let go together with it.
TEST(Aufgabenablage, BlockWartetAufSeineRangliste) {
    struct TFall {
        const char* Name;
        bool RanglisteDa;
        const char* Dateisystem; // nullptr: the folder's own
    };
    for (const TFall& Fall :
         {TFall{"ranking file missing", false, nullptr}, TFall{"other file system", true, "ff"}}) {
        SCOPED_TRACE(Fall.Name);
        TAufgabenumgebung Umgebung;
        fs::create_directory(Umgebung.Klasse());
        if (Fall.RanglisteDa)
            SchreibeDatei(Umgebung.Rangliste(), "\x01");
        const std::string Dateisystem =
            Fall.Dateisystem ? Fall.Dateisystem : DateisystemVon(Umgebung.Rangliste());
        const TAblageergebnis Ergebnis =
            Umgebung.Ausgang().SpeichereBehaltenes(Umgebung.Ausgang().Behalte(
                {Umgebung.Aufgaben("Lena", 1)}, Umgebung.Rangliste(), Dateisystem));
        EXPECT_FALSE(Ergebnis.Gespeichert);
        EXPECT_TRUE(Ergebnis.Behalten);
        EXPECT_EQ(Ergebnis.Wartend, 0);
        EXPECT_EQ(Ergebnis.WartendSonst, 1);
        EXPECT_NE(Ergebnis.Grund.find("sieger.txt"), std::string::npos) << Ergebnis.Grund;
        EXPECT_EQ(Umgebung.Ausgang().TrageNach().WartendSonst, 1);
        EXPECT_EQ(Eintraege(Umgebung.Klasse()), Fall.RanglisteDa
                                                    ? std::vector<std::string>{"sieger.txt"}
                                                    : std::vector<std::string>{});
    }

    TAufgabenumgebung Umgebung;
    const TDatensatz Lena = Ergebnis("Lena", 3, 1, 300, 33.33);
    const std::string Ranglistenpfad = Umgebung.Rangliste();
    // A result saved with its tasks while the class folder was away, and tasks saved alone.
    const TBehaltenes MitErgebnis = Umgebung.Ausgang().Behalte(
        {{RANGLISTENEINTRAG, Zeile(Lena, 1), {}}, Umgebung.Aufgaben("Lena", 1)}, Ranglistenpfad);
    TAblageergebnis Stand = Umgebung.Ausgang().SpeichereBehaltenes(MitErgebnis);
    EXPECT_EQ(Stand.Eingetragen, (std::vector<bool>{false, false}));
    EXPECT_EQ(Stand.Wartend, 1);
    EXPECT_EQ(Stand.WartendSonst, 1);
    Stand = Umgebung.Ausgang().SpeichereBehaltenes(
        Umgebung.Ausgang().Behalte({Umgebung.Aufgaben("Lena", 2)}, Ranglistenpfad));
    EXPECT_EQ(Stand.WartendSonst, 2);
    // Made by the teacher meanwhile; the result is let go, and its tasks with it.
    fs::create_directory(Umgebung.Klasse());
    SchreibeDatei(Ranglistenpfad, "\x01");
    Umgebung.Ausgang().LassLos(MitErgebnis.Eintraege.front().Kennung);
    Stand = Umgebung.Ausgang().TrageNach();
    EXPECT_EQ(Stand.Wartend, 0);
    EXPECT_EQ(Stand.WartendSonst, 0);
    EXPECT_EQ(LiesDatei(Umgebung.Protokoll()),
              std::string(AUFGABEN_KOPFZEILE) + TAufgabenumgebung::Block("Lena", 2));
    EXPECT_EQ(LiesDatei(Ranglistenpfad), "\x01");
}

// The folder and the file get the ranking file's permission bits whatever the umask (the
// folder with the right to enter it where it may be read); a file or a FIFO named "aufgaben"
// is never written into: the block waits, with a message naming the folder, and goes in once
// the folder is one.
TEST(Aufgabenablage, OrdnerMitDenRechtenDerRangliste) {
    struct TFall {
        const char* Name;
        unsigned Rechte;
        unsigned Ordnerrechte;
    };
    const mode_t Maske = ::umask(077);
    for (const TFall& Fall : {TFall{"class", 0664, 0775}, TFall{"teacher only", 0640, 0750}}) {
        SCOPED_TRACE(Fall.Name);
        TAufgabenumgebung Umgebung;
        fs::create_directory(Umgebung.Klasse());
        SchreibeDatei(Umgebung.Rangliste(), "\x01");
        fs::permissions(Umgebung.Rangliste(), static_cast<fs::perms>(Fall.Rechte));
        const TAblageergebnis Ergebnis = Umgebung.Ausgang().SpeichereBehaltenes(
            Umgebung.Ausgang().Behalte({Umgebung.Aufgaben("Lena", 1)}, Umgebung.Rangliste()));
        EXPECT_TRUE(Ergebnis.Gespeichert) << Ergebnis.Grund;
        EXPECT_EQ(
            static_cast<unsigned>(fs::status(Umgebung.Klasse() / AUFGABENORDNER).permissions()),
            Fall.Ordnerrechte);
        EXPECT_EQ(static_cast<unsigned>(fs::status(Umgebung.Protokoll()).permissions()),
                  Fall.Rechte);
    }
    ::umask(Maske);

    for (const char* Ding : {"file", "fifo"}) {
        SCOPED_TRACE(Ding);
        TAufgabenumgebung Umgebung;
        fs::create_directory(Umgebung.Klasse());
        SchreibeDatei(Umgebung.Rangliste(), "\x01");
        const fs::path Ordner = Umgebung.Klasse() / AUFGABENORDNER;
        if (std::string(Ding) == "file")
            SchreibeDatei(Ordner, "kein Ordner");
        else
            ASSERT_EQ(::mkfifo(Ordner.c_str(), 0666), 0);
        const TAblageergebnis Ergebnis = Umgebung.Ausgang().SpeichereBehaltenes(
            Umgebung.Ausgang().Behalte({Umgebung.Aufgaben("Lena", 1)}, Umgebung.Rangliste()));
        EXPECT_TRUE(Ergebnis.Behalten);
        EXPECT_NE(Ergebnis.Grund.find("/aufgaben\""), std::string::npos) << Ergebnis.Grund;
        fs::remove(Ordner);
        EXPECT_EQ(Umgebung.Ausgang().TrageNach().WartendSonst, 0);
        EXPECT_EQ(LiesDatei(Umgebung.Protokoll()),
                  std::string(AUFGABEN_KOPFZEILE) + TAufgabenumgebung::Block("Lena", 1));
    }
}

// An outbox entry whose file does not fit its kind (tasks into the ranking file, a result into
// a file beside it, a file outside the class folder), or of a kind this version does not know,
// is set aside unsaved: nothing is written anywhere, and the other entries are still saved.
TEST(Aufgabenablage, EintragDerNichtPasstWirdBeiseitegelegt) {
    struct TFall {
        const char* Name;
        const char* Art;   // nullptr: none
        const char* Datei; // relative to the class folder; nullptr: none
    };
    const TFall Faelle[] = {
        {"tasks without their file", "Aufgaben", nullptr},
        {"tasks into the ranking file", "Aufgaben", "sieger.txt"},
        {"tasks outside the class folder", "Aufgaben", "../anderswo/PC07-2024-12-14.csv"},
        {"a result into a file beside it", nullptr, "aufgaben/PC07-2024-12-14.csv"},
        {"an unknown kind", "Noten", "aufgaben/PC07-2024-12-14.csv"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TAufgabenumgebung Umgebung;
        fs::create_directory(Umgebung.Klasse());
        SchreibeDatei(Umgebung.Rangliste(), "\x01");
        const std::string Block = TAufgabenumgebung::Block("Lena", 1);
        // Tasks for every kind but a result, which is a ranking line.
        const std::string Text = Fall.Art ? Block : Zeile(Ergebnis("Lena", 3, 1, 300, 33.33), 1);
        QJsonObject Eintrag{{"Rangliste", QString::fromStdString(Umgebung.Rangliste())},
                            {"Zeile", QString::fromStdString(Text.substr(0, Text.size() - 1))},
                            {"Kennung", "k1"}};
        if (Fall.Art)
            Eintrag.insert("Art", Fall.Art);
        if (Fall.Datei)
            Eintrag.insert("Datei",
                           QString::fromStdString((Umgebung.Klasse() / Fall.Datei).string()));
        const std::string Gut = Zeile(Ergebnis("Tom", 3, 1, 200, 33.33), 2);
        const QJsonArray Liste{
            Eintrag, QJsonObject{{"Rangliste", QString::fromStdString(Umgebung.Rangliste())},
                                 {"Zeile", QString::fromStdString(Gut.substr(0, Gut.size() - 1))},
                                 {"Kennung", "k2"}}};
        fs::create_directory(Umgebung.Ordner());
        SchreibeDatei(
            fs::path(Umgebung.Ordner()) / AUSGANGSDATEI,
            QJsonDocument(QJsonObject{{"Format", "fribo-nachtrag 1"}, {"Ergebnisse", Liste}})
                .toJson()
                .toStdString());
        const TAblageergebnis Stand = Umgebung.Ausgang().TrageNach();
        EXPECT_NE(Stand.Hinweis.find("beiseitegelegt"), std::string::npos) << Stand.Hinweis;
        EXPECT_EQ(Stand.Nachgetragen, 1);
        EXPECT_EQ(Stand.Wartend + Stand.WartendSonst, 0);
        EXPECT_EQ(LiesDatei(Umgebung.Rangliste()), Gut + '\x01');
        EXPECT_EQ(Eintraege(Umgebung.Klasse()), std::vector<std::string>{"sieger.txt"});
        EXPECT_FALSE(fs::exists(Umgebung.Verzeichnis.Pfad() / "anderswo"));
    }
}

// A kept block is saved only as a whole block of task lines as they are written; anything
// else is no block (an outbox edited by hand or torn is set aside, never merged).
TEST(Aufgabenablage, NurGanzeBloeckeSindGueltig) {
    const TAusgangsregeln Regeln = Aufgabenregeln();
    const std::string Block = TAufgabenumgebung::Block("Lena", 1);
    const std::string Ohne = Block.substr(0, Block.size() - 1); // as the outbox keeps it
    struct TFall {
        const char* Name;
        std::string Text;
        bool Gueltig;
    };
    const TFall Faelle[] = {
        {"whole block", Ohne, true},
        {"one line", Ohne.substr(0, Ohne.find('\n')), true},
        {"empty", "", false},
        {"last line torn", Ohne.substr(0, Ohne.size() - 5), false},
        {"column names in it", std::string(AUFGABEN_KOPFZEILE) + Ohne, false},
        {"a damaged line in it", "1;Lena;kaputt\r\n" + Ohne, false},
        {"a ranking line", "Lena;3;1;300;33,33;14.12.2024 11:13:01\r", false},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        EXPECT_EQ(Regeln.IstGueltig(Fall.Text), Fall.Gueltig);
    }
}

} // namespace
