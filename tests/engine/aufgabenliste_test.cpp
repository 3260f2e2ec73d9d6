// The list of judged tasks the engine keeps for the task record: texts as shown, answers as
// typed, verdicts and answer times on the injected steady clock.

#include "testumgebung.h"

#include "gemeinsam/dateien.h"
#include "results/aufgabenordner.h"

namespace fribo::test {
namespace {

using namespace std::chrono_literals;

// Plays exercises against the scripted window and reads back the list of judged tasks the engine
// collected. Judging an answer poses the next task at once, so where tasks are drawn, the draws
// for one must be queued before the task ahead of it is answered. Answer times come from
// Stoppuhrzeit, which the tests move with Warte, while timer ticks are sent separately. The later
// tests carry the list on into the text record, work out a pupil's box from it and let the engine
// practise that box.
class Aufgabenliste : public TRechentrainerTest {
protected:
    void Warte(std::chrono::milliseconds Dauer) { Stoppuhrzeit += Dauer; }
    // A practice's tasks go into the record beside an existing ranking file.
    static constexpr const char* RANGLISTE = "Zorro;1;1;10;50;14.12.2024 11:13:05\r\x01";
    void LegeRanglisteAn() { testhilfen::SchreibeDatei(Verzeichnis / "sieger.txt", RANGLISTE); }
};

TEST_F(Aufgabenliste, KeepsEveryJudgedTaskAsShownWithVerdictAndTime) {
    // A competition with decimals at level 1: operator draw, then both operands.
    Uebergib("Wettbewerb", "Addition", 1, 30, 300, true, "Lena");
    // Draw 2 of 4 picks "*". With decimals the first factor is (2 + 45) / 10 = 4,7, the second
    // stays whole: 2 + 1 = 3.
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
    // A division is drawn through its product: 4,7 and 3 again, posed as 14,1 : 3 with the result
    // 4,7.
    Zufall.Gib(4, 3); // 14,1 : 3
    Zufall.Gib(98, 45);
    Zufall.Gib(8, 1);
    Antworte("6,9x");
    ASSERT_EQ(Fenster.Aufgabe(), "14,1 : 3");
    // Not answered: the time runs out at the thirtieth tick.
    Zufall.Gib(4, 2);
    // The timeout poses a further task, 0,2 * 2. It needs draws too, or the scripted source fails
    // the test.
    Zufall.Gib(98, 0);
    Zufall.Gib(8, 0);
    for (int Sekunde = 0; Sekunde < 30; ++Sekunde) {
        // A tick does not move the steady clock, so both advance together; the 30 waits make up
        // the 30000 ms expected below.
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
    // Four entries, although a fifth task is already on screen: a task enters the list when it is
    // judged, not when it is posed.
    EXPECT_EQ(Trainer.GibMirAufgaben(), Erwartet);
    // The second field is the time stamp, which is still empty in what the engine hands out.
    EXPECT_EQ(Trainer.GibMirUebungsangaben(), (TUebungsangaben{"Lena", "", 1, 30, true}));

    // A new exercise starts with an empty list.
    Trainer.Button2Click();
    Uebergib("Training", "Multiplikation", 2, 10, 60, false, "Max");
    // The bounds at level 2 do not matter here, only that one task is posed.
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
    Trainer.Button1Click();
    EXPECT_TRUE(Trainer.GibMirAufgaben().empty());
    EXPECT_EQ(Trainer.GibMirUebungsangaben(), (TUebungsangaben{"Max", "", 2, 10, false}));
}

TEST_F(Aufgabenliste, HoldsTheJudgedTasksWhenTheReportIsMadeButNotTheOneLeftOnScreen) {
    std::vector<TAufgabenEintrag> BeimBericht;
    // Copies the list from inside the report call, which shows that the last verdict is already in
    // it at that moment.
    Anzeige.BeimBericht = [&] { BeimBericht = Trainer.GibMirAufgaben(); };
    // A total of 2 seconds, so the two ticks below end the exercise long before the 30 seconds per
    // task are over.
    Uebergib("Training", "Multiplikation", 1, 30, 2);
    Zufall.Gib(8, 5); // 7 * 4
    Zufall.Gib(8, 2);
    Trainer.Button1Click();
    Warte(800ms);
    Zufall.Gib(8, 1); // 3 * 3, still on screen when the exercise ends
    Zufall.Gib(8, 1);
    Antworte("28");
    // The right answer to 3 * 3, typed but not confirmed with the button: it must not be judged
    // when the time ends.
    Fenster.Eingabe = "9";
    Ticke(2);
    ASSERT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(BeimBericht,
              (std::vector<TAufgabenEintrag>{{"*", "7", "4", "28", TUrteil::Richtig, 800}}));
}

// Takes the operands as texts in German notation, as the record holds them.
TUebungsaufgabe Kastenaufgabe(const char* Zahl1, const char* Op, const char* Zahl2) {
    TUebungsaufgabe Aufgabe;
    Aufgabe.Operator = Op;
    Aufgabe.Zahl1 = Zahl1;
    Aufgabe.Zahl2 = Zahl2;
    return Aufgabe;
}

TEST_F(Aufgabenliste, PracticePosesTheBoxUntilEachTaskWasAnsweredRightAndQuick) {
    const std::vector<TUebungsaufgabe> Kasten = {Kastenaufgabe("7", "*", "8"),
                                                 Kastenaufgabe("54", ":", "9"),
                                                 Kastenaufgabe("44,2", "-", "37,3")};
    LegeRanglisteAn();
    ASSERT_TRUE(Trainer.InitFehleruebung("Lena", 1, 10, "Alle", 300, Kasten));
    EXPECT_TRUE(Fenster.Sichtbar);
    EXPECT_EQ(Fenster.Titel, "Fribo-Fehler üben Alle Stufe 1");
    // No draw is queued: a draw would fail the test.
    Trainer.Button1Click();
    std::vector<std::string> Gestellt;
    // Notes the task before answering, because the answer replaces it on screen.
    const auto Beantworte = [&](const std::string& Antwort, std::chrono::milliseconds Dauer) {
        Gestellt.push_back(Fenster.Aufgabe());
        Warte(Dauer);
        Antworte(Antwort);
    };
    Beantworte("56", 1000ms);  // done
    Beantworte("7", 1000ms);   // wrong: again after the others
    // One millisecond over the limit. The same task with 3000 ms below counts as quick, so exactly
    // 3 seconds is still in time.
    Beantworte("6,9", 3001ms); // right but slow: again
    Beantworte("6", 2000ms);   // done
    // One task is left in the round: 54 : 9 came back and is done, 44,2 - 37,3 is waiting for its
    // second turn.
    ASSERT_TRUE(Trainer.UebungLaeuft());
    Beantworte("6,9", 3000ms); // done: the last one
    EXPECT_EQ(Gestellt, (std::vector<std::string>{"7 * 8", "54 : 9", "44,2 - 37,3", "54 : 9",
                                                  "44,2 - 37,3"}));
    EXPECT_FALSE(Trainer.UebungLaeuft());
    EXPECT_EQ(Anzeige.Berichte.size(), 1u);
    // A practice makes a report but no ranking: nothing is displayed, and the ranking file keeps
    // its exact bytes.
    EXPECT_TRUE(Anzeige.Ranglisten.empty());
    EXPECT_EQ(testhilfen::LiesDatei(Verzeichnis / "sieger.txt"), RANGLISTE);
    ASSERT_EQ(Trainer.GibMirAufgaben().size(), 5u);
    EXPECT_EQ(Trainer.GibMirAufgaben()[1],
              (TAufgabenEintrag{":", "54", "9", "7", TUrteil::Falsch, 1000}));
    // The slow answer counts as right here even though its task is posed again: 56, 6,9, 6 and 6,9
    // make four.
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlKorrekt, 4);
    // Every answer is in the record, stamped by the clock as a ranking line.
    const TGelesenesProtokoll Protokoll =
        LiesAufgabenprotokoll(LiesKlassenprotokoll((Verzeichnis / "sieger.txt").string()).Inhalt);
    ASSERT_EQ(Protokoll.Zeilen.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Protokoll.Zeilen[i].Aufgabe, Trainer.GibMirAufgaben()[i]);
        // The stamp comes from the fixed wall clock, which Warte does not move, so all five lines
        // carry the same one.
        EXPECT_EQ(Protokoll.Zeilen[i].Uebung,
                  (TUebungsangaben{"Lena",
                                   FormatiereZeitstempel(testhilfen::FesteZeit(),
                                                         TRegionaleEinstellungen::Deutsch()),
                                   1, 10, false}));
    }
}

TEST_F(Aufgabenliste, PracticeWithNothingToPoseShowsNoWindow) {
    // An empty box, and one whose tasks all drop out: an unknown operator, an operand that is no
    // number, a division by zero and a product too large for a double.
    const std::vector<std::vector<TUebungsaufgabe>> Faelle = {
        {},
        {Kastenaufgabe("7", "x", "8"), Kastenaufgabe("sieben", "*", "8"),
         Kastenaufgabe("5", ":", "0"), Kastenaufgabe("1e308", "*", "1e308")},
    };
    for (const auto& Kasten : Faelle) {
        SCOPED_TRACE(Kasten.size());
        EXPECT_FALSE(Trainer.InitFehleruebung("Lena", 1, 10, "Alle", 300, Kasten));
        EXPECT_FALSE(Fenster.Sichtbar);
        // The window double logs start, input, focus, timer, show and close calls, so an empty log
        // means none of them happened.
        EXPECT_TRUE(Fenster.Protokoll.empty());
    }
}

// The whole loop through the record: a competition's misses enter the box, three days of quick
// right answers in the practice empty it.
TEST_F(Aufgabenliste, MissesOfACompetitionArePractisedUntilTheBoxIsEmpty) {
    const TDatumsformate Formate(TRegionaleEinstellungen::Deutsch());
    std::string Protokoll(AUFGABEN_KOPFZEILE);
    // Appends the finished exercise under a chosen time, so that one test can play several days.
    // The engine's list must be saved before the next exercise replaces it.
    const auto Speichere = [&](const std::string& Zeitpunkt) {
        TUebungsangaben Uebung = Trainer.GibMirUebungsangaben();
        Uebung.Zeitpunkt = Zeitpunkt;
        Protokoll += FormatiereAufgaben(Uebung, Trainer.GibMirAufgaben());
    };
    const auto Kasten = [&](const std::string& Jetzt) {
        return ErmittleFehlerbox(Protokoll, "Lena", LiesZeitpunkt(Jetzt, Formate), "Alle", Formate);
    };

    LegeRanglisteAn();
    Uebergib("Wettbewerb", "Grundrechenarten", 1, 30, 300, false, "Lena");
    // Gives 7 * 8, 9 * 6, 2 * 2 and 3 * 3. The fourth is never answered, but the third answer
    // poses it.
    for (const auto& [U, V] :
         {std::pair{5, 6}, std::pair{7, 4}, std::pair{0, 0}, std::pair{1, 1}}) {
        Zufall.Gib(4, 2);
        Zufall.Gib(8, U);
        Zufall.Gib(8, V);
    }
    Trainer.Button1Click();
    ASSERT_EQ(Fenster.Aufgabe(), "7 * 8");
    Warte(1000ms);
    Antworte("54");
    ASSERT_EQ(Fenster.Aufgabe(), "9 * 6");
    // Right but slower than 3 seconds, which puts 9 * 6 into the box just like the wrong 7 * 8.
    // The quick 2 * 2 stays out.
    Warte(5000ms);
    Antworte("54");
    Warte(1000ms);
    Antworte("4");
    Trainer.Button2Click();
    Speichere("03.02.2025 10:00:00");

    for (const char* Tag : {"04.02.2025 16:00:00", "05.02.2025 16:00:00", "06.02.2025 16:00:00"}) {
        SCOPED_TRACE(Tag);
        const std::vector<TUebungsaufgabe> Heute = Kasten(Tag);
        std::vector<std::string> Texte;
        for (const TUebungsaufgabe& Aufgabe : Heute)
            Texte.push_back(Aufgabe.Zahl1 + " " + Aufgabe.Operator + " " + Aufgabe.Zahl2);
        // Both tasks are still due on the third day, after two days of quick right answers; only
        // the third such day clears them.
        EXPECT_EQ(Texte, (std::vector<std::string>{"7 * 8", "9 * 6"}));
        ASSERT_TRUE(Trainer.InitFehleruebung("Lena", 1, 10, "Alle", 300, Heute));
        Trainer.Button1Click();
        // Ends after two rounds, since each answer is right and takes 1500 ms, so no task comes
        // back.
        while (Trainer.UebungLaeuft()) {
            Warte(1500ms);
            Antworte(RichtigeAntwort());
        }
        EXPECT_EQ(Trainer.GibMirAufgaben().size(), 2u);
        Speichere(Tag);
    }
    EXPECT_TRUE(Kasten("07.02.2025 08:00:00").empty());
    EXPECT_FALSE(
        Trainer.InitFehleruebung("Lena", 1, 10, "Alle", 300, Kasten("07.02.2025 08:00:00")));
}

} // namespace
} // namespace fribo::test
