// The teacher's housekeeping of a ranking file: delete, rename, merge, take back, close a
// school year; bad input changes nothing.

#include "gemeinsam/schreibschutz.h"
#include "results/ranglistenpflege.h"
#include "ablage/sperrdatei.h"
#include "support/fehler.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fribo;
using namespace fribo::testhilfen;
namespace fs = std::filesystem;

const std::string A = "Lena;4;18;780;85,71;14.12.2024 11:13:05\r";
const std::string C = "lena;4;10;500;60;14.12.2024 11:15:05\r";
const std::string D = "Lena M.;3;9;400;50;14.12.2024 11:16:05\r";
const std::string B = "Popo;1;3;100;30;14.12.2024 11:14:05\r";
const std::string DATEI = A + C + D + B + '\x01';

std::string OhneEnde(const std::string& Zeile) {
    return Zeile.substr(0, Zeile.size() - 1);
}

std::tm Tag(int Jahr, int Monat) {
    std::tm Zeit{};
    Zeit.tm_year = Jahr - 1900;
    Zeit.tm_mon = Monat - 1;
    Zeit.tm_mday = 16;
    return Zeit;
}

// Each change, its bytes afterwards, and its undo back to the bytes before.
TEST(Ranglistenpflege, AenderungenUndRueckgaengig) {
    struct TFall {
        const char* Name;
        std::string Vorher;
        std::function<TPflegeergebnis(const std::string&)> Aendere;
        std::string Nachher;
        std::vector<std::string> Entfernt;
        std::vector<std::string> Fehlend;
        std::function<TPflegeergebnis(const std::string&, const TPflegeergebnis&)> NimmZurueck;
    };
    const auto Loeschen = [](std::vector<std::string> Zeilen) {
        return [Zeilen](const std::string& Pfad) { return LoescheZeilen(Pfad, Zeilen, ","); };
    };
    const auto LoeschenZurueck = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        return FuegeZeilenEin(Pfad, Ergebnis.Entfernt, ",");
    };
    const auto UmbenennenZurueck = [](const std::string& Pfad, const TPflegeergebnis& Ergebnis) {
        return ErsetzeZeilen(Pfad, Ergebnis.Neu, Ergebnis.Entfernt, ",");
    };
    const std::string DUmbenannt = "Lena;3;9;400;50;14.12.2024 11:16:05\r";
    const TFall Faelle[] = {
        {"delete a joke name", DATEI, Loeschen({B}), A + C + D + '\x01', {B}, {}, LoeschenZurueck},
        {"delete two, one no longer there", DATEI,
         Loeschen({OhneEnde(C), "Weg;1;1;1;1;14.12.2024 11:00:00"}), A + D + B + '\x01', {C},
         {"Weg;1;1;1;1;14.12.2024 11:00:00"}, LoeschenZurueck},
        {"delete one of two equal lines", A + B + B + '\x01', Loeschen({B}), A + B + '\x01', {B},
         {}, LoeschenZurueck},
        {"rename", DATEI,
         [](const std::string& Pfad) { return BenenneUm(Pfad, "Popo", "Paul", ","); },
         A + C + D + "Paul;1;3;100;30;14.12.2024 11:14:05\r" + '\x01', {B}, {},
         UmbenennenZurueck},
        {"merge into a name in the file", DATEI,
         [](const std::string& Pfad) { return BenenneUm(Pfad, "Lena M.", "Lena", ","); },
         A + C + DUmbenannt + B + '\x01', {D}, {}, UmbenennenZurueck},
        {"rename a name with an umlaut", "Jürgen;1;1;9;1;14.12.2024 11:13:05\r\x01",
         [](const std::string& Pfad) { return BenenneUm(Pfad, "Jürgen", "Jürgen S.", ","); },
         "Jürgen S.;1;1;9;1;14.12.2024 11:13:05\r\x01", {"Jürgen;1;1;9;1;14.12.2024 11:13:05\r"},
         {}, UmbenennenZurueck},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Vorher);
        const TPflegeergebnis Ergebnis = Fall.Aendere(Verzeichnis.Datei());
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Nachher);
        EXPECT_EQ(Ergebnis.Entfernt, Fall.Entfernt);
        EXPECT_EQ(Ergebnis.Fehlend, Fall.Fehlend);
        const TPflegeergebnis Zurueck = Fall.NimmZurueck(Verzeichnis.Datei(), Ergebnis);
        EXPECT_TRUE(Zurueck.Fehlend.empty());
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Vorher);
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
    }
}

