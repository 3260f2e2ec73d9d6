// The progress chart drawn with QPainter: its layout (where the marks, ticks, labels and the
// legend go) and what reaches the pixels when it is drawn into an image.

#include "evaluation/fortschritt/fortschrittsdiagramm.h"
#include "fortschritt/beispiel.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <set>

namespace fribo {

namespace {

// Four results in levels 2 and 4 in 2024, in the file's order (best first); the best on 20.05.
TFortschrittsdaten Lena() {
    // Year, time of day and the 20 correct answers are fixed, so the results differ in date,
    // level, Erfolgszahl and rate alone. The time of 10:30 keeps them clear of the noon ticks of
    // the date axis.
    const auto Am = [](int Tag, int Monat, int Stufe, int Erfolgszahl, double Quote) {
        return testhilfen::Ergebnis(QStringLiteral("Lena"),
                                    QDateTime(QDate(2024, Monat, Tag), QTime(10, 30)), Stufe, 20,
                                    Erfolgszahl, Quote);
    };
    // Sorted by time the four become 900, 600, 880 and 1250 with the levels 2, 2, 4, 4. The best
    // result is therefore the last point, index 3, which the tests below rely on.
    return BerechneFortschritt(testhilfen::Lade({Am(20, 5, 4, 1250, 85.71), Am(1, 3, 2, 900, 95.0),
                                                 Am(9, 4, 4, 880, 70.0), Am(2, 3, 2, 600, 60.0)}));
}

// Anzahl results of the made-up pupil of the pictures: a new level every eight results.
TFortschrittsdaten Verlauf(int Anzahl) {
    // The start date and time are fixed, so the same Anzahl gives the same first day in each run
    // and the layout tests stay repeatable.
    return BerechneFortschritt(testhilfen::Lade(testhilfen::Verlauf(
        QStringLiteral("Jürgen Müßig"), Anzahl, QDateTime(QDate(2024, 9, 9), QTime(10, 5, 12)))));
}

TFortschrittsdiagramm Diagramm(const TFortschrittsdaten& Daten,
                               const QString& Titel = QStringLiteral("Fortschritt von Lena")) {
    // The data and title go in through Zeige before the chart is handed out, so a test can ask for
    // its layout or draw it at once.
    TFortschrittsdiagramm Ergebnis;
    Ergebnis.Zeige(Daten, Titel);
    return Ergebnis;
}

// Every text of the chart and every legend sign, with what it is for the messages.
std::vector<std::pair<QRectF, QString>> Kaesten(const TDiagrammaufteilung& Aufteilung) {
    std::vector<std::pair<QRectF, QString>> Liste;
    const auto Dazu = [&Liste](const TBeschriftung& Text, const QString& Art) {
        // A label without text puts nothing on the chart, so its box must not count as an overlap.
        if (!Text.Text.isEmpty())
            Liste.emplace_back(Text.Rahmen, Art + QStringLiteral(" \"") + Text.Text + '"');
    };
    Dazu(Aufteilung.Titel, QStringLiteral("Titel"));
    Dazu(Aufteilung.Datumstitel, QStringLiteral("Achsentitel"));
    Dazu(Aufteilung.Erfolgstitel, QStringLiteral("Achsentitel"));
    Dazu(Aufteilung.Quotentitel, QStringLiteral("Achsentitel"));
    Dazu(Aufteilung.Bestwert, QStringLiteral("Bestwert"));
    for (const auto* Striche :
         {&Aufteilung.Datumsstriche, &Aufteilung.Erfolgsstriche, &Aufteilung.Quotenstriche})
        for (const TStrich& Strich : *Striche)
            Dazu(Strich.Etikett, QStringLiteral("Etikett"));
    for (const TLegendeneintrag& Eintrag : Aufteilung.Legende) {
        Dazu(Eintrag.Etikett, QStringLiteral("Legende"));
        // The sign is listed apart from its label, so a sign that runs into its own text is found
        // as well.
        Liste.emplace_back(Eintrag.Zeichen, QStringLiteral("Zeichen zu ") + Eintrag.Etikett.Text);
    }
    return Liste;
}

// Empty when every text and legend sign lies inside Ziel and none overlaps another; else
// what is wrong.
QString Ueberdeckungen(const TDiagrammaufteilung& Aufteilung, const QRectF& Ziel) {
    const auto Liste = Kaesten(Aufteilung);
    // The hundredth of a pixel absorbs rounding in the layout's sums; a box that ends exactly on
    // the edge of Ziel still counts as inside.
    for (const auto& [Rahmen, Name] : Liste)
        if (!Ziel.adjusted(-0.01, -0.01, 0.01, 0.01).contains(Rahmen))
            return Name + QStringLiteral(" ragt hinaus");
    // B starts behind A, so each pair is compared once and no box with itself.
    for (std::size_t A = 0; A < Liste.size(); ++A)
        for (std::size_t B = A + 1; B < Liste.size(); ++B) {
            const QRectF Schnitt = Liste[A].first.intersected(Liste[B].first);
            // Both sides of the intersection must exceed the tolerance. Boxes that share an edge
            // intersect with a width or height of zero and pass.
            if (Schnitt.width() > 0.01 && Schnitt.height() > 0.01)
                return Liste[A].second + QStringLiteral(" über ") + Liste[B].second;
        }
    return {};
}

QStringList Legendentexte(const TDiagrammaufteilung& Aufteilung) {
    QStringList Texte;
    for (const TLegendeneintrag& Eintrag : Aufteilung.Legende)
        Texte << Eintrag.Etikett.Text;
    return Texte;
}

// The chart drawn into an image with a margin of untouched, fully transparent pixels.
QImage Bild(const TFortschrittsdiagramm& Diagramm, const QRectF& Ziel, QSize Groesse) {
    // The format needs an alpha channel: a pixel nobody painted then stays 0, which the tests tell
    // apart from a painted white one.
    QImage Bild(Groesse, QImage::Format_ARGB32);
    Bild.fill(Qt::transparent);
    QPainter Maler(&Bild);
    Diagramm.Zeichne(Maler, Ziel);
    return Bild;
}

QColor Pixel(const QImage& Bild, QPointF Ort) {
    // Pixel n covers the coordinates from n up to n + 1, so the one that contains the point is
    // found by rounding down: 30.9 belongs to pixel 30.
    return Bild.pixelColor(static_cast<int>(std::floor(Ort.x())),
                           static_cast<int>(std::floor(Ort.y())));
}

bool Dunkel(QColor Farbe) {
    // The alpha test comes first because an untouched transparent pixel has red, green and blue of
    // 0 and would otherwise pass as black.
    return Farbe.alpha() > 200 && std::max({Farbe.red(), Farbe.green(), Farbe.blue()}) < 60;
}

} // namespace

// Qt Test runs each private slot as a test of its own and calls a slot ending in _data first to
// fill the table for its namesake. The class has no fields: each test builds its own chart, so the
// slots do not depend on their order.
class FortschrittsdiagrammTest : public QObject {
    Q_OBJECT

private slots:
    void AchsenTitelUndBeschriftungen() {
        const TFortschrittsdiagramm Lenas = Diagramm(Lena());
        const QRectF Ziel(0, 0, 800, 440);
        const TDiagrammaufteilung Aufteilung = Lenas.TeileAuf(Ziel);
        const QRectF& Flaeche = Aufteilung.Zeichenflaeche;

        QCOMPARE(Aufteilung.Titel.Text, QStringLiteral("Fortschritt von Lena"));
        // Coordinates grow to the right and downwards, so "above the plot" means a bottom edge
        // with a smaller or equal y.
        QVERIFY(Aufteilung.Titel.Rahmen.bottom() <= Flaeche.top());
        QCOMPARE(Aufteilung.Datumstitel.Text, QStringLiteral("Datum"));
        QVERIFY(Aufteilung.Datumstitel.Rahmen.top() > Flaeche.bottom());
        QCOMPARE(Aufteilung.Erfolgstitel.Text, QStringLiteral("Erfolgszahl"));
        QVERIFY(Aufteilung.Erfolgstitel.Rahmen.right() < Flaeche.left());
        QCOMPARE(Aufteilung.Quotentitel.Text, QStringLiteral("Quote in %"));
        QVERIFY(Aufteilung.Quotentitel.Rahmen.left() > Flaeche.right());

        // Date labels under their ticks; whole numbers at multiples of each axis's step.
        QCOMPARE(Aufteilung.Datumsstriche.size(),
                 static_cast<std::size_t>(HOECHSTENS_DATUMSINTERVALLE + 1));
        // The outermost ticks sit on the edges of the plot, because the date axis begins and ends
        // on a tick. The value axes have margins instead, and their ticks lie in between.
        QCOMPARE(Aufteilung.Datumsstriche.front().Ort, Flaeche.left());
        QCOMPARE(Aufteilung.Datumsstriche.front().Etikett.Text,
                 Aufteilung.Datumsachse.Von.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(Aufteilung.Datumsstriche.back().Ort, Flaeche.right());
        QCOMPARE(Aufteilung.Datumsstriche.back().Etikett.Text,
                 Aufteilung.Datumsachse.Bis.toString(QStringLiteral("dd.MM.yyyy")));
        for (const TStrich& Strich : Aufteilung.Datumsstriche) {
            QVERIFY2(QDate::fromString(Strich.Etikett.Text, QStringLiteral("dd.MM.yyyy")).isValid(),
                     qPrintable(Strich.Etikett.Text));
            // Centred under its tick even at the two ends, so the layout has to leave room for
            // half a date beyond the plot on either side.
            QCOMPARE(Strich.Etikett.Rahmen.center().x(), Strich.Ort);
        }
        // Collects the labels as text. The check macros return without a value and cannot be used
        // in a function that returns a list, so a label off the step comes back as a message,
        // which then fails the comparison and shows up in its output.
        const auto Werte = [](const std::vector<TStrich>& Striche, double Schritt) {
            QStringList Texte;
            for (const TStrich& Strich : Striche) {
                // A tick may stand without a label; such a tick has no number to check.
                if (Strich.Etikett.Text.isEmpty())
                    continue;
                Texte << Strich.Etikett.Text;
                const double Wert = Strich.Etikett.Text.toDouble();
                if (std::fmod(Wert, Schritt) != 0.0)
                    return QStringList{QStringLiteral("kein Vielfaches: ") + Strich.Etikett.Text};
            }
            return Texte;
        };
        QCOMPARE(Werte(Aufteilung.Erfolgsstriche, Lena().Erfolgsachse.Schritt),
                 (QStringList{"600", "800", "1000", "1200"}));
        // The labels run from 0 to 100 although Lena's rates lie between 60 and 95: the rate axis
        // is not cut to the data.
        QCOMPARE(Werte(Aufteilung.Quotenstriche, Lena().Quotenachse.Schritt),
                 (QStringList{"0", "20", "40", "60", "80", "100"}));
        for (const TStrich& Strich : Aufteilung.Erfolgsstriche)
            QVERIFY(Strich.Etikett.Rahmen.right() < Flaeche.left());
        for (const TStrich& Strich : Aufteilung.Quotenstriche)
            QVERIFY(Strich.Etikett.Rahmen.left() > Flaeche.right());
    }

    void MarkenStehenBeiIhremDatumUndWert() {
        const TFortschrittsdaten Daten = Lena();
        const TDiagrammaufteilung Aufteilung = Diagramm(Daten).TeileAuf(QRectF(0, 0, 800, 440));

        // One mark per result in its level, oldest first.
        QCOMPARE(Aufteilung.Marken.size(), std::size_t{4});
        // The order of time, not the order in which the results were loaded, which would give 4,
        // 2, 4, 2.
        const std::vector<int> Stufen = {2, 2, 4, 4};
        for (std::size_t k = 0; k < 4; ++k)
            QCOMPARE(Aufteilung.Marken[k].Stufe, Stufen[k]);

        // Each mark on the right side of every labelled tick: by its date and its
        // Erfolgszahl, and the Quote's point by its rate.
        for (std::size_t k = 0; k < Daten.Punkte.size(); ++k) {
            const TErgebniszeile& Punkt = Daten.Punkte[k];
            const QPointF Ort = Aufteilung.Marken[k].Ort;
            QVERIFY(Aufteilung.Zeichenflaeche.contains(Ort));
            QCOMPARE(Aufteilung.Erfolgslinie[k], Ort);
            QCOMPARE(Aufteilung.Quotenlinie[k].x(), Ort.x());
            const QDateTime Zeitpunkt = AlsDatumZeit(Punkt.Zeitpunkt);
            for (const TStrich& Strich : Aufteilung.Datumsstriche) {
                // The tick's moment is rebuilt from its label as noon of that day. A change of
                // daylight saving time may shift the tick by up to an hour, but results at 10:30
                // stay on the same side of it.
                const QDateTime Mittag(
                    QDate::fromString(Strich.Etikett.Text, QStringLiteral("dd.MM.yyyy")),
                    QTime(12, 0));
                QCOMPARE(Ort.x() < Strich.Ort, Zeitpunkt < Mittag);
            }
            // A larger value lies higher and so has a smaller y. The result with 600 sits on the
            // tick labelled 600: there both comparisons must be false, so mark and tick have to
            // get the very same y.
            for (const TStrich& Strich : Aufteilung.Erfolgsstriche)
                if (!Strich.Etikett.Text.isEmpty())
                    QCOMPARE(Ort.y() < Strich.Ort, Punkt.Erfolgszahl > Strich.Etikett.Text.toInt());
            for (const TStrich& Strich : Aufteilung.Quotenstriche)
                if (!Strich.Etikett.Text.isEmpty())
                    QCOMPARE(Aufteilung.Quotenlinie[k].y() < Strich.Ort,
                             Punkt.Quote > Strich.Etikett.Text.toInt());
        }

        // The ring and the number at the best result, the one of 20.05.
        QVERIFY(Aufteilung.Bestort);
        // Index 3 is the newest result, which is also the best one in this data.
        QCOMPARE(*Aufteilung.Bestort, Aufteilung.Marken[3].Ort);
        QCOMPARE(Aufteilung.Bestwert.Text, QStringLiteral("1250"));
        QVERIFY(Aufteilung.Bestwert.Rahmen.bottom() < Aufteilung.Bestort->y());
    }

    void LegendeNachBreite_data() {
        // The names and types of the columns must match the QFETCH lines of the test, which looks
        // them up by name at run time.
        QTest::addColumn<double>("Breite");
        QTest::addColumn<bool>("Unten");
        QTest::addColumn<QStringList>("Texte");
        const QStringList Voll = {"Quote in %", "Erfolgszahl", "Stufe 2", "Stufe 4",
                                  "Bestes Ergebnis"};
        // The same five entries in the same order at both widths; just their place changes, below
        // the chart at 800 and at its side at 360.
        QTest::newRow("breit") << 800.0 << true << Voll;
        QTest::newRow("schmal") << 360.0 << false << Voll;
    }

    void LegendeNachBreite() {
        QFETCH(double, Breite);
        QFETCH(bool, Unten);
        QFETCH(QStringList, Texte);
        const TDiagrammaufteilung Aufteilung = Diagramm(Lena()).TeileAuf(QRectF(0, 0, Breite, 300));
        QCOMPARE(Aufteilung.LegendeUnten, Unten);
        QCOMPARE(Legendentexte(Aufteilung), Texte);
        const QRectF& Flaeche = Aufteilung.Zeichenflaeche;
        for (const TLegendeneintrag& Eintrag : Aufteilung.Legende)
            QVERIFY(Unten ? Eintrag.Zeichen.top() > Aufteilung.Datumstitel.Rahmen.bottom()
                          : Eintrag.Zeichen.left() > Aufteilung.Quotentitel.Rahmen.right());
        // A legend at the side takes its width from the plot, so the narrow case must still leave
        // more than 50 pixels for the marks.
        QVERIFY(Flaeche.width() > 50.0);
    }

    void LegendeWirdMitDerBreiteVonDerSeiteNachUntenUndLang() {
        // Eight levels: at the side on a narrow chart, below with the levels by number on a
        // middling one, with full names on a wide one; never back.
        const TFortschrittsdiagramm Acht = Diagramm(Verlauf(64));
        // The kind of layout at the previous, smaller width; starting at 0 allows the first one to
        // be any kind.
        int Vorige = 0;
        std::set<int> Gesehen;
        for (double Breite = 360.0; Breite <= 1800.0; Breite += 20.0) {
            const TDiagrammaufteilung Aufteilung = Acht.TeileAuf(QRectF(0, 0, Breite, 480));
            const QStringList Texte = Legendentexte(Aufteilung);
            // Two entries for the lines, eight for the levels and one for the best result make 11.
            QCOMPARE(Texte.size(), 11);
            QCOMPARE(Texte[2], QStringLiteral("Stufe 1"));
            // The first level keeps its full name in the short form too, so the entry after it
            // shows which form is used: "2" or "Stufe 2".
            const bool Kurz = Texte[3] == QStringLiteral("2");
            QVERIFY(Kurz || Texte[3] == QStringLiteral("Stufe 2"));
            QVERIFY(!Kurz || Aufteilung.LegendeUnten);
            // 0 stands for the side, 1 for below with numbers, 2 for below with full names. The
            // numbers rise with the room needed, so "never back" becomes a simple comparison with
            // the last one.
            const int Art = !Aufteilung.LegendeUnten ? 0 : Kurz ? 1 : 2;
            QVERIFY2(Art >= Vorige, qPrintable(QString::number(Breite)));
            Vorige = Art;
            Gesehen.insert(Art);
            // One row below.
            if (Aufteilung.LegendeUnten)
                for (const TLegendeneintrag& Eintrag : Aufteilung.Legende)
                    QCOMPARE(Eintrag.Zeichen.top(), Aufteilung.Legende.front().Zeichen.top());
        }
        // The comparison above would also hold if one kind never came up, so all three must have
        // been seen between 360 and 1800.
        QCOMPARE(Gesehen, (std::set<int>{0, 1, 2}));
    }

    void WenigerDatumsstricheAufSchmalemDiagramm() {
        const TFortschrittsdiagramm Dreissig = Diagramm(Verlauf(30));
        const TDiagrammaufteilung Breit = Dreissig.TeileAuf(QRectF(0, 0, 1000, 400));
        const TDiagrammaufteilung Schmal = Dreissig.TeileAuf(QRectF(0, 0, 360, 400));
        QCOMPARE(Breit.Datumsstriche.size(),
                 static_cast<std::size_t>(HOECHSTENS_DATUMSINTERVALLE + 1));
        QVERIFY(Schmal.Datumsstriche.size() >= 2);
        // Two or three ticks mean one or two intervals. The dates keep their full text, so a
        // narrow chart saves room by showing fewer of them.
        QVERIFY(Schmal.Datumsstriche.size() <= 3);
        // Still around every result.
        for (const TDiagrammaufteilung* Aufteilung : {&Breit, &Schmal}) {
            QVERIFY(Aufteilung->Datumsstriche.front().Ort <= Aufteilung->Marken.front().Ort.x());
            QVERIFY(Aufteilung->Datumsstriche.back().Ort >= Aufteilung->Marken.back().Ort.x());
        }
    }

    void KeineBeschriftungUeberEinerAnderenOderAusserhalb_data() {
        QTest::addColumn<int>("Anzahl");
        QTest::addColumn<QString>("Titel");
        // From a single result, which has no span of its own, to 80, which with a new level every
        // eight results gives a legend of ten levels.
        for (const int Anzahl : {1, 4, 30, 80})
            QTest::addRow("%d Ergebnisse", Anzahl)
                << Anzahl << QStringLiteral("Fortschritt von Jürgen Müßig");
        QTest::newRow("ohne Titel") << 30 << QString();
        // 200 wide letters fit into none of the sizes tried, so the layout has to keep the title's
        // box inside the target by itself.
        QTest::newRow("langer Name")
            << 30 << QStringLiteral("Fortschritt von ") + QString(200, 'W');
    }

    void KeineBeschriftungUeberEinerAnderenOderAusserhalb() {
        QFETCH(int, Anzahl);
        QFETCH(QString, Titel);
        // The variable hides the function of the same name from its own initializer on, hence the
        // qualified call.
        const TFortschrittsdiagramm Diagramm = fribo::Diagramm(Verlauf(Anzahl), Titel);
        for (const QSizeF Groesse :
             {QSizeF(300, 150), QSizeF(360, 240), QSizeF(420, 240), QSizeF(560, 300),
              QSizeF(700, 354), QSizeF(820, 440), QSizeF(1000, 600), QSizeF(1900, 700)}) {
            // An origin away from zero and off the pixel grid shows a layout that forgets to add
            // the target's position or counts on whole coordinates.
            const QRectF Ziel(QPointF(13.5, 7.25), Groesse);
            const TDiagrammaufteilung Aufteilung = Diagramm.TeileAuf(Ziel);
            QCOMPARE(Aufteilung.Marken.size(), static_cast<std::size_t>(Anzahl));
            QVERIFY(Aufteilung.Bestort);
            const QString Fehler = Ueberdeckungen(Aufteilung, Ziel);
            QVERIFY2(Fehler.isEmpty(), qPrintable(QStringLiteral("%1x%2: %3")
                                                      .arg(Groesse.width())
                                                      .arg(Groesse.height())
                                                      .arg(Fehler)));
            for (const TMarke& Marke : Aufteilung.Marken)
                QVERIFY(Aufteilung.Zeichenflaeche.contains(Marke.Ort));
            // The best number beside its ring of 18 pixels, not on it.
            const QRectF& Bestwert = Aufteilung.Bestwert.Rahmen;
            // Clamping the centre of the ring to the box gives the nearest point of the box. A
            // centre left of the box, at a height within it, yields a point on the left edge; a
            // centre inside yields itself, with distance 0, and fails.
            const QPointF Naechster(
                std::clamp(Aufteilung.Bestort->x(), Bestwert.left(), Bestwert.right()),
                std::clamp(Aufteilung.Bestort->y(), Bestwert.top(), Bestwert.bottom()));
            // The ring is 18 pixels across, so 9 from its centre is where the number may begin.
            QVERIFY(QLineF(Naechster, *Aufteilung.Bestort).length() >= 9.0);
        }
    }

    void ZeichnetStufenfarbenRingUndNichtsAusserhalb() {
        const TFortschrittsdiagramm Lenas = Diagramm(Lena());
        const QRectF Ziel(30, 20, 800, 440);
        // The image leaves 30 pixels free at the left and right of the target and 20 above and
        // below, where stray paint would show.
        const QImage Gemalt = Bild(Lenas, Ziel, QSize(860, 480));
        // The same target as for the drawing; with another one the positions looked up below would
        // not match the pixels.
        const TDiagrammaufteilung Aufteilung = Lenas.TeileAuf(Ziel);

        // Every mark in its level's colour at its place.
        QVERIFY(GibMirStufenfarbe(2) != GibMirStufenfarbe(4));
        for (const TMarke& Marke : Aufteilung.Marken)
            QCOMPARE(Pixel(Gemalt, Marke.Ort), GibMirStufenfarbe(Marke.Stufe));

        // The black ring around the best result, none around the others.
        const auto Ring = [&Gemalt](QPointF Mitte) {
            // Counts the dark pixels in eight directions, 45 degrees apart, at the ring's radius
            // of 9: at angle 0 the pixel 9 to the right of the centre, at 90 the one 9 below.
            int Dunkle = 0;
            for (int Winkel = 0; Winkel < 360; Winkel += 45) {
                const double Bogen = Winkel * M_PI / 180.0;
                Dunkle +=
                    Dunkel(Pixel(Gemalt, Mitte + 9.0 * QPointF(std::cos(Bogen), std::sin(Bogen))));
            }
            return Dunkle;
        };
        QCOMPARE(Ring(*Aufteilung.Bestort), 8);
        // The last mark is the best one and is left out. Up to two dark hits are allowed, since
        // other parts of the drawing may cross the circle around a mark.
        for (std::size_t k = 0; k + 1 < Aufteilung.Marken.size(); ++k)
            QVERIFY(Ring(Aufteilung.Marken[k].Ort) < 3);

        // The texts are drawn where the layout puts them: something dark in the best value's
        // and the title's box.
        for (const TBeschriftung* Text : {&Aufteilung.Bestwert, &Aufteilung.Titel}) {
            bool Gefunden = false;
            // Rounded outwards to whole pixels, so strokes at the fractional edge of the box are
            // searched too. Both loops stop at the first dark pixel.
            const QRect Rahmen = Text->Rahmen.toAlignedRect();
            for (int Y = Rahmen.top(); Y <= Rahmen.bottom() && !Gefunden; ++Y)
                for (int X = Rahmen.left(); X <= Rahmen.right() && !Gefunden; ++X)
                    Gefunden = Dunkel(Gemalt.pixelColor(X, Y));
            QVERIFY2(Gefunden, qPrintable(Text->Text));
        }

        // Nothing outside the target, even where a mark would reach out.
        const QRect Innen = Ziel.toAlignedRect();
        // A painted pixel differs from 0 because the image started fully transparent; each one
        // outside the target adds 1.
        int Aussen = 0;
        for (int Y = 0; Y < Gemalt.height(); ++Y)
            for (int X = 0; X < Gemalt.width(); ++X)
                Aussen += !Innen.contains(X, Y) && Gemalt.pixel(X, Y) != 0u;
        QCOMPARE(Aussen, 0);
    }

    void OhneErgebnisNurDerTitel() {
        // Default data has no points, while the title still comes from the helper's default, so
        // title and chart can be told apart.
        const TFortschrittsdiagramm Leer = Diagramm(TFortschrittsdaten{});
        const TDiagrammaufteilung Aufteilung = Leer.TeileAuf(QRectF(0, 0, 400, 300));
        QCOMPARE(Aufteilung.Titel.Text, QStringLiteral("Fortschritt von Lena"));
        QVERIFY(Aufteilung.Marken.empty());
        QVERIFY(Aufteilung.Legende.empty());
        QVERIFY(!Aufteilung.Bestort);
        // Draws without touching more than the title.
        const QImage Gemalt = Bild(Leer, QRectF(0, 0, 400, 300), QSize(400, 300));
        // Starts two pixels below the title's box, which leaves room for rounding and softened
        // edges of the letters. From there down each pixel must be untouched, so neither axes nor
        // a legend may appear.
        for (int Y = static_cast<int>(Aufteilung.Titel.Rahmen.bottom()) + 2; Y < 300; ++Y)
            for (int X = 0; X < 400; ++X)
                QCOMPARE(Gemalt.pixel(X, Y), 0u);
    }
};

} // namespace fribo

// Supplies main and the application object that measuring and drawing text needs. The .moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(fribo::FortschrittsdiagrammTest)
#include "fortschrittsdiagramm_test.moc"
