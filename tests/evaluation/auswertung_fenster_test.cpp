// The main window of fribo-auswertung on the real widgets (offscreen): opening, the status
// bar, filters typed and chosen, sorting by a click on a column, the pupil in view, reloading
// when a save renames a new file over the list, a missing file, export, and its layout.

#include "evaluation/formauswertung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/stille_freigabe.h"
#include "gemeinsam/testanwendung.h"
#include "widgets/nebenarbeit.h"
#include "widgets/zugang.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// How long a test waits for what a busy machine may be slow to do. A passing test goes on as
// soon as it sees it happen.
constexpr int GEDULD_MS = 60'000;

const std::string KLASSE = LiesDatei(FRIBO_TESTDATEN "/klasse.txt");
const QString JUERGEN = QStringLiteral("Jürgen");
const QString OEMER = QStringLiteral("Ömer \"Blitz\" Yılmaz");

QString Name(QWidget* Control) {
    QAccessibleInterface* Zugang = QAccessible::queryAccessibleInterface(Control);
    return Zugang ? Zugang->text(QAccessible::Name) : QString();
}

} // namespace

class TAuswertungFensterTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;
    std::unique_ptr<TFormAuswertung> Fenster;
    QStringList Meldungen;

    QString Datei(const char* Name = "sieger.txt") const {
        return Ordner->filePath(QString::fromUtf8(Name));
    }

    // Writes a new list the way Fribo saves: a file beside it, renamed over the old one.
    void SpeichereWieFribo(const std::string& Inhalt) {
        const std::string Neu = Datei("sieger.txt.Ab12Cd").toStdString();
        SchreibeDatei(Neu, Inhalt);
        std::filesystem::rename(Neu, Datei().toStdString());
    }

    template <class T> T* Control(const char* Name) const {
        T* Gefunden = Fenster->findChild<T*>(QString::fromLatin1(Name));
        if (!Gefunden)
            qFatal("control %s missing", Name);
        return Gefunden;
    }
    QTableView* Tabelle() const { return Control<QTableView>("Tabelle"); }
    QString Status() const { return Control<QLabel>("Statustext")->text(); }

    bool OeffneUndWarte(const QString& Pfad) {
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->Oeffne(Pfad);
        return Geladen.wait(GEDULD_MS);
    }

    // The text of a column in every shown row, top to bottom.
    QStringList Spalte(int Nummer) const {
        QStringList Texte;
        const QAbstractItemModel* Sicht = Tabelle()->model();
        for (int i = 0; i < Sicht->rowCount(); ++i)
            Texte << Sicht->index(i, Nummer).data().toString();
        return Texte;
    }

    void KlickeSpaltenkopf(int Nummer) {
        QHeaderView* Kopf = Tabelle()->horizontalHeader();
        const QPoint Mitte(Kopf->sectionViewportPosition(Nummer) + Kopf->sectionSize(Nummer) / 2,
                           Kopf->height() / 2);
        QTest::mouseClick(Kopf->viewport(), Qt::LeftButton, {}, Mitte);
    }

    void KlickeZeile(int Zeile) {
        const QRect Feld = Tabelle()->visualRect(Tabelle()->model()->index(Zeile, 1));
        QTest::mouseClick(Tabelle()->viewport(), Qt::LeftButton, {}, Feld.center());
    }

