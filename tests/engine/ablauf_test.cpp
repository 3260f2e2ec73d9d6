// The timed flow: hand-over, Start, ticks, time-outs, the end with its report, Abbruch.

#include "testumgebung.h"

#include "support/fehler.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fribo::test {
namespace {

// Fixture for whole exercises. The tests script each random draw before the step that uses it, and
// an empty Zufall.Ziehungen at the end shows that no scripted draw was left over.
class Ablauf : public TRechentrainerTest {
protected:
    // Draws of one multiplication task at level 1.
    void GibMultiplikation(int U, int V) {
        // Each operand is its draw plus 2: 5 and 2 give 7 * 4, 1 and 1 give 3 * 3.
        Zufall.Gib(8, U);
        Zufall.Gib(8, V);
    }
    // A competition task draws its operator first, as Op - 1: 1 adds, 2 subtracts, 3 multiplies, 4
    // divides. The operands follow, out of 48 values for the first two and out of 8 for the
    // others, and are raised by 2. So 3, 5, 2 is 7 * 4 and 1, 0, 1 is 2 + 3.
    void GibWettbewerbsaufgabe(int Op, int U, int V) {
        Zufall.Gib(4, Op - 1);
        Zufall.Gib(Op <= 2 ? 48 : 8, U);
        Zufall.Gib(Op <= 2 ? 48 : 8, V);
    }
    // Binary mode keeps the \r and \x01 that end a record as they are in the file. A missing file
    // reads as an empty string.
    std::string LiesDatei() const {
        std::ifstream Datei(Verzeichnis / "sieger.txt", std::ios::binary);
        std::ostringstream Inhalt;
        Inhalt << Datei.rdbuf();
        return Inhalt.str();
    }
};

TEST_F(Ablauf, InitTrainingShowsTheWindowReadyToStart) {
    struct {
        const char* Modus;
        const char* Art;
        int Level;
        int Gesamtdauer;
        const char* Titel;
    } const Faelle[] = {
        {"Wettbewerb", "Addition", 3, 120, "Fribo-Rechenwettbewerb Stufe3"},
        {"Training", "Division", 3, 180, "Fribo-Training Division Stufe 3"},
        {"Training", "Grundrechenarten", 10, 60, "Fribo-Training Grundrechenarten Stufe 10"},
    };
    for (const auto& Fall : Faelle) {
        SCOPED_TRACE(Fall.Titel);
        // Old text in the message label and the field makes sure the hand-over clears them, rather
        // than finding them empty by chance.
        Fenster.Labels[TLabel::Label4] = "alt";
        Fenster.Eingabe = "alt";
        Uebergib(Fall.Modus, Fall.Art, Fall.Level, 30, Fall.Gesamtdauer, false, "Zoë");
        EXPECT_TRUE(Fenster.Sichtbar);
        EXPECT_EQ(Fenster.Titel, Fall.Titel);
        EXPECT_EQ(Fenster.Label(TLabel::Label10), std::to_string(Fall.Level));
        EXPECT_EQ(Fenster.Label(TLabel::Label17), "Zoë");
        EXPECT_EQ(Fenster.Label(TLabel::Label16), std::to_string(Fall.Gesamtdauer));
        EXPECT_EQ(Fenster.Label(TLabel::Label12), "1");
        for (TLabel Leer : {TLabel::Label1, TLabel::Label2, TLabel::Label3, TLabel::Label4,
                            TLabel::Label6, TLabel::Label8, TLabel::Label14})
            EXPECT_EQ(Fenster.Label(Leer), "");
        EXPECT_EQ(Fenster.Eingabe, "");
        EXPECT_FALSE(Fenster.TimerAktiv);
        // The report builder comes into being at Start, not at the hand-over.
        EXPECT_EQ(Trainer.GibMirBericht(), nullptr);
    }
    // The last case of the loop had no decimals, which leaves the factor at 1; the next hand-over
    // switches them on.
    EXPECT_EQ(Trainer.GibMirTraining().Kommafaktor, 1);
    Uebergib("Training", "Addition", 1, 30, 60, true);
    EXPECT_EQ(Trainer.GibMirTraining().Kommafaktor, 5);
}

TEST_F(Ablauf, StartCreatesTheReportBuilderWithRechnenInBothModes) {
    for (const char* Modus : {"Training", "Wettbewerb"}) {
        SCOPED_TRACE(Modus);
        Uebergib(Modus, "Multiplikation", 4, 7, 120, true, "Bert");
        // Only the competition draws an operator, and it does so before the operands. The 2
        // selects multiplication, so both modes pose the same kind of task.
        if (std::string(Modus) == "Wettbewerb")
            Zufall.Gib(4, 2);
        Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
        Zufall.Gib(TSkriptZufall::BELIEBIG, 0);
        // Drops what the hand-over logged, so that the comparison below covers the calls of Start
        // alone, in their order.
        Fenster.Protokoll.clear();
        Trainer.Button1Click();
        ASSERT_NE(Trainer.GibMirBericht(), nullptr);
        const TDatensatz& Datensatz = Trainer.GibMirBericht()->GibMirDatensatz();
        EXPECT_EQ(Datensatz.Art, "Rechnen");
        EXPECT_EQ(Datensatz.Teilnehmer, "Bert");
        EXPECT_EQ(Datensatz.Stufe, 4);
        EXPECT_EQ(Datensatz.DauerProRechnung, 7);
        EXPECT_TRUE(Datensatz.Kommazahlen);
        EXPECT_EQ(Fenster.Protokoll,
                  (std::vector<std::string>{"Start aus", "Timer an", "Eingabe an", "Fokus"}));
        EXPECT_EQ(Fenster.Label(TLabel::Label6), "0");
        EXPECT_EQ(Fenster.Label(TLabel::Label8), "7");
        EXPECT_TRUE(Trainer.UebungLaeuft());
        // Abbruch brings the trainer back to idle, so that the next mode begins with a fresh
        // hand-over and Start.
        Trainer.Button2Click();
    }
}

TEST_F(Ablauf, UnansweredTaskTimesOutAfterItsSeconds) {
    Uebergib("Training", "Multiplikation", 1, 5, 60);
    GibMultiplikation(5, 2);
    Trainer.Button1Click();
    for (int Sekunde = 1; Sekunde <= 4; ++Sekunde) {
        Trainer.Timer1Timer();
        EXPECT_EQ(Fenster.Label(TLabel::Label8), std::to_string(5 - Sekunde));
        EXPECT_EQ(Fenster.Label(TLabel::Label16), std::to_string(60 - Sekunde));
    }
    EXPECT_EQ(Fenster.Label(TLabel::Label4), "");
    // The fifth tick uses up the task's time and draws the next task at once, so its operands must
    // be scripted before that tick.
    GibMultiplikation(1, 1);
    Trainer.Timer1Timer();
    EXPECT_EQ(Fenster.Label(TLabel::Label4), "Zeit aus, 7 * 4 = 28");
    EXPECT_EQ(BerichtText(), "7 * 4 = nicht gelöst: falsch, richtig ist 28\r");
    EXPECT_EQ(Fenster.Aufgabe(), "3 * 3");
    EXPECT_EQ(Fenster.Label(TLabel::Label8), "5");
    EXPECT_EQ(Fenster.Label(TLabel::Label12), "2");

    // A time-out judges what the field holds.
    Fenster.Eingabe = "9";
    GibMultiplikation(2, 2);
    Ticke(5);
    EXPECT_EQ(Fenster.Label(TLabel::Label4), "Bravo, richtig!");
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlKorrekt, 1);
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

TEST_F(Ablauf, EnterJudgesOtherKeysDoNot) {
    Uebergib("Training", "Multiplikation");
    GibMultiplikation(5, 2);
    Trainer.Button1Click();
    Fenster.Eingabe = "28";
    Trainer.Edit1KeyPress('8');
    // Only the carriage return judges. A digit and a line feed leave the message label empty,
    // although the field already holds the right answer.
    Trainer.Edit1KeyPress('\n');
    EXPECT_EQ(Fenster.Label(TLabel::Label4), "");
    GibMultiplikation(1, 1);
    Trainer.Edit1KeyPress('\r');
    EXPECT_EQ(Fenster.Label(TLabel::Label4), "Bravo, richtig!");
    EXPECT_EQ(Fenster.Aufgabe(), "3 * 3");
}

// Task time and exercise time run out together on tick 60: the exercise ends and the second
// task is neither judged nor reported.
TEST_F(Ablauf, OneMinuteTrainingEndsOnTickSixty) {
    Uebergib("Training", "Multiplikation", 1, 30, 60);
    GibMultiplikation(5, 2);
    Trainer.Button1Click();
    // These are the operands of the second task, drawn when the first times out at tick 30. After
    // tick 59 it has 30 - 29 = 1 second left, just as the exercise has 60 - 59 = 1.
    GibMultiplikation(1, 1);
    Ticke(59);
    EXPECT_EQ(Fenster.Label(TLabel::Label16), "1");
    EXPECT_EQ(Fenster.Label(TLabel::Label8), "1");
    EXPECT_TRUE(Fenster.Sichtbar);
    EXPECT_TRUE(Anzeige.Berichte.empty());
    Fenster.Protokoll.clear();

    Trainer.Timer1Timer();

    EXPECT_EQ(Fenster.Label(TLabel::Label16), "0");
    EXPECT_EQ(Fenster.Label(TLabel::Label8), "0");
    // Still the message of the first time-out at tick 30; judging the second task would have
    // replaced it with one about 3 * 3.
    EXPECT_EQ(Fenster.Label(TLabel::Label4), "Zeit aus, 7 * 4 = 28");
    // The timer stops first and the window closes last. A step that throws in between therefore
    // leaves the window open, as FailedSaveLeavesTheWindowOpenUntilAbbruch shows.
    EXPECT_EQ(Fenster.Protokoll,
              (std::vector<std::string>{"Timer aus", "Start an", "Eingabe aus", "Schliesse"}));
    ASSERT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(Anzeige.Berichte[0].Label4, "1");
    EXPECT_EQ(Anzeige.Berichte[0].Label7, "7 * 4 = nicht gelöst: falsch, richtig ist 28\r");
    EXPECT_EQ(Anzeige.Berichte[0].Label6, "Rechnen");
    // A training shows its report but neither a ranking nor a ranking file.
    EXPECT_TRUE(Anzeige.Ranglisten.empty());
    EXPECT_FALSE(std::filesystem::exists(Verzeichnis / "sieger.txt"));
    EXPECT_FALSE(Trainer.UebungLaeuft());
    EXPECT_NE(Trainer.GibMirBericht(), nullptr) << "kept until the next Start";
    EXPECT_TRUE(Zufall.Ziehungen.empty());
}

TEST_F(Ablauf, CompetitionEndsOnTick120AndReachesTheRanking) {
    Uebergib("Wettbewerb", "Addition", 1, 30, 120, false, "Clara");
    // Answers take no ticks here. 7 * 4 and 3 + 3 are answered at once, so 9 - 5 is on screen when
    // the clock starts to count. It times out at tick 30, 28 : 4 at tick 60 and 2 + 2 at tick 90,
    // which leaves 2 + 3 for the end at tick 120. Two answers and three time-outs make the five
    // tasks of the report.
    GibWettbewerbsaufgabe(3, 5, 2);
    Trainer.Button1Click();
    GibWettbewerbsaufgabe(1, 1, 1);
    Antworte("28");
    GibWettbewerbsaufgabe(2, 7, 3);
    Antworte("6");
    GibWettbewerbsaufgabe(4, 5, 2);
    GibWettbewerbsaufgabe(1, 0, 0);
    Ticke(60); // two time-outs
    EXPECT_EQ(Fenster.Aufgabe(), "2 + 2");
    GibWettbewerbsaufgabe(1, 0, 1);
    Ticke(59); // a third one at tick 90
    EXPECT_EQ(Fenster.Aufgabe(), "2 + 3");
    EXPECT_TRUE(Anzeige.Berichte.empty());

    Trainer.Timer1Timer();

    EXPECT_EQ(Fenster.Label(TLabel::Label16), "0");
    ASSERT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(Anzeige.Berichte[0].Label4, "5"); // the task on screen at the end is not listed
    EXPECT_EQ(Anzeige.Berichte[0].Label9, "2");
    ASSERT_EQ(Anzeige.Ranglisten.size(), 1u);
    EXPECT_NE(Anzeige.Ranglisten[0].find("Clara"), std::string::npos);
    // Points 1.4 give the success number 1; 2 right of 5 the rate 40.
    EXPECT_EQ(LiesDatei(), "Clara;1;2;1;40;14.12.2024 11:13:05\r\x01");
    EXPECT_FALSE(Fenster.Sichtbar);
    EXPECT_FALSE(Fenster.TimerAktiv);
    EXPECT_TRUE(Zufall.Ziehungen.empty());

    // Nothing runs any more: a stray tick or an answer changes nothing.
    Ticke(1);
    Antworte("1");
    EXPECT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(Trainer.GibMirBericht()->GibMirDatensatz().AnzahlAufgaben, 5);
}

TEST_F(Ablauf, AbbruchDiscardsTheReportBuilderAndClosesTheWindow) {
    Uebergib("Wettbewerb", "Addition", 1, 30, 120);
    GibWettbewerbsaufgabe(3, 5, 2);
    Trainer.Button1Click();
    Ticke(10);
    Trainer.Button2Click();
    EXPECT_EQ(Trainer.GibMirBericht(), nullptr);
    EXPECT_FALSE(Fenster.TimerAktiv);
    EXPECT_TRUE(Fenster.StartAktiv);
    EXPECT_TRUE(Fenster.EingabeAktiv) << "Abbruch keeps the field's state";
    EXPECT_FALSE(Fenster.Sichtbar);
    EXPECT_FALSE(Trainer.UebungLaeuft());

    // Afterwards no answer, key or tick has an effect.
    const auto Labels = Fenster.Labels;
    Antworte("28");
    Trainer.Edit1KeyPress('\r');
    Ticke(200);
    EXPECT_EQ(Fenster.Labels, Labels);
    EXPECT_TRUE(Anzeige.Berichte.empty());
    EXPECT_TRUE(Anzeige.Ranglisten.empty());
    EXPECT_FALSE(std::filesystem::exists(Verzeichnis / "sieger.txt"));
}

TEST_F(Ablauf, AbbruchInIdleDestroysTheBuilderOfTheLastExercise) {
    Uebergib("Training", "Multiplikation", 1, 30, 60);
    GibMultiplikation(5, 2);
    Trainer.Button1Click();
    GibMultiplikation(1, 1);
    Ticke(60);
    ASSERT_NE(Trainer.GibMirBericht(), nullptr);
    // The exercise ended by itself on tick 60 and closed its window. The new hand-over opens it
    // again without a Start, so Abbruch is pressed while nothing runs.
    Uebergib("Training", "Multiplikation", 1, 30, 60);
    Trainer.Button2Click();
    EXPECT_EQ(Trainer.GibMirBericht(), nullptr);
    EXPECT_FALSE(Fenster.Sichtbar);
}

TEST_F(Ablauf, AnswersBeforeTheFirstStartDoNothing) {
    Uebergib("Training", "Multiplikation");
    // The log is emptied and the labels are copied after the hand-over, so whatever shows up later
    // comes from the answer, the key or the tick. No draws are scripted, as no task may be posed.
    Fenster.Protokoll.clear();
    const auto Labels = Fenster.Labels;
    Antworte("5");
    Trainer.Edit1KeyPress('\r');
    Trainer.Timer1Timer();
    EXPECT_EQ(Fenster.Labels, Labels);
    EXPECT_TRUE(Fenster.Protokoll.empty());
    EXPECT_EQ(Trainer.GibMirBericht(), nullptr);
    EXPECT_EQ(Trainer.GibMirTraining().Punkte, 0.0);
}

TEST_F(Ablauf, InitTrainingWhileRunningKeepsTheExerciseGoing) {
    // The first exercise brings one right answer worth 0.7 points, 3 * 3 on screen and three
    // seconds on the clock. The second hand-over then changes the settings in the middle of it.
    Uebergib("Training", "Multiplikation", 1, 30, 300);
    GibMultiplikation(5, 2);
    Trainer.Button1Click();
    const TBericht* Bericht = Trainer.GibMirBericht();
    GibMultiplikation(1, 1);
    Antworte("28");
    Ticke(3);
    Fenster.Protokoll.clear();

    Uebergib("Training", "Division", 2, 10, 120, false, "Bert");

    // Showing the window is the only logged call: the timer is neither stopped nor started again,
    // and the Start button is not touched.
    EXPECT_EQ(Fenster.Protokoll, std::vector<std::string>{"Zeige"});
    EXPECT_TRUE(Fenster.TimerAktiv);
    EXPECT_TRUE(Trainer.UebungLaeuft());
    // Builder, counts, points and elapsed time carry over from the running exercise, while the
    // task tree, the labels and the title start afresh.
    EXPECT_EQ(Trainer.GibMirBericht(), Bericht);
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlKorrekt, 1);
    EXPECT_EQ(Trainer.GibMirTraining().AnzahlAufgaben, 2);
    EXPECT_DOUBLE_EQ(Trainer.GibMirTraining().Punkte, 0.7);
    EXPECT_EQ(Trainer.GibMirAufgabe().AktuelleDauer, 3);
    EXPECT_EQ(Trainer.GibMirAufgabe().MBaum, nullptr);
    // Aufgabe() joins three labels with blanks, so empty labels give two blanks.
    EXPECT_EQ(Fenster.Aufgabe(), "  ");
    EXPECT_EQ(Fenster.Label(TLabel::Label12), "1");
    EXPECT_EQ(Fenster.Label(TLabel::Label16), "120");
    EXPECT_EQ(Fenster.Titel, "Fribo-Training Division Stufe 2");