// A pupil's result saved between the teacher's change and its undo stays at its place.
TEST(Ranglistenpflege, RueckgaengigLaesstNeueErgebnisse) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    const TPflegeergebnis Geloescht = LoescheZeilen(Verzeichnis.Datei(), {A, B}, ",");
    const std::string Neu = "Tim;2;12;600;70;14.12.2024 12:00:00\r";
    FuegeZeilenEin(Verzeichnis.Datei(), {Neu}, ",");
    FuegeZeilenEin(Verzeichnis.Datei(), Geloescht.Entfernt, ",");
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), A + Neu + C + D + B + '\x01');

    const TPflegeergebnis Umbenannt = BenenneUm(Verzeichnis.Datei(), "lena", "Lena", ",");
    LoescheZeilen(Verzeichnis.Datei(), {Neu}, ",");
    const TPflegeergebnis Zurueck =
        ErsetzeZeilen(Verzeichnis.Datei(), Umbenannt.Neu, Umbenannt.Entfernt, ",");
    EXPECT_TRUE(Zurueck.Fehlend.empty());
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
}

// Bad input gets a German message, and the file stays byte for byte.
TEST(Ranglistenpflege, FalscheEingabeAendertNichts) {
    struct TFall {
        const char* Name;
        std::string Inhalt;
        std::function<void(const std::string&)> Aendere;
        const char* Meldung;
    };
    const auto Umbenennen = [](std::string Neu) {
        return [Neu](const std::string& Pfad) { BenenneUm(Pfad, "Popo", Neu, ","); };
    };
    const std::string Beschaedigt = A + "Zorro;1;1;abc;50;14.12.2024 11:13:05\r" + B + '\x01';
    const TFall Faelle[] = {
        {"empty name", DATEI, Umbenennen(""), "leer"},
        {"name with ;", DATEI, Umbenennen("a;b"), "\";\""},
        {"name with a line break", DATEI, Umbenennen("a\nb"), "Zeilenumbruch"},
        {"name with the end byte", DATEI, Umbenennen("a\x01"), "Steuerzeichen"},
        {"name too long", DATEI, Umbenennen(std::string(26, 'x')), "länger als 25"},
        {"name not in the file", DATEI,
         [](const std::string& Pfad) { BenenneUm(Pfad, "Niemand", "Paul", ","); },
         "kein Ergebnis von \"Niemand\""},
        {"damaged line", Beschaedigt,
         [](const std::string& Pfad) { LoescheZeilen(Pfad, {B}, ","); }, "Zeile 2"},
        {"damaged line, rename", Beschaedigt, Umbenennen("Paul"), "Zorro;1;1;abc"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTestVerzeichnis Verzeichnis;
        SchreibeDatei(Verzeichnis.Datei(), Fall.Inhalt);
        try {
            Fall.Aendere(Verzeichnis.Datei());
            ADD_FAILURE() << "no error";
        } catch (const TDateiFehler& Fehler) {
            EXPECT_NE(std::string(Fehler.what()).find(Fall.Meldung), std::string::npos)
                << Fehler.what();
        }
        EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), Fall.Inhalt);
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{"sieger.txt"});
    }
}

