// The pupil overview in fribo-auswertung's windows (offscreen): its rows with the days counted
// to a fixed today, the mark of pupils without a recent competition and its spin box, sorting
// by numbers and dates, deleting and merging a pupil through the real housekeeping (question,
// file, undo), and the chosen pupil's chart running to today.

#include "evaluation/formauswertung.h"
#include "evaluation/formauswertungshilfe.h"
#include "evaluation/fortschritt/fortschrittsbild.h"
#include "evaluation/pflege.h"
#include "evaluation/schueler/schueleranbindung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/testanwendung.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <string>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

const QDate HEUTE(2026, 12, 16);

// Ranked as the file keeps it: the higher Erfolgszahl first.
const std::string ALT = "Alt;6;20;2000;95;28.05.2025 10:00:00\r";
// By date Lena's results run 600, 900, 1200, so each is 300 above the one before and her latest is
// also her best. In the file they stand the other way round, which shows that first and last come
// from the dates and not from the place of the line.
const std::string LENA1 = "Lena;3;18;1200;90;12.12.2026 10:00:00\r";
const std::string TIM1 = "Tim;4;10;1000;50;01.09.2026 08:00:00\r";
const std::string LENA2 = "Lena;2;15;900;80;08.12.2026 10:00:00\r";
const std::string TIM2 = "Tim;4;10;800;50;10.09.2026 08:00:00\r";
const std::string LENA3 = "Lena;1;12;600;70;01.12.2026 10:00:00\r";
// Differs from Lena only in the case of its first letter and must count as a pupil of its own
// until a test merges the two.
const std::string LENA_KLEIN = "lena;1;8;300;60;05.12.2026 10:00:00\r";
const std::string POPO = "Popo;7;1;5;10;16.12.2026 09:00:00\r";
// Each line ends with \r and the whole file with one \x01. The tests compare the file byte for
// byte with sums of these constants, so the Erfolgszahlen must stay in falling order here: 2000,
// 1200, 1000, 900, 800, 600, 300, 5.
const std::string DATEI = ALT + LENA1 + TIM1 + LENA2 + TIM2 + LENA3 + LENA_KLEIN + POPO + '\x01';

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it, and once per
// row where a _data slot exists. Each run so gets its own folder, file and window, and no test
// depends on what another changed.
class TSchuelerFensterTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;
    std::unique_ptr<TFormAuswertung> Fenster;
    TPflege* Pflege = nullptr;
    TSchueleranbindung* Anbindung = nullptr;
    QStringList Meldungen;
    QStringList Fragen;
    // Read anew through a lambda whenever the overview asks for the date, so a test can move the
    // day while the window is open.
    QDate Heute; // the overview's today

    QString Datei() const { return Ordner->filePath(QStringLiteral("sieger.txt")); }
    TFormSchueler& Form() const { return Anbindung->Form(); }
    // The widgets are found by their object names, so a name changed in the form must be changed
    // here too: findChild gives null for an unknown name, and the helpers use its result
    // unchecked.
    QTableView* Tabelle() const {
        return Form().findChild<QTableView*>(QStringLiteral("TabelleSchueler"));
    }
    QString Stand() const {
        return Form().findChild<QLabel*>(QStringLiteral("LabelStand"))->text();
    }

    // The names in the order shown.
    QStringList Namen() const {
        QStringList Liste;
        const QAbstractItemModel* Modell = Tabelle()->model();
        for (int Zeile = 0; Zeile < Modell->rowCount(); ++Zeile)
            Liste << Modell->index(Zeile, TSchuelermodell::NAME).data().toString();
        return Liste;
    }
    // A cell of the pupil's row as shown.
    QVariant Zelle(const QString& Name, int Spalte, int Rolle = Qt::DisplayRole) const {
        const int Zeile = static_cast<int>(Namen().indexOf(Name));
        return Tabelle()->model()->index(Zeile, Spalte).data(Rolle);
    }
    // Checks at once that exactly this pupil is chosen. A failed QCOMPARE leaves only this helper,
    // though the test still counts as failed.
    void Waehle(const QString& Name) {
        Form().Waehle(Name);
        QCOMPARE(Form().GewaehlteNamen(), QStringList{Name});
    }

    // Runs a change and waits until the overview shows the file read again after it.
    bool Warte(const std::function<void()>& Aktion) {
        QSignalSpy Fertig(Pflege, &TPflege::Fertig);
        QSignalSpy Berechnet(&Form(), &TFormSchueler::Berechnet);
        Aktion();
        return (Fertig.count() > 0 || Fertig.wait(20000)) &&
               (Berechnet.count() > 0 || Berechnet.wait(20000));
    }

