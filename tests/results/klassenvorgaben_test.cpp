// The class's settings file: what is read from it, what is ignored and why, what is written,
// and the key=value texts of the command line.

#include "results/klassenvorgaben.h"
#include "testhilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace fribo;
using namespace fribo::testhilfen;

// Tests the class settings from text to file. ZerlegeVorgaben turns content into settings plus a
// list of problems, FormatiereVorgaben writes them back, WendeZuweisungenAn applies key=value
// texts, and LiesKlassenvorgaben and AendereKlassenvorgaben do the same work on a real file. A bad
// line costs only itself, whereas a bad file is refused as a whole and must not be overwritten by
// a change. PFAD is never opened: the parser gets the content separately and uses the path in its
// messages.
const std::string PFAD = "/schule/4a/vorgaben.txt";
const std::string KOPF = "Fribo-Vorgaben 1\n";

// Gives every setting a value, for the tests that write and read a complete file. Kommazahlen is
// set to false, which differs from not set: it is written as "kommazahlen=nein".
TKlassenvorgaben Alle() {
    TKlassenvorgaben V;
    V.Stufe = 2;
    V.Sekunden = 10;
    V.Kommazahlen = false;
    V.Modus = "Wettbewerb";
    V.Minuten = 1;
    V.Art = "Addition";
    V.Gesperrt = true;
    V.Klasse = "4a";
    return V;
}

struct TLesefall {
    const char* Name;
    std::string Inhalt;
    TKlassenvorgaben Erwartet;
    // True when the whole content is refused and no setting is taken from it; ignored single lines
    // leave it false and only add to the problems.
    bool Verworfen;
    // Each problem, in order, contains its entry.
    std::vector<std::string> Probleme;
};

// GoogleTest calls this to print the parameter of a failed case; the name is enough to find it,
// where the default would dump the object's bytes.
void PrintTo(const TLesefall& Fall, std::ostream* Aus) {
    *Aus << Fall.Name;
}

class Vorgabenlesen : public ::testing::TestWithParam<TLesefall> {};

TEST_P(Vorgabenlesen, Inhalt) {
    const TLesefall& Fall = GetParam();
    const TGeleseneVorgaben Gelesen = ZerlegeVorgaben(Fall.Inhalt, PFAD);
    EXPECT_EQ(Gelesen.Vorgaben, Fall.Erwartet) << ZeilenDerVorgaben(Gelesen.Vorgaben);
    EXPECT_EQ(Gelesen.Verworfen, Fall.Verworfen);
    // Stops the test when the counts differ, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(Gelesen.Probleme.size(), Fall.Probleme.size()) << Gelesen.Meldung();
    for (std::size_t i = 0; i < Fall.Probleme.size(); ++i) {
        EXPECT_NE(Gelesen.Probleme[i].find(Fall.Probleme[i]), std::string::npos)
            << Gelesen.Probleme[i];
        // Each message has to stand alone, so each one starts with the path of the file it is
        // about.
        EXPECT_TRUE(Gelesen.Probleme[i].starts_with("Die Vorgaben der Klasse \"" + PFAD + "\""))
            << Gelesen.Probleme[i];
    }
}

// Starts from settings in which nothing is set, so a case names just the fields it expects and the
// comparison also catches a field that was set by mistake.
TKlassenvorgaben Mit(const std::function<void(TKlassenvorgaben&)>& Setze) {
    TKlassenvorgaben V;
    Setze(V);
    return V;
}

// The header plus the allowed number of lines, so exactly one line too many. At three bytes a line
// it stays far below the size limit, and only the line count can refuse it. It has to be defined
// after KOPF, because objects at this level are initialised in the order of their definition.
const std::string ZU_VIELE_ZEILEN = [] {
    std::string Text = KOPF;
    for (int i = 0; i < VORGABEN_HOECHSTZEILEN; ++i)
        Text += "# \n";
    return Text;
}();

