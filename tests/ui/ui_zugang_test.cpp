// What a pupil with a screen reader, or with German as the only language, meets: every
// control named, Qt's own texts in German, the error box in front of all windows. Also the
// arithmetic of where a window opens. Runs under a German locale (see CMakeLists.txt).

#include "fensterbedienung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/programm_im_ordner.h"
#include "results/anzeige.h"
#include "ui/anwendung.h"
#include "ui/fensterplatz.h"
#include "ui/formbericht.h"
#include "ui/formrangliste.h"

#include <QAccessible>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QWindow>
#include <QtTest>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// The name a screen reader is told. A control without an accessible interface gives an empty
// string, which fails the callers' checks just as a missing name does.
QString Name(QWidget* Control) {
    QAccessibleInterface* Zugang = QAccessible::queryAccessibleInterface(Control);
    return Zugang ? Zugang->text(QAccessible::Name) : QString();
}

// Write protection that holds for root as well: the file system's immutable flag.
bool SchuetzeVorAenderung(const QString& Pfad, bool Schutz) {
    // True only for exit code 0. A chattr that is missing or crashes gives a negative value and so
    // counts as a refusal, which lets the caller skip its test.
    return QProcess::execute(QStringLiteral("chattr"),
                             {Schutz ? QStringLiteral("+i") : QStringLiteral("-i"), Pfad}) == 0;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// has its own Starte() and Beende(), and windows opened in one case are not carried into the next
// by the test. Platz alone is pure arithmetic and never looks at Programm.
class ZugangTest : public QObject, private TProgrammImOrdner {
    Q_OBJECT

    // Every window of the program, shown.
    QList<QWidget*> AlleFenster() {
        // The three clicks open the info, help and exercise windows. The report and ranking
        // windows are reached by pointer and fetched only after the calls that show them; the
        // caller checks for null.
        Klicke(Control<QPushButton>(Programm->FormSetup, "Button3"));
        Klicke(Control<QPushButton>(Programm->FormSetup, "Button4"));
        Klicke(Control<QPushButton>(Programm->FormSetup, "Button1"));
        TBerichtTexte Bericht;
        Bericht.Label7 = "3 + 4 = 7: richtig\r";
        Programm->Anzeige.ZeigeBericht(Bericht);
        Programm->Anzeige.ZeigeRangliste("1\tZoe\t\t\t1\t40\t9000\t100\t14.12.2024 11:13:05\t");
        return {&Programm->FormSetup,
                &Programm->FormInfo,
                &Programm->FormHilfe,
                &Programm->FormRechentrainer,
                Programm->Anzeige.FormBericht(),
                Programm->Anzeige.FormRangliste()};
    }

private slots:
    void initTestCase() { FangeFehlerAb(); }
    void init() { QVERIFY(Starte()); }
    void cleanup() { Beende(); }

    // Each row gives the wanted frame corner, the inner size, the frame's margins, the scroll
    // bar's thickness and the available area, then the frame and inner size expected from them.
    void Platz_data() {
        QTest::addColumn<QPoint>("Ort");
        QTest::addColumn<QSize>("Innen");
        QTest::addColumn<QMargins>("Rand");
        QTest::addColumn<int>("Rollbalken");
        QTest::addColumn<QRect>("Frei");
        QTest::addColumn<QRect>("Rahmen");
        QTest::addColumn<QSize>("InnenNachher");
        const QRect Schirm(0, 0, 1024, 768);
        const QMargins Ohne;
        // Left, top, right, bottom: this frame adds 4 to the width and 29 to the height.
        const QMargins Rand(2, 25, 2, 4);
        QTest::newRow("fits: stays") << QPoint(503, 200) << QSize(449, 420) << Rand << 15 << Schirm
                                     << QRect(503, 200, 453, 449) << QSize(449, 420);
        // 242 + 782 = 1024, exactly the screen's width, which still counts as inside. Starting at
        // 243 in the next row, the window has to move by one pixel.
        QTest::newRow("touches the right edge: stays")
            << QPoint(242, 170) << QSize(782, 293) << Ohne << 15 << Schirm
            << QRect(242, 170, 782, 293) << QSize(782, 293);
        QTest::newRow("one pixel too far right")
            << QPoint(243, 170) << QSize(782, 293) << Ohne << 15 << Schirm
            << QRect(242, 170, 782, 293) << QSize(782, 293);
        // The margins make the frame 786 wide, so it starts at 1024 - 786 = 238, though the inner
        // size stays as it was.
        QTest::newRow("frame counts") << QPoint(376, 170) << QSize(782, 293) << Rand << 15 << Schirm
                                      << QRect(238, 170, 786, 322) << QSize(782, 293);
        QTest::newRow("off bottom and right")
            << QPoint(744, 280) << QSize(385, 600) << Ohne << 15 << Schirm
            << QRect(639, 168, 385, 600) << QSize(385, 600);
        QTest::newRow("off top and left") << QPoint(-30, -5) << QSize(100, 100) << Ohne << 15
                                          << Schirm << QRect(0, 0, 100, 100) << QSize(100, 100);
        // 1103 + 4 exceeds 1024, so the inside shrinks to 1020. The horizontal scroll bar then
        // needs 15 more below: 409 + 15 = 424 inside, 453 with the frame, which still fits from
        // 200 down.
        QTest::newRow("too wide: full width, room for the scroll bar below")
            << QPoint(500, 200) << QSize(1103, 409) << Rand << 15 << Schirm
            << QRect(0, 200, 1024, 453) << QSize(1020, 424);
        // 760 alone would fit into 768, but 760 + 15 = 775 does not, so the height has to be
        // looked at again once the width has been cut.
        QTest::newRow("too wide, and the scroll bar makes it too high as well")
            << QPoint(500, 200) << QSize(1103, 760) << Ohne << 15 << Schirm
            << QRect(0, 0, 1024, 768) << QSize(1024, 768);
        // The height is cut to 768 - 29 = 739 and the width grows to 385 + 15 = 400. The frame is
        // then 404 wide and moves left to 1024 - 404 = 620.
        QTest::newRow("too high: full height, room for the scroll bar beside")
            << QPoint(744, 280) << QSize(385, 2000) << Rand << 15 << Schirm
            << QRect(620, 0, 404, 768) << QSize(400, 739);
        QTest::newRow("too large both ways")
            << QPoint(10, 10) << QSize(3000, 2000) << Rand << 15 << Schirm << QRect(0, 0, 1024, 768)
            << QSize(1020, 739);
        // A thickness of -1 marks a window that cannot scroll. Shrinking it would put controls out
        // of reach, so it keeps its 1100 pixels, starts at the left edge and runs 76 past the
        // right one.
        QTest::newRow("cannot scroll: size stays, top left shows")
            << QPoint(10, 10) << QSize(1100, 300) << Ohne << -1 << Schirm << QRect(0, 10, 1100, 300)
            << QSize(1100, 300);
        // The available area starts at 30, so the upper limit is its top edge and not 0.
        QTest::newRow("panel on top")
            << QPoint(503, 0) << QSize(449, 420) << Ohne << 15 << QRect(0, 30, 1024, 738)
            << QRect(503, 30, 449, 420) << QSize(449, 420);
        // Places are in coordinates of the whole desktop: the right edge is 1024 + 1280 = 2304,
        // and 2304 - 449 = 1855.
        QTest::newRow("second screen")
            << QPoint(1024 + 900, 200) << QSize(449, 420) << Ohne << 15 << QRect(1024, 0, 1280, 800)
            << QRect(1855, 200, 449, 420) << QSize(449, 420);
    }
    void Platz() {
        QFETCH(QPoint, Ort);
        QFETCH(QSize, Innen);
        QFETCH(QMargins, Rand);
        QFETCH(int, Rollbalken);
        QFETCH(QRect, Frei);
        QFETCH(QRect, Rahmen);
        QFETCH(QSize, InnenNachher);
        const TPlatz Platz = BerechnePlatz(Ort, Innen, Rand, Frei, Rollbalken);
        QCOMPARE(Platz.Rahmen, Rahmen);
        QCOMPARE(Platz.Innen, InnenNachher);
    }

    // Object names repeat between windows, Edit1 for one, so a row needs the window as well as the
    // control.
    void NamenDerEingaben_data() {
        QTest::addColumn<QString>("Fenster");
        QTest::addColumn<QString>("Control");
        QTest::addColumn<QString>("Name");
        QTest::newRow("name") << "setup"
                              << "Edit1"
                              << "Name";
        QTest::newRow("level") << "setup"
                               << "ScrollBar1"
                               << "Stufe";
        // The name is tidier than the visible caption, which has a double blank and a colon;
        // JedesBedienelementHatNamen checks that the caption keeps them.
        QTest::newRow("seconds") << "setup"
                                 << "ComboBox1"
                                 << "Zeit pro Rechnung in Sekunden";
        QTest::newRow("mode") << "setup"
                              << "ListBox1"
                              << "Modus";
        QTest::newRow("minutes") << "setup"
                                 << "ComboBox2"
                                 << "Trainingszeit in Minuten";
        QTest::newRow("kind") << "setup"
                              << "ListBox2"
                              << "Training";
        QTest::newRow("decimals") << "setup"
                                  << "CheckBox1"
                                  << "Rechnung mit Kommazahlen";
        QTest::newRow("start") << "setup"
                               << "Button1"
                               << "Start";
        QTest::newRow("answer") << "exercise"
                                << "Edit1"
                                << "Antwort";
        QTest::newRow("ok") << "exercise"
                            << "Button3"
                            << "ok";
    }
    void NamenDerEingaben() {
        QFETCH(QString, Fenster);
        QFETCH(QString, Control);
        QFETCH(QString, Name);
        const QWidget& In = Fenster == QLatin1String("setup")
                                ? static_cast<QWidget&>(Programm->FormSetup)
                                : static_cast<QWidget&>(Programm->FormRechentrainer);
        // The local variables from QFETCH hide the functions of the same names, hence the
        // qualified calls.
        QCOMPARE(::Name(testhilfen::Control<QWidget>(In, qPrintable(Control))), Name);
    }

    // Whatever takes the keyboard focus in any window has a name, and the captions the
    // pupil sees stay as they were.
    void JedesBedienelementHatNamen() {
        for (QWidget* Fenster : AlleFenster()) {
            QVERIFY(Fenster && Fenster->isVisible());
            int Anzahl = 0;
            for (QWidget* Control : Fenster->findChildren<QWidget*>()) {
                // A control with a focus proxy hands the focus on and is not itself what the pupil
                // lands on. Hidden controls cannot be reached.
                if (!(Control->focusPolicy() & Qt::TabFocus) || Control->focusProxy() ||
                    !Control->isVisibleTo(Fenster))
                    continue;
                ++Anzahl;
                QVERIFY2(!Name(Control).trimmed().isEmpty(),
                         qPrintable(Fenster->objectName() + "." + Control->objectName()));
            }
            // Without this a window in which the filter matched nothing would pass unchecked.
            QVERIFY2(Anzahl > 0, qPrintable(Fenster->objectName()));
        }
        QCOMPARE(Text(Programm->FormSetup, "Label3"),
                 QStringLiteral("Zeit pro Rechnung in  Sekunden: "));
        QCOMPARE(Text(Programm->FormSetup, "Label1"), QStringLiteral("Name:"));
    }

    void KontextmenueDeutsch() {
        QLineEdit* Antwort = Control<QLineEdit>(Programm->FormRechentrainer, "Edit1");
        // The caller owns the menu that Qt creates here. It is only read, never shown.
        std::unique_ptr<QMenu> Menue(Antwort->createStandardContextMenu());
        QStringList Eintraege;
        // Qt may put a shortcut after a tab and an ampersand before the access key; both are cut
        // off so that only the words are compared. Greyed entries are listed too.
        for (const QAction* Eintrag : Menue->actions())
            if (!Eintrag->isSeparator())
                Eintraege
                    << Eintrag->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        QCOMPARE(Eintraege, (QStringList{"Rückgängig", "Wiederherstellen", "Ausschneiden",
                                         "Kopieren", "Einfügen", "Löschen", "Alles auswählen"}));
    }

    // A write-protected ranking file: the reason in the message is German too.
    void SchreibgeschuetzteRanglisteDeutsch() {
        // Has to be written before the flag is set, as an immutable file takes no more writing.
        SchreibeDatei("sieger.txt", "Zoe;1;40;9000;100;14.12.2024 11:13:05\r\x01");
        if (!SchuetzeVorAenderung(QStringLiteral("sieger.txt"), true))
            QSKIP("the file system has no immutable flag, or the test may not set it");
        // Made only once the flag is set, and run on every way out, including a failed check that
        // returns early. A flag left behind would keep the file from being changed or deleted
        // after the test.
        const auto Aufheben =
            qScopeGuard([] { SchuetzeVorAenderung(QStringLiteral("sieger.txt"), false); });
        SpieleWettbewerb(*Programm, QStringLiteral("Cem"));
        // Compared first, since the lines below read Fehler[0].
        QCOMPARE(Fehler.size(), 1);
        QVERIFY2(Fehler[0].contains(QStringLiteral("/sieger.txt\"")), qPrintable(Fehler[0]));
        QVERIFY2(Fehler[0].endsWith(
                     QStringLiteral("ist nicht schreibbar. Das Ergebnis wurde noch nicht "
                                    "gespeichert. Fribo trägt es nach, sobald die Rangliste "
                                    "wieder erreichbar ist.")),
                 qPrintable(Fehler[0]));
        QVERIFY2(!Fehler[0].contains(QStringLiteral("not writable")), qPrintable(Fehler[0]));
    }

    // A save that fails on an unreadable line: the box stands above the report window, which
    // stays on top, and takes all input until it is confirmed.
    void FehlerboxVorDemBericht() {
        // The checks run inside the callback, while the box is open. A failure there leaves only
        // PruefeFehlerbox but still fails the test; if the callback never ran, Gesehen is what
        // tells.
        const bool Gesehen = SpieleWettbewerbMitFehlerbox(
            *Programm, [this](QMessageBox& Box) { PruefeFehlerbox(Box); });
        // Stands before the check on Gesehen because a failed QVERIFY2 returns at once and would
        // skip it.
        FangeFehlerAb();
        QVERIFY2(Gesehen, "no error box was shown");
    }

private:
    void PruefeFehlerbox(QMessageBox& Box) {
        TFormBericht* Bericht = Programm->Anzeige.FormBericht();
        QVERIFY(Bericht && Bericht->isVisible());
        QVERIFY(Bericht->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(Box.isVisible());
        // The report window has this hint as well, so a box without it could end up underneath.
        QVERIFY(Box.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Box.windowModality(), Qt::ApplicationModal);
        // The transient parent tells the window manager which window the box belongs to and has to
        // stay in front of.
        QCOMPARE(Box.windowHandle()->transientParent(), Bericht->windowHandle());
        QVERIFY2(Box.text().contains(QStringLiteral("/sieger.txt\"")), qPrintable(Box.text()));
        QVERIFY2(Box.text().endsWith(QStringLiteral(" Fribo trägt es nach, sobald die "
                                                    "Rangliste wieder erreichbar ist.")),
                 qPrintable(Box.text()));
        // A click on the report's close button does not reach it while the box is open.
        Bericht->Timer1Timer();
        QPushButton* Schliessen = Control<QPushButton>(*Bericht, "Button1");
        // Sent to the window and not to the button, so that the click passes Qt's check for modal
        // windows as real input does. The button's centre is therefore mapped to window
        // coordinates.
        QTest::mouseClick(Bericht->windowHandle(), Qt::LeftButton, {},
                          Schliessen->mapTo(Bericht, Schliessen->rect().center()));
        QVERIFY(Bericht->isVisible());
    }
};

int main(int argc, char** argv) {
    // Widgets need an application object, so it is made before the test object and, being
    // destroyed in reverse order, outlives it.
    TFriboAnwendung Anwendung(argc, argv);
    ZugangTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "ui_zugang_test.moc"
