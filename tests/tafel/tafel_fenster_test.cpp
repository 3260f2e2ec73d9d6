// The class board on the real widgets (offscreen): what fits at 1024 x 768 and 1920 x 1080,
// its pages for a class that does not fit, initials, the class's name in the title,
// following a reload (highlight, mark, gliding, and nothing at all when nothing changed), a
// failed reload, the change of day, the period, both palettes, and the screen reader's table.

#include "evaluation/tafel/formtafel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QtTest>

#include <memory>
#include <string>

using namespace fribo;

namespace {

// How long the test waits for what a busy machine may be slow to do. A passing test goes on as
// soon as it sees it happen.
constexpr int GEDULD_MS = 60'000;

// "Schüler 1" … "Schüler N", all today, best first.
std::string Klasse(int Anzahl) {
    // One '\r'-ended record per pupil: name, level, right answers, Erfolgszahl, quota, time. For i
    // = 7 that is "Schüler 7;3;20;1993;90;16.12.2026 09:07:00". The score falls as i rises, so row
    // i - 1 of the board is "Schüler i". Keep Anzahl below 60: from there on the minutes start
    // again at 0.
    std::string Inhalt;
    for (int i = 1; i <= Anzahl; ++i)
        Inhalt += "Schüler " + std::to_string(i) + ";3;20;" + std::to_string(2000 - i) +
                  ";90;16.12.2026 09:" + (i < 10 ? "0" : "") + std::to_string(i % 60) + ":00\r";
    return Inhalt;
}

// Counts the paint events of a widget.
class TMalzaehler : public QObject {
public:
    int Anzahl = 0;
    bool eventFilter(QObject*, QEvent* Ereignis) override {
        if (Ereignis->type() == QEvent::Paint)
            ++Anzahl;
        // False lets the event travel on, so the watched widget still paints as usual while it is
        // counted.
        return false;
    }
};

} // namespace

class TTafelFensterTest : public QObject {
    Q_OBJECT

private:
    QDateTime Jetzt;
    // The view's clock, in milliseconds. It stands still until a test adds to it, which makes the
    // strength of a highlight predictable on a slow machine.
    qint64 Millisekunden = 1000000;
    std::unique_ptr<TRanglistendaten> Daten;
    std::unique_ptr<TFormTafel> Tafel;

    // Swaps the data behind the source lambda and adds the '\x01' that closes a ranking file. The
    // board shows the new content after the next Aktualisiere().
    void Lade(const std::string& Inhalt) {
        // The board holds no pointer across loads: the old data may go first.
        Daten =
            std::make_unique<TRanglistendaten>(Inhalt + '\x01', TRegionaleEinstellungen::Deutsch());
    }
    // Name must be the object name of an existing QLabel: findChild returns null otherwise, and
    // the result is dereferenced at once.
    QString Text(const char* Name) const {
        return Tafel->findChild<QLabel*>(QString::fromLatin1(Name))->text();
    }
    QString Spieler(int Zeile) const {
        return Tafel->Ansicht().Modell().Text(Zeile, TTafelmodell::SPIELER);
    }

private slots:
    // Time and data are set before the board is built and asks for them through its lambdas. The
    // window must be exposed before the first refresh, since the tests measure real geometry and
    // count real paint events.
    void init() {
        Jetzt = QDateTime(QDate(2026, 12, 16), QTime(10, 42, 13));
        Lade(Klasse(3));
        Tafel = std::make_unique<TFormTafel>(TRegionaleEinstellungen::Deutsch(),
                                             [this] { return Jetzt; });
        Tafel->Ansicht().SetzeUhr([this] { return Millisekunden; });
        Tafel->SetzeQuelle([this] { return Daten.get(); });
        Tafel->resize(1024, 768);
        Tafel->show();
        QVERIFY(QTest::qWaitForWindowExposed(Tafel.get(), GEDULD_MS));
        Tafel->Aktualisiere(true);
        Tafel->SetzeStand(QTime(10, 42, 13));
    }
    void cleanup() {
        // The board goes first, because its source lambda hands out the pointer that Daten owns.
        Tafel.reset();
        Daten.reset();
    }

