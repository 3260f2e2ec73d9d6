// The list of judged tasks the engine keeps for the task record: texts as shown, answers as
// typed, verdicts and answer times on the injected steady clock.

#include "testumgebung.h"

namespace fribo::test {
namespace {

using namespace std::chrono_literals;

class Aufgabenliste : public TRechentrainerTest {
protected:
    void Warte(std::chrono::milliseconds Dauer) { Stoppuhrzeit += Dauer; }
};

TEST_F(Aufgabenliste, KeepsEveryJudgedTaskAsShownWithVerdictAndTime) {
    // A competition with decimals at level 1: operator draw, then both operands.
    Uebergib("Wettbewerb", "Addition", 1, 30, 300, true, "Lena");
    Zufall.Gib(4, 2); // 4,7 * 3
    Zufall.Gib(98, 45);
    Zufall.Gib(8, 1);
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "4,7 * 3");
    Warte(1234ms);
    Zufall.Gib(4, 0); // 44,2 + 37,3
    Zufall.Gib(498, 440);
    Zufall.Gib(498, 371);
    Antworte("14,1");
    ASSERT_EQ(Fenster.Aufgabe(), "44,2 + 37,3");
    Warte(4000ms);
    Zufall.Gib(4, 1); // 44,2 - 37,3: the difference is shown rounded, 6,9
    Zufall.Gib(498, 440);
    Zufall.Gib(498, 371);
    Antworte("81");
    Warte(500ms);
    Zufall.Gib(4, 3); // 14,1 : 3
    Zufall.Gib(98, 45);
    Zufall.Gib(8, 1);
    Antworte("6,9x");
    ASSERT_EQ(Fenster.Aufgabe(), "14,1 : 3");
    // Not answered: the time runs out at the thirtieth tick.
    Zufall.Gib(4, 2);
    Zufall.Gib(98, 0);
    Zufall.Gib(8, 0);
    for (int Sekunde = 0; Sekunde < 30; ++Sekunde) {
        Warte(1000ms);
        Trainer.Timer1Timer();
    }
    ASSERT_EQ(Fenster.Label(TLabel::Label4), "Zeit aus, 14,1 : 3 = 4,7");

    const std::vector<TAufgabenEintrag> Erwartet = {
        {"*", "4,7", "3", "14,1", TUrteil::Richtig, 1234},
        {"+", "44,2", "37,3", "81", TUrteil::Falsch, 4000},
        {"-", "44,2", "37,3", "6,9x", TUrteil::Unlesbar, 500},
        {":", "14,1", "3", "", TUrteil::ZeitAus, 30000},
    };
    EXPECT_EQ(Trainer.GibMirAufgaben(), Erwartet);
    EXPECT_EQ(Trainer.GibMirUebungsangaben(), (TUebungsangaben{"Lena", "", 1, 30, true}));

    // A new exercise starts with an empty list.
    Trainer.Button2Click();
    Uebergib("Training", "Multiplikation", 2, 10, 60, false, "Max");
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Trainer.Button1Click();
    EXPECT_TRUE(Trainer.GibMirAufgaben().empty());
    EXPECT_EQ(Trainer.GibMirUebungsangaben(), (TUebungsangaben{"Max", "", 2, 10, false}));
}

TEST_F(Aufgabenliste, HoldsTheJudgedTasksWhenTheReportIsMadeButNotTheOneLeftOnScreen) {
    std::vector<TAufgabenEintrag> BeimBericht;
    Anzeige.BeimBericht = [&] { BeimBericht = Trainer.GibMirAufgaben(); };
    Uebergib("Training", "Multiplikation", 1, 30, 2);
    Zufall.Gib(8, 5); // 7 * 4
    Zufall.Gib(8, 2);
    Trainer.Button1Click();
    Warte(800ms);
    Zufall.Gib(8, 1); // 3 * 3, still on screen when the exercise ends
    Zufall.Gib(8, 1);
    Antworte("28");
    Fenster.Eingabe = "9";
    Ticke(2);
    ASSERT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(BeimBericht,
              (std::vector<TAufgabenEintrag>{{"*", "7", "4", "28", TUrteil::Richtig, 800}}));
}

} // namespace
} // namespace fribo::test