INSTANTIATE_TEST_SUITE_P(
    Faelle, Vorgabenlesen,
    ::testing::Values(
        TLesefall{"Keine", KOPF, {}, false, {}},
        TLesefall{"Einige",
                  KOPF + "stufe=3\nmodus=Training\n",
                  Mit([](auto& V) {
                      V.Stufe = 3;
                      V.Modus = "Training";
                  }),
                  false,
                  {}},
        TLesefall{"Alle", FormatiereVorgaben(Alle()), Alle(), false, {}},
        TLesefall{"Gesperrt",
                  KOPF + "sekunden=10\ngesperrt=ja\n",
                  Mit([](auto& V) {
                      V.Sekunden = 10;
                      V.Gesperrt = true;
                  }),
                  false,
                  {}},
        // As a Windows editor saves it, written by hand.
        TLesefall{"VonHand",
                  "\xEF\xBB\xBF"
                  "Fribo-Vorgaben 1\r\n# Klasse 4a\r\n\r\n  Stufe = 2 \r\n"
                  "MODUS=wettbewerb\r\nart=punktrechnung\r\nklasse=Förder-Gruppe 3 = gelb\r\n",
                  Mit([](auto& V) {
                      // The byte order mark, "\r\n", comment and empty lines and the blanks around
                      // key and value all disappear. Keys and fixed words match in any case and
                      // are stored in their standard spelling, so "wettbewerb" becomes
                      // "Wettbewerb".
                      V.Stufe = 2;
                      V.Modus = "Wettbewerb";
                      V.Art = "Punktrechnung";
                      // Only the first equals sign separates key and value; later ones belong to
                      // the value.
                      V.Klasse = "Förder-Gruppe 3 = gelb";
                  }),
                  false,
                  {}},
        TLesefall{"LeererWertIstNichtGesetzt",
                  KOPF + "stufe=\nminuten=5\n",
                  Mit([](auto& V) { V.Minuten = 5; }),
                  false,
                  {}},
        TLesefall{"UngueltigeWerte",
                  KOPF + "stufe=11\nsekunden=2\nsekunden=31\nminuten=0\nmodus=Turnier\n"
                         "art=Wurzeln\nkommazahlen=vielleicht\nstufe=2.5\nstufe=-1\nstufe=+2\n"
                         "stufe=4\n",
                  Mit([](auto& V) { V.Stufe = 4; }),
                  false,
                  {"Zeile 2 (\"stufe=11\") wird nicht beachtet: stufe muss eine ganze Zahl "
                   "von 1 bis 10 sein.",
                   "Zeile 3", "sekunden muss eine ganze Zahl von 3 bis 30", "minuten muss",
                   "modus muss Training oder Wettbewerb sein.",
                   "art muss Addition, Subtraktion, Multiplikation, Division, Strichrechnung, "
                   "Punktrechnung oder Grundrechenarten sein.",
                   "kommazahlen muss ja oder nein sein.", "Zeile 9", "Zeile 10", "Zeile 11"}},
        TLesefall{"UnbekannterSchluessel",
                  KOPF + "farbe=rot\nstufe=5\n",
                  Mit([](auto& V) { V.Stufe = 5; }),
                  false,
                  {"Zeile 2 (\"farbe=rot\") wird nicht beachtet: Fribo kennt die Vorgabe "
                   "\"farbe\" nicht."}},
        TLesefall{"KeineZuweisung",
                  KOPF + "stufe 5\n",
                  {},
                  false,
                  {"sie hat nicht die Form Schlüssel=Wert."}},
        TLesefall{"Doppelt",
                  KOPF + "stufe=5\nstufe=6\n",
                  Mit([](auto& V) { V.Stufe = 5; }),
                  false,
                  {"Zeile 3 (\"stufe=6\") wird nicht beachtet: stufe steht schon in Zeile 2."}},
        // Characters count, not bytes: 40 umlauts are 80 bytes.
        TLesefall{"KlassennameLang",
                  KOPF + "klasse=" + std::string(41, 'x') + "\nklasse=" +
                      [] {
                          std::string Umlaute;
                          for (int i = 0; i < 40; ++i)
                              Umlaute += "ä";
                          return Umlaute;
                      }() +
                      "\n",
                  Mit([](auto& V) {
                      V.Klasse = "";
                      for (int i = 0; i < 40; ++i)
                          *V.Klasse += "ä";
                  }),
                  false,
                  {"klasse muss ein Name mit höchstens 40 Zeichen sein."}},
        TLesefall{"Fremd",
                  "stufe=2\n",
                  {},
                  true,
                  {"werden nicht beachtet: die Datei ist keine Vorgabendatei von Fribo (die erste "
                   "Zeile ist nicht \"Fribo-Vorgaben 1\")."}},
        TLesefall{
            "FremderKopf", "Fribo-Vorgabenliste 1\nstufe=2\n", {}, true, {"keine Vorgabendatei"}},
        TLesefall{"LeereDatei", "", {}, true, {"keine Vorgabendatei"}},
        TLesefall{"NeuereFassung",
                  "Fribo-Vorgaben 2\nstufe=2\n",
                  {},
                  true,
                  {"die Datei hat die Fassung 2, die diese Version von Fribo nicht kennt."}},
        TLesefall{"Binaer",
                  KOPF + std::string("stufe=2\n\0\x01\x02", 11),
                  {},
                  true,
                  {"die Datei enthält Binärdaten."}},
        TLesefall{
            "KeinUtf8", KOPF + "klasse=4\xE4\n", {}, true, {"die Datei ist kein UTF-8-Text."}},
        TLesefall{"ZuGross",
                  KOPF + "klasse=4a\n" + std::string(VORGABEN_HOECHSTGROESSE, '#'),
                  {},
                  true,
                  {"sie sind zu groß für Vorgaben (mehr als 16 KB oder 100 Zeilen)."}},
        TLesefall{"ZuVieleZeilen", ZU_VIELE_ZEILEN, {}, true, {"zu groß"}},
        TLesefall{"HundertZeilenGehen",
                  ZU_VIELE_ZEILEN.substr(0, ZU_VIELE_ZEILEN.size() - 3),
                  {},
                  false,
                  {}}),
    [](const ::testing::TestParamInfo<TLesefall>& Info) { return std::string(Info.param.Name); });

