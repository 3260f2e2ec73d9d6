// The certificates as a teacher gets them: the PDF read back with pdftotext and pdfinfo, the
// dialog and its place in the main window (offscreen), and --urkunden run as the real program.

#include "evaluation/formauswertung.h"
#include "evaluation/formauswertungshilfe.h"
#include "evaluation/urkunden/formurkunden.h"
#include "evaluation/urkunden/urkundenanbindung.h"
#include "fortschritt/beispiel.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/pdfseite.h"
#include "gemeinsam/testanwendung.h"
#include "support/fehler.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// Read once at program start, so the results written, the dates handed to the code and the
// expected texts share one day.
const QDate HEUTE = QDate::currentDate();

// Pages count from 1, and the final "-" makes pdftotext write to standard output. simplified()
// turns line breaks and runs of blanks into single blanks, so an expected text can run across
// several printed lines.
QString PdfText(const QString& Pfad, int Seite) {
    return Aufruf(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(Seite), QStringLiteral("-l"),
                   QString::number(Seite), Pfad, QStringLiteral("-")})
        .simplified();
}

// pdfinfo prints one property per line, such as "Pages:          5". With MultilineOption ^ and $
// match at each line's ends instead of only at the ends of the whole output.
int Seitenzahl(const QString& Pfad) {
    const auto Treffer = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                            QRegularExpression::MultilineOption)
                             .match(Aufruf(QStringLiteral("pdfinfo"), {Pfad}));
    // -1 means that no page count was found, as for a PDF that does not exist. The CommandLine
    // rows that expect no PDF compare with this value.
    return Treffer.hasMatch() ? Treffer.captured(1).toInt() : -1;
}

// Heute(9) is today at 09:10:05.
QDateTime Heute(int Stunde) {
    return QDateTime(HEUTE, QTime(Stunde, 10, 5));
}

// Five pupils at level 2 today (Emil and Carl equal), Anna also at level 3, and an old result.
std::string Klassendatei() {
    // Name, time, level, right answers, Erfolgszahl and rate. The order is deliberately not that
    // of the places: Emil stands before Carl but gets the later page. Alt's 990 would win level 2
    // if the period were ignored.
    TZeilen Zeilen = {
        Ergebnis("Emil", Heute(9), 2, 30, 900, 90),
        Ergebnis("Carl", Heute(9), 2, 30, 900, 90),
        Ergebnis("Anna", Heute(8), 3, 25, 800, 80),
        Ergebnis("Dora", Heute(10), 2, 20, 500, 70),
        Ergebnis("Bert", Heute(11), 2, 10, 200, 50),
        Ergebnis("Anna", Heute(8), 2, 10, 100, 40),
        Ergebnis("Alt", QDateTime(HEUTE.addYears(-2), QTime(9, 0)), 2, 30, 990, 99),
    };
    // Each line ends with a carriage return alone, without a line feed.
    std::string Inhalt;
    for (const std::string& Zeile : Zeilen)
        Inhalt += Zeile + '\r';
    // The byte 1 closes the file after the last line. A result added later has to go in front of
    // it, as MenuEntryOpensTheDialogOnTheLoadedFile does.
    return Inhalt + '\x01';
}

} // namespace

// Qt Test finds the tests through the meta-object: a private slot is run as a test, except init,
// cleanup and slots ending in _data. Helpers therefore stay in the plain private section.
class TUrkundenTest : public QObject {
    Q_OBJECT

private:
    // Made in init and deleted in cleanup, so no test sees files of another one.
    std::unique_ptr<QTemporaryDir> Ordner;

    // The class folder "4b" with its ranking file.
    QString Klassenpfad() const { return Ordner->filePath(QStringLiteral("4b/sieger.txt")); }

    // Parsed from the text in memory, not from the file in the folder. The same content stands in
    // both, so tests with and without the file expect the same five pupils.
    std::shared_ptr<const TRanglistendaten> Daten() const {
        return std::make_shared<const TRanglistendaten>(Klassendatei(),
                                                        TRegionaleEinstellungen::Deutsch());
    }

