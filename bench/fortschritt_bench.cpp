// Change of the chosen pupil in the evaluation program's chart (offscreen): from handing the
// pupil's results to the chart view until the view is painted again.
//
// The file holds 10^5 results of 1000 pupils, 100 each, in ranking order. As the table model
// does, the bench hands the view only the chosen pupil's results. Each measured round chooses
// the next pupil, calls ZeigeSchueler and processes the pending events, in which the chart
// widget lays the chart out and paints it into its backing store. A filter on the chart widget
// counts the paints, so a round that did not paint the chart would be noticed.

#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "evaluation/fortschritt/fortschrittsbild.h"
#include "fortschritt/beispiel.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace fribo {

class FortschrittBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        constexpr int SCHUELER = 1000;
        constexpr int ERGEBNISSE_JE_SCHUELER = 100;
        for (int Nummer = 0; Nummer < SCHUELER; ++Nummer) {
            const QString Name = QStringLiteral("Schüler %1").arg(Nummer);
            testhilfen::TZeilen Zeilen = testhilfen::Verlauf(
                Name, ERGEBNISSE_JE_SCHUELER,
                QDateTime(QDate(2023, 1, 9), QTime(8, 0)).addSecs(Nummer * 600L));
            TSchuelerErgebnisse Ergebnisse = testhilfen::Lade(Zeilen);
            // In ranking order, best first, as the file holds them.
            std::stable_sort(Ergebnisse.Zeilen.begin(), Ergebnisse.Zeilen.end(),
                             [&](std::uint32_t A, std::uint32_t B) {
                                 return Ergebnisse.Daten->Zeile(A).Erfolgszahl >
                                        Ergebnisse.Daten->Zeile(B).Erfolgszahl;
                             });
            Schueler.emplace_back(Name, std::move(Ergebnisse));
        }
        Ansicht.resize(800, 480);
        Ansicht.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Ansicht));
        Ansicht.ZeigeSchueler(Schueler.back().first, Schueler.back().second);
        QCoreApplication::processEvents();
    }

    void WechselDesSchuelersBisZumNeuenBild() {
        auto* Diagramm = Ansicht.findChild<TFortschrittsbild*>(QStringLiteral("Diagramm"));
        QVERIFY(Diagramm);
        Diagramm->installEventFilter(this);
        int Runden = 0;
        int RundenOhneBild = 0;
        QBENCHMARK {
            const int Vorher = Bilder;
            const auto& [Name, Ergebnisse] = Schueler[Naechster++ % Schueler.size()];
            Ansicht.ZeigeSchueler(Name, Ergebnisse);
            QCoreApplication::processEvents();
            ++Runden;
            RundenOhneBild += Bilder == Vorher;
        }
        Diagramm->removeEventFilter(this);
        QCOMPARE(RundenOhneBild, 0);
        QVERIFY(Runden > 0);
        QCOMPARE(Ansicht.GibMirDaten().Punkte.size(), std::size_t{100});
    }

protected:
    bool eventFilter(QObject* Ziel, QEvent* Ereignis) override {
        Bilder += Ereignis->type() == QEvent::Paint;
        return QObject::eventFilter(Ziel, Ereignis);
    }

private:
    std::vector<std::pair<QString, TSchuelerErgebnisse>> Schueler;
    std::size_t Naechster = 0;
    int Bilder = 0; // paint events of the chart widget
    TFortschrittsansicht Ansicht;
};

} // namespace fribo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Anwendung(argc, argv);
    fribo::FortschrittBench Bench;
    return QTest::qExec(&Bench, argc, argv);
}

#include "fortschritt_bench.moc"
