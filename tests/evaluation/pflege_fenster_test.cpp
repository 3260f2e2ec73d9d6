// The teacher's housekeeping in fribo-auswertung's window (offscreen): select, delete with the
// Delete key, confirm, take back with Ctrl+Z, rename into another pupil's name; the table,
// the status bar and the file follow.

#include "evaluation/formauswertung.h"
#include "evaluation/formumbenennen.h"
#include "evaluation/pflege.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/testanwendung.h"
#include "results/aufgabenprotokoll.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// The three lines stand in falling Erfolgszahl (780, 400, 100), so in DATEI they give table rows
// 0, 1 and 2: Lena, Lena M., Popo. Tests select by these row numbers and build the expected file
// from the same pieces.
const std::string A = "Lena;4;18;780;85,71;14.12.2024 11:13:05\r";
const std::string C = "Lena M.;3;9;400;50;14.12.2024 11:16:05\r";
const std::string B = "Popo;1;3;100;30;14.12.2024 11:14:05\r";
const std::string DATEI = A + C + B + '\x01';

} // namespace

class TPflegeFensterTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;
    std::unique_ptr<TFormAuswertung> Fenster;
    // Built on *Fenster and set anew by each init(); use it only while Fenster stands, since
    // cleanup() does not reset it.
    TPflege* Pflege = nullptr;
    // Filled by the callbacks from init(). QtTest runs all test functions on one object, so both
    // lists must be cleared before each test.
    QStringList Meldungen;
    QStringList Fragen;

    QString Datei() const { return Ordner->filePath(QStringLiteral("sieger.txt")); }
    QTableView* Tabelle() const {
        return Fenster->findChild<QTableView*>(QStringLiteral("Tabelle"));
    }
    QString Status() const {
        return Fenster->findChild<QLabel*>(QStringLiteral("Statustext"))->text();
    }

    // Runs an action and waits until the change is done and the table was read again.
    bool Warte(const std::function<void()>& Aktion) {
        // Both spies must exist before the action runs, as they record only signals sent after
        // their making.
        QSignalSpy Fertig(Pflege, &TPflege::Fertig);
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Aktion();
        // QSignalSpy::wait() waits for a further signal, so a signal that came during the action,
        // or a Geladen that came while Fertig was awaited, must be found by its count first.
        // Without that check the wait would run its full 20 seconds and fail.
        return (Fertig.count() > 0 || Fertig.wait(20000)) &&
               (Geladen.count() > 0 || Geladen.wait(20000));
    }

    // Zeile is the row as the table shows it, counted from 0. ClearAndSelect drops the earlier
    // selection, so exactly one result is chosen.
    void Waehle(int Zeile) {
        Tabelle()->selectionModel()->select(Tabelle()->model()->index(Zeile, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    }

    // A click on a row as the teacher makes it, with Ctrl to add it to the selection.
    void Klicke(int Zeile, Qt::KeyboardModifiers Tasten = Qt::NoModifier) {
        const QRect Feld = Tabelle()->visualRect(Tabelle()->model()->index(Zeile, 1));
        QTest::mouseClick(Tabelle()->viewport(), Qt::LeftButton, Tasten, Feld.center());
    }

private slots:
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        Meldungen.clear();
        Fragen.clear();
        Fenster = std::make_unique<TFormAuswertung>(TRegionaleEinstellungen::Deutsch());
        FangeMeldungen([this](const QString& Meldung) { Meldungen << Meldung; });
        Pflege = new TPflege(*Fenster, TRegionaleEinstellungen::Deutsch(),
                             Ordner->filePath(QStringLiteral("daten")));
        Pflege->Bestaetige = [this](const QString& Frage) {
            Fragen << Frage;
            return true;
        };
        Fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(Fenster.get()));
        SchreibeDatei(Datei().toStdString(), DATEI);
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->Oeffne(Datei());
        QVERIFY(Geladen.wait(20000));
    }

    // The window goes before the folder that holds its open file and the data path given to
    // Pflege.
    void cleanup() {
        Fenster.reset();
        Ordner.reset();
    }

    // Popo's only result goes with Delete, and with it his task lines; Ctrl+Z brings both back
    // byte for byte.
    void LoeschenUndRueckgaengig() {
        const QString Protokoll = Ordner->filePath(QStringLiteral("aufgaben/PC1-2024-12-14.csv"));
        QVERIFY(QDir().mkpath(QFileInfo(Protokoll).path()));
        const std::string Kopf(AUFGABEN_KOPFZEILE);
        const std::string Lena = FormatiereAufgaben({"Lena", "14.12.2024 11:13:05", 4, 10, false},
                                                    {{"*", "7", "8", "56", TUrteil::Richtig, 900}});
        const std::string Popo = FormatiereAufgaben({"Popo", "14.12.2024 11:14:05", 1, 10, false},
                                                    {{"+", "1", "1", "3", TUrteil::Falsch, 700}});
        SchreibeDatei(Protokoll.toStdString(), Kopf + Lena + Popo);
        QVERIFY(!Pflege->AktionLoeschen->isEnabled());
        Waehle(2);
        QVERIFY(Pflege->AktionLoeschen->isEnabled());
        QVERIFY(!Pflege->AktionRueckgaengig->isEnabled());
        Tabelle()->setFocus();
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Delete); }));
        QCOMPARE(Fragen.size(), 1);
        QVERIFY2(Fragen[0].startsWith(QStringLiteral("1 Ergebnis löschen: Popo (1)?")) &&
                     Fragen[0].contains(QStringLiteral("Ohne Ergebnis bleiben danach: Popo.")),
                 qPrintable(Fragen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()), A + C + '\x01');
        QCOMPARE(LiesDatei(Protokoll.toStdString()), Kopf + Lena);
        QCOMPARE(Tabelle()->model()->rowCount(), 2);
        QVERIFY2(Status().startsWith(QStringLiteral("2 Ergebnisse")), qPrintable(Status()));
        QVERIFY(Fenster->statusBar()->currentMessage().contains(QStringLiteral("gelöscht")));
        QVERIFY(Pflege->AktionRueckgaengig->isEnabled());

        // Back at its ranked place.
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Z, Qt::ControlModifier); }));
        QCOMPARE(LiesDatei(Datei().toStdString()), DATEI);
        QCOMPARE(LiesDatei(Protokoll.toStdString()), Kopf + Lena + Popo);
        QCOMPARE(Tabelle()->model()->rowCount(), 3);
        QVERIFY(!Pflege->AktionRueckgaengig->isEnabled());
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    // Three rows chosen with Ctrl+click go with one Delete and one question, and one undo
    // brings all three back.
    void MehrereZeilenAufEinmal() {
        const std::string D = "Tim;2;5;300;40;14.12.2024 11:17:05\r";
        const std::string E = "Popo;1;2;50;20;14.12.2024 11:18:05\r";
        const std::string Fuenf = A + C + D + B + E + '\x01';
        SchreibeDatei(Datei().toStdString(), Fuenf);
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->LadeNeu();
        QVERIFY(Geladen.wait(20000));
        QCOMPARE(Tabelle()->model()->rowCount(), 5);

        Klicke(3);
        Klicke(4, Qt::ControlModifier);
        QVERIFY(Pflege->AktionUmbenennen->isEnabled()); // both rows are Popo's
        Klicke(1);
        Klicke(3, Qt::ControlModifier);
        Klicke(4, Qt::ControlModifier);
        QCOMPARE(Tabelle()->selectionModel()->selectedRows().size(), 3);
        QVERIFY(Pflege->AktionLoeschen->isEnabled());
        QVERIFY(!Pflege->AktionUmbenennen->isEnabled()); // two pupils: no single name to change
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Delete); }));
        QCOMPARE(Fragen.size(), 1);
        QVERIFY2(
            Fragen[0].startsWith(QStringLiteral("3 Ergebnisse löschen: Lena M. (1), Popo (2)?")),
            qPrintable(Fragen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()), A + D + '\x01');
        QCOMPARE(Tabelle()->model()->rowCount(), 2);

        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Z, Qt::ControlModifier); }));
        QCOMPARE(LiesDatei(Datei().toStdString()), Fuenf);
        QCOMPARE(Tabelle()->model()->rowCount(), 5);
        QVERIFY(!Pflege->AktionRueckgaengig->isEnabled()); // all three were one step
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    // A reload (another computer saved) keeps every selected row selected at its new place, so
    // a Delete right after it takes all of them; a row whose line has gone drops out.
    void AuswahlBleibtNachDemNachladen() {
        const std::string D = "Tim;2;5;300;40;14.12.2024 11:17:05\r";
        const std::string E = "Popo;1;2;50;20;14.12.2024 11:18:05\r";
        SchreibeDatei(Datei().toStdString(), A + C + D + B + E + '\x01');
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->LadeNeu();
        QVERIFY(Geladen.wait(20000));
        Klicke(1);
        Klicke(2, Qt::ControlModifier);
        Klicke(4, Qt::ControlModifier);
        QCOMPARE(Tabelle()->selectionModel()->selectedRows().size(), 3);

        const std::string Neu = "Zoe;5;25;1500;100;14.12.2024 12:00:00\r";
        SchreibeDatei(Datei().toStdString(), Neu + A + C + B + E + '\x01'); // Tim's line gone
        Fenster->LadeNeu();
        QVERIFY(Geladen.wait(20000));
        QModelIndexList Gewaehlt = Tabelle()->selectionModel()->selectedRows(1);
        std::sort(Gewaehlt.begin(), Gewaehlt.end());
        QStringList Namen;
        for (const QModelIndex& Index : Gewaehlt)
            Namen << QStringLiteral("%1 %2").arg(Index.row()).arg(Index.data().toString());
        QCOMPARE(Namen, (QStringList{QStringLiteral("2 Lena M."), QStringLiteral("4 Popo")}));
        QCOMPARE(Tabelle()->selectionModel()->currentIndex().row(), 2);

        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Delete); }));
        QCOMPARE(LiesDatei(Datei().toStdString()), Neu + A + B + '\x01');
    }

    // Many pupils at once: the question names the first eight and counts the rest.
    void VieleSchuelerWerdenGezaehlt() {
        std::string Inhalt;
        for (int i = 0; i < 12; ++i)
            Inhalt += "Kind" + std::to_string(10 + i) + ";1;5;" + std::to_string(900 - i) +
                      ";50;14.12.2024 11:13:05\r";
        SchreibeDatei(Datei().toStdString(), Inhalt + '\x01');
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->LadeNeu();
        QVERIFY(Geladen.wait(20000));
        Pflege->Bestaetige = [this](const QString& Frage) {
            Fragen << Frage;
            return false;
        };
        Tabelle()->setFocus();
        Tabelle()->selectAll();
        Pflege->LoescheGewaehlte();
        QCOMPARE(Fragen.size(), 1);
        QVERIFY2(Fragen[0].startsWith(QStringLiteral("12 Ergebnisse löschen: Kind10 (1), ")) &&
                     Fragen[0].contains(QStringLiteral("Kind17 (1) und 4 weitere Schüler?")) &&
                     !Fragen[0].contains(QStringLiteral("Kind18")),
                 qPrintable(Fragen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()), Inhalt + '\x01'); // declined: nothing changed
    }

    void UmbenennenFuehrtZusammen() {
        Waehle(1);
        TNamensanzahl Gefragt;
        std::vector<TNamensanzahl> Namen;
        Pflege->FrageNeuenNamen = [&](const TNamensanzahl& Alt,
                                      const std::vector<TNamensanzahl>& Alle) {
            Gefragt = Alt;
            Namen = Alle;
            return std::optional<QString>(QStringLiteral("Lena"));
        };
        QVERIFY(Warte([&] { Pflege->AktionUmbenennen->trigger(); }));
        QCOMPARE(Gefragt.Name, QStringLiteral("Lena M."));
        QCOMPARE(Gefragt.Anzahl, 1);
        QCOMPARE(Umbenennungstext(Gefragt, QStringLiteral("Lena"), Namen),
                 QStringLiteral(
                     "Lena M. (1 Ergebnis) wird mit Lena (1 Ergebnis) zusammengelegt: danach 2"));
        QCOMPARE(LiesDatei(Datei().toStdString()),
                 A + "Lena;3;9;400;50;14.12.2024 11:16:05\r" + B + '\x01');
        QVERIFY2(Status().contains(QStringLiteral("2 Schüler")), qPrintable(Status()));
        QVERIFY(Warte([&] { Pflege->AktionRueckgaengig->trigger(); }));
        QCOMPARE(LiesDatei(Datei().toStdString()), DATEI);
    }

    // A change refused (a rename in a file with a damaged line) gives its message and changes
    // nothing.
    void AbgelehnteAenderungMeldetSich() {
        SchreibeDatei(Datei().toStdString(),
                      A + "Zorro;1;1;abc;50;14.12.2024 11:13:05\r" + B + '\x01');
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->LadeNeu();
        QVERIFY(Geladen.wait(20000));
        Waehle(2);
        Pflege->FrageNeuenNamen = [](const TNamensanzahl&, const std::vector<TNamensanzahl>&) {
            return std::optional<QString>(QStringLiteral("Paul"));
        };
        QVERIFY(Warte([&] { Pflege->BenenneGewaehltenUm(); }));
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(QStringLiteral("Zeile 2")) &&
                     Meldungen[0].contains(QStringLiteral("nicht gemacht")),
                 qPrintable(Meldungen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()),
                 A + "Zorro;1;1;abc;50;14.12.2024 11:13:05\r" + B + '\x01');
        QVERIFY(!Pflege->AktionRueckgaengig->isEnabled());
        QVERIFY(!QFileInfo::exists(Pflege->Sicherungsordner()));
    }

    // The damaged row, chosen in the table as any row, goes with Delete: exactly that line.
    // The question quotes it once; the pupils' lines stay byte for byte, and there is nothing
    // to take back but the backup keeps it.
    void BeschaedigteZeileLoeschen() {
        const std::string Z = "Hacker;1;1;abc;50;14.12.2024 11:13:05";
        SchreibeDatei(Datei().toStdString(), A + Z + "\r" + B + '\x01');
        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        Fenster->LadeNeu();
        QVERIFY(Geladen.wait(20000));
        QCOMPARE(Tabelle()->model()->index(1, 0).data(TRanglistenModell::BESCHAEDIGT_ROLLE), true);
        Waehle(1);
        Tabelle()->setFocus();
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Delete); }));
        QCOMPARE(Fragen.size(), 1);
        const QString Zitat = QStringLiteral("\"%1\"").arg(QString::fromStdString(Z));
        QCOMPARE(Fragen[0].count(QString::fromStdString(Z)), 1);
        // Nothing of it comes back with "Rückgängig", so the question does not promise it.
        QVERIFY2(Fragen[0].contains(
                     QStringLiteral("Die beschädigte Zeile %1 wird gelöscht.").arg(Zitat)) &&
                     !Fragen[0].contains(QStringLiteral("Rückgängig")),
                 qPrintable(Fragen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()), A + B + '\x01');
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
        QVERIFY(!Pflege->AktionRueckgaengig->isEnabled());
        const QStringList Sicherungen = QDir(Pflege->Sicherungsordner()).entryList(QDir::Files);
        QCOMPARE(Sicherungen.size(), 1);
        QVERIFY(LiesDatei(QDir(Pflege->Sicherungsordner()).filePath(Sicherungen[0]).toStdString())
                    .find(Z + "\n") != std::string::npos);
    }

    // "Schuljahr abschließen…" and Ctrl+Z: the file and its task record come back from the
    // archive while the new year is empty; after a pupil's save the undo is refused with a
    // message and changes nothing.
    void SchuljahrRueckgaengig() {
        const QString Aufgaben = Ordner->filePath(QStringLiteral("aufgaben"));
        QVERIFY(QDir().mkpath(Aufgaben));
        SchreibeDatei((Aufgaben + QStringLiteral("/PC1-2024-12-14.csv")).toStdString(), "x\r\n");
        QVERIFY(Warte([&] { Pflege->AktionSchuljahr->trigger(); }));
        QCOMPARE(LiesDatei(Datei().toStdString()), std::string("\x01"));
        QVERIFY(!QFileInfo::exists(Aufgaben));
        QVERIFY(Pflege->AktionRueckgaengig->isEnabled());
        QVERIFY(Warte([&] { QTest::keyClick(Tabelle(), Qt::Key_Z, Qt::ControlModifier); }));
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
        QCOMPARE(LiesDatei(Datei().toStdString()), DATEI);
        QCOMPARE(LiesDatei((Aufgaben + QStringLiteral("/PC1-2024-12-14.csv")).toStdString()),
                 std::string("x\r\n"));
        QCOMPARE(QDir(Ordner->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("sieger.txt")});
        QCOMPARE(Tabelle()->model()->rowCount(), 3);

        QVERIFY(Warte([&] { Pflege->AktionSchuljahr->trigger(); }));
        const std::string Neu = "Tim;2;5;300;40;14.09.2025 11:17:05\r\x01";
        SchreibeDatei(Datei().toStdString(), Neu);
        QVERIFY(Warte([&] { Pflege->AktionRueckgaengig->trigger(); }));
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(QStringLiteral("nicht mehr zurücknehmen")) &&
                     Meldungen[0].contains(QStringLiteral("schon ein Ergebnis")),
                 qPrintable(Meldungen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()), Neu);
        QCOMPARE(QDir(Ordner->path()).entryList(QDir::Files).size(), 2); // the archive stays
    }

    // The file became something else after it was shown (a pupil put a program in its place):
    // "Schuljahr abschließen…" names it, archives nothing and leaves its bytes.
    void SchuljahrLehntKeineRanglisteAb() {
        const std::string Fremd("\x7f"
                                "ELF\x02\x01\x01\0\0\0Popo;",
                                14);
        SchreibeDatei(Datei().toStdString(), Fremd);
        QVERIFY(Pflege->AktionSchuljahr->isEnabled());
        QVERIFY(Warte([&] { Pflege->AktionSchuljahr->trigger(); }));
        QCOMPARE(Fragen.size(), 1);
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(QStringLiteral("\"%1\" ist keine Rangliste").arg(Datei())),
                 qPrintable(Meldungen[0]));
        QVERIFY2(Meldungen[0].contains(QStringLiteral("nicht abgeschlossen")),
                 qPrintable(Meldungen[0]));
        QCOMPARE(LiesDatei(Datei().toStdString()), Fremd);
        QCOMPARE(QDir(Ordner->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("sieger.txt")});
    }
};

FRIBO_TEST_MAIN(TPflegeFensterTest)

#include "pflege_fenster_test.moc"
