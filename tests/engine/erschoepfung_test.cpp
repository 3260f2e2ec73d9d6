// When every task the mode can draw has been answered right, the exercise ends at once as a
// normal end; when few tasks are left open, posing a task stays bounded.

#include "testumgebung.h"

#include <algorithm>

namespace fribo::test {
namespace {

// A task by its operator and the offsets of its two draws above the level minimum.
struct TZug {
    int Op;
    int U;
    int V;
    bool operator==(const TZug&) const = default;
};

struct TErschoepfungsfall {
    const char* Art;
    bool Komma;
    int Pool; // tasks at level 1
};

void PrintTo(const TErschoepfungsfall& Fall, std::ostream* Ausgabe) {
    *Ausgabe << Fall.Art << (Fall.Komma ? " mit Kommazahlen" : "");
}

class Erschoepfung : public TRechentrainerTest,
                     public ::testing::WithParamInterface<TErschoepfungsfall> {
protected:
    // The operators of a kind; the first is the one a draw of 0 gives.
    static std::vector<int> Operatoren(const std::string& Art) {
        if (Art == "Addition")
            return {1};
        if (Art == "Subtraktion")
            return {2};
        if (Art == "Multiplikation")
            return {3};
        if (Art == "Division")
            return {4};
        if (Art == "Strichrechnung")
            return {1, 2};
        return {3, 4};
    }
    // Every distinct task of the pool at level 1. Subtraction pairs are unordered, so only
    // drawn pairs with U >= V are listed.
    static std::vector<TZug> Pool(const std::string& Art, bool Komma) {
        std::vector<TZug> Zuege;
        for (const int Op : Operatoren(Art)) {
            const int Zeilen = Op <= 2 ? (Komma ? 498 : 48) : (Komma ? 98 : 8);
            const int Spalten = Op <= 2 ? Zeilen : 8;
            for (int U = 0; U < Zeilen; ++U)
                for (int V = 0; V < (Op == 2 ? U + 1 : Spalten); ++V)
                    Zuege.push_back({Op, U, V});
        }
        return Zuege;
    }
    void Gib(const std::string& Art, bool Komma, const TZug& Zug) {
        const std::vector<int> Ops = Operatoren(Art);
        if (Ops.size() > 1)
            Zufall.Gib(static_cast<int>(Ops.size()), Zug.Op - Ops.front());
        Zufall.Gib(Zug.Op <= 2 ? (Komma ? 498 : 48) : (Komma ? 98 : 8), Zug.U);
        Zufall.Gib(Zug.Op <= 2 ? (Komma ? 498 : 48) : 8, Zug.V);
    }
};

TEST_P(Erschoepfung, LastRightAnswerEndsTheExerciseAtOnceWithTheReport) {
    const TErschoepfungsfall& Fall = GetParam();
    const std::vector<TZug> Zuege = Pool(Fall.Art, Fall.Komma);
    ASSERT_EQ(static_cast<int>(Zuege.size()), Fall.Pool);
    Uebergib("Training", Fall.Art, 1, 30, 300, Fall.Komma);
    Gib(Fall.Art, Fall.Komma, Zuege[0]);
    Trainer.Button1Click();
    for (std::size_t i = 0; i < Zuege.size(); ++i) {
        ASSERT_TRUE(Trainer.UebungLaeuft()) << "ended early before task " << i;
        if (i + 1 < Zuege.size())
            Gib(Fall.Art, Fall.Komma, Zuege[i + 1]);
        Antworte(RichtigeAntwort());
        ASSERT_TRUE(Zufall.Ziehungen.empty()) << "task " << i;
    }
    EXPECT_FALSE(Trainer.UebungLaeuft());
    EXPECT_EQ(Zufall.AnzahlZiehungen, Fall.Pool * (Operatoren(Fall.Art).size() > 1 ? 3 : 2));
    ASSERT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(Anzeige.Berichte[0].Label4, std::to_string(Fall.Pool));
    EXPECT_EQ(Anzeige.Berichte[0].Label9, std::to_string(Fall.Pool));
    EXPECT_EQ(Anzeige.Berichte[0].Label17, "100 %");
    EXPECT_FALSE(Fenster.Sichtbar);
    EXPECT_FALSE(Fenster.TimerAktiv);
    EXPECT_TRUE(Fenster.StartAktiv);
    EXPECT_FALSE(Fenster.EingabeAktiv);
    EXPECT_EQ(Fenster.Label(TLabel::Label12), std::to_string(Fall.Pool));
}

INSTANTIATE_TEST_SUITE_P(Stufe1, Erschoepfung,
                         ::testing::Values(TErschoepfungsfall{"Multiplikation", false, 64},
                                           TErschoepfungsfall{"Division", false, 64},
                                           TErschoepfungsfall{"Punktrechnung", false, 128},
                                           TErschoepfungsfall{"Subtraktion", false, 1176},
                                           TErschoepfungsfall{"Addition", false, 2304},
                                           TErschoepfungsfall{"Division", true, 784}));

struct TRestfall {
    const char* Art;
    std::vector<TZug> Offen; // left open, in pool order
    std::vector<const char*> Angezeigt;
};

class Restaufgaben : public Erschoepfung {};

// All but two tasks solved; then every draw hits a solved one. After 1000 rejected draws
// the task is picked among the open ones with one draw below their number.
TEST_F(Restaufgaben, AfterThousandRejectedDrawsAnOpenTaskIsPicked) {
    const TRestfall Faelle[] = {
        {"Multiplikation", {{3, 7, 6}, {3, 7, 7}}, {"9 * 8", "9 * 9"}},
        {"Subtraktion", {{2, 30, 10}, {2, 47, 47}}, {"32 - 12", "49 - 49"}},
        {"Punktrechnung", {{3, 3, 4}, {4, 5, 6}}, {"5 * 6", "56 : 8"}},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Art);
        std::vector<TZug> Zuege = Pool(Fall.Art, false);
        std::erase_if(Zuege, [&](const TZug& Zug) {
            return std::find(Fall.Offen.begin(), Fall.Offen.end(), Zug) != Fall.Offen.end();
        });
        Uebergib("Training", Fall.Art);
        Gib(Fall.Art, false, Zuege[0]);
        Trainer.Button1Click();
        // Solve all but the last of them; its answer comes with the first pick below.
        for (std::size_t i = 0; i + 1 < Zuege.size(); ++i) {
            Gib(Fall.Art, false, Zuege[i + 1]);
            Antworte(RichtigeAntwort());
        }
        ASSERT_TRUE(Zufall.Ziehungen.empty());

        // The second open task first, then the one left.
        const int DrawsPerTask = Operatoren(Fall.Art).size() > 1 ? 3 : 2;
        for (const auto& [Anzahl, Wahl, Text] :
             {std::tuple{2, 1, Fall.Angezeigt[1]}, std::tuple{1, 0, Fall.Angezeigt[0]}}) {
            for (int Durchgang = 0; Durchgang < 1000; ++Durchgang)
                Gib(Fall.Art, false, Zuege[0]);
            Zufall.Gib(Anzahl, Wahl);
            const int Vorher = Zufall.AnzahlZiehungen;
            Antworte(RichtigeAntwort());
            EXPECT_EQ(Zufall.AnzahlZiehungen - Vorher, 1000 * DrawsPerTask + 1);
            EXPECT_EQ(Fenster.Aufgabe(), Text);
            ASSERT_TRUE(Zufall.Ziehungen.empty());
        }
        Antworte(RichtigeAntwort());
        EXPECT_FALSE(Trainer.UebungLaeuft());
        EXPECT_TRUE(Zufall.Ziehungen.empty());
        Anzeige.Berichte.clear();
    }
}

} // namespace
} // namespace fribo::test
