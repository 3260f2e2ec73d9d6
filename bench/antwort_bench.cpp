// Response to an answer in the real exercise window (offscreen): from Enter in the answer
// field to the next task shown in the labels, painting included.
//
// Each measured round puts a right answer into Edit1 (setText, part of the figure), sends
// Enter through the application's event handling to the field, where the window hands it to
// the engine (judging, scoring, posing the next task, setting the labels), and then
// processes the pending events, so the labels' repaint is part of the figure too. The
// one-second timer is stopped, so no tick falls into a round and the exercise never ends.

#include "engine/rechentrainer.h"
#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/ergebnisanzeige.h"
#include "ui/formrechentrainer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace fribo {

class AntwortBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(Verzeichnis.isValid());
        TErgebnisUmgebung Umgebung;
        Umgebung.Anzeige = &Anzeige;
        Umgebung.Regional = TRegionaleEinstellungen::Deutsch();
        Umgebung.Dateipfad = Verzeichnis.filePath(QStringLiteral("sieger.txt")).toStdString();
        Fenster = std::make_unique<TFormRechentrainer>(Umgebung);
        Fenster->InitTraining("Anna", 3, 30, "Wettbewerb", "Addition", 120, false);
        QVERIFY(QTest::qWaitForWindowExposed(Fenster.get()));
        Fenster->Button1Click();
        Fenster->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    }

    void AntwortBisZurNaechstenAufgabe() {
        auto* Edit1 = Fenster->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* Label4 = Fenster->findChild<QLabel*>(QStringLiteral("Label4"));
        auto* Label12 = Fenster->findChild<QLabel*>(QStringLiteral("Label12"));
        QVERIFY(Edit1 && Label4 && Label12);
        const TRechentrainer& Trainer = Fenster->GibMirRechentrainer();
        // QtTest runs this function again for each median run: compare with the state before.
        const int Vorher = Label12->text().toInt();
        const int KorrektVorher = Trainer.GibMirTraining().AnzahlKorrekt;
        int Runden = 0;
        QBENCHMARK {
            Edit1->setText(QString::fromStdString(FormatiereZahl(
                Trainer.GibMirAufgabe().Ergebnis, TRegionaleEinstellungen::Deutsch())));
            QTest::keyClick(Edit1, Qt::Key_Return);
            QCoreApplication::processEvents();
            ++Runden;
        }
        // Every round posed a new task and judged the answer right.
        QCOMPARE(Label12->text().toInt(), Vorher + Runden);
        QCOMPARE(Label4->text(), QStringLiteral("Bravo, richtig!"));
        QCOMPARE(Trainer.GibMirTraining().AnzahlKorrekt, KorrektVorher + Runden);
    }

private:
    QTemporaryDir Verzeichnis;
    TFensterAnzeige Anzeige;
    std::unique_ptr<TFormRechentrainer> Fenster;
};

} // namespace fribo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    fribo::TFriboAnwendung Anwendung(argc, argv);
    fribo::AntwortBench Bench;
    return QTest::qExec(&Bench, argc, argv);
}

#include "antwort_bench.moc"