    // The clock goes on; the task on screen is still 3 * 3, scored at the new level.
    Trainer.Timer1Timer();
    // The seconds run so far still count, now against the new duration: 120 - (3 + 1) = 116.
    EXPECT_EQ(Fenster.Label(TLabel::Label16), "116");
    // Level 2 draws both operands from 10 values and adds 10, so 0 and 0 give 10 and 10, shown as
    // the division 100 : 10.
    Zufall.Gib(10, 0);
    Zufall.Gib(10, 0);
    Antworte("9");
    EXPECT_DOUBLE_EQ(Trainer.GibMirTraining().Punkte, 0.7 + 4);
    EXPECT_EQ(Fenster.Aufgabe(), "100 : 10");
    EXPECT_EQ(Fenster.Label(TLabel::Label8), "10");
    EXPECT_EQ(Trainer.GibMirBericht()->GibMirDatensatz().AnzahlAufgaben, 2);
    // The hand-over had emptied the tree. Answering 3 * 3 right creates it anew with that task,
    // although the kind is now division.
    ASSERT_NE(Trainer.GibMirAufgabe().MBaum, nullptr);
    EXPECT_TRUE(Trainer.GibMirAufgabe().MBaum->Existiert(3, 3));
}

// The ranking file cannot be written: the error leaves BeendeUebung after the report was
// shown, and the window stays open until Abbruch.
TEST_F(Ablauf, FailedSaveLeavesTheWindowOpenUntilAbbruch) {
    // A folder with the ranking file's name makes opening the file for writing fail.
    std::filesystem::create_directory(Verzeichnis / "sieger.txt");
    Uebergib("Wettbewerb", "Addition", 1, 30, 120);
    // Four additions are needed: the first at Start and one after each time-out at ticks 30, 60
    // and 90. The fourth is on screen when tick 120 ends the exercise, so three are in the record.
    for (int Aufgabe = 0; Aufgabe < 4; ++Aufgabe)
        GibWettbewerbsaufgabe(1, Aufgabe, 0);
    Trainer.Button1Click();
    Ticke(119);
    EXPECT_THROW(Trainer.Timer1Timer(), TFehler);
    EXPECT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_TRUE(Anzeige.Ranglisten.empty());
    // The save fails between stopping the timer and the steps that enable Start, lock the field
    // and close the window, so only the timer has changed.
    EXPECT_FALSE(Fenster.TimerAktiv);
    EXPECT_FALSE(Fenster.StartAktiv);
    EXPECT_TRUE(Fenster.EingabeAktiv);
    EXPECT_TRUE(Fenster.Sichtbar);

    // The field still takes input, yet the exercise is over: neither the answer nor a tick adds to
    // the three recorded tasks or shows a second report.
    Antworte("2");
    Ticke(1);
    EXPECT_EQ(Anzeige.Berichte.size(), 1u);
    EXPECT_EQ(Trainer.GibMirBericht()->GibMirDatensatz().AnzahlAufgaben, 3);

    Trainer.Button2Click();
    EXPECT_FALSE(Fenster.Sichtbar);
    EXPECT_TRUE(Fenster.StartAktiv);
}

} // namespace
} // namespace fribo::test