    void passtAufDenBildschirm_data() {
        QTest::addColumn<QSize>("Groesse");
        QTest::addColumn<int>("MindestZeilen");
        QTest::newRow("Beamer 1024x768") << QSize(1024, 768) << 10;
        QTest::newRow("Full HD 1920x1080") << QSize(1920, 1080) << 15;
    }
    void passtAufDenBildschirm() {
        QFETCH(QSize, Groesse);
        QFETCH(int, MindestZeilen);
        Lade(Klasse(40));
        Tafel->resize(Groesse);
        Tafel->Aktualisiere(true);
        QCoreApplication::processEvents();
        TTafelansicht& Ansicht = Tafel->Ansicht();

        QCOMPARE(Text("Titel"), QStringLiteral("Rechenwettbewerb – heute, 16.12.2026"));
        QCOMPARE(Text("Stand"), QStringLiteral("Stand: 10:42:13"));
        const int Sichtbar = Ansicht.SichtbareZeilen();
        QVERIFY2(Sichtbar >= MindestZeilen, qPrintable(QString::number(Sichtbar)));
        QVERIFY(Ansicht.font().pixelSize() >= 32);
        const int Seiten = (40 + Sichtbar - 1) / Sichtbar;
        QCOMPARE(Text("Seite"), QStringLiteral("Seite 1 von %1").arg(Seiten));
        // Title, header, rows and footer one below the other, all inside the screen.
        auto* Titel = Tafel->findChild<QLabel*>(QStringLiteral("Titel"));
        auto* Weitere = Tafel->findChild<QLabel*>(QStringLiteral("Seite"));
        QVERIFY(QFontMetrics(Titel->font()).horizontalAdvance(Titel->text()) <= Titel->width());
        QVERIFY(Titel->geometry().bottom() < Ansicht.geometry().top());
        QVERIFY(Ansicht.geometry().bottom() < Weitere->geometry().top());
        QVERIFY(Weitere->geometry().bottom() < Groesse.height());
        QVERIFY(Weitere->fontMetrics().height() <= Weitere->height());
        Tafel->grab().save(
            QStringLiteral("tafel_%1x%2.png").arg(Groesse.width()).arg(Groesse.height()));
    }

    // A class of 25 at 1024 x 768: two pages, each turn shows the next rows, together
    // everybody once; a new result on the other page brings that page for a whole turn.
    void blaettertDurchDieKlasse() {
        Lade(Klasse(25));
        Tafel->Aktualisiere(true);
        QCoreApplication::processEvents();
        TTafelansicht& Ansicht = Tafel->Ansicht();
        const int Sichtbar = Ansicht.SichtbareZeilen();
        QVERIFY2(Sichtbar >= 13 && Sichtbar < 25, qPrintable(QString::number(Sichtbar)));
        QCOMPARE(Ansicht.Seiten(), 2);
        QCOMPARE(Text("Seite"), QStringLiteral("Seite 1 von 2"));
        QVERIFY(Ansicht.Blaettert());
        QVERIFY(Tafel->Ruht()); // turning pages is no movement that waits to end
        QCOMPARE(Ansicht.ErsteZeile(), 0);

        const QImage Erste = Ansicht.viewport()->grab().toImage();
        Ansicht.Blaettere(); // what the page timer does
        QCOMPARE(Text("Seite"), QStringLiteral("Seite 2 von 2"));
        QCOMPARE(Ansicht.ErsteZeile(), Sichtbar);
        QVERIFY(Ansicht.viewport()->grab().toImage() != Erste); // other rows drawn
        Ansicht.Blaettere();
        QCOMPARE(Ansicht.viewport()->grab().toImage(), Erste);
        QCOMPARE(Text("Seite"), QStringLiteral("Seite 1 von 2"));

        // A pupil of the second page saves: that page comes, and stays a whole turn.
        Lade(Klasse(25) + "Schüler 24;3;20;1977;90;16.12.2026 10:40:00\r");
        Tafel->Aktualisiere();
        QCOMPARE(Ansicht.Seite(), 1);
        QCOMPARE(Text("Seite"), QStringLiteral("Seite 2 von 2"));
        QCOMPARE(Ansicht.Hervorhebung(23), 1.0);
        QVERIFY(Ansicht.Blaettert());
        // A reload without anything new keeps the page.
        Tafel->Aktualisiere();
        QCOMPARE(Ansicht.Seite(), 1);

        // Everyone fits again (a smaller class): no pages, no timer.
        Lade(Klasse(5));
        Tafel->Aktualisiere(true);
        QCOMPARE(Ansicht.Seiten(), 1);
        QCOMPARE(Ansicht.Seite(), 0);
        QVERIFY(Text("Seite").isEmpty());
        QVERIFY(!Ansicht.Blaettert());
    }