private slots:
    // As the program's application object does.
    void initTestCase() { InstalliereZugang(); }

    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        Meldungen.clear();
        Fenster = std::make_unique<TFormAuswertung>(TRegionaleEinstellungen::Deutsch());
        FangeMeldungen([this](const QString& Meldung) { Meldungen << Meldung; });
        Fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(Fenster.get(), GEDULD_MS));
    }

    void cleanup() {
        Fenster.reset();
        Ordner.reset();
    }

    void ShowsEveryResultAndCountsThem() {
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QVERIFY(OeffneUndWarte(Datei()));
        QCOMPARE(Tabelle()->model()->rowCount(), 7);
        QCOMPARE(Spalte(0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(Status(), QStringLiteral("7 Ergebnisse, 7 Schüler, davon 1 beschädigt"));
        QVERIFY(Fenster->windowTitle().startsWith(QStringLiteral("Fribo Auswertung")));
        QVERIFY(Fenster->windowTitle().contains(Datei()));
        QVERIFY(Meldungen.isEmpty());
        QVERIFY(!Control<QProgressBar>("Fortschrittsbalken")->isVisible());
    }

    void FiltersByTypedNameAndChosenLevel() {
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QVERIFY(OeffneUndWarte(Datei()));
        QTest::keyClicks(Control<QLineEdit>("EditName"), QStringLiteral("LENA"));
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("2 Ergebnisse, 2 Schüler"), GEDULD_MS);
        QCOMPARE(Spalte(1), (QStringList{"Lena", "lena"}));
        Control<QLineEdit>("EditName")->clear();
        QComboBox* Stufe = Control<QComboBox>("ComboStufe");
        QCOMPARE(Stufe->count(), 11);
        QCOMPARE(Stufe->itemText(0), QStringLiteral("Alle Stufen"));
        Stufe->setCurrentIndex(Stufe->findData(4));
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QStringLiteral("1 Ergebnis, 1 Schüler"), GEDULD_MS);
        QCOMPARE(Spalte(1), QStringList{JUERGEN});
        Stufe->setCurrentIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(Tabelle()->model()->rowCount(), 7, GEDULD_MS);
    }

    void SortsByAClickOnTheColumnHeader() {
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QVERIFY(OeffneUndWarte(Datei()));
        // The first click on a number shows the highest first; the damaged row goes last.
        KlickeSpaltenkopf(QUOTE);
        QTRY_COMPARE_WITH_TIMEOUT(Spalte(QUOTE),
                                  (QStringList{"100", "95,24", "85,71", "75", "30", "9,5", ""}),
                                  GEDULD_MS);
        KlickeSpaltenkopf(QUOTE);
        QTRY_COMPARE_WITH_TIMEOUT(Spalte(0), (QStringList{"5", "4", "6", "3", "2", "7", "1"}),
                                  GEDULD_MS);
        KlickeSpaltenkopf(DATUM);
        QTRY_COMPARE_WITH_TIMEOUT(Spalte(0), (QStringList{"1", "3", "7", "2", "6", "4", "5"}),
                                  GEDULD_MS);
    }

    void TellsWhichPupilIsInView() {
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QVERIFY(OeffneUndWarte(Datei()));
        QSignalSpy Gewaehlt(Fenster.get(), &TFormAuswertung::SchuelerGewaehlt);
        KlickeZeile(1);
        QTRY_COMPARE_WITH_TIMEOUT(Gewaehlt.size(), 1, GEDULD_MS);
        QCOMPARE(Gewaehlt.at(0).at(0).toString(), JUERGEN);
        // The filter hides the selected row and leaves one pupil, whose row the view selects.
        QTest::keyClicks(Control<QLineEdit>("EditName"), QStringLiteral("blitz"));
        QTRY_COMPARE_WITH_TIMEOUT(Gewaehlt.size(), 2, GEDULD_MS);
        QCOMPARE(Gewaehlt.at(1).at(0).toString(), OEMER);
        // Without the filter his row stays selected: still Ömer, no new signal.
        Control<QLineEdit>("EditName")->clear();
        QTRY_COMPARE_WITH_TIMEOUT(Tabelle()->model()->rowCount(), 7, GEDULD_MS);
        QCOMPARE(Tabelle()
                     ->selectionModel()
                     ->selectedRows()
                     .value(0)
                     .siblingAtColumn(1)
                     .data()
                     .toString(),
                 OEMER);
        Tabelle()->clearSelection();
        QTRY_COMPARE_WITH_TIMEOUT(Gewaehlt.size(), 3, GEDULD_MS);
        QCOMPARE(Gewaehlt.at(2).at(0).toString(), QString());
        // A filter that leaves one pupil names him without a selection.
        QTest::keyClicks(Control<QLineEdit>("EditName"), QStringLiteral("zo"));
        QTRY_COMPARE_WITH_TIMEOUT(Gewaehlt.size(), 4, GEDULD_MS);
        QCOMPARE(Gewaehlt.at(3).at(0).toString(), QStringLiteral("Zoë"));
        // Ömer's results for the chart.
        const TSchuelerErgebnisse Ergebnisse = Fenster->Modell().ErgebnisseVon(OEMER);
        QCOMPARE(Ergebnisse.size(), std::size_t{1});
        QCOMPARE(AlsDatumZeit(Ergebnisse[0].Zeitpunkt),
                 QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    }

    void ReloadsWhenASaveRenamesANewFileOverTheList() {
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QVERIFY(OeffneUndWarte(Datei()));
        KlickeSpaltenkopf(ERFOLGSZAHL); // highest first
        QTRY_COMPARE_WITH_TIMEOUT(Spalte(1).mid(0, 2), (QStringList{"Lena", JUERGEN}), GEDULD_MS);
        KlickeZeile(1);
        QTRY_COMPARE_WITH_TIMEOUT(Tabelle()->selectionModel()->selectedRows().size(), 1, GEDULD_MS);

        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        SpeichereWieFribo("Neu;5;25;1500;100;03.01.2025 09:00:00\r" + KLASSE);
        QVERIFY(Geladen.wait(GEDULD_MS));
        QCOMPARE(Tabelle()->model()->rowCount(), 8);
        // Still sorted by points, highest first; Jürgen's line still selected, now rank 3.
        QCOMPARE(Tabelle()->horizontalHeader()->sortIndicatorSection(), int(ERFOLGSZAHL));
        QCOMPARE(Spalte(1).mid(0, 3), (QStringList{"Neu", "Lena", JUERGEN}));
        const QModelIndexList Auswahl = Tabelle()->selectionModel()->selectedRows();
        QCOMPARE(Auswahl.size(), 1);
        QCOMPARE(Auswahl[0].siblingAtColumn(1).data().toString(), JUERGEN);
        QCOMPARE(Auswahl[0].siblingAtColumn(0).data().toString(), QStringLiteral("3"));

        // A second save is seen too: the watch follows the renamed file.
        SpeichereWieFribo("Neu;5;25;1500;100;03.01.2025 09:00:00\r"
                          "Noch;5;25;1400;100;03.01.2025 09:05:00\r" +
                          KLASSE);
        QVERIFY(Geladen.wait(GEDULD_MS));
        QCOMPARE(Tabelle()->model()->rowCount(), 9);
        QCOMPARE(Tabelle()
                     ->selectionModel()
                     ->selectedRows()
                     .value(0)
                     .siblingAtColumn(0)
                     .data()
                     .toString(),
                 QStringLiteral("4"));
        // The program only reads: nothing new beside the list.
        QCOMPARE(Eintraege(Ordner->path().toStdString()), std::vector<std::string>{"sieger.txt"});
        QVERIFY(Meldungen.isEmpty());
    }

    void AMissingFileGivesAMessageAndAnEmptyWindowThenLoadsWhenItAppears() {
        QVERIFY(OeffneUndWarte(Datei()));
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(Datei()) &&
                     Meldungen[0].contains(QStringLiteral("gibt es nicht")),
                 qPrintable(Meldungen[0]));
        QCOMPARE(Tabelle()->model()->rowCount(), 0);
        QCOMPARE(Status(), Meldungen[0]);

        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        SpeichereWieFribo(KLASSE);
        QVERIFY(Geladen.wait(GEDULD_MS));
        QCOMPARE(Tabelle()->model()->rowCount(), 7);
        QCOMPARE(Meldungen.size(), 1); // a reload of its own shows no box
    }

    void AFolderInPlaceOfTheFileIsNamed() {
        QVERIFY(QDir(Ordner->path()).mkdir(QStringLiteral("sieger.txt")));
        QVERIFY(OeffneUndWarte(Datei()));
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(QStringLiteral("ist ein Ordner")), qPrintable(Meldungen[0]));
        QCOMPARE(Tabelle()->model()->rowCount(), 0);
    }

    void ExportsTheRowsShownAsSorted() {
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QVERIFY(OeffneUndWarte(Datei()));
        QTest::keyClicks(Control<QLineEdit>("EditName"), QStringLiteral("lena"));
        QTRY_COMPARE_WITH_TIMEOUT(Tabelle()->model()->rowCount(), 2, GEDULD_MS);
        KlickeSpaltenkopf(RANG); // ascending
        KlickeSpaltenkopf(RANG); // descending
        QTRY_COMPARE_WITH_TIMEOUT(Spalte(0), (QStringList{"6", "1"}), GEDULD_MS);
        const QString Ziel = Datei("export.csv");
        QVERIFY(Fenster->Exportiere(Ziel));
        QCOMPARE(LiesDatei(Ziel.toStdString()),
                 std::string("\xEF\xBB\xBFRang;Spieler;Stufe;Richtige;Erfolgszahl;Quote;Datum\r\n"
                             "6;lena;1;3;120;30;01.01.2024 00:00:01\r\n"
                             "1;Lena;5;20;1250;100;02.01.2025 08:00:00\r\n"));
        QVERIFY(Meldungen.isEmpty());

        const QString Unmoeglich = Datei("fehlt/export.csv");
        QVERIFY(!Fenster->Exportiere(Unmoeglich));
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(Unmoeglich), qPrintable(Meldungen[0]));
    }

    void FitsA1024x768ScreenAndNamesEveryInput() {
        QVERIFY(Fenster->minimumSizeHint().width() <= 1024);
        QVERIFY(Fenster->minimumSizeHint().height() <= 700);
        const QRect Frei = Fenster->screen()->availableGeometry();
        QVERIFY(Fenster->width() <= std::max(1024, Frei.width()) && Fenster->width() <= 1024);
        QVERIFY(Fenster->height() <= 768);
        QCOMPARE(Name(Control<QLineEdit>("EditName")), QStringLiteral("Name"));
        // Qt on Linux names a combo box by its text and leaves the caption to the label.
        QCOMPARE(Name(Control<QComboBox>("ComboStufe")), QStringLiteral("Stufe"));
        QCOMPARE(Control<QLabel>("LabelStufe")->buddy(), Control<QComboBox>("ComboStufe"));
        QCOMPARE(Name(Tabelle()), QStringLiteral("Ergebnisse"));
        QCOMPARE(Name(Control<QProgressBar>("Fortschrittsbalken")),
                 QStringLiteral("Ladefortschritt"));

        const QList<QAction*> Menue = Fenster->Menue(TMenueplatz::Ausgabe)->actions();
        QCOMPARE(Menue.size(), 6);
        QCOMPARE(Menue[0]->text(), QStringLiteral("Ö&ffnen…"));
        QCOMPARE(Menue[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(Menue[1]->text(), QStringLiteral("&Exportieren…"));
        QCOMPARE(Menue[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        QVERIFY(Menue[2]->isSeparator());
        QCOMPARE(Menue[3]->text(), QStringLiteral("&Vorgaben für die Klasse…"));
        QVERIFY(Menue[4]->isSeparator());
        QCOMPARE(Menue[5]->text(), QStringLiteral("&Beenden"));
        QVERIFY(!Menue[1]->isEnabled()); // nothing to export yet
        QVERIFY(!Menue[3]->isEnabled()); // no file to set the class's settings beside
    }

    void TakesTheChartAndTheOutputActions() {
        QWidget* Bereich = Control<QWidget>("ChartBereich");
        QVERIFY(!Bereich->isVisible());
        auto* Diagramm = new QLabel(QStringLiteral("Verlauf"));
        Fenster->SetzeDiagramm(Diagramm);
        QVERIFY(Bereich->isVisible());
        QCOMPARE(Diagramm->parentWidget(), Bereich);
        auto* Pdf = new QAction(QStringLiteral("Als PDF speichern…"), Fenster.get());
        auto* Drucken = new QAction(QStringLiteral("Drucken…"), Fenster.get());
        Fenster->BringeAktionenEin(TMenueplatz::Ausgabe, {Pdf, Drucken});
        const QList<QAction*> Menue = Fenster->Menue(TMenueplatz::Ausgabe)->actions();
        QCOMPARE(Menue.size(), 8);
        QCOMPARE(Menue[2], Pdf);
        QCOMPARE(Menue[3], Drucken);
        QVERIFY(Menue[4]->isSeparator());
    }

    // The form's menus stand in a fixed order; one without actions stays hidden until a view
    // brings some.
    void ShowsAViewsMenuOnceItHasActions() {
        const QList<QAction*> Leiste = Fenster->menuBar()->actions();
        QStringList Titel;
        for (const QAction* Menue : Leiste)
            Titel << Menue->text();
        QCOMPARE(Titel, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                     QStringLiteral("&Ansicht"), QStringLiteral("&Hilfe")}));
        QMenu* Ansicht = Fenster->Menue(TMenueplatz::Ansicht);
        QVERIFY(!Ansicht->menuAction()->isVisible());
        auto* Aktion = new QAction(QStringLiteral("Schüler"), Fenster.get());
        Fenster->BringeAktionenEin(TMenueplatz::Ansicht, {Aktion});
        QVERIFY(Ansicht->menuAction()->isVisible());
        QCOMPARE(Ansicht->actions(), QList<QAction*>{Aktion});
        QCOMPARE(Fenster->menuBar()->actions(), Leiste);
    }

    void LoadsALargeFileWithoutHoldingTheWindow() {
        std::string Inhalt;
        for (int i = 0; i < 200'000; ++i)
            Inhalt += "Schüler " + std::to_string(i % 30) + ";" + std::to_string(1 + i % 10) +
                      ";20;" + std::to_string(100000 - i) + ";85,71;14.12.2024 11:13:05\r";
        SchreibeDatei(Datei().toStdString(), Inhalt + "\x01");
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->Oeffne(Datei());
        // Oeffne returns at once; the rows arrive later through the event loop.
        QVERIFY(Fenster->LaedtGerade());
        QCOMPARE(Tabelle()->model()->rowCount(), 0);
        QVERIFY(Geladen.wait(GEDULD_MS));
        QCOMPARE(Tabelle()->model()->rowCount(), 200'000);
        QCOMPARE(Status(), QStringLiteral("200.000 Ergebnisse, 30 Schüler"));
        QVERIFY(!Control<QProgressBar>("Fortschrittsbalken")->isVisible());

        // A sort by the rate runs beside the window: the bar moves, then the rows come in
        // their new order, and a second click on the column needs no second sort.
        KlickeSpaltenkopf(QUOTE);
        QTRY_VERIFY_WITH_TIMEOUT(!Fenster->Modell().SortiertGerade(), GEDULD_MS);
        QCOMPARE(Spalte(0).first(), QStringLiteral("1"));
        QVERIFY(Fenster->Modell().Daten()->HatReihenfolge(QUOTE, true));
        KlickeSpaltenkopf(ERFOLGSZAHL);
        QVERIFY(Fenster->Modell().SortiertGerade());
        QVERIFY(Control<QProgressBar>("Fortschrittsbalken")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!Fenster->Modell().SortiertGerade(), GEDULD_MS);
        QCOMPARE(Spalte(0).first(), QStringLiteral("1")); // the highest first
        QVERIFY(!Control<QProgressBar>("Fortschrittsbalken")->isVisible());
    }

    // The load of another file is left behind without waiting for it. Here it hangs on an SFTP
    // mount whose server has fallen silent, as a share that has gone away does; its rows, once
    // the server speaks again, never arrive.
    void OpeningAnotherFileDuringALoadTakesOnlyTheNewOne() {
        TStilleFreigabe Freigabe(Ordner->path().toStdString());
        if (!Freigabe.Bereit())
            QSKIP("no sshfs, sftp-server or FUSE mount here");
        SchreibeDatei((Freigabe.Quelle() / "haengt.txt").string(),
                      "Alt;1;20;5;85,71;14.12.2024 11:13:05\r\x01");
        SchreibeDatei(Datei().toStdString(), KLASSE);
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Freigabe.Schweige();
        Fenster->Oeffne(QString::fromStdString((Freigabe.Laufwerk() / "haengt.txt").string()));
        QVERIFY(Fenster->LaedtGerade());

        // An Oeffne that waited for the load would wait for ever: after GEDULD_MS the server
        // speaks again in any case, which ends the load, and says so.
        std::promise<void> Zurueck;
        std::atomic<bool> VonSelbst{false};
        std::thread Notausgang([&, Signal = Zurueck.get_future()] {
            if (Signal.wait_for(std::chrono::milliseconds(GEDULD_MS)) ==
                std::future_status::timeout) {
                VonSelbst = true;
                Freigabe.Sprich();
            }
        });
        Fenster->Oeffne(Datei());
        Zurueck.set_value();
        Notausgang.join();
        QVERIFY(!VonSelbst);
        QVERIFY(Geladen.wait(GEDULD_MS));
        QCOMPARE(Tabelle()->model()->rowCount(), 7);

        // The old load ends now, with rows of its own.
        Freigabe.Sprich();
        QTRY_COMPARE_WITH_TIMEOUT(Nebenarbeit().activeThreadCount(), 0, GEDULD_MS);
        QTest::qWait(100); // what the load might still post would arrive now
        QCOMPARE(Geladen.size(), 1);
        QCOMPARE(Tabelle()->model()->rowCount(), 7);
        QVERIFY(!Spalte(1).contains(QStringLiteral("Alt")));
    }
};

FRIBO_TEST_MAIN(TAuswertungFensterTest)
#include "auswertung_fenster_test.moc"