    // The macro has to be a string literal with the path of the executable that CommandLine
    // starts.
    QString Programm() const { return QStringLiteral(FRIBO_AUSWERTUNG); }

private slots:
    // Runs before each test, and for CommandLine before each data row.
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        // The folder has to exist before the ranking file is written into it, and its name
        // matters: the dialog and the program take the class "4b" from it.
        QVERIFY(QDir(Ordner->path()).mkdir(QStringLiteral("4b")));
        SchreibeDatei(Klassenpfad().toStdString(), Klassendatei());
        // A message that reaches this handler fails the running test with its text. QFAIL returns
        // from the lambda only, so the code that raised the message carries on.
        FangeMeldungen([](const QString& Meldung) { QFAIL(qPrintable(Meldung)); });
    }
    // Destroying the QTemporaryDir deletes the folder with its contents, also after a failed test.
    void cleanup() { Ordner.reset(); }

    // One page per pupil, places first; the text a school hands out, inside the frame.
    void PdfHoldsOnePagePerPupilWithPlacesAndTheClass() {
        const auto Inhalt = Daten();
        // A certificate holds row numbers of the table, not the results themselves, so the writer
        // below has to get the same table along with the list.
        const std::vector<TUrkunde> Urkunden =
            VerteileUrkunden(*Inhalt, SpanneVon(TUrkundenzeitraum::SCHULJAHR, HEUTE));
        const QString Pdf = Ordner->filePath(QStringLiteral("urkunden.pdf"));
        // Class and period are printed as given here. That is why the pages say 4a although the
        // folder is 4b, and 2026/27 whatever today's date is.
        SchreibeUrkundenPdf(Pdf, Urkunden, *Inhalt,
                            {QStringLiteral("4a"), QStringLiteral("im Schuljahr 2026/27"), HEUTE});
        // Six results of today make five pages, since Anna's two levels share one. Alt's result is
        // two years old and gives none.
        QCOMPARE(Seitenzahl(Pdf), 5);
        // In level 2 Carl and Emil share place 1, so place 2 is left out: Dora is third, Anna
        // fourth, Bert fifth. The texts below name places 1 and 3, while the fourth and fifth read
        // as having taken part.
        const QString Datum = HEUTE.toString(QStringLiteral("dd.MM.yyyy"));
        // The equal first places of level 2, then level 3's (Anna, also fourth at level 2).
        const QStringList Erwartet = {
            QStringLiteral("Carl 1. Platz im Rechenwettbewerb der Klasse 4a in Stufe 2"),
            QStringLiteral("Emil 1. Platz im Rechenwettbewerb der Klasse 4a in Stufe 2"),
            QStringLiteral("Anna 1. Platz im Rechenwettbewerb der Klasse 4a in Stufe 3 im "
                           "Schuljahr 2026/27 mit der Erfolgszahl 800 (25 richtige Rechnungen) "
                           "außerdem teilgenommen in Stufe 2 (Erfolgszahl 100)"),
            QStringLiteral("Dora 3. Platz im Rechenwettbewerb der Klasse 4a in Stufe 2"),
            QStringLiteral("Bert hat erfolgreich teilgenommen am Rechenwettbewerb der Klasse 4a "
                           "im Schuljahr 2026/27 bestes Ergebnis: Erfolgszahl 200 in Stufe 2"),
        };
        // Pages count from 1, the list of expected texts from 0.
        for (int Seite = 1; Seite <= 5; ++Seite) {
            const QString Text = PdfText(Pdf, Seite);
            QVERIFY2(Text.contains(Erwartet[Seite - 1]), qPrintable(Text));
            QVERIFY2(Text.startsWith(QStringLiteral("URKUNDE")), qPrintable(Text));
            QVERIFY2(Text.contains(Datum) && Text.contains(QStringLiteral("Unterschrift der "
                                                                          "Lehrkraft")),
                     qPrintable(Text));
            QVERIFY2(!Text.contains(QStringLiteral("Alt")), qPrintable(Text));
            // Comparing with an empty string makes a failure print whatever text the helper
            // returned for the page.
            QCOMPARE(UeberdeckteWoerter(Pdf, Seite, 10.0), QString());
        }
    }

    // A name of a hundred characters and a long class name stay inside the frame.
    void LongNamesStayInsideTheFrame() {
        // 22 characters five times are 110, less the trimmed blank at the end 109. Hyphens and
        // blanks leave places to break the line.
        const QString Lang = QStringLiteral("Maximiliane-Charlotte ").repeated(5).trimmed();
        // The long name is first in level 2 and second to Bo in level 7. Its page therefore
        // carries two levels and comes before Bo's, because both have a first place and level 2
        // precedes level 7.
        std::string Inhalt = Ergebnis(Lang, Heute(9), 2, 30, 900, 90) + "\r" +
                             Ergebnis("Bo", Heute(9), 7, 30, 900, 90) + "\r" +
                             Ergebnis(Lang, Heute(9), 7, 3, 90, 9) + "\r\x01";
        const TRanglistendaten Lange(Inhalt, TRegionaleEinstellungen::Deutsch());
        const QString Pdf = Ordner->filePath(QStringLiteral("lang.pdf"));
        // Both ends of a span belong to it, so {HEUTE, HEUTE} is the single day of the results.
        // The period's text is merely a long one to lay out and need not match the span.
        SchreibeUrkundenPdf(Pdf, VerteileUrkunden(Lange, {HEUTE, HEUTE}), Lange,
                            {QStringLiteral("Arbeitsgemeinschaft Kopfrechnen 3a/3b"),
                             QStringLiteral("in der Woche vom 28.12.2026 bis 03.01.2027"), HEUTE});
        QCOMPARE(Seitenzahl(Pdf), 2);
        for (int Seite = 1; Seite <= 2; ++Seite)
            QCOMPARE(UeberdeckteWoerter(Pdf, Seite, 10.0), QString());
        // Looks for the first part of the name only, which leaves open where the layout breaks the
        // rest.
        QVERIFY(PdfText(Pdf, 1).contains(QStringLiteral("Maximiliane")));
    }

    // The printout: the same pages laid out for the printer's resolution and margins.
    void PrinterGetsTheSamePages() {
        const auto Inhalt = Daten();
        // With the PDF format set below, no real printer is needed, while the page is still laid
        // out with QPrinter's resolution and margins.
        QPrinter Drucker(QPrinter::HighResolution);
        Drucker.setPageSize(QPageSize(QPageSize::A4));
        Drucker.setOutputFormat(QPrinter::PdfFormat);
        const QString Pdf = Ordner->filePath(QStringLiteral("gedruckt.pdf"));
        Drucker.setOutputFileName(Pdf);
        // Today's span gives the same five pupils as the school year, since the results other than
        // Alt's are from today.
        DruckeUrkunden(Drucker,
                       VerteileUrkunden(*Inhalt, SpanneVon(TUrkundenzeitraum::HEUTE, HEUTE)),
                       *Inhalt, {QStringLiteral("4a"), QStringLiteral("am heutigen Tag"), HEUTE});
        QCOMPARE(Seitenzahl(Pdf), 5);
        QCOMPARE(UeberdeckteWoerter(Pdf, 1, 10.0), QString());
        // Bert is on the last page because his best place, the fifth, is the lowest.
        QVERIFY(PdfText(Pdf, 5).contains(QStringLiteral("Bert hat erfolgreich teilgenommen")));
    }

    // Without a certificate nothing is written over an old file.
    void NoCertificateWritesNothing() {
        const auto Inhalt = Daten();
        const QString Pdf = Ordner->filePath(QStringLiteral("alt.pdf"));
        SchreibeDatei(Pdf.toStdString(), "alt");
        // The empty list has to be refused before the target is opened: opening it for writing
        // would already have emptied the old file, which the next line would show.
        QVERIFY_THROWS_EXCEPTION(TFehler, SchreibeUrkundenPdf(Pdf, {}, *Inhalt, {}));
        QCOMPARE(LiesDatei(Pdf.toStdString()), std::string("alt"));
    }

    // The dialog: the class from the folder's name, periods and levels change the certificates,
    // nothing chosen leaves nothing to save; every control has a name for screen readers.
    void DialogChoosesPeriodAndLevels() {
        // The dialog gets its today as an argument, so its periods agree with HEUTE in the test
        // data.
        TFormUrkunden Dialog(Daten(), Klassenpfad(), HEUTE);
        // Connected before show(). The signal has to arrive later, from the event loop that wait()
        // runs, within 20 seconds.
        QSignalSpy Bereit(&Dialog, &TFormUrkunden::Bereit);
        Dialog.show();
        QVERIFY(Bereit.wait(20000));
        QCOMPARE(Dialog.Klasse(), QStringLiteral("4b"));
        auto* Pdf = Dialog.findChild<QPushButton*>(QStringLiteral("ButtonPdf"));
        auto* Alle = Dialog.findChild<QCheckBox*>(QStringLiteral("CheckAlleStufen"));
        auto* Liste = Dialog.findChild<QListWidget*>(QStringLiteral("ListeStufen"));
        auto* Vorschau = Dialog.findChild<QLabel*>(QStringLiteral("LabelVorschau"));
        // findChild gives null for an object name that no longer exists. Stopping here keeps the
        // lines below from using a null pointer.
        QVERIFY(Pdf && Alle && Liste && Vorschau);
        QCOMPARE(Dialog.Urkunden().size(), std::size_t{5});
        QVERIFY2(Vorschau->text().startsWith(QStringLiteral("5 Urkunden im Schuljahr")),
                 qPrintable(Vorschau->text()));
        QVERIFY(Pdf->isEnabled());
        QCOMPARE(Liste->count(), 2); // levels 2 and 3
        // While "all levels" is checked, the list cannot be changed.
        QVERIFY(!Liste->isEnabled());

        // Level 2 out: only Anna's certificate of level 3 stays.
        Alle->click();
        QVERIFY(Liste->isEnabled());
        // The list is in ascending order: item 0 is level 2, item 1 level 3.
        Liste->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(Dialog.GewaehlteStufen(), std::set<int>{3});
        QCOMPARE(Dialog.Urkunden().size(), std::size_t{1});
        QCOMPARE(Dialog.Urkunden().front().Name, QStringLiteral("Anna"));
        // Kept across a change of the period.
        Dialog.findChild<QRadioButton*>(QStringLiteral("RadioHeute"))->click();
        QCOMPARE(Dialog.Zeitraum(), TUrkundenzeitraum::HEUTE);
        QCOMPARE(Dialog.GewaehlteStufen(), std::set<int>{3});
        Liste->item(1)->setCheckState(Qt::Unchecked);
        // No level checked has to mean no certificate. VerteileUrkunden takes an empty set as all
        // levels, so the dialog cannot simply hand on an empty choice.
        QVERIFY(Dialog.Urkunden().empty());
        QVERIFY(!Pdf->isEnabled());
        QVERIFY2(Vorschau->text().contains(QStringLiteral("keine Urkunde")),
                 qPrintable(Vorschau->text()));

        // Checking "all levels" again overrides the two unchecked items, so five certificates are
        // back. The period stays at today.
        Alle->click();
        const QString Ziel = Ordner->filePath(QStringLiteral("dialog.pdf"));
        Dialog.SpeichereAlsPdf(Ziel);
        QCOMPARE(Seitenzahl(Ziel), 5);
        // The text shows both choices in the file: the class from the folder and "am" with today's
        // date instead of the school year.
        QVERIFY2(PdfText(Ziel, 1).contains(QStringLiteral("der Klasse 4b in Stufe 2 am %1")
                                               .arg(HEUTE.toString(QStringLiteral("dd.MM.yyyy")))),
                 qPrintable(PdfText(Ziel, 1)));

        // Skips hidden widgets, those that take no focus (a policy of 0) and the button box
        // itself. The buttons inside the box are children too and are still checked.
        for (QWidget* Feld : Dialog.findChildren<QWidget*>()) {
            if (!Feld->isVisible() || !Feld->focusPolicy() || qobject_cast<QDialogButtonBox*>(Feld))
                continue;
            QVERIFY2(!Feld->accessibleName().isEmpty(), qPrintable(Feld->objectName()));
        }
    }

    // "Datei → Urkunden…" after "Exportieren…", usable once a file is loaded.
    void MenuEntryOpensTheDialogOnTheLoadedFile() {
        TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
        auto* Anbindung = new TUrkundenanbindung(Fenster);
        Fenster.show();
        // Creating the Anbindung is enough to put the action into the window's output menu.
        QAction& Aktion = Anbindung->Aktion();
        QVERIFY(Fenster.Menue(TMenueplatz::Ausgabe)->actions().contains(&Aktion));
        QVERIFY(!Aktion.isEnabled());
        // Loading finishes through the event loop, so the spy is connected before Oeffne and the
        // test waits for the signal.
        QSignalSpy Geladen(&Fenster, &TFormAuswertung::Geladen);
        Fenster.Oeffne(Klassenpfad());
        QVERIFY(Geladen.wait(20000));
        QVERIFY(Aktion.isEnabled());
        Aktion.trigger();
        TFormUrkunden* Dialog = Anbindung->Dialog();
        QVERIFY(Dialog);
        // The class name is read separately and may arrive after the dialog has opened, hence the
        // polling.
        QTRY_VERIFY_WITH_TIMEOUT(Dialog->KlasseGelesen(), 20000);
        QCOMPARE(Dialog->Urkunden().size(), std::size_t{5});
        Aktion.trigger(); // brings the open one to the front
        QCOMPARE(Fenster.findChildren<TFormUrkunden*>().size(), 1);

        // A pupil saves meanwhile: the dialog follows the table's reload.
        QSignalSpy Nachgeladen(&Fenster, &TFormAuswertung::Geladen);
        std::string Inhalt = Klassendatei();
        // Inserted at size() - 1, just before the closing byte 1. Finn is a new pupil, so five
        // certificates become six.
        Inhalt.insert(Inhalt.size() - 1, Ergebnis("Finn", Heute(12), 4, 9, 90, 30) + "\r");
        SchreibeDatei(Klassenpfad().toStdString(), Inhalt);
        Fenster.LadeNeu();
        QVERIFY(Nachgeladen.wait(20000));
        // Compared without polling: the dialog has to have taken over the new table by the time
        // wait() returns.
        QCOMPARE(Dialog->Urkunden().size(), std::size_t{6});
        // The class name counts as read after the reload as well.
        QVERIFY(Dialog->KlasseGelesen());

        // F1 in the dialog: the help at its section.
        QApplication::setActiveWindow(Dialog);
        // Qt matches a window's shortcuts only while that window is active, so the key is pressed
        // after activation.
        QVERIFY(QTest::qWaitForWindowActive(Dialog));
        QTest::keyClick(Dialog, Qt::Key_F1);
        // The help is looked up below the main window, not below the dialog.
        auto* Hilfe = Fenster.findChild<TFormAuswertungshilfe*>();
        QVERIFY(Hilfe && QTest::qWaitForWindowExposed(Hilfe));
        auto* Text = Hilfe->findChild<QTextBrowser*>(QStringLiteral("Hilfetext"));
        QVERIFY(Text);
        // The text block at the upper left corner of the view has to be the section's heading,
        // which shows that the help has scrolled there. It is polled because scrolling may finish
        // after the window appears.
        QTRY_COMPARE(Text->cursorForPosition(QPoint(4, 4)).block().text(),
                     QStringLiteral("Urkunden"));
    }

    // Qt builds these rows before init has made the folder, so paths stand as words in capitals
    // that CommandLine replaces. In these rows 0 is success, 1 a wrong call and 2 a failure while
    // carrying it out; -1 pages means no PDF.
    void CommandLine_data() {
        QTest::addColumn<QStringList>("Argumente");
        QTest::addColumn<int>("Rueckgabe");
        QTest::addColumn<int>("Seiten");
        QTest::addColumn<QString>("Meldung");
        const QString Pdf = QStringLiteral("AUSGABE");
        QTest::newRow("school year by default")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("KLASSE"), Pdf} << 0 << 5
            << QStringLiteral("5 Urkunden im Schuljahr");
        // The expected message stops before the date, which changes from day to day.
        QTest::newRow("today, with the settings' class name")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("KLASSE"), Pdf,
                           QStringLiteral("--zeitraum"), QStringLiteral("heute")}
            << 0 << 5 << QStringLiteral("5 Urkunden am ");
        QTest::newRow("a period that is none")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("KLASSE"), Pdf,
                           QStringLiteral("--zeitraum"), QStringLiteral("monat")}
            << 2 << -1 << QStringLiteral("Den Zeitraum \"monat\" gibt es nicht");
        QTest::newRow("a missing file")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("FEHLT"), Pdf} << 2 << -1
            << QStringLiteral("gibt es nicht");
        // The file exists and holds a result, but one outside the school year.
        QTest::newRow("nobody in the period")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("LEER"), Pdf} << 2 << -1
            << QStringLiteral("kein Ergebnis; keine Urkunde geschrieben");
        // The target lies in a folder that does not exist.
        QTest::newRow("a PDF that cannot be written")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("KLASSE"),
                           QStringLiteral("KEINORDNER")}
            << 2 << -1 << QStringLiteral("konnte nicht geschrieben werden");
        QTest::newRow("no output named")
            << QStringList{QStringLiteral("--urkunden"), QStringLiteral("KLASSE")} << 1 << -1
            << QStringLiteral("Aufruf: fribo-auswertung --urkunden");
        // Has to end with the usage text; a program that opened its window instead would run into
        // the time limit.
        QTest::newRow("a period without --urkunden")
            << QStringList{QStringLiteral("--zeitraum"), QStringLiteral("heute"),
                           QStringLiteral("KLASSE")}
            << 1 << -1 << QStringLiteral("Aufruf: fribo-auswertung --urkunden");
    }

    // Run without a display and without a chosen platform, as a school's script runs it.
    void CommandLine() {
        QFETCH(QStringList, Argumente);
        QFETCH(int, Rueckgabe);
        QFETCH(int, Seiten);
        QFETCH(QString, Meldung);
        // The folder is new for each row, so a page count cannot come from an earlier row's PDF.
        const QString Pdf = Ordner->filePath(QStringLiteral("cli.pdf"));
        const QString Leer = Ordner->filePath(QStringLiteral("leer/sieger.txt"));
        QVERIFY(QDir(Ordner->path()).mkdir(QStringLiteral("leer")));
        SchreibeDatei(Leer.toStdString(),
                      Ergebnis("Alt", QDateTime(HEUTE.addYears(-2), QTime(9, 0)), 2, 3, 9, 9) +
                          "\r\x01");
        // Comparing with a QByteArray compares the characters, not the pointers. The tag has to
        // match the row's name exactly. The settings file beside the ranking says 4a, which has to
        // win over the folder's 4b.
        if (QTest::currentDataTag() == QByteArray("today, with the settings' class name"))
            SchreibeDatei(Ordner->filePath(QStringLiteral("4b/vorgaben.txt")).toStdString(),
                          "Fribo-Vorgaben 1\nklasse=4a\n");
        // Options and periods are in lower case and pass through unchanged.
        for (QString& Argument : Argumente)
            Argument.replace(QStringLiteral("KLASSE"), Klassenpfad())
                .replace(QStringLiteral("LEER"), Leer)
                .replace(QStringLiteral("FEHLT"), Ordner->filePath(QStringLiteral("fehlt.txt")))
                .replace(QStringLiteral("KEINORDNER"), Ordner->filePath(QStringLiteral("x/y.pdf")))
                .replace(QStringLiteral("AUSGABE"), Pdf);
        QProcess Prozess;
        QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
        // The test's own platform must not be inherited. Without it and the two display variables,
        // the program has to find a way to run by itself.
        Umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Umgebung.remove(QStringLiteral("DISPLAY"));
        Umgebung.remove(QStringLiteral("WAYLAND_DISPLAY"));
        Prozess.setProcessEnvironment(Umgebung);
        Prozess.start(Programm(), Argumente);
        // Also false if the program could not be started.
        QVERIFY(Prozess.waitForFinished(60000));
        // Both channels are joined, so a row need not say which one carries its message.
        const QString Ausgaben = QString::fromUtf8(Prozess.readAllStandardOutput()) +
                                 QString::fromUtf8(Prozess.readAllStandardError());
        // Checked first, because the exit code means nothing after a crash.
        QCOMPARE(Prozess.exitStatus(), QProcess::NormalExit);
        QVERIFY2(Prozess.exitCode() == Rueckgabe, qPrintable(Ausgaben));
        QVERIFY2(Ausgaben.contains(Meldung), qPrintable(Ausgaben));
        QCOMPARE(Seitenzahl(Pdf), Seiten);
        if (Seiten > 0) {
            const QString Klasse =
                QTest::currentDataTag() == QByteArray("today, with the settings' class name")
                    ? QStringLiteral("4a")
                    : QStringLiteral("4b");
            QVERIFY2(PdfText(Pdf, 1).contains(QStringLiteral("Klasse ") + Klasse),
                     qPrintable(PdfText(Pdf, 1)));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
FRIBO_TEST_MAIN(TUrkundenTest)
#include "urkunden_test.moc"