TEST(Vorgaben, GeschriebenUndWiederGelesen) {
    const std::string Text = FormatiereVorgaben(Alle());
    // Keys are written in a fixed order, whatever order they were set in, and unset ones are left
    // out; with nothing set only the header remains.
    EXPECT_EQ(Text, "Fribo-Vorgaben 1\nstufe=2\nsekunden=10\nkommazahlen=nein\nmodus=Wettbewerb\n"
                    "minuten=1\nart=Addition\ngesperrt=ja\nklasse=4a\n");
    EXPECT_EQ(FormatiereVorgaben({}), "Fribo-Vorgaben 1\n");
    EXPECT_TRUE(TKlassenvorgaben{}.Leer());
    // A class name alone only labels the class and does not count as a setting, while a value of
    // false does.
    EXPECT_FALSE(Mit([](auto& V) { V.Klasse = "4a"; }).SetztEtwas());
    EXPECT_TRUE(Mit([](auto& V) { V.Kommazahlen = false; }).SetztEtwas());
}

TEST(Vorgaben, Zuweisungen) {
    struct TFall {
        const char* Name;
        std::vector<std::string> Zuweisungen;
        TKlassenvorgaben Erwartet;
        std::string Fehler; // empty: applied
    };
    // Start state of each case. Level 7 and class 4b show what an assignment leaves alone:
    // "stufe=" removes the 7 and keeps the 4b.
    const TKlassenvorgaben Vorher = Mit([](auto& V) {
        V.Stufe = 7;
        V.Klasse = "4b";
    });
    // The texts are stricter than the file: "stufe= 2" is an error here, although the file accepts
    // blanks around a value. An unknown key is an error too, not just an ignored line.
    const std::vector<TFall> Faelle = {
        {"Alle",
         {"stufe=2", "sekunden=10", "kommazahlen=nein", "modus=Wettbewerb", "minuten=1",
          "art=Addition", "gesperrt=ja", "klasse=4a"},
         Alle(),
         ""},
        {"OhneRuecksichtAufGross",
         {"STUFE=3", "Modus=training", "gesperrt=Nein"},
         Mit([](auto& V) {
             V.Stufe = 3;
             V.Modus = "Training";
             V.Gesperrt = false;
             V.Klasse = "4b";
         }),
         ""},
        {"LeererWertEntfernt", {"stufe="}, Mit([](auto& V) { V.Klasse = "4b"; }), ""},
        {"Keine", {}, Vorher, ""},
        {"UnbekannterSchluessel",
         {"stufe=2", "farbe=rot"},
         Vorher,
         "Unbekannte Vorgabe \"farbe=rot\"; Fribo kennt stufe, sekunden, kommazahlen, modus, "
         "minuten, art, gesperrt, klasse."},
        {"OhneGleichheitszeichen",
         {"stufe"},
         Vorher,
         "Die Vorgabe \"stufe\" hat nicht die Form Schlüssel=Wert, etwa stufe=2."},
        // All or nothing: the good first text is not applied either.
        {"UngueltigerWert",
         {"stufe=2", "sekunden=zehn"},
         Vorher,
         "Ungültige Vorgabe \"sekunden=zehn\": sekunden muss eine ganze Zahl von 3 bis 30 "
         "sein."},
        {"LeerzeichenImWert", {"stufe= 2"}, Vorher, "stufe muss"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TKlassenvorgaben V = Vorher;
        if (Fall.Fehler.empty()) {
            WendeZuweisungenAn(V, Fall.Zuweisungen);
        } else {
            try {
                WendeZuweisungenAn(V, Fall.Zuweisungen);
                // Reached only when nothing was thrown; without it a missing error would go
                // unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const TUngueltigeVorgabe& Fehler) {
                EXPECT_NE(std::string(Fehler.what()).find(Fall.Fehler), std::string::npos)
                    << Fehler.what();
            }
        }
        // Runs after success and after an error. For the error cases Erwartet equals Vorher, which
        // proves that a failed call changed nothing.
        EXPECT_EQ(V, Fall.Erwartet) << ZeilenDerVorgaben(V);
    }
}

TEST(Vorgaben, DateiNebenDerRangliste) {
    EXPECT_EQ(VorgabendateiBei("/schule/4a/sieger.txt"), "/schule/4a/vorgaben.txt");
    // A ranking file without a folder gives a bare file name, so both stay relative to the same
    // working directory.
    EXPECT_EQ(VorgabendateiBei("sieger.txt"), "vorgaben.txt");
}

// GoogleTest builds a new fixture for each test, so each one starts with its own directory.
class Vorgabendatei : public ::testing::Test {
protected:
    TTestVerzeichnis Verzeichnis;
    // Only builds the path; the file exists once a test writes it or puts a folder there.
    std::string Datei() const { return (Verzeichnis.Pfad() / VORGABEN_DATEINAME).string(); }
    // Nothing but the settings file is left in the folder.
    void PruefeNurDieDatei() const {
        EXPECT_EQ(Eintraege(Verzeichnis.Pfad()), std::vector<std::string>{VORGABEN_DATEINAME});
    }
};

TEST_F(Vorgabendatei, Lesen) {
    // No file has been written yet: a missing file means no settings and is not a problem to
    // report.
    EXPECT_EQ(LiesKlassenvorgaben(Datei()).Vorgaben, TKlassenvorgaben{});
    EXPECT_TRUE(LiesKlassenvorgaben(Datei()).Probleme.empty());

    SchreibeDatei(Datei(), FormatiereVorgaben(Alle()));
    const TGeleseneVorgaben Gelesen = LiesKlassenvorgaben(Datei());
    EXPECT_EQ(Gelesen.Vorgaben, Alle());
    EXPECT_TRUE(Gelesen.Probleme.empty()) << Gelesen.Meldung();
}

// A file of a megabyte of lines is too large, seen from its head.
TEST_F(Vorgabendatei, GrosseDateiVerworfen) {
    // Goes over both limits, the size and the number of lines.
    std::string Inhalt = KOPF;
    while (Inhalt.size() < 1024 * 1024)
        Inhalt += "stufe=2\n";
    SchreibeDatei(Datei(), Inhalt);
    const TGeleseneVorgaben Gelesen = LiesKlassenvorgaben(Datei());
    EXPECT_TRUE(Gelesen.Verworfen);
    EXPECT_EQ(Gelesen.Vorgaben, TKlassenvorgaben{});
    // One message for the whole file: the many repeated "stufe=2" lines must not each be reported
    // as duplicates.
    ASSERT_EQ(Gelesen.Probleme.size(), 1u);
    EXPECT_NE(
        Gelesen.Probleme[0].find("\"" + Datei() + "\" werden nicht beachtet: sie sind zu groß"),
        std::string::npos)
        << Gelesen.Probleme[0];
}

// A folder in the file's place reads as no file.
TEST_F(Vorgabendatei, OrdnerStattDatei) {
    std::filesystem::create_directory(Datei());
    const TGeleseneVorgaben Gelesen = LiesKlassenvorgaben(Datei());
    EXPECT_EQ(Gelesen.Vorgaben, TKlassenvorgaben{});
    EXPECT_FALSE(Gelesen.Verworfen);
}

TEST_F(Vorgabendatei, AendernLegtAnUndBehaeltDenRest) {
    // Returns a change function for AendereKlassenvorgaben. The inner lambda captures the list by
    // value, because the parameter is gone once Setze has returned.
    const auto Setze = [](std::vector<std::string> Zuweisungen) {
        return [Zuweisungen](TKlassenvorgaben& V) { WendeZuweisungenAn(V, Zuweisungen); };
    };
    // The file does not exist yet, so the change starts from empty settings, creates the file and
    // returns the settings after the change.
    EXPECT_EQ(AendereKlassenvorgaben(Datei(), Setze({"stufe=2", "klasse=4a"})), Mit([](auto& V) {
                  V.Stufe = 2;
                  V.Klasse = "4a";
              }));
    EXPECT_EQ(LiesDatei(Datei()), KOPF + "stufe=2\nklasse=4a\n");
    PruefeNurDieDatei();

    // A line Fribo does not know goes; the settings it knows stay.
    SchreibeDatei(Datei(), KOPF + "farbe=rot\nklasse=4a\nstufe=2\n");
    // The empty value removes stufe, and gesperrt is written before klasse because the order of
    // keys is fixed, not that of the old file.
    AendereKlassenvorgaben(Datei(), Setze({"gesperrt=ja", "stufe="}));
    EXPECT_EQ(LiesDatei(Datei()), KOPF + "gesperrt=ja\nklasse=4a\n");
    PruefeNurDieDatei();
}

// What a killed write left beside the file goes at the next change; anything else stays.
TEST_F(Vorgabendatei, AendernRaeumtRestAuf) {
    const std::filesystem::path Rest = Datei() + ".a1b2c3";
    // Both names have the same form, the file name with a dot and six characters. What differs in
    // kind is the content: the first starts with the settings header, this one is foreign text and
    // has to survive.
    const std::filesystem::path Fremd = Datei() + ".x9y8z7";
    SchreibeDatei(Rest, KOPF + "stufe=2\n");
    SchreibeDatei(Fremd, "Notizen\n");
    AendereKlassenvorgaben(Datei(), [](TKlassenvorgaben& V) { V.Stufe = 3; });
    EXPECT_EQ(Eintraege(Verzeichnis.Pfad()),
              (std::vector<std::string>{VORGABEN_DATEINAME, "vorgaben.txt.x9y8z7"}));
    EXPECT_EQ(LiesDatei(Fremd), "Notizen\n");
}

TEST_F(Vorgabendatei, AendernLaesstDieDateiBeiFehlern) {
    struct TFall {
        const char* Name;
        std::string Vorher;
        std::vector<std::string> Zuweisungen;
        std::string Meldung;
    };
    // A change rewrites the file from the settings it understood, so a file that is refused must
    // stop it, or its content would be lost; the newer version even holds a key that would be
    // dropped. Binaer passes the length 3 because its text starts with a zero byte, which would
    // otherwise end it at once.
    const std::vector<TFall> Faelle = {
        {"Fremd", "Meine Notizen\nstufe=2\n", {"stufe=3"}, "keine Vorgabendatei"},
        {"NeuereFassung", "Fribo-Vorgaben 2\nstufe=2\nfarbe=rot\n", {"stufe=3"}, "Fassung 2"},
        {"Binaer", std::string("\0\x01\x02", 3), {"stufe=3"}, "Binärdaten"},
        {"UngueltigeZuweisung", KOPF + "stufe=2\n", {"stufe=11"}, "Ungültige Vorgabe"},
    };
    for (const TFall& Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        SchreibeDatei(Datei(), Fall.Vorher);
        try {
            // The first three cases fail on the file's content, the last one inside the change
            // function, whose exception has to come through to the caller.
            AendereKlassenvorgaben(
                Datei(), [&](TKlassenvorgaben& V) { WendeZuweisungenAn(V, Fall.Zuweisungen); });
            ADD_FAILURE() << "no error";
        } catch (const TFehler& Fehler) {
            EXPECT_NE(std::string(Fehler.what()).find(Fall.Meldung), std::string::npos)
                << Fehler.what();
        }
        // The bytes must be unchanged, and the check after it makes sure that the failed attempt
        // left no second file in the folder.
        EXPECT_EQ(LiesDatei(Datei()), Fall.Vorher);
        PruefeNurDieDatei();
    }
}

} // namespace
