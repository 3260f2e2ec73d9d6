// The compact rows of a ranking file: the one-pass reader gives exactly what the line reader
// of the core gives (it only adds a quick path for well-formed lines), the lines are numbered
// as the ranking window numbers them, and each pupil's rows are found by the name's bytes.

#include "evaluation/ranglistendaten.h"
#include "results/ranglistenzeile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace fribo {
namespace {

struct TGelesen {
    int Nummer;
    std::string Zeile;
    TZeilenwerte Werte;
};

// What the core's own reading gives: FuerJedeZeile and LiesZeile, and the date of field six
// when MitDatum.
std::vector<TGelesen> LiesWieDerKern(const std::string& Inhalt, const TRegionaleEinstellungen& R,
                                     bool MitDatum) {
    const TDatumsleser Leser(R);
    std::vector<TGelesen> Zeilen;
    FuerJedeZeile(Inhalt, [&](int Nummer, std::string_view Zeile) {
        Zeilen.push_back(
            {Nummer, std::string(Zeile),
             ZeilenwerteAus(LiesZeile(Zeile, R.Dezimaltrenner), MitDatum ? &Leser : nullptr)});
    });
    return Zeilen;
}

std::vector<TGelesen> LiesInEinemGang(const std::string& Inhalt, const TRegionaleEinstellungen& R,
                                      bool MitDatum) {
    const TDatumsleser Leser(R);
    std::vector<TGelesen> Zeilen;
    FuerJedeErgebniszeile(Inhalt, R.Dezimaltrenner, MitDatum ? &Leser : nullptr,
                          [&](int Nummer, std::string_view Zeile, const TZeilenwerte& Werte) {
                              Zeilen.push_back({Nummer, std::string(Zeile), Werte});
                              return true;
                          });
    return Zeilen;
}

// Numbers compared only where they read, as LiesZeile leaves the others unspecified.
void ErwarteGleich(const std::vector<TGelesen>& Kern, const std::vector<TGelesen>& Eigen,
                   const std::string& Inhalt) {
    ASSERT_EQ(Kern.size(), Eigen.size()) << testing::PrintToString(Inhalt);
    for (std::size_t i = 0; i < Kern.size(); ++i) {
        const TGelesen& K = Kern[i];
        const TGelesen& E = Eigen[i];
        SCOPED_TRACE(testing::PrintToString(K.Zeile));
        EXPECT_EQ(E.Nummer, K.Nummer);
        EXPECT_EQ(E.Zeile, K.Zeile);
        EXPECT_EQ(E.Werte.Merkmale, K.Werte.Merkmale);
        EXPECT_EQ(E.Werte.NamensLaenge, K.Werte.NamensLaenge);
        EXPECT_EQ(E.Werte.Zeitpunkt, K.Werte.Zeitpunkt);
        const std::uint8_t M = K.Werte.Merkmale;
        if (M & STUFE_GELESEN) {
            EXPECT_EQ(E.Werte.Stufe, K.Werte.Stufe);
        }
        if (M & RICHTIGE_GELESEN) {
            EXPECT_EQ(E.Werte.AnzahlRichtige, K.Werte.AnzahlRichtige);
        }
        if (M & ERFOLGSZAHL_GELESEN) {
            EXPECT_EQ(E.Werte.Erfolgszahl, K.Werte.Erfolgszahl);
        }
        if (M & QUOTE_GELESEN) {
            EXPECT_EQ(E.Werte.Quote, K.Werte.Quote); // bit for bit
        }
    }
}

const std::string GRUNDZEILEN[] = {
    "Lena;4;18;1250;85,71;14.12.2024 11:13:05",
    "Tim;3;20;980;95,24;15.12.2024",
    "Jürgen;10;0;0;0;01.01.2024 00:00:01",
    "Ann;-3;1;-20;100.0;31.12.2023 23:59:59",
    "Ann; 3 ;1;20;7;d;überzählig",
    "Bad;1;1;300",
    "nur ein Name",
    "Bad;x;1;300;1;d",
    "Bad;1;1;300;1,2,3;d",
    "Max;1;2;3;0,1;14.12.2024 11:13:05;sieben",
    "Max;1;2;3;123456789,123456;14.12.2024 11:13:05",
    "Max;1;2;3;1234567890;14.12.2024 11:13:05",
    "Max;1;2;3;0,1234567;x",
    "Max;999999999;2147483647;2147483648;1e2;31.02.2024",
    "Max;0012;-0;+5;85.;14.12.2024 11:13:05",
    ";1;2;3;4;5",
    "Max;1;2;3;4;",
    "Max;1;2;3;4",
    "Max;;;;;",
};

TEST(Ranglistendaten, OnePassReadsEveryLineAsTheCoreDoes) {
    // The listed lines, joined by carriage returns, with and without end marker and empty
    // lines, under German and English settings.
    std::string Inhalt;
    for (const std::string& Zeile : GRUNDZEILEN)
        Inhalt += Zeile + "\r";
    for (const auto& R : {TRegionaleEinstellungen::Deutsch(), TRegionaleEinstellungen::Englisch()})
        for (const std::string& Variante : {Inhalt + "\x01", Inhalt, "\r\r" + Inhalt + "\r\x01",
                                            Inhalt.substr(0, Inhalt.size() - 1),
                                            std::string("\x01"), std::string(), std::string("\r"),
                                            std::string("a\x01"
                                                        "b\r\x01")})
            for (const bool MitDatum : {true, false})
                ErwarteGleich(LiesWieDerKern(Variante, R, MitDatum),
                              LiesInEinemGang(Variante, R, MitDatum), Variante);
}

TEST(Ranglistendaten, OnePassAgreesWithTheCoreOnDamagedVariants) {
    // Each listed line, bent at random: characters replaced, put in or taken out, from those
    // that matter to the format. Seeded, so that a failure repeats.
    std::mt19937 Zufall(20241214);
    const std::string Zeichen = ";;;0123456789,.- \r\x01\"\nAM:x";
    const auto R = TRegionaleEinstellungen::Deutsch();
    for (int Runde = 0; Runde < 3000; ++Runde) {
        std::string Inhalt;
        for (int k = 0; k < 4; ++k) {
            std::string Zeile = GRUNDZEILEN[Zufall() % std::size(GRUNDZEILEN)];
            const int Aenderungen = static_cast<int>(Zufall() % 3);
            for (int a = 0; a < Aenderungen && !Zeile.empty(); ++a) {
                const std::size_t Stelle = Zufall() % Zeile.size();
                const char Neu = Zeichen[Zufall() % Zeichen.size()];
                switch (Zufall() % 3) {
                case 0:
                    Zeile[Stelle] = Neu;
                    break;
                case 1:
                    Zeile.insert(Zeile.begin() + static_cast<std::ptrdiff_t>(Stelle), Neu);
                    break;
                default:
                    Zeile.erase(Stelle, 1);
                }
            }
            Inhalt += Zeile + "\r";
        }
        if (Zufall() % 2)
            Inhalt += '\x01';
        for (const bool MitDatum : {true, false})
            ErwarteGleich(LiesWieDerKern(Inhalt, R, MitDatum), LiesInEinemGang(Inhalt, R, MitDatum),
                          Inhalt);
        if (HasFailure())
            return;
    }
}

TEST(Ranglistendaten, RowsKeepTheirNumbersAndPupilsTheirRows) {
    const std::string Inhalt = "Lena;4;18;1250;85,71;14.12.2024 11:13:05\r"
                               "\r"
                               "Tim;3;20;980;95,24;15.12.2024\r"
                               "lena;3;20;980;95,24;15.12.2024\r"
                               "Lena;x\r"
                               "Tim;1;2;3;4;5\r"
                               "\x01";
    const TRanglistendaten Daten(Inhalt, TRegionaleEinstellungen::Deutsch());
    ASSERT_EQ(Daten.AnzahlZeilen(), 5u);
    const int Nummern[] = {1, 3, 4, 5, 6};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Daten.Zeile(i).Nummer, Nummern[i]);
    EXPECT_EQ(Daten.Text(4), "Tim;1;2;3;4;5");
    EXPECT_TRUE(Daten.Zeile(3).Beschaedigt());
    EXPECT_EQ(Daten.AnzahlBeschaedigt(), 1u);
    EXPECT_FALSE(Daten.Zeile(4).Beschaedigt());
    EXPECT_EQ(Daten.Zeile(4).Zeitpunkt, KEIN_ZEITPUNKT); // readable numbers, unreadable date
    EXPECT_EQ(Daten.Felder(0).Feld[5], "14.12.2024 11:13:05");

