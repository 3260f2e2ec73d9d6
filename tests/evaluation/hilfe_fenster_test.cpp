// "Hilfe" in fribo-auswertung's main window, with every view attached as in the program (the
// changes, the progress chart, the board), offscreen: F1 opens the help at the part of the
// view in use, the level table agrees with the exercise's number ranges, the window is named
// for screen readers, Escape closes it, and "Hilfe" stays the last menu.

#include "engine/rechentrainer.h"
#include "evaluation/formauswertung.h"
#include "evaluation/formauswertungshilfe.h"
#include "evaluation/fortschrittsanbindung.h"
#include "evaluation/pflege.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "gemeinsam/testanwendung.h"
#include "widgets/zugang.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace fribo;

namespace {

// Looks at the help as a user meets it: a test puts the focus somewhere in the main window or on
// the board, sends F1, and reads which paragraph stands at the top of the help's page or what the
// whole text says. The help window is never stored but looked up again among the main window's
// children, so DrueckeF1 has to succeed before its text is read. Every test starts with a new
// window that has loaded its own copy of the class file. The limit below is a ceiling for each
// wait; a wait ends as soon as its condition holds.
constexpr int GEDULD_MS = 60'000;

// Asks Qt's accessibility interface, the source a screen reader gets its names from, and not
// objectName(). Empty when the control has no such interface.
QString Name(QObject* Control) {
    QAccessibleInterface* Zugang = QAccessible::queryAccessibleInterface(Control);
    return Zugang ? Zugang->text(QAccessible::Name) : QString();
}

// The exercise's window, of which the number ranges need nothing.
class TStilleFenster final : public TRechentrainerFenster {
public:
    void SetzeLabel(TLabel, const std::string&) override {}
    void SetzeTitel(const std::string&) override {}
    std::string LiesEingabe() const override { return {}; }
    void LeereEingabe() override {}
    void SetzeStartAktiv(bool) override {}
    void SetzeEingabeAktiv(bool) override {}
    void FokussiereEingabe() override {}
    void SetzeTimerAktiv(bool) override {}
    void Zeige() override {}
    void Schliesse() override {}
};

} // namespace

class THilfeFensterTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;
    std::unique_ptr<TFormAuswertung> Fenster;
    // Set by init() for the board's test; not to be used after cleanup(), as it was built on
    // *Fenster.
    TTafelanbindung* Tafel = nullptr;

    // Null as long as the main window has no help among its children.
    TFormAuswertungshilfe* Hilfe() const { return Fenster->findChild<TFormAuswertungshilfe*>(); }
    QTextBrowser* Text() const {
        return Hilfe() ? Hilfe()->findChild<QTextBrowser*>(QStringLiteral("Hilfetext")) : nullptr;
    }
    // The first paragraph shown at the top of the help's page.
    QString ObersterAbsatz() const {
        // The point is in viewport coordinates, just inside the upper left corner. It gives the
        // paragraph scrolled to that place, not the first one of the document. Text() must not be
        // null here.
        return Text()->cursorForPosition(QPoint(4, 4)).block().text();
    }
    // False if the key brought up no help at all. Waiting for exposure matters because the tests
    // then read what is displayed at the top of the page.
    bool DrueckeF1(QWidget* In) {
        QTest::keyClick(In, Qt::Key_F1);
        return Hilfe() && QTest::qWaitForWindowExposed(Hilfe(), GEDULD_MS);
    }