    // The rows of each page are those drawn: every pupil of the class on one of the pages.
    void jederErscheintAufEinerSeite() {
        Lade(Klasse(25));
        Tafel->Aktualisiere(true);
        QCoreApplication::processEvents();
        TTafelansicht& Ansicht = Tafel->Ansicht();
        QSet<int> Gesehen;
        for (int Seite = 0; Seite < Ansicht.Seiten(); ++Seite, Ansicht.Blaettere())
            for (int i = Ansicht.ErsteZeile();
                 i < std::min(25, Ansicht.ErsteZeile() + Ansicht.SichtbareZeilen()); ++i)
                Gesehen.insert(i);
        QCOMPARE(Gesehen.size(), 25);
        QCOMPARE(Ansicht.Seite(), 0);
    }

    void initialenUndKlassenname() {
        Lade("Lena Müller;3;20;1900;90;16.12.2026 09:00:00\r"
             "Lena M.;3;20;1800;90;16.12.2026 09:01:00\r"
             "Tom;3;20;1700;90;16.12.2026 09:02:00\r");
        Tafel->Aktualisiere(true);
        auto* Wahl = Tafel->findChild<QCheckBox*>(QStringLiteral("Initialen"));
        QVERIFY(Wahl && !Wahl->isChecked());
        QCOMPARE(Spieler(0), QStringLiteral("Lena Müller"));
        QTest::keyClick(Tafel.get(), Qt::Key_I);
        QVERIFY(Wahl->isChecked());
        QVERIFY(Tafel->Initialen());
        QCOMPARE(Spieler(0), QStringLiteral("L. Mü."));
        QCOMPARE(Spieler(1), QStringLiteral("L. M."));
        QCOMPARE(Spieler(2), QStringLiteral("T."));
        QCOMPARE(Tafel->Ansicht().Namenszelle(0).Text, QStringLiteral("L. Mü."));
        // A new result keeps the initials, and its highlight belongs to the pupil.
        Lade("Tom;3;20;2000;95;16.12.2026 10:00:00\r"
             "Lena Müller;3;20;1900;90;16.12.2026 09:00:00\r"
             "Lena M.;3;20;1800;90;16.12.2026 09:01:00\r"
             "Tom;3;20;1700;90;16.12.2026 09:02:00\r");
        Tafel->Aktualisiere();
        QCOMPARE(Spieler(0), QStringLiteral("T."));
        QCOMPARE(Tafel->Ansicht().Hervorhebung(0), 1.0);
        QCOMPARE(Tafel->Ansicht().Hervorhebung(1), 0.0);
        Wahl->click();
        QCOMPARE(Spieler(1), QStringLiteral("Lena Müller"));
        QCOMPARE(Tafel->Ansicht().Hervorhebung(0), 1.0);

        Tafel->SetzeKlasse(QStringLiteral("4a"));
        QCOMPARE(Text("Titel"),
                 QStringLiteral("Rechenwettbewerb der Klasse 4a – heute, 16.12.2026"));
        auto* Titel = Tafel->findChild<QLabel*>(QStringLiteral("Titel"));
        QVERIFY(Titel->fontMetrics().horizontalAdvance(Titel->text()) <= Titel->width());
        Tafel->SetzeKlasse(QString());
        QCOMPARE(Text("Titel"), QStringLiteral("Rechenwettbewerb – heute, 16.12.2026"));
    }