    // Three pupils: the name's bytes decide, so "lena" is not "Lena".
    ASSERT_EQ(Daten.AnzahlSpieler(), 3u);
    const auto Zeilen = [&](std::string_view Name) {
        const std::int64_t Nr = Daten.SucheSpieler(Name);
        if (Nr < 0)
            return std::vector<std::uint32_t>{};
        const auto Liste = Daten.ZeilenVon(static_cast<std::uint32_t>(Nr));
        return std::vector<std::uint32_t>(Liste.begin(), Liste.end());
    };
    EXPECT_EQ(Zeilen("Lena"), (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(Zeilen("Tim"), (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(Zeilen("lena"), (std::vector<std::uint32_t>{2}));
    EXPECT_TRUE(Zeilen("LENA").empty());
}

TEST(Ranglistendaten, ALargeFileReadInPartsGivesTheRowsOfOnePass) {
    // Over 8 MiB, so that the content is read in parts on several threads where the computer
    // has them: numbers, names and line numbers must come out as in one pass, also where
    // empty and damaged lines meet a part's border.
    std::mt19937 Zufall(7);
    const std::string Datumstexte[] = {"14.12.2024 11:13:05", "29.02.2024", "30.02.2024 10:00:00"};
    std::string Inhalt;
    while (Inhalt.size() < (std::size_t{9} << 20)) {
        const unsigned Wurf = Zufall() % 1000;
        if (Wurf < 3)
            Inhalt += std::string(1 + Wurf, '\r');
        else if (Wurf < 5)
            Inhalt += "Kaputt " + std::to_string(Wurf) + ";x\r";
        else
            Inhalt += "Schüler " + std::to_string(Zufall() % 40) + ";" +
                      std::to_string(1 + Zufall() % 10) + ";20;" + std::to_string(Zufall() % 5000) +
                      ";85,71;" + Datumstexte[Wurf % 3] + "\r";
    }
    Inhalt += '\x01';
    const auto R = TRegionaleEinstellungen::Deutsch();
    const std::vector<TGelesen> Einzeln = LiesInEinemGang(Inhalt, R, true);
    const TRanglistendaten Daten(Inhalt, R);
    ASSERT_EQ(Daten.AnzahlZeilen(), Einzeln.size());
    std::vector<std::string> Namen; // in the order they first appear
    for (std::size_t i = 0; i < Einzeln.size(); ++i) {
        const TErgebniszeile Zeile = Daten.Zeile(i);
        const TGelesen& Soll = Einzeln[i];
        const std::string Name = Soll.Zeile.substr(0, Soll.Werte.NamensLaenge);
        if (std::find(Namen.begin(), Namen.end(), Name) == Namen.end())
            Namen.push_back(Name);
        ASSERT_EQ(Zeile.Nummer, Soll.Nummer) << i;
        ASSERT_EQ(Daten.Text(i), Soll.Zeile) << i;
        ASSERT_EQ(Zeile.Merkmale, Soll.Werte.Merkmale) << i;
        ASSERT_EQ(Zeile.Erfolgszahl, Soll.Werte.Erfolgszahl) << i;
        ASSERT_EQ(Zeile.Zeitpunkt, Soll.Werte.Zeitpunkt) << i;
        ASSERT_EQ(Daten.Spieler(Zeile.SpielerNr), Name) << i;
    }
    ASSERT_EQ(Daten.AnzahlSpieler(), Namen.size());
    EXPECT_EQ(Daten.AnzahlBeschaedigt(), static_cast<std::size_t>(std::count_if(
                                             Einzeln.begin(), Einzeln.end(), [](const TGelesen& G) {
                                                 return G.Werte.Merkmale != ALLES_GELESEN;
                                             })));
    for (std::uint32_t Nr = 0; Nr < Namen.size(); ++Nr) {
        EXPECT_EQ(Daten.Spieler(Nr), Namen[Nr]);
        for (const std::uint32_t i : Daten.ZeilenVon(Nr))
            EXPECT_EQ(Daten.Zeile(i).SpielerNr, Nr);
    }
    // The moments of every row, read at once for a sort by date, are each row's own.
    const std::vector<TZeitschluessel>& Zeitpunkte = Daten.Zeitpunkte();
    ASSERT_EQ(Zeitpunkte.size(), Einzeln.size());
    for (std::size_t i = 0; i < Einzeln.size(); ++i)
        ASSERT_EQ(Zeitpunkte[i], Einzeln[i].Werte.Zeitpunkt) << i;
    EXPECT_EQ(Daten.Zeile(5).Zeitpunkt, Einzeln[5].Werte.Zeitpunkt);
}

TEST(Ranglistendaten, ManyPupilsStayApart) {
    // Enough names to make the hash table grow several times.
    std::string Inhalt;
    for (int i = 0; i < 5000; ++i)
        Inhalt += "Schüler " + std::to_string(i % 1000) + ";1;2;3;4;14.12.2024\r";
    const TRanglistendaten Daten(Inhalt + "\x01", TRegionaleEinstellungen::Deutsch());
    ASSERT_EQ(Daten.AnzahlSpieler(), 1000u);
    for (const int k : {0, 1, 499, 999}) {
        const std::int64_t Nr = Daten.SucheSpieler("Schüler " + std::to_string(k));
        ASSERT_GE(Nr, 0);
        const auto Liste = Daten.ZeilenVon(static_cast<std::uint32_t>(Nr));
        ASSERT_EQ(Liste.size(), 5u);
        for (std::size_t j = 0; j < Liste.size(); ++j)
            EXPECT_EQ(Liste[j], static_cast<std::uint32_t>(k + 1000 * static_cast<int>(j)));
    }
    EXPECT_EQ(Daten.SucheSpieler("Schüler 1000"), -1);
}

TEST(Ranglistendaten, NamesAreToldApartByAllTheirBytes) {
    // Names alike in their first 8 or 16 bytes (two also in length), of those lengths and one
    // more, empty, and one at the very end of the content, where fewer than 16 bytes follow.
    const std::vector<std::string> Namen = {"Anna-Lena Schmidt-Müller",
                                            "Anna-Lena Schmidt-Meier",
                                            "Anna-Lena Schmidt-Maier",
                                            "Anna-Lena Schmid",
                                            "Anna-Lena Schmidt",
                                            "12345678",
                                            "12345678X",
                                            "1234567",
                                            "",
                                            "Ömer"};
    std::string Inhalt;
    for (int Runde = 0; Runde < 2; ++Runde)
        for (const std::string& Name : Namen)
            Inhalt += Name + ";1;2;3;4;14.12.2024\r";
    Inhalt += "Ömer";
    const TRanglistendaten Daten(Inhalt, TRegionaleEinstellungen::Deutsch());
    ASSERT_EQ(Daten.AnzahlSpieler(), Namen.size());
    for (std::size_t k = 0; k < Namen.size(); ++k) {
        SCOPED_TRACE(Namen[k]);
        const std::int64_t Nr = Daten.SucheSpieler(Namen[k]);
        ASSERT_EQ(Nr, static_cast<std::int64_t>(k));
        EXPECT_EQ(Daten.Spieler(static_cast<std::uint32_t>(Nr)), Namen[k]);
        const auto Liste = Daten.ZeilenVon(static_cast<std::uint32_t>(Nr));
        EXPECT_EQ(Liste.size(), Namen[k] == "Ömer" ? 3u : 2u);
    }
    EXPECT_EQ(Daten.SucheSpieler("Anna-Lena Schmidt-Müllers"), -1);
    EXPECT_EQ(Daten.SucheSpieler("123456789"), -1);

    // Many names that differ only after their first 16 bytes, so that searches meet in the
    // hash table.
    std::string Gleichlang;
    for (int k = 0; k < 600; ++k)
        Gleichlang += "Anna-Lena Schmid" + std::to_string(100 + k % 300) + ";1;2;3;4;5\r";
    const TRanglistendaten Viele(Gleichlang, TRegionaleEinstellungen::Deutsch());
    ASSERT_EQ(Viele.AnzahlSpieler(), 300u);
    for (int k = 0; k < 300; ++k)
        ASSERT_EQ(Viele.SucheSpieler("Anna-Lena Schmid" + std::to_string(100 + k)), k);
}

} // namespace
} // namespace fribo