private slots:
    // Runs once, ahead of the first init(), and so before any window is built.
    void initTestCase() { InstalliereZugang(); }

    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        const auto Regional = TRegionaleEinstellungen::Deutsch();
        Fenster = std::make_unique<TFormAuswertung>(Regional);
        new TFortschrittsanbindung(*Fenster);
        Tafel = new TTafelanbindung(*Fenster, Regional);
        new TPflege(*Fenster, Regional, Ordner->path());
        Fenster->show();
        // A widget gets the keyboard focus only in the active window, and the focus tests depend
        // on that.
        QVERIFY(QTest::qWaitForWindowActive(Fenster.get(), GEDULD_MS));
        const QString Datei = Ordner->filePath(QStringLiteral("sieger.txt"));
        // The window works on a copy, so the shared test data stays untouched. QFile::copy does
        // not overwrite, which is no obstacle in a new folder.
        QVERIFY(QFile::copy(QStringLiteral(FRIBO_TESTDATEN "/klasse.txt"), Datei));
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->Oeffne(Datei);
        QVERIFY(Geladen.wait(GEDULD_MS));
    }

    void cleanup() {
        Fenster.reset();
        Ordner.reset();
    }

    void HelpIsTheLastMenuWithItsTwoEntries() {
        QStringList Menues;
        for (QAction* Menue : Fenster->menuBar()->actions())
            Menues << Menue->text();
        // The whole list is compared, so a view that adds a menu of its own or puts one after
        // "Hilfe" fails here. "&" marks the access key and is part of the text.
        QCOMPARE(Menues, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Hilfe"}));
        // Just the first and the last entry are checked; others may stand between them.
        const QList<QAction*> Eintraege =
            Fenster->menuBar()->actions().constLast()->menu()->actions();
        QCOMPARE(Eintraege.first()->text(), QStringLiteral("&Hilfe zu Fribo Auswertung"));
        QCOMPARE(Eintraege.first()->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(Eintraege.constLast()->text(), QStringLiteral("Ü&ber Fribo Auswertung"));
    }

    // Each row pairs a control's object name with the heading expected on top. The two filters
    // have no part of their own and lead to the table's.
    void F1OpensTheHelpAtThePartInUse_data() {
        QTest::addColumn<QString>("Control");
        QTest::addColumn<QString>("Ueberschrift");
        QTest::newRow("table") << "Tabelle"
                               << "Die Tabelle";
        QTest::newRow("name filter") << "EditName"
                                     << "Die Tabelle";
        QTest::newRow("level filter") << "ComboStufe"
                                      << "Die Tabelle";
        QTest::newRow("chart") << "Diagramm"
                               << "Der Verlauf eines Schülers";
    }
    void F1OpensTheHelpAtThePartInUse() {
        QFETCH(QString, Control);
        QFETCH(QString, Ueberschrift);
        // A pupil chosen, so that the chart is drawn.
        auto* Tabelle = Fenster->findChild<QTableView*>(QStringLiteral("Tabelle"));
        Tabelle->selectRow(0);
        QWidget* Ziel = Fenster->findChild<QWidget*>(Control);
        QVERIFY(Ziel);
        // The chart may appear only some time after the selection, and a hidden widget cannot take
        // the focus.
        QTRY_VERIFY_WITH_TIMEOUT(Ziel->isVisible(), GEDULD_MS);
        Ziel->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(Ziel->hasFocus(), GEDULD_MS);
        QVERIFY(DrueckeF1(Ziel));
        QCOMPARE(ObersterAbsatz(), Ueberschrift);
    }

    void F1WithoutAViewInFocusOpensTheTop() {
        // Puts the focus on the window itself, so that no view inside it has it.
        Fenster->setFocus();
        QVERIFY(DrueckeF1(Fenster.get()));
        QCOMPARE(ObersterAbsatz(), QStringLiteral("Hilfe zu Fribo Auswertung"));
    }

    void F1OnTheBoardOpensItsPart() {
        Tafel->Zeige();
        QWidget* Tafelfenster = QApplication::activeWindow();
        // The assignment is part of the condition, so each poll asks for the active window again.
        // Until the board is in front this can be null or still the main window.
        QTRY_VERIFY_WITH_TIMEOUT((Tafelfenster = QApplication::activeWindow()) &&
                                     Tafelfenster != Fenster.get(),
                                 GEDULD_MS);
        QVERIFY(DrueckeF1(Tafelfenster));
        QCOMPARE(ObersterAbsatz(), QStringLiteral("Die Klassentafel"));
    }

    void TheTextExplainsTheThreeTerms() {
        // The help must have been opened before there is a text to read.
        QVERIFY(DrueckeF1(Fenster.get()));
        const QString Inhalt = Text()->toPlainText();
        for (const char* Begriff :
             {"Erfolgszahl sind die Punkte", "Quote ist der Anteil",
              "Stufe ist der Schwierigkeitsgrad", "Stufe × 20 ÷ Sekunden pro Aufgabe"})
            QVERIFY2(Inhalt.contains(QString::fromUtf8(Begriff)), Begriff);
        // The table of levels is the exercise's own: a change of the ranges shows here.
        TStilleFenster Uebung;
        TStandardZufall Zufall;
        const TRechentrainer Trainer(Uebung, Zufall, {});
        for (int Stufe = 1; Stufe <= 10; ++Stufe) {
            // In plain text each table cell stands on a line of its own. The line feeds around the
            // pattern make whole cells match: level 1 has to be a cell "1" and is not found inside
            // "10".
            const QString Zeile = QStringLiteral("\n%1\n%2 bis %3\n%4 bis %5\n")
                                      .arg(Stufe)
                                      .arg(Trainer.GibMirPunktMin(Stufe))
                                      .arg(Trainer.GibMirPunktMax(Stufe, false))
                                      .arg(Trainer.GibMirStrichMin(Stufe))
                                      .arg(Trainer.GibMirStrichMax(Stufe));
            QVERIFY2(Inhalt.contains(Zeile), qPrintable(Zeile));
        }
    }

    void TheWindowIsNamedAndEscapeClosesIt() {
        QVERIFY(DrueckeF1(Fenster.get()));
        QCOMPARE(Name(Hilfe()), QStringLiteral("Hilfe zu Fribo Auswertung"));
        QCOMPARE(Name(Text()), QStringLiteral("Hilfetext"));
        auto* Schliessen = Hilfe()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
        QCOMPARE(Name(Schliessen), QStringLiteral("Schließen"));
        QTRY_VERIFY_WITH_TIMEOUT(Hilfe()->isActiveWindow(), GEDULD_MS);
        // Sent to the text and not to the window, as the reader's focus may well be there; the key
        // still has to close the window.
        QTest::keyClick(Text(), Qt::Key_Escape);
        // Hilfe() is used again after closing, so Escape must hide the window and leave the object
        // in place.
        QTRY_VERIFY_WITH_TIMEOUT(!Hilfe()->isVisible(), GEDULD_MS);
        // Opened again, as often as she likes.
        Fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Fenster.get(), GEDULD_MS));
        QVERIFY(DrueckeF1(Fenster.get()));
        QVERIFY(Hilfe()->isVisible());
    }
};

FRIBO_TEST_MAIN(THilfeFensterTest)
#include "hilfe_fenster_test.moc"
