// The chart area of the evaluation window on the real widgets (offscreen).

#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "evaluation/fortschritt/fortschrittsdiagramm.h"
#include "fortschritt/beispiel.h"

#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>

namespace fribo {

namespace {

QDateTime Zeit(int Tag, int Monat, int Jahr) {
    return QDateTime(QDate(Jahr, Monat, Tag), QTime(10, 30));
}

std::string Ergebnis(const QDateTime& Zeitpunkt, int Stufe, int Erfolgszahl, double Quote) {
    return testhilfen::Ergebnis(QStringLiteral("Lena"), Zeitpunkt, Stufe, 20, Erfolgszahl, Quote);
}

template <typename TReihe> TReihe* Reihe(QChart* Diagramm, const QString& Name) {
    for (QAbstractSeries* Kandidat : Diagramm->series())
        if (Kandidat->name() == Name)
            return qobject_cast<TReihe*>(Kandidat);
    return nullptr;
}

// Whether the series is drawn and listed in the legend.
bool Sichtbar(QChart* Diagramm, QAbstractSeries* Reihe) {
    const auto Marken = Diagramm->legend()->markers(Reihe);
    return Reihe->isVisible() && Marken.size() == 1 && Marken.front()->isVisible();
}

bool EnthaeltFarbe(const QImage& Bild, QColor Farbe) {
    for (int Y = 0; Y < Bild.height(); ++Y)
        for (int X = 0; X < Bild.width(); ++X)
            if (Bild.pixelColor(X, Y).rgb() == Farbe.rgb())
                return true;
    return false;
}

} // namespace

class FortschrittsansichtTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Ansicht = std::make_unique<TFortschrittsansicht>();
        Ansicht->resize(800, 480);
        Ansicht->show();
        QVERIFY(QTest::qWaitForWindowExposed(Ansicht.get(), 60'000));
        Diagrammansicht = Ansicht->findChild<QChartView*>(QStringLiteral("Diagramm"));
        Hinweis = Ansicht->findChild<QLabel*>(QStringLiteral("Hinweis"));
        Auslassungen = Ansicht->findChild<QLabel*>(QStringLiteral("Auslassungen"));
        QVERIFY(Diagrammansicht && Hinweis && Auslassungen);
    }

    void OhneSchuelerSagtDieFlaecheWasZuTunIst() {
        const QString Anleitung = QStringLiteral(
            "Wählen Sie einen Schüler in der Tabelle aus oder filtern Sie nach seinem Namen.");
        QVERIFY(Hinweis->isVisible());
        QCOMPARE(Hinweis->text(), Anleitung);
        QVERIFY(!Diagrammansicht->isVisible());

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
        QChart* Diagramm = Diagrammansicht->chart();
        const auto X = [](int Tag, int Monat) {
            return static_cast<double>(Zeit(Tag, Monat, 2024).toMSecsSinceEpoch());
        };

        auto* Erfolg = Reihe<QLineSeries>(Diagramm, QStringLiteral("Erfolgszahl"));
        auto* Quote = Reihe<QLineSeries>(Diagramm, QStringLiteral("Quote in %"));
        QVERIFY(Erfolg && Quote);
        QCOMPARE(
            Erfolg->points(),
            (QList<QPointF>{{X(1, 3), 900}, {X(2, 3), 600}, {X(9, 4), 880}, {X(20, 5), 1250}}));
        QCOMPARE(
            Quote->points(),
            (QList<QPointF>{{X(1, 3), 95.0}, {X(2, 3), 60.0}, {X(9, 4), 70.0}, {X(20, 5), 85.71}}));
        // The rate has its own axis on the right, the success number the left one.
        QCOMPARE(Quote->attachedAxes().size(), 2);
        QVERIFY(Diagramm->axes(Qt::Vertical, Quote).front()->alignment() == Qt::AlignRight);
        QVERIFY(Diagramm->axes(Qt::Vertical, Erfolg).front()->alignment() == Qt::AlignLeft);
        QCOMPARE(Diagramm->axes(Qt::Vertical, Quote).front()->titleText(),
                 QStringLiteral("Quote in %"));
        QCOMPARE(Diagramm->axes(Qt::Vertical, Erfolg).front()->titleText(),
                 QStringLiteral("Erfolgszahl"));
        auto* Datumsachse = qobject_cast<QDateTimeAxis*>(Diagramm->axes(Qt::Horizontal).front());
        QVERIFY(Datumsachse);
        QCOMPARE(Datumsachse->titleText(), QStringLiteral("Datum"));
        QCOMPARE(Datumsachse->format(), QStringLiteral("dd.MM.yyyy"));

        auto* Stufe2 = Reihe<QScatterSeries>(Diagramm, QStringLiteral("Stufe 2"));
        auto* Stufe4 = Reihe<QScatterSeries>(Diagramm, QStringLiteral("Stufe 4"));
        auto* Stufe1 = Reihe<QScatterSeries>(Diagramm, QStringLiteral("Stufe 1"));
        QVERIFY(Stufe2 && Stufe4 && Stufe1);
        QCOMPARE(Stufe2->points(), (QList<QPointF>{{X(1, 3), 900}, {X(2, 3), 600}}));
        QCOMPARE(Stufe4->points(), (QList<QPointF>{{X(9, 4), 880}, {X(20, 5), 1250}}));
        QVERIFY(Sichtbar(Diagramm, Stufe2));
        QVERIFY(Sichtbar(Diagramm, Stufe4));
        QVERIFY(!Sichtbar(Diagramm, Stufe1));
        QVERIFY(GibMirStufenfarbe(2) != GibMirStufenfarbe(4));
        QCOMPARE(Stufe2->color(), GibMirStufenfarbe(2));
        QCOMPARE(Stufe4->color(), GibMirStufenfarbe(4));

        auto* Bestes = Reihe<QScatterSeries>(Diagramm, QStringLiteral("Bestes Ergebnis"));
        QVERIFY(Bestes);
        QCOMPARE(Bestes->points(), (QList<QPointF>{{X(20, 5), 1250}}));
        QVERIFY(Sichtbar(Diagramm, Bestes));

        QCOMPARE(Auslassungen->text(),
                 QStringLiteral("1 beschädigtes Ergebnis ist nicht eingezeichnet."));
        QVERIFY(Auslassungen->isVisible());

        // The markers reach the screen in their level's colours.
        const QImage Bild = Ansicht->grab().toImage();
        QVERIFY(EnthaeltFarbe(Bild, GibMirStufenfarbe(2)));
        QVERIFY(EnthaeltFarbe(Bild, GibMirStufenfarbe(4)));
        QVERIFY(!EnthaeltFarbe(Bild, GibMirStufenfarbe(1)));
    }

    void WechselDesSchuelersBehaeltDiagrammUndAchsen() {
        Ansicht->ZeigeSchueler(QStringLiteral("Lena"),
                               testhilfen::Lade({Ergebnis(Zeit(1, 3, 2024), 1, 300, 50.0),
                                                 Ergebnis(Zeit(8, 3, 2024), 3, 500, 60.0)}));
        QChart* Diagramm = Diagrammansicht->chart();
        const QList<QAbstractAxis*> Achsen = Diagramm->axes();
        const qsizetype Reihen = Diagramm->series().size();

        Ansicht->ZeigeSchueler(QStringLiteral("Tim"),
                               testhilfen::Lade({Ergebnis(Zeit(5, 1, 2025), 5, 700, 90.0)}));
        QCOMPARE(Diagrammansicht->chart(), Diagramm);
        QCOMPARE(Diagramm->axes(), Achsen);
        QCOMPARE(Diagramm->series().size(), Reihen);
        QVERIFY(!Sichtbar(Diagramm, Reihe<QScatterSeries>(Diagramm, QStringLiteral("Stufe 1"))));
        QVERIFY(!Sichtbar(Diagramm, Reihe<QScatterSeries>(Diagramm, QStringLiteral("Stufe 3"))));
        auto* Stufe5 = Reihe<QScatterSeries>(Diagramm, QStringLiteral("Stufe 5"));
        QVERIFY(Sichtbar(Diagramm, Stufe5));
        QCOMPARE(Stufe5->count(), 1);
        QCOMPARE(Reihe<QLineSeries>(Diagramm, QStringLiteral("Erfolgszahl"))->count(), 1);
        auto* Datumsachse = qobject_cast<QDateTimeAxis*>(Diagramm->axes(Qt::Horizontal).front());
        QVERIFY(Datumsachse->min() < Zeit(5, 1, 2025));
        QVERIFY(Datumsachse->max() > Zeit(5, 1, 2025));
        QVERIFY(Datumsachse->min() > Zeit(1, 1, 2025));
        QVERIFY(!Auslassungen->isVisible());
    }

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
        QCOMPARE(Auslassungen->text(), Auslassung);
    }

private:
    std::unique_ptr<TFortschrittsansicht> Ansicht;
    QChartView* Diagrammansicht = nullptr;
    QLabel* Hinweis = nullptr;
    QLabel* Auslassungen = nullptr;
};

} // namespace fribo

QTEST_MAIN(fribo::FortschrittsansichtTest)
#include "fortschrittsansicht_test.moc"