private slots:
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        Meldungen.clear();
        Fragen.clear();
        Fenster = std::make_unique<TFormAuswertung>(TRegionaleEinstellungen::Deutsch());
        // Messages are collected instead of checked here, so a test can demand at its end that
        // none came and print those that did.
        FangeMeldungen([this](const QString& Meldung) { Meldungen << Meldung; });
        Pflege = new TPflege(*Fenster, TRegionaleEinstellungen::Deutsch(),
                             Ordner->filePath(QStringLiteral("daten")));
        // Answers every question with yes and keeps its text, so a test can check both how often
        // it was asked and what the question said.
        Pflege->Bestaetige = [this](const QString& Frage) {
            Fragen << Frage;
            return true;
        };
        // Set before the overview is connected, because the lambda below reads this member and
        // must find a valid date from its first call on.
        Heute = HEUTE;
        Anbindung = new TSchueleranbindung(*Fenster, *Pflege, [this] { return Heute; });
        Fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(Fenster.get()));
        SchreibeDatei(Datei().toStdString(), DATEI);
        // Here wait() is called without a look at the count, so this relies on loading to finish
        // in the event loop after Oeffne has returned.
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->Oeffne(Datei());
        QVERIFY(Geladen.wait(20000));
        // The form already exists before it is shown, so the spy can be attached before the action
        // that shows it and starts the calculation.
        QSignalSpy Berechnet(&Form(), &TFormSchueler::Berechnet);
        Anbindung->Aktion().trigger(); // "Ansicht → Schüler"
        QVERIFY(Form().isVisible());
        QVERIFY(Berechnet.count() > 0 || Berechnet.wait(20000));
    }

    void cleanup() {
        // The window goes first, while the folder with its ranking file and housekeeping data
        // still exists; the folder is deleted from disk after it.
        Fenster.reset();
        Ordner.reset();
    }

    void EintragImMenueAnsicht() {
        QVERIFY(Fenster->Menue(TMenueplatz::Ansicht)->actions().contains(&Anbindung->Aktion()));
        // The menu's own entry is checked as well, since an action in a hidden menu could not be
        // reached.
        QVERIFY(Fenster->Menue(TMenueplatz::Ansicht)->menuAction()->isVisible());
        QCOMPARE(Anbindung->Aktion().text(), QStringLiteral("&Schüler"));
    }

    void ZeilenUndMarkierung() {
        QCOMPARE(Namen(), (QStringList{"Alt", "Lena", "Tim", "lena", "Popo"}));
        QCOMPARE(Zelle("Lena", TSchuelermodell::WETTBEWERBE).toString(), QStringLiteral("3"));
        QCOMPARE(Zelle("Lena", TSchuelermodell::ERSTER).toString(),
                 QStringLiteral("01.12.2026 (vor 15 Tagen)"));
        QCOMPARE(Zelle("Lena", TSchuelermodell::LETZTER).toString(),
                 QStringLiteral("12.12.2026 (vor 4 Tagen)"));
        QCOMPARE(Zelle("Popo", TSchuelermodell::LETZTER).toString(),
                 QStringLiteral("16.12.2026 (heute)"));
        QCOMPARE(Zelle("Lena", TSchuelermodell::BESTE).toString(), QStringLiteral("1200"));
        QCOMPARE(Zelle("Lena", TSchuelermodell::LETZTE).toString(), QStringLiteral("1200"));
        // The latest result, 1200, against the 900 before it. Popo has a single result and so
        // nothing to compare, which shows as a dash.
        QCOMPARE(Zelle("Lena", TSchuelermodell::TREND).toString(), QStringLiteral("↗ +300"));
        QCOMPARE(Zelle("Lena", TSchuelermodell::STUFEN).toString(), QStringLiteral("1–3"));
        QCOMPARE(Zelle("Popo", TSchuelermodell::TREND).toString(), QStringLiteral("–"));

        // Marked by text and icon, not by colour alone, and in words for a screen reader.
        const auto Markiert = [this] {
            QStringList Liste;
            for (const QString& Name : Namen())
                if (!Zelle(Name, TSchuelermodell::HINWEIS).toString().isEmpty())
                    Liste << Name;
            return Liste;
        };
        QCOMPARE(Markiert(), (QStringList{"Alt", "Tim"}));
        QCOMPARE(Zelle("Tim", TSchuelermodell::HINWEIS).toString(),
                 QStringLiteral("Pause: 97 Tage"));
        QVERIFY(!Zelle("Tim", TSchuelermodell::NAME, Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(Zelle("Lena", TSchuelermodell::NAME, Qt::DecorationRole).isNull());
        QCOMPARE(Zelle("Tim", TSchuelermodell::NAME, Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Seit 97 Tagen kein Wettbewerb"));
        QVERIFY2(Stand().startsWith(QStringLiteral("5 Schüler, davon 2 seit 14 Tagen")),
                 qPrintable(Stand()));

        auto* Grenze = Form().findChild<QSpinBox*>(QStringLiteral("SpinGrenze"));
        QVERIFY(!Grenze->accessibleName().isEmpty());
        QCOMPARE(Grenze->value(), 14);
        // The limit itself counts as a pause. At 98 Tim's 97 days are one too few and only Alt
        // stays marked; at 4 Lena's 4 days are just enough, and Popo, here today, is the only one
        // left out.
        Grenze->setValue(98);
        QCOMPARE(Markiert(), QStringList{"Alt"});
        Grenze->setValue(4);
        QCOMPARE(Markiert(), (QStringList{"Alt", "Lena", "Tim", "lena"}));
        QVERIFY2(Stand().startsWith(QStringLiteral("5 Schüler, davon 4 seit 4 Tagen")),
                 qPrintable(Stand()));
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    // A click on a column's header: numbers as numbers, dates as dates, names alphabetically.
    void Sortieren_data() {
        QTest::addColumn<int>("Spalte");
        QTest::addColumn<int>("Klicks");
        QTest::addColumn<QStringList>("Reihe");
        // Sorted as text, 1000, 1200 and 2000 would come before 300 and 5, with Tim first; as
        // numbers Popo's 5 leads.
        QTest::newRow("Beste aufsteigend") << int(TSchuelermodell::BESTE) << 1
                                           << QStringList{"Popo", "lena", "Tim", "Lena", "Alt"};
        QTest::newRow("Beste absteigend") << int(TSchuelermodell::BESTE) << 2
                                          << QStringList{"Alt", "Lena", "Tim", "lena", "Popo"};
        // As text lena's 05.12.2026 would come first and Alt's 28.05.2025 last; as dates Alt
        // leads.
        QTest::newRow("Letzter aufsteigend") << int(TSchuelermodell::LETZTER) << 1
                                             << QStringList{"Alt", "Tim", "lena", "Lena", "Popo"};
        QTest::newRow("Name aufsteigend")
            << int(TSchuelermodell::NAME) << 1 << QStringList{"Alt", "Lena", "lena", "Popo", "Tim"};
        // Only Alt and Tim have a hint. The others follow as Lena, lena, Popo, although lena's
        // last result is 11 days old and Lena's only 4: below the limit the length of the pause
        // does not count.
        QTest::newRow("Hinweis absteigend: die längste Pause zuerst")
            << int(TSchuelermodell::HINWEIS) << 2
            << QStringList{"Alt", "Tim", "Lena", "lena", "Popo"};
    }
    void Sortieren() {
        QFETCH(int, Spalte);
        QFETCH(int, Klicks);
        QFETCH(QStringList, Reihe);
        QHeaderView* Kopf = Tabelle()->horizontalHeader();
        // The middle of the header section in viewport coordinates, which is where the click is
        // sent. The sort indicator checked after the clicks proves that they hit the intended
        // column.
        const QPoint Mitte(Kopf->sectionViewportPosition(Spalte) + Kopf->sectionSize(Spalte) / 2,
                           Kopf->height() / 2);
        for (int i = 0; i < Klicks; ++i)
            QTest::mouseClick(Kopf->viewport(), Qt::LeftButton, Qt::NoModifier, Mitte);
        QCOMPARE(Kopf->sortIndicatorSection(), Spalte);
        QCOMPARE(Namen(), Reihe);
    }

    // A joke name deleted from the overview: the housekeeping's question, the file, the row;
    // its undo from the overview's own button brings the line back.
    void LoeschenUndRueckgaengig() {
        auto* Loeschen = Form().findChild<QPushButton*>(QStringLiteral("ButtonLoeschen"));
        QVERIFY(!Loeschen->isEnabled());
        Waehle(QStringLiteral("Popo"));
        QVERIFY(Loeschen->isEnabled());
        QVERIFY(Warte([&] { QTest::mouseClick(Loeschen, Qt::LeftButton); }));
        QCOMPARE(Fragen.size(), 1);
        QVERIFY2(Fragen[0].startsWith(QStringLiteral("1 Ergebnis löschen: Popo (1)?")),
                 qPrintable(Fragen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()),
                 ALT + LENA1 + TIM1 + LENA2 + TIM2 + LENA3 + LENA_KLEIN + '\x01');
        QCOMPARE(Namen(), (QStringList{"Alt", "Lena", "Tim", "lena"}));
        QVERIFY(Form().GewaehlteNamen().isEmpty());

        auto* Zurueck = Form().findChild<QToolButton*>(QStringLiteral("ButtonRueckgaengig"));
        QVERIFY(Zurueck->isEnabled());
        QCOMPARE(Zurueck->toolTip(), QStringLiteral("Rückgängig: 1 Ergebnis löschen"));
        QVERIFY(Warte([&] { QTest::mouseClick(Zurueck, Qt::LeftButton); }));
        // The undo must restore the file to the last byte, with Popo's line back in its old place,
        // and not merely bring the pupil back.
        QCOMPARE(LiesDatei(Datei().toStdString()), DATEI);
        QCOMPARE(Namen().size(), 5);
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    // Two pupils chosen with the Delete key: every line of both in one question.
    void MehrereSchuelerLoeschen() {
        Waehle(QStringLiteral("Tim"));
        // Row 0 is Alt as long as nothing has been sorted. Select without Clear adds the row to
        // the one already chosen, and Rows extends it over all columns. The names then come in the
        // order shown, Alt before Tim, although Tim was chosen first.
        const QModelIndex Alt = Tabelle()->model()->index(0, 0);
        Tabelle()->selectionModel()->select(Alt, QItemSelectionModel::Select |
                                                     QItemSelectionModel::Rows);
        QCOMPARE(Form().GewaehlteNamen(), (QStringList{"Alt", "Tim"}));
        QVERIFY(!Form().findChild<QPushButton*>(QStringLiteral("ButtonUmbenennen"))->isEnabled());
        Tabelle()->setFocus();
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Delete); }));
        QCOMPARE(Fragen.size(), 1);
        QVERIFY2(Fragen[0].startsWith(QStringLiteral("3 Ergebnisse löschen: Alt (1), Tim (2)?")),
                 qPrintable(Fragen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()),
                 LENA1 + LENA2 + LENA3 + LENA_KLEIN + POPO + '\x01');
        QCOMPARE(Namen(), (QStringList{"Lena", "lena", "Popo"}));
    }

    // A second spelling merged into the pupil's name with F2 and the rename dialog.
    void ZweiteSchreibweiseZusammenlegen() {
        TNamensanzahl Gefragt;
        // Takes the place of the rename dialog: it notes which name and how many results were
        // offered, and answers with the spelling to merge into.
        Pflege->FrageNeuenNamen = [&](const TNamensanzahl& Alt, const std::vector<TNamensanzahl>&) {
            Gefragt = Alt;
            return std::optional<QString>(QStringLiteral("Lena"));
        };
        Waehle(QStringLiteral("lena"));
        Tabelle()->setFocus();
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_F2); }));
        QCOMPARE(Gefragt.Name, QStringLiteral("lena"));
        QCOMPARE(Gefragt.Anzahl, 1);
        // Only the name in the line changes; its place, values and date stay. Lena then has four
        // results and the row of lena is gone.
        QCOMPARE(LiesDatei(Datei().toStdString()), ALT + LENA1 + TIM1 + LENA2 + TIM2 + LENA3 +
                                                       "Lena;1;8;300;60;05.12.2026 10:00:00\r" +
                                                       POPO + '\x01');
        QCOMPARE(Namen(), (QStringList{"Alt", "Lena", "Tim", "Popo"}));
        QCOMPARE(Zelle("Lena", TSchuelermodell::WETTBEWERBE).toString(), QStringLiteral("4"));
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    // The chosen pupil's chart: its date axis runs to today, so Tim's three months show.
    void DiagrammBisHeute() {
        Waehle(QStringLiteral("Tim"));
        auto* Bild = Form().findChild<TFortschrittsbild*>();
        QVERIFY(Bild);
        // The chart may appear only after the event loop has run, so its visibility is waited for
        // before its size is used for the layout.
        QTRY_VERIFY(Bild->isVisible());
        const TDiagrammaufteilung Aufteilung = Bild->Diagramm().TeileAuf(QRectF(Bild->rect()));
        QVERIFY2(Aufteilung.Datumsachse.Bis >= QDateTime(HEUTE, QTime(12, 0)),
                 qPrintable(Aufteilung.Datumsachse.Bis.toString()));
        // Tim's results lie 9 days apart on an axis of at least 106 days, so the later one stands
        // at roughly a twelfth of the width. On an axis ending with the last result it would stand
        // at the right edge and fail the check below.
        QVERIFY(Aufteilung.Datumsachse.Von < QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
        // Both results stand in the first quarter of the axis, not at its end.
        QVERIFY(Aufteilung.Marken.back().Ort.x() <
                Aufteilung.Zeichenflaeche.left() + Aufteilung.Zeichenflaeche.width() / 4.0);
    }

    // Left open overnight, the overview counts the days to the new day by itself.
    void NachMitternacht() {
        auto* Mitternacht = Form().findChild<QTimer*>(QStringLiteral("Mitternacht"));
        QVERIFY(Mitternacht && Mitternacht->isActive());
        // The next midnight is never more than a day away: 24 * 3600 * 1000 milliseconds.
        QVERIFY(Mitternacht->remainingTime() <= 24 * 3600 * 1000);
        Heute = HEUTE.addDays(1);
        // Fires on the next pass of the event loop, which the waiting comparison below provides.
        // The date must have been moved before, because the recalculation asks for it then; Lena's
        // 12.12. becomes 5 days ago.
        Mitternacht->start(0); // as at midnight
        QTRY_COMPARE(Zelle("Lena", TSchuelermodell::LETZTER).toString(),
                     QStringLiteral("12.12.2026 (vor 5 Tagen)"));
        QVERIFY2(Stand().contains(QStringLiteral("(Stand: 17.12.2026)")), qPrintable(Stand()));
        QVERIFY(Mitternacht->isActive()); // and again the next night
    }

    // F1 in the overview opens the help at its part.
    void F1ZeigtDenAbschnittDerUebersicht() {
        // The key press needs the overview to be the active window, so that is waited for first.
        QVERIFY(QTest::qWaitForWindowActive(&Form(), 20000));
        QTest::keyClick(Tabelle(), Qt::Key_F1);
        auto* Hilfe = Fenster->findChild<TFormAuswertungshilfe*>();
        QVERIFY(Hilfe && QTest::qWaitForWindowExposed(Hilfe, 20000));
        auto* Text = Hilfe->findChild<QTextBrowser*>(QStringLiteral("Hilfetext"));
        // The text at the top left corner of the view is the block the help has scrolled to, so
        // this checks the position and not only that the section exists.
        QCOMPARE(Text->cursorForPosition(QPoint(4, 4)).block().text(),
                 QStringLiteral("Die Schülerübersicht"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end, after the class is complete.
FRIBO_TEST_MAIN(TSchuelerFensterTest)
#include "schueler_fenster_test.moc"