    void folgtEinerNeuladung() {
        Lade(Klasse(3));
        Tafel->Aktualisiere();
        // Starts from a board at rest, so that the movement seen later comes from the second load.
        QTRY_VERIFY_WITH_TIMEOUT(Tafel->Ruht(), GEDULD_MS);
        // Schüler 3 beats everyone, a new pupil comes in below.
        Lade("Schüler 3;4;22;2500;95;16.12.2026 10:40:00\r" + Klasse(3) +
             "Neu;1;5;100;20;16.12.2026 10:41:00\r");
        Tafel->Aktualisiere();
        const TTafelmodell& Modell = Tafel->Ansicht().Modell();
        QCOMPARE(Spieler(0), QStringLiteral("Schüler 3"));
        QCOMPARE(Spieler(3), QStringLiteral("Neu"));
        // Exactly 1.0, because the view's clock has not moved since the refresh.
        QCOMPARE(Tafel->Ansicht().Hervorhebung(0), 1.0);
        // "Schüler 1" slips from row 0 to row 1 but has no new result: a changed place alone
        // brings no highlight.
        QCOMPARE(Tafel->Ansicht().Hervorhebung(1), 0.0);
        QCOMPARE(Tafel->Ansicht().Hervorhebung(3), 1.0);
        QCOMPARE(
            Modell.data(Modell.index(0, TTafelmodell::SPIELER), Qt::AccessibleTextRole).toString(),
            QStringLiteral("Schüler 3, neue Bestleistung"));
        QVERIFY(!Tafel->Ruht());

        // The highlight fades, the mark stays a while, then everything rests.
        Millisekunden += TTafelansicht::HERVORHEBUNG_MS / 2;
        // Halfway through its time the highlight has dropped from 1.0 to about 0.5; the tolerance
        // leaves room for rounding.
        QVERIFY(qAbs(Tafel->Ansicht().Hervorhebung(0) - 0.5) < 0.01);
        Millisekunden += TTafelansicht::HERVORHEBUNG_MS / 2;
        // Called directly, as the test's clock jumps instead of running. The highlight is now
        // gone, while the mark in the model must outlast it.
        Tafel->Ansicht().Verblasse();
        QCOMPARE(Tafel->Ansicht().Hervorhebung(0), 0.0);
        QVERIFY(Modell.Zeilen()[0].NeueBestleistung);
        Millisekunden += TTafelansicht::BESTLEISTUNG_MS;
        Tafel->Ansicht().NimmMarkenAb();
        QVERIFY(!Modell.Zeilen()[0].NeueBestleistung);
        QTRY_VERIFY_WITH_TIMEOUT(Tafel->Ruht(), GEDULD_MS); // the gliding ends by itself
        // Its last frame drawn: nothing drawn in a tenth of a second of the event loop.
        TMalzaehler Zaehler;
        // A scroll area draws its content on the viewport, so the paint events arrive there and
        // not at the view itself.
        Tafel->Ansicht().viewport()->installEventFilter(&Zaehler);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Every attempt counts afresh, so one late frame costs another 100 ms and not the
                // test. Success leaves the counter at 0, which the check after the next reload
                // builds on.
                Zaehler.Anzahl = 0;
                QTest::qWait(100);
                return Zaehler.Anzahl == 0;
            },
            GEDULD_MS));

        // The same file read again: nothing moves, nothing is even drawn.
        Lade("Schüler 3;4;22;2500;95;16.12.2026 10:40:00\r" + Klasse(3) +
             "Neu;1;5;100;20;16.12.2026 10:41:00\r");
        Tafel->Aktualisiere();
        // Repaints are delivered through the event loop. Without this wait the counter would still
        // be 0 even if the reload had asked for one.
        QTest::qWait(50);
        QVERIFY(Tafel->Ruht());
        QCOMPARE(Zaehler.Anzahl, 0);
        QCOMPARE(Tafel->Ansicht().Hervorhebung(0), 0.0);
    }

    void kuerztLangeNamen() {
        const std::string Lang = "Anna-Sophie Freifrau von Löwenstein-Wertheim-Rosenberg";
        Lade(Lang + ";3;20;1500;90;16.12.2026 09:00:00\rKurz;3;20;1400;90;16.12.2026 09:01:00\r");
        Tafel->Aktualisiere();
        const TTafelansicht& Ansicht = Tafel->Ansicht();
        const QString Name = QString::fromStdString(Lang);
        // A pupil's first result on the board is new but no new best, so this cell is measured
        // without the mark and serves as the yardstick for the marked one below.
        const TTafelansicht::TNamenszelle Ohne = Ansicht.Namenszelle(0);
        QVERIFY2(Ohne.Text.endsWith(QChar(0x2026)), qPrintable(Ohne.Text));
        // With the ellipsis chopped off, the rest must be the unaltered beginning of the name.
        QVERIFY(Name.startsWith(Ohne.Text.chopped(1)));
        QVERIFY(Ohne.Text.size() > 10);
        QVERIFY(Ansicht.fontMetrics().horizontalAdvance(Ohne.Text) <
                Ansicht.columnWidth(TTafelmodell::SPIELER));
        QCOMPARE(Ansicht.Namenszelle(1).Text, QStringLiteral("Kurz"));

        // A new best: the mark takes room from the name, which stays readable.
        Lade(Lang + ";3;20;1600;90;16.12.2026 10:00:00\r" + Lang +
             ";3;20;1500;90;16.12.2026 09:00:00\rKurz;3;20;1400;90;16.12.2026 09:01:00\r");
        Tafel->Aktualisiere();
        const TTafelansicht::TNamenszelle Mit = Ansicht.Namenszelle(0);
        QVERIFY(Mit.MitMarke);
        QVERIFY(Mit.Text.endsWith(QChar(0x2026)));
        QVERIFY(Name.startsWith(Mit.Text.chopped(1)));
        // Same name and same column, so the shorter text shows that the mark's room was taken from
        // the name.
        QVERIFY(Mit.Text.size() < Ohne.Text.size());
        QVERIFY(!Ansicht.Namenszelle(1).MitMarke);
    }

    void behaeltDieTafelWennDieDateiFehlt() {
        // Reports the failure without loading anything; the three rows from init() must stay.
        Tafel->SetzeErreichbar(false);
        QCOMPARE(Text("Hinweis"), QStringLiteral("Die Rangliste ist gerade nicht erreichbar"));
        QCOMPARE(Tafel->Tafel().Zeilen.size(), std::size_t{3});
        Tafel->SetzeErreichbar(true);
        QVERIFY(Text("Hinweis").isEmpty());
    }

    void mitternachtBeginntEinenNeuenTag() {
        Jetzt = QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59));
        Tafel->Aktualisiere();
        QCOMPARE(Tafel->Tafel().Zeilen.size(), std::size_t{3});
        Jetzt = QDateTime(QDate(2026, 12, 17), QTime(0, 0, 1));
        // No new data is loaded: the same three results drop out because the clock now says the
        // 17th.
        Tafel->PruefeTag(); // what the midnight timer calls
        QCOMPARE(Text("Titel"), QStringLiteral("Rechenwettbewerb – heute, 17.12.2026"));
        QVERIFY(Tafel->Tafel().Zeilen.empty());
        QVERIFY(Tafel->Ruht());
    }

    void zeitraumUndStufe() {
        // "Montag" has the best score but played two days before the 16th, so it is missing today
        // and leads the week.
        Lade(Klasse(2) + "Montag;5;20;3000;100;14.12.2026 10:00:00\r");
        Tafel->Aktualisiere();
        QCOMPARE(Tafel->Tafel().Zeilen.size(), std::size_t{2});
        auto* Zeitraum = Tafel->findChild<QComboBox*>(QStringLiteral("Zeitraum"));
        // The choice rebuilds the board by itself, with no Aktualisiere() here. The entry is found
        // by its text, so its position in the list may change.
        Zeitraum->setCurrentIndex(Zeitraum->findText(QStringLiteral("Diese Woche")));
        QCOMPARE(Text("Titel"),
                 QStringLiteral("Rechenwettbewerb – diese Woche, 14.12.–20.12.2026"));
        QCOMPARE(Spieler(0), QStringLiteral("Montag"));
        auto* Titel = Tafel->findChild<QLabel*>(QStringLiteral("Titel"));
        QVERIFY(Titel->fontMetrics().horizontalAdvance(Titel->text()) <= Titel->width());
        QCOMPARE(Tafel->Ansicht().Hervorhebung(0), 0.0); // a choice is no arrival
        // Level 5 leaves "Montag" alone, as the pupils from Klasse() are on level 3; nobody is on
        // level 7.
        Tafel->SetzeStufe(5);
        QCOMPARE(Tafel->Tafel().Zeilen.size(), std::size_t{1});
        QVERIFY(Text("Stand").startsWith(QStringLiteral("Stufe 5 · Stand: ")));
        Tafel->SetzeStufe(7);
        QVERIFY(Tafel->Tafel().Zeilen.empty());
    }

    void bildschirmleserLiestEineTabelle() {
        QAccessibleInterface* Tabelle = QAccessible::queryAccessibleInterface(&Tafel->Ansicht());
        // Checked before use, since the calls below go through both pointers.
        QVERIFY(Tabelle && Tabelle->tableInterface());
        QCOMPARE(Tabelle->role(), QAccessible::Table);
        QCOMPARE(Tabelle->text(QAccessible::Name), QStringLiteral("Rangliste"));
        QAccessibleTableInterface* Zellen = Tabelle->tableInterface();
        QCOMPARE(Zellen->rowCount(), 3);
        QCOMPARE(Zellen->columnCount(), 5);
        QCOMPARE(Zellen->columnDescription(TTafelmodell::ERFOLGSZAHL),
                 QStringLiteral("Erfolgszahl"));
        QCOMPARE(Zellen->cellAt(0, TTafelmodell::SPIELER)->text(QAccessible::Name),
                 QStringLiteral("Schüler 1"));
        QCOMPARE(Zellen->cellAt(1, TTafelmodell::QUOTE)->text(QAccessible::Name),
                 QStringLiteral("90 %"));
        // Every control the keyboard reaches has a German name.
        for (QWidget* Control : Tafel->findChildren<QWidget*>())
            if (Control->focusPolicy() != Qt::NoFocus && Control->isVisible())
                QVERIFY2(!Control->accessibleName().isEmpty(), Control->metaObject()->className());
    }

    void hellUndDunkel() {
        const QPalette Vorher = QApplication::palette();
        for (const bool Dunkel : {true, false}) {
            QPalette Palette = Vorher;
            Palette.setColor(QPalette::Window, Dunkel ? QColor(30, 30, 30) : QColor(240, 240, 240));
            QApplication::setPalette(Palette);
            // Lets the palette change reach the widgets before the picture is taken.
            QCoreApplication::processEvents();
            const QImage Bild = Tafel->grab().toImage();
            // A point in the middle, just above the lower edge, where the background is expected
            // and no text.
            const QColor Grund = Bild.pixelColor(Bild.width() / 2, Bild.height() - 2);
            Bild.save(Dunkel ? QStringLiteral("tafel_dunkel.png")
                             : QStringLiteral("tafel_hell.png"));
            // The window colours are only near black and near white (30 and 240), yet the board
            // must draw pure black or white: it picks its ground by light or dark and does not
            // copy the palette.
            QCOMPARE(Grund, Dunkel ? QColor(Qt::black) : QColor(Qt::white));
        }
        // The palette belongs to the whole application and would otherwise carry over into later
        // tests.
        QApplication::setPalette(Vorher);
    }
};

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TTafelFensterTest)
#include "tafel_fenster_test.moc"
