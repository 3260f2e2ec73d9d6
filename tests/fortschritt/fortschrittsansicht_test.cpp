// The chart area of the evaluation window on the real widgets (offscreen).

#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "evaluation/fortschritt/fortschrittsbild.h"
#include "evaluation/ranglistenmodell.h"
#include "fortschritt/beispiel.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <map>

namespace fribo {

namespace {

QDateTime Zeit(int Tag, int Monat, int Jahr) {
    return QDateTime(QDate(Jahr, Monat, Tag), QTime(10, 30));
}

// Writes the row under the name Lena, with 20 where the number of right answers goes. The test
// that shows such a row for Tim therefore also checks that title and description take the name
// passed to ZeigeSchueler, not the one in the row.
std::string Ergebnis(const QDateTime& Zeitpunkt, int Stufe, int Erfolgszahl, double Quote) {
    return testhilfen::Ergebnis(QStringLiteral("Lena"), Zeitpunkt, Stufe, 20, Erfolgszahl, Quote);
}

QStringList Legendentexte(const TDiagrammaufteilung& Aufteilung) {
    QStringList Texte;
    for (const TLegendeneintrag& Eintrag : Aufteilung.Legende)
        Texte << Eintrag.Etikett.Text;
    return Texte;
}

// The tooltip the chart shows for the pointer resting at Ort; empty when none.
QString TooltipBei(QWidget& Bild, QPointF Ort) {
    QHelpEvent Ereignis(QEvent::ToolTip, Ort.toPoint(), Bild.mapToGlobal(Ort.toPoint()));
    // sendEvent returns after the widget has handled the event, so the tip can be read at once. A
    // tip that is just going away may still count as visible here.
    QApplication::sendEvent(&Bild, &Ereignis);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Looks for one pixel of exactly this colour and stops at the first hit. rgb() leaves alpha out,
// and edges blended by antialiasing do not match, so the colour has to fill at least one pixel
// unmixed.
bool EnthaeltFarbe(const QImage& Bild, QColor Farbe) {
    for (int Y = 0; Y < Bild.height(); ++Y)
        for (int X = 0; X < Bild.width(); ++X)
            if (Bild.pixelColor(X, Y).rgb() == Farbe.rgb())
                return true;
    return false;
}

} // namespace

// Drives the view through ZeigeSchueler, ZeigeHinweis and FolgeAngaben and reads the outcome from
// three child widgets: the chart, the hint shown in its place and the note on omitted results.
// Positions, legend and axis come from TeileAuf for the chart's present size, the wording from the
// accessible description, colours from a grabbed picture. Qt Test calls init before each test
// function and data row, so they all start with a fresh view.
class FortschrittsansichtTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The assignment destroys the view of the previous test together with the children that
        // the three raw pointers still name; they have to be looked up again before a test uses
        // them.
        Ansicht = std::make_unique<TFortschrittsansicht>();
        Ansicht->resize(800, 480);
        Ansicht->show();
        QVERIFY(QTest::qWaitForWindowExposed(Ansicht.get(), 60'000));
        Diagrammansicht = Ansicht->findChild<TFortschrittsbild*>(QStringLiteral("Diagramm"));
        Hinweis = Ansicht->findChild<QLabel*>(QStringLiteral("Hinweis"));
        Auslassungen = Ansicht->findChild<QLabel*>(QStringLiteral("Auslassungen"));
        // A child that is not found under its object name fails here, and Qt Test then skips the
        // test function instead of letting it run into a null pointer.
        QVERIFY(Diagrammansicht && Hinweis && Auslassungen);
    }

    void OhneSchuelerSagtDieFlaecheWasZuTunIst() {
        const QString Anleitung = QStringLiteral(
            "Wählen Sie einen Schüler in der Tabelle aus oder filtern Sie nach seinem Namen.");
        QVERIFY(Hinweis->isVisible());
        QCOMPARE(Hinweis->text(), Anleitung);
        QVERIFY(!Diagrammansicht->isVisible());

        // The damaged row makes the note on omissions appear. Without it, the last check below
        // would pass even if ZeigeHinweis left the note alone.
        Ansicht->ZeigeSchueler(QStringLiteral("Lena"),
                               testhilfen::Lade({Ergebnis(Zeit(1, 3, 2024), 1, 300, 50.0),
                                                 testhilfen::BeschaedigtesErgebnis(
                                                     QStringLiteral("Lena"), QStringLiteral("?"),
                                                     QStringLiteral("?"))}));
        QVERIFY(Diagrammansicht->isVisible());
        QVERIFY(Auslassungen->isVisible());
        Ansicht->ZeigeHinweis();
        QVERIFY(Hinweis->isVisible());
        QCOMPARE(Hinweis->text(), Anleitung);
        QVERIFY(!Diagrammansicht->isVisible());
        QVERIFY(!Auslassungen->isVisible());
    }

    // Four rows can be drawn, two of level 2 and two of level 4. The fifth is damaged: it has to
    // turn up in the note, but not among the points or in the description's count.
    void ZeigtErfolgszahlQuoteStufenUndBestesErgebnis() {
        // In the file's order: best first.
        Ansicht->ZeigeSchueler(
            QStringLiteral("Lena"),
            testhilfen::Lade(
                {Ergebnis(Zeit(20, 5, 2024), 4, 1250, 85.71),
                 Ergebnis(Zeit(1, 3, 2024), 2, 900, 95.0), Ergebnis(Zeit(9, 4, 2024), 4, 880, 70.0),
                 Ergebnis(Zeit(2, 3, 2024), 2, 600, 60.0),
                 testhilfen::BeschaedigtesErgebnis(QStringLiteral("Lena"), QStringLiteral("x"),
                                                   QStringLiteral("03.03.2024 10:00:00"))}));
        QVERIFY(Diagrammansicht->isVisible());
        QVERIFY(Diagrammansicht->width() >= 360 && Diagrammansicht->height() >= 240);
        const TFortschrittsdiagramm& Diagramm = Diagrammansicht->Diagramm();
        QCOMPARE(Diagramm.GibMirTitel(), QStringLiteral("Fortschritt von Lena"));
        QCOMPARE(Diagramm.GibMirDaten().Punkte.size(), std::size_t{4});
        const TDiagrammaufteilung Aufteilung = Diagramm.TeileAuf(QRectF(Diagrammansicht->rect()));
        std::map<int, int> ProStufe;
        for (const TMarke& Marke : Aufteilung.Marken)
            ++ProStufe[Marke.Stufe];
        QCOMPARE(ProStufe, (std::map<int, int>{{2, 2}, {4, 2}}));
        // A level gets one entry however many results it has, and the levels stand in rising order
        // although the file begins with level 4.
        QCOMPARE(Legendentexte(Aufteilung), (QStringList{"Quote in %", "Erfolgszahl", "Stufe 2",
                                                         "Stufe 4", "Bestes Ergebnis"}));
        QVERIFY(Aufteilung.LegendeUnten);
        QCOMPARE(Aufteilung.Bestwert.Text, QStringLiteral("1250"));

        // For a screen reader: what the chart shows, in words.
        QCOMPARE(Diagrammansicht->accessibleName(), QStringLiteral("Fortschritt"));
        QCOMPARE(Diagrammansicht->accessibleDescription(),
                 QStringLiteral("Diagramm der Erfolgszahl und der Quote von Lena: 4 Ergebnisse "
                                "vom 01.03.2024 bis 20.05.2024 in den Stufen 2 und 4. Beste "
                                "Erfolgszahl 1250 am 20.05.2024. Letztes Ergebnis am "
                                "20.05.2024: Erfolgszahl 1250, Quote 85,71 %, Stufe 4. Die "
                                "Pfeiltasten wählen ein Ergebnis."));

        QCOMPARE(Auslassungen->text(),
                 QStringLiteral("1 beschädigtes Ergebnis ist nicht eingezeichnet."));
        QVERIFY(Auslassungen->isVisible());

        // The markers reach the screen in their level's colours.
        const QImage Bild = Ansicht->grab().toImage();
        QVERIFY(EnthaeltFarbe(Bild, GibMirStufenfarbe(2)));
        QVERIFY(EnthaeltFarbe(Bild, GibMirStufenfarbe(4)));
        QVERIFY(!EnthaeltFarbe(Bild, GibMirStufenfarbe(1)));
    }

    // Lena has levels 1 and 3, Tim has level 5. As they do not overlap, anything left over from
    // Lena shows in the legend, the markers or the colours.
    void WechselDesSchuelersZeigtNurDenNeuen() {
        Ansicht->ZeigeSchueler(QStringLiteral("Lena"),
                               testhilfen::Lade({Ergebnis(Zeit(1, 3, 2024), 1, 300, 50.0),
                                                 Ergebnis(Zeit(8, 3, 2024), 3, 500, 60.0)}));
        // Today is the day of Tim's result: the axis is his alone, not Lena's nor today's.
        Ansicht->ZeigeSchueler(QStringLiteral("Tim"),
                               testhilfen::Lade({Ergebnis(Zeit(5, 1, 2025), 5, 700, 90.0)}),
                               QDate(2025, 1, 5));
        // The same widget has to serve both pupils: Diagrammansicht was looked up once in init and
        // would go stale if the view replaced its chart.
        QCOMPARE(Ansicht->findChild<TFortschrittsbild*>(QStringLiteral("Diagramm")),
                 Diagrammansicht);
        const TFortschrittsdiagramm& Diagramm = Diagrammansicht->Diagramm();
        QCOMPARE(Diagramm.GibMirTitel(), QStringLiteral("Fortschritt von Tim"));
        const TDiagrammaufteilung Aufteilung = Diagramm.TeileAuf(QRectF(Diagrammansicht->rect()));
        QCOMPARE(Legendentexte(Aufteilung),
                 (QStringList{"Quote in %", "Erfolgszahl", "Stufe 5", "Bestes Ergebnis"}));
        QCOMPARE(Aufteilung.Marken.size(), std::size_t{1});
        QCOMPARE(Aufteilung.Marken.front().Stufe, 5);
        // The result lies strictly between the ends. The lower end must also come after 1 January,
        // four days before the result, which rules out an axis that still reaches back to Lena's
        // March 2024.
        QVERIFY(Aufteilung.Datumsachse.Von < Zeit(5, 1, 2025));
        QVERIFY(Aufteilung.Datumsachse.Bis > Zeit(5, 1, 2025));
        QVERIFY(Aufteilung.Datumsachse.Von > Zeit(1, 1, 2025));
        QCOMPARE(Diagrammansicht->accessibleDescription(),
                 QStringLiteral("Diagramm der Erfolgszahl und der Quote von Tim: 1 Ergebnis am "
                                "05.01.2025 in Stufe 5. Beste Erfolgszahl 700 am 05.01.2025. "
                                "Letztes Ergebnis am 05.01.2025: Erfolgszahl 700, Quote 90,00 "
                                "%, Stufe 5. Die Pfeiltasten wählen ein Ergebnis."));
        QVERIFY(!Auslassungen->isVisible());
        // Repainted with the new pupil's level only.
        const QImage Bild = Diagrammansicht->grab().toImage();
        QVERIFY(EnthaeltFarbe(Bild, GibMirStufenfarbe(5)));
        QVERIFY(!EnthaeltFarbe(Bild, GibMirStufenfarbe(1)));
        QVERIFY(!EnthaeltFarbe(Bild, GibMirStufenfarbe(3)));
    }

    // Seconds and decimals come after the rows; the chart takes them in when they come, shows
    // them at a point under the pointer and at a point chosen with the keyboard.
    void PunkteZeigenSekundenUndKommazahlenSobaldSieDaSind() {
        const TSchuelerErgebnisse Ergebnisse =
            testhilfen::Lade({Ergebnis(Zeit(20, 5, 2024), 4, 1250, 85.71),
                              Ergebnis(Zeit(10, 3, 2024), 2, 300, 50.0)});
        // Modell ends with this function while the view lives on until the next init or the end of
        // the run, so whatever FolgeAngaben keeps of the model has to bear the model going first.
        TRanglistenModell Modell;
        Modell.SetzeDaten(Ergebnisse.Daten);
        // The view follows the model before there are any figures. When SetzeErgebnisangaben
        // delivers them below, the chart has to change without a second ZeigeSchueler.
        Ansicht->FolgeAngaben(Modell);
        Ansicht->ZeigeSchueler(QStringLiteral("Lena"), Ergebnisse);
        // Computes the layout afresh on each call; a stored copy would not show the figures that
        // arrive later.
        const auto Marken = [&] {
            return Diagrammansicht->Diagramm().TeileAuf(QRectF(Diagrammansicht->rect())).Marken;
        };
        // Markers stand in the order of time, so index 0 is 10 March although the file lists 20
        // May first. Both places are kept and used again after the figures have arrived: the
        // points must still be within reach there when the legend has gained an entry.
        const auto Frueher = Marken()[0].Ort;
        const auto Spaeter = Marken()[1].Ort;

        // As before while there are none.
        QCOMPARE(TooltipBei(*Diagrammansicht, Frueher + QPointF(2, -3)),
                 QStringLiteral("10.03.2024 10:30 – Stufe 2: Erfolgszahl 300, Quote 50,00 %"));
        QVERIFY(!Marken()[0].Kommazahlen);
        QVERIFY(
            !Legendentexte(Diagrammansicht->Diagramm().TeileAuf(QRectF(Diagrammansicht->rect())))
                 .contains(QStringLiteral("Mit Kommazahlen")));

        // The leading number is the row in the file's order, from 0: row 0 (20 May) gets 8 s
        // without decimals, row 1 (10 March) 12 s with them. Among the markers the two stand the
        // other way round.
        Modell.SetzeErgebnisangaben(
            testhilfen::Angaben(Ergebnisse, {{0, 8, false}, {1, 12, true}}));
        QCOMPARE(TooltipBei(*Diagrammansicht, Frueher),
                 QStringLiteral("10.03.2024 10:30 – Stufe 2, 12 s je Aufgabe, mit Kommazahlen: "
                                "Erfolgszahl 300, Quote 50,00 %"));
        QCOMPARE(TooltipBei(*Diagrammansicht, Spaeter),
                 QStringLiteral("20.05.2024 10:30 – Stufe 4, 8 s je Aufgabe, ohne Kommazahlen: "
                                "Erfolgszahl 1250, Quote 85,71 %"));
        // Away from the points the tip goes (after its short fade).
        TooltipBei(*Diagrammansicht, QPointF(3, 3));
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(Marken()[0].Kommazahlen);
        QVERIFY(!Marken()[1].Kommazahlen);
        QVERIFY(Legendentexte(Diagrammansicht->Diagramm().TeileAuf(QRectF(Diagrammansicht->rect())))
                    .contains(QStringLiteral("Mit Kommazahlen")));
        const QString Beschreibung =
            QStringLiteral("Diagramm der Erfolgszahl und der Quote von Lena: 2 Ergebnisse vom "
                           "10.03.2024 bis 20.05.2024 in den Stufen 2 und 4. Beste Erfolgszahl "
                           "1250 am 20.05.2024. Letztes Ergebnis am 20.05.2024: Erfolgszahl 1250, "
                           "Quote 85,71 %, Stufe 4, 8 s je Aufgabe, ohne Kommazahlen. Die "
                           "Pfeiltasten wählen ein Ergebnis.");
        QCOMPARE(Diagrammansicht->accessibleDescription(), Beschreibung);

        // The keyboard walks the points, the description says which one.
        Diagrammansicht->setFocus();
        // The selection is an index from 0 in the order of time, while the description counts from
        // 1.
        QTest::keyClick(Diagrammansicht, Qt::Key_Home);
        QCOMPARE(Diagrammansicht->Diagramm().GibMirAuswahl(), 0);
        QCOMPARE(Diagrammansicht->accessibleDescription(),
                 QStringLiteral("Ergebnis 1 von 2: 10.03.2024 10:30 – Stufe 2, 12 s je Aufgabe, "
                                "mit Kommazahlen: Erfolgszahl 300, Quote 50,00 %"));
        // The first press goes from 0 to 1. The second finds no further point, and the selection
        // has to stay there instead of wrapping round.
        QTest::keyClick(Diagrammansicht, Qt::Key_Right);
        QTest::keyClick(Diagrammansicht, Qt::Key_Right);
        QCOMPARE(Diagrammansicht->Diagramm().GibMirAuswahl(), 1);
        QVERIFY(Diagrammansicht->accessibleDescription().startsWith(
            QStringLiteral("Ergebnis 2 von 2: 20.05.2024 10:30")));
        QTest::keyClick(Diagrammansicht, Qt::Key_Escape);
        QCOMPARE(Diagrammansicht->Diagramm().GibMirAuswahl(), -1);
        QCOMPARE(Diagrammansicht->accessibleDescription(), Beschreibung);
    }

    // An empty Auslassung stands for a hidden note. The first case gives Tim no rows at all, the
    // second a row whose date cannot be read, and each has its own hint.
    void OhneEinzeichenbaresErgebnisNenntDenSchueler_data() {
        QTest::addColumn<bool>("MitErgebnis");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Auslassung");
        QTest::newRow("keine Ergebnisse")
            << false << QStringLiteral("Von Tim ist kein Ergebnis gespeichert.") << QString();
        QTest::newRow("nur ohne Datum")
            << true << QStringLiteral("Kein Ergebnis von Tim lässt sich einzeichnen.")
            << QStringLiteral("1 Ergebnis ohne lesbares Datum ist nicht eingezeichnet.");
    }

    void OhneEinzeichenbaresErgebnisNenntDenSchueler() {
        QFETCH(bool, MitErgebnis);
        QFETCH(QString, Text);
        QFETCH(QString, Auslassung);
        // A chart shown before must go.
        Ansicht->ZeigeSchueler(QStringLiteral("Lena"),
                               testhilfen::Lade({Ergebnis(Zeit(1, 3, 2024), 1, 300, 50.0)}));
        testhilfen::TZeilen Zeilen;
        if (MitErgebnis)
            Zeilen.push_back(
                testhilfen::ErgebnisOhneDatum(QStringLiteral("Tim"), 1, 20, 300, 50.0));
        Ansicht->ZeigeSchueler(QStringLiteral("Tim"), testhilfen::Lade(Zeilen));
        QVERIFY(!Diagrammansicht->isVisible());
        QVERIFY(Hinweis->isVisible());
        QCOMPARE(Hinweis->text(), Text);
        QCOMPARE(Auslassungen->isVisible(), !Auslassung.isEmpty());
        // Compared even when the note is hidden, so an old text has to be cleared and not just put
        // out of sight.
        QCOMPARE(Auslassungen->text(), Auslassung);
    }

private:
    // Owns the view, which has no parent. The pointers below name children of this view and are
    // valid as long as it exists.
    std::unique_ptr<TFortschrittsansicht> Ansicht;
    TFortschrittsbild* Diagrammansicht = nullptr;
    QLabel* Hinweis = nullptr;
    QLabel* Auslassungen = nullptr;
};

} // namespace fribo

QTEST_MAIN(fribo::FortschrittsansichtTest)
#include "fortschrittsansicht_test.moc"