// Another computer's lock and a write-protected file: a clear message, nothing changed.
TEST(Ranglistenpflege, GesperrtOderSchreibgeschuetzt) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    {
        TSperrdatei Andere(Verzeichnis.Datei() + ".lock");
        ASSERT_TRUE(Andere.Nimm(std::chrono::milliseconds(0)));
        try {
            LoescheZeilen(Verzeichnis.Datei(), {B}, ",");
            ADD_FAILURE() << "deleted under another's lock";
        } catch (const TDateiFehler& Fehler) {
            EXPECT_NE(std::string(Fehler.what()).find("benutzt"), std::string::npos)
                << Fehler.what();
        }
    }
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
    TUnveraenderlich Schutz(Verzeichnis.Datei());
    if (!Schutz.Wirksam())
        GTEST_SKIP() << "the file system has no immutable flag, or the test may not set it";
    EXPECT_THROW(BenenneUm(Verzeichnis.Datei(), "Popo", "Paul", ","), TDateiFehler);
    EXPECT_THROW(SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12)), TDateiFehler);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), DATEI);
}

// The removed lines are kept in the teacher's data folder before the file is replaced; a
// backup that cannot be written stops the change.
TEST(Ranglistenpflege, EntfernteZeilenWerdenGesichert) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    const std::string Ordner = (Verzeichnis.Pfad() / "daten").string();
    std::string Sicherung;
    LoescheZeilen(Verzeichnis.Datei(), {B}, ",", [&](const TPflegeergebnis& Ergebnis) {
        Sicherung = SichereZeilen(Ordner, Verzeichnis.Datei(), "gelöscht", Ergebnis.Entfernt,
                                  Tag(2026, 12));
    });
    EXPECT_EQ(Sicherung, Ordner + "/entfernt-2026-12-16.txt");
    const std::string Text = LiesDatei(Sicherung);
    EXPECT_NE(Text.find("gelöscht in " + Verzeichnis.Datei() + "\n" + OhneEnde(B) + "\n"),
              std::string::npos)
        << Text;

    SchreibeDatei(Verzeichnis.Pfad() / "keinordner", "eine Datei");
    EXPECT_THROW(BenenneUm(Verzeichnis.Datei(), "lena", "Lena", ",",
                           [&](const TPflegeergebnis& Ergebnis) {
                               SichereZeilen((Verzeichnis.Pfad() / "keinordner").string(),
                                             Verzeichnis.Datei(), "umbenannt", Ergebnis.Entfernt,
                                             Tag(2026, 12));
                           }),
                 TDateiFehler);
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), A + C + D + '\x01');
}

// The school year's archive beside the file, named by the year, never over another file; the
// file itself starts empty.
TEST(Ranglistenpflege, SchuljahrAbschliessen) {
    TTestVerzeichnis Verzeichnis;
    SchreibeDatei(Verzeichnis.Datei(), DATEI);
    const fs::path Ordner = Verzeichnis.Pfad();
    EXPECT_EQ(SchuljahrArchiv(Verzeichnis.Datei(), Tag(2026, 7)),
              (Ordner / "sieger-2025-26.txt").string());
    EXPECT_EQ(SchuljahrArchiv(Verzeichnis.Datei(), Tag(2099, 8)),
              (Ordner / "sieger-2099-00.txt").string());

    SchreibeDatei(Ordner / "sieger-2026-27.txt", "älter");
    const std::string Archiv = SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12));
    EXPECT_EQ(Archiv, (Ordner / "sieger-2026-27-2.txt").string());
    EXPECT_EQ(LiesDatei(Archiv), DATEI);
    EXPECT_EQ(LiesDatei(Ordner / "sieger-2026-27.txt"), "älter");
    EXPECT_EQ(LiesDatei(Verzeichnis.Datei()), "\x01");

    fs::remove(Verzeichnis.Datei());
    EXPECT_THROW(SchliesseSchuljahr(Verzeichnis.Datei(), Tag(2026, 12)), TDateiFehler);
}

} // namespace
