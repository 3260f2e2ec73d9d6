// "Datei → Vorgaben für die Klasse…" (offscreen): what the dialog shows of the settings file
// beside the ranking file, what "Speichern" writes there, and what it does when the file
// cannot be written or has changed meanwhile.

#include "evaluation/formauswertung.h"
#include "evaluation/formvorgaben.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/testanwendung.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// The first line a settings file needs before its other lines count: the "fremde Datei" row leaves
// it out and nothing of that file is taken. A file with this line alone holds no settings, which
// is what saving empty entries leaves behind.
const std::string KOPF = "Fribo-Vorgaben 1\n";
const std::string EINIGE = KOPF + "stufe=2\nmodus=Wettbewerb\ngesperrt=ja\nklasse=4a\n";

} // namespace

// Drives the real dialog through its child controls, found by object name, and compares the
// settings file on disk afterwards. Oeffne() and Speichere() run the event loop until the dialog
// signals, so a test reads label, entries or file only after one of them has returned. A new
// control name in the dialog has to be changed here too, since the names are looked up at run
// time.
class TVorgabenFensterTest : public QObject {
    Q_OBJECT

private:
    // Replaced before each test and each data row, so no settings file carries over. QTemporaryDir
    // deletes the folder with its contents when it is destroyed.
    std::unique_ptr<QTemporaryDir> Ordner;
    // The messages caught since init(). Tests check the count as well as the text, so an extra
    // message also fails them.
    QStringList Meldungen;

    QString Rangliste() const { return Ordner->filePath(QStringLiteral("sieger.txt")); }
    std::string Vorgaben() const {
        return Ordner->filePath(QStringLiteral("vorgaben.txt")).toStdString();
    }

    // The dialog on the ranking file, once it has read the settings.
    std::unique_ptr<TFormVorgaben> Oeffne() {
        // The dialog gets only the ranking file's path; ZeigtDieDatei checks that it derives the
        // settings path from it.
        auto Dialog = std::make_unique<TFormVorgaben>(Rangliste());
        QSignalSpy Gelesen(Dialog.get(), &TFormVorgaben::Gelesen);
        Dialog->show();
        // wait() counts only a signal that arrives while it runs, so the dialog has to finish
        // reading after show() has returned. A timeout gives null, which the tests catch with
        // QVERIFY(Dialog).
        if (!Gelesen.wait(20000))
            return nullptr;
        return Dialog;
    }

    static QString StandIm(const TFormVorgaben& Dialog) {
        return Dialog.findChild<QLabel*>(QStringLiteral("LabelStand"))->text();
    }

    // Selects by the visible text, as a teacher would. A failed QVERIFY marks the test as failed
    // but returns only from this helper, so the calling test runs on.
    static void Waehle(TFormVorgaben& Dialog, const char* Liste, const QString& Text) {
        auto* Combo = Dialog.findChild<QComboBox*>(QString::fromUtf8(Liste));
        QVERIFY(Combo);
        // findText compares the whole text by default, so "1" does not pick "10". It gives -1 for
        // an unknown text, and setting that index would silently clear the selection.
        const int Nr = Combo->findText(Text);
        QVERIFY2(Nr >= 0, qPrintable(Text));
        Combo->setCurrentIndex(Nr);
    }

    static QPushButton* Speichern(TFormVorgaben& Dialog) {
        // Found by its standard role Ok, so a different caption on the button does not matter
        // here.
        return Dialog.findChild<QDialogButtonBox*>(QStringLiteral("Knoepfe"))
            ->button(QDialogButtonBox::Ok);
    }

    // Clicks "Speichern": "gespeichert" once the dialog closed, "abgelehnt" once it read the
    // file again after a failure.
    static QString Speichere(TFormVorgaben& Dialog) {
        // Both spies exist before the click, because an answer may come while the click is still
        // being handled.
        QSignalSpy Angenommen(&Dialog, &QDialog::accepted);
        QSignalSpy Gelesen(&Dialog, &TFormVorgaben::Gelesen);
        QTest::mouseClick(Speichern(Dialog), Qt::LeftButton);
        // The counts are asked directly instead of with wait(), so a signal already sent during
        // the click counts too. Without an answer in 20 seconds the text returned equals neither
        // expected result, and the caller's QCOMPARE shows it.
        if (!QTest::qWaitFor([&] { return Angenommen.count() + Gelesen.count() > 0; }, 20000))
            return QStringLiteral("keine Antwort");
        // Acceptance decides: if both signals came, the dialog did close and the result is
        // "gespeichert".
        return Angenommen.count() > 0 ? QStringLiteral("gespeichert") : QStringLiteral("abgelehnt");
    }

private slots:
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        // One result in the ranking file's form: fields split by semicolons, the line ended by a
        // carriage return, the file by the byte 1.
        SchreibeDatei(Rangliste().toStdString(), "Lena;4;18;780;85,71;14.12.2024 11:13:05\r\x01");
        Meldungen.clear();
        // The handler writes into this object's list, which is emptied just before, so messages of
        // an earlier test do not count.
        FangeMeldungen([this](const QString& Meldung) { Meldungen << Meldung; });
    }

    // Runs after the test function has returned and its local dialog is destroyed, so no dialog is
    // left working on the deleted folder.
    void cleanup() { Ordner.reset(); }

    // What the controls take from the file and what the line about the file says.
    void ZeigtDieDatei_data() {
        // Kept apart from the content, because a missing file and an empty one are different
        // cases.
        QTest::addColumn<bool>("Vorhanden");
        QTest::addColumn<QByteArray>("Inhalt");
        QTest::addColumn<QByteArray>("Eingaben"); // as the file's key=value lines
        // Only a part of the label's text, so a row may begin in the middle of the sentence. A
        // "%1" stands for the path, which is known only once the folder exists.
        QTest::addColumn<QString>("Stand");

        QTest::newRow("keine Datei") << false << QByteArray() << QByteArray()
                                     << QStringLiteral("Die Klasse hat jetzt keine Vorgaben");
        QTest::newRow("einige") << true << QByteArray::fromStdString(EINIGE)
                                << QByteArray("stufe=2\nmodus=Wettbewerb\ngesperrt=ja\nklasse=4a\n")
                                << QStringLiteral("Jetzt vorgegeben: Stufe 2, Wettbewerb, für "
                                                  "Schüler gesperrt, Klasse \"4a\".");
        // The row writes "gesperrt=nein", but the entries read back lack that line: an unticked
        // box gives none. The label still tells the two apart, with "für Schüler änderbar".
        QTest::newRow("alle") << true
                              << QByteArray::fromStdString(
                                     KOPF + "stufe=10\nsekunden=3\nkommazahlen=nein\nmodus=Training"
                                            "\nminuten=5\nart=Grundrechenarten\ngesperrt=nein\n")
                              << QByteArray("stufe=10\nsekunden=3\nkommazahlen=nein\nmodus="
                                            "Training\nminuten=5\nart=Grundrechenarten\n")
                              << QStringLiteral("ohne Kommazahlen, Training, 5 Minuten Training, "
                                                "Grundrechenarten, für Schüler änderbar.");
        // A bad line is named, the good ones count.
        QTest::newRow("eine Zeile beschädigt")
            << true << QByteArray::fromStdString(KOPF + "stufe=11\nsekunden=12\n")
            << QByteArray("sekunden=12\n")
            << QStringLiteral("Jetzt vorgegeben: 12 Sekunden pro Rechnung.\nDie Vorgaben der "
                              "Klasse \"%1\": Zeile 2 (\"stufe=11\") wird nicht beachtet");
        // "stufe=2" would be a good line, but without the header the file is ignored as a whole
        // and the controls stay empty.
        QTest::newRow("fremde Datei")
            << true << QByteArray("stufe=2\n") << QByteArray()
            << QStringLiteral("Die Vorgaben der Klasse \"%1\" werden nicht beachtet: die Datei "
                              "ist keine Vorgabendatei von Fribo");
    }

    void ZeigtDieDatei() {
        QFETCH(bool, Vorhanden);
        QFETCH(QByteArray, Inhalt);
        QFETCH(QByteArray, Eingaben);
        QFETCH(QString, Stand);
        // Must happen before Oeffne(), since the dialog reads the file when it opens.
        if (Vorhanden)
            SchreibeDatei(Vorgaben(), Inhalt.toStdString());
        const auto Dialog = Oeffne();
        QVERIFY(Dialog);
        QCOMPARE(Dialog->Vorgabenpfad().toStdString(), Vorgaben());
        // Compared as the lines that would be written, so one comparison covers all settings and
        // also shows one that is set by mistake.
        QCOMPARE(QByteArray::fromStdString(ZeilenDerVorgaben(Dialog->Eingaben())), Eingaben);
        // arg() is called only where there is a place marker; without one Qt prints a warning
        // about a missing argument.
        const QString Erwartet = Stand.contains(QStringLiteral("%1"))
                                     ? Stand.arg(QString::fromStdString(Vorgaben()))
                                     : Stand;
        QVERIFY2(StandIm(*Dialog).contains(Erwartet), qPrintable(StandIm(*Dialog)));
        // Damaged or foreign content does not block saving beforehand; a refusal comes only after
        // the click.
        QVERIFY(Speichern(*Dialog)->isEnabled());
        // Problems found while reading belong in the label, not in a message box.
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    // Changed through the controls, written in the file's order; the line that was ignored
    // goes.
    void SpeichertDieEingaben() {
        // The "art" line is there so that choosing "keine Vorgabe" has something to remove;
        // "unsinn" is the line the dialog ignores.
        SchreibeDatei(Vorgaben(), KOPF + "art=Division\nunsinn\n");
        auto Dialog = Oeffne();
        QVERIFY(Dialog);
        Waehle(*Dialog, "ComboStufe", QStringLiteral("2"));
        Waehle(*Dialog, "ComboSekunden", QStringLiteral("10"));
        Waehle(*Dialog, "ComboKommazahlen", QStringLiteral("nein"));
        Waehle(*Dialog, "ComboModus", QStringLiteral("Wettbewerb"));
        Waehle(*Dialog, "ComboMinuten", QStringLiteral("1"));
        Waehle(*Dialog, "ComboArt", QStringLiteral("keine Vorgabe"));
        // Typed with blanks around the name; the file must hold "klasse=4b" without them.
        QTest::keyClicks(Dialog->findChild<QLineEdit*>(QStringLiteral("EditKlasse")),
                         QStringLiteral(" 4b "));
        auto* Sperre = Dialog->findChild<QCheckBox*>(QStringLiteral("CheckGesperrt"));
        // Clicks near the left edge, on the box itself. The default is the widget's centre, which
        // may lie beyond the caption in a wide layout, where a check box does not react.
        QTest::mouseClick(Sperre, Qt::LeftButton, {}, QPoint(4, Sperre->height() / 2));
        QVERIFY(Sperre->isChecked());
        QCOMPARE(Speichere(*Dialog), QStringLiteral("gespeichert"));
        QVERIFY(!Dialog->isVisible());
        QCOMPARE(LiesDatei(Vorgaben()), KOPF + "stufe=2\nsekunden=10\nkommazahlen=nein\n"
                                               "modus=Wettbewerb\nminuten=1\ngesperrt=ja\n"
                                               "klasse=4b\n");
        QVERIFY2(Meldungen.isEmpty(), qPrintable(Meldungen.join('\n')));
    }

    void KeineVorgabenLeertAlles() {
        SchreibeDatei(Vorgaben(), EINIGE);
        auto Dialog = Oeffne();
        QVERIFY(Dialog);
        QTest::mouseClick(Dialog->findChild<QPushButton*>(QStringLiteral("ButtonKeineVorgaben")),
                          Qt::LeftButton);
        QVERIFY(Dialog->Eingaben().Leer());
        QCOMPARE(LiesDatei(Vorgaben()), EINIGE); // only "Speichern" writes
        QCOMPARE(Speichere(*Dialog), QStringLiteral("gespeichert"));
        // Saving empty entries leaves a file with just the header; it does not delete the file.
        QCOMPARE(LiesDatei(Vorgaben()), KOPF);
    }

    // A file that cannot be written, or must not be overwritten: the message, the dialog open
    // with the teacher's entries, the file as it was.
    void SchreibfehlerLaesstDenDialogOffen_data() {
        QTest::addColumn<QString>("Art");
        QTest::addColumn<QString>("Meldung");
        QTest::newRow("Ordner statt Datei") << QStringLiteral("Ordner") << QStringLiteral("");
        QTest::newRow("fremde Datei")
            << QStringLiteral("fremd") << QStringLiteral("werden deshalb nicht überschrieben");
    }

    void SchreibfehlerLaesstDenDialogOffen() {
        QFETCH(QString, Art);
        QFETCH(QString, Meldung);
        // A folder in the file's place makes writing fail even for a user whom permission bits
        // would not stop.
        if (Art == QStringLiteral("Ordner"))
            std::filesystem::create_directory(Vorgaben());
        else
            SchreibeDatei(Vorgaben(), "Einkaufsliste\nMilch\n");
        auto Dialog = Oeffne();
        QVERIFY(Dialog);
        Waehle(*Dialog, "ComboStufe", QStringLiteral("7"));
        // This result also means that the dialog read the file again after the failure, so the
        // checks below see its state after that reading.
        QCOMPARE(Speichere(*Dialog), QStringLiteral("abgelehnt"));
        // Exactly one: neither opening the dialog nor reading again may add a message to the one
        // about the failed save.
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(QString::fromStdString(Vorgaben())),
                 qPrintable(Meldungen[0]));
        QVERIFY2(Meldungen[0].contains(Meldung), qPrintable(Meldungen[0]));
        QVERIFY(Dialog->isVisible());
        // The second reading must not reset the controls to what the file holds.
        QCOMPARE(Dialog->Eingaben().Stufe, 7);
        QVERIFY(Speichern(*Dialog)->isEnabled());
        if (Art == QStringLiteral("Ordner"))
            QVERIFY(std::filesystem::is_directory(Vorgaben()));
        else
            QCOMPARE(LiesDatei(Vorgaben()), std::string("Einkaufsliste\nMilch\n"));
    }

    // Changed by someone else while the dialog was open: nothing written, the new state
    // shown; the second "Speichern" writes over it.
    void AenderungVonAndererSeite() {
        auto Dialog = Oeffne();
        QVERIFY(Dialog);
        // Written after the dialog has read that there is no file, so its knowledge is out of date
        // when "Speichern" is clicked.
        AendereKlassenvorgaben(Vorgaben(), [](TKlassenvorgaben& V) { V.Stufe = 5; });
        // The whole content is kept, so the comparison after the refusal shows any write at all.
        const std::string Dazwischen = LiesDatei(Vorgaben());
        Waehle(*Dialog, "ComboSekunden", QStringLiteral("20"));
        QCOMPARE(Speichere(*Dialog), QStringLiteral("abgelehnt"));
        QCOMPARE(Meldungen.size(), 1);
        QVERIFY2(Meldungen[0].contains(QStringLiteral("geändert, während")),
                 qPrintable(Meldungen[0]));
        QCOMPARE(LiesDatei(Vorgaben()), Dazwischen);
        // Reading again renews the label but not the controls: "Stufe 5" appears here while the
        // entry for the level stays unset.
        QVERIFY2(StandIm(*Dialog).contains(QStringLiteral("Stufe 5")),
                 qPrintable(StandIm(*Dialog)));
        QCOMPARE(Dialog->Eingaben().Stufe, std::nullopt); // the teacher's entries stay
        QCOMPARE(Speichere(*Dialog), QStringLiteral("gespeichert"));
        // The entries replace the file and are not merged with it: "stufe=5" from the other side
        // is gone and only "sekunden=20" remains.
        QCOMPARE(LiesDatei(Vorgaben()), KOPF + "sekunden=20\n");
    }

    // The entry in "Datei", usable once a file is open; the dialog belongs to the window,
    // which says when the settings are saved.
    void MenueeintragImFenster() {
        TFormAuswertung Fenster(TRegionaleEinstellungen::Deutsch());
        QAction* Eintrag = nullptr;
        // Searched by the full text, including the "&" of the keyboard shortcut and the ellipsis
        // character.
        for (QAction* Aktion : Fenster.Menue(TMenueplatz::Ausgabe)->actions())
            if (Aktion->text() == QStringLiteral("&Vorgaben für die Klasse…"))
                Eintrag = Aktion;
        QVERIFY(Eintrag);
        QVERIFY(!Eintrag->isEnabled());
        Fenster.show();
        QSignalSpy Geladen(&Fenster, &TFormAuswertung::Geladen);
        Fenster.Oeffne(Rangliste());
        QVERIFY(Geladen.wait(20000));
        QVERIFY(Eintrag->isEnabled());
        Eintrag->trigger();
        // findChild sees only descendants of the window, so finding the dialog also shows who owns
        // it.
        auto* Dialog = Fenster.findChild<TFormVorgaben*>();
        QVERIFY(Dialog);
        QVERIFY(Dialog->isVisible());
        QVERIFY(Dialog->isModal());
        Eintrag->trigger(); // brought to the front, not a second one
        QCOMPARE(Fenster.findChildren<TFormVorgaben*>().size(), 1);
        // The window opened this dialog, so its Gelesen signal may have passed before a spy could
        // be set up. Asking Beschaeftigt() repeatedly works in either case.
        QTRY_VERIFY_WITH_TIMEOUT(!Dialog->Beschaeftigt(), 20000);
        Waehle(*Dialog, "ComboStufe", QStringLiteral("3"));
        // Taken while the dialog still exists. A QPointer becomes null when its object is
        // destroyed, whereas the plain pointer must not be used after saving.
        QPointer<TFormVorgaben> Weg(Dialog);
        QCOMPARE(Speichere(*Dialog), QStringLiteral("gespeichert"));
        QCOMPARE(LiesDatei(Vorgaben()), KOPF + "stufe=3\n");
        QVERIFY2(Fenster.statusBar()->currentMessage().contains(QStringLiteral("gespeichert")),
                 qPrintable(Fenster.statusBar()->currentMessage()));
        // Keeps the event loop running while it waits, so a deletion put off until after closing
        // is seen as well.
        QTRY_VERIFY(Weg.isNull()); // closed and gone
    }

    // Every control a teacher can reach says to a screen reader what it is for.
    void ZugaenglicheNamen() {
        const auto Dialog = Oeffne();
        QVERIFY(Dialog);
        QStringList Namen;
        for (QWidget* Control : Dialog->findChildren<QWidget*>()) {
            // Labels take no focus but are read out, so they stay in the check; other widgets
            // without focus are skipped.
            if (Control->focusPolicy() == Qt::NoFocus && !qobject_cast<QLabel*>(Control))
                continue;
            // Labels with this prefix in their name are made by Qt inside its own widgets, not by
            // the dialog.
            if (qobject_cast<QLabel*>(Control) && Control->objectName().startsWith("qt_"))
                continue;
            QAccessibleInterface* Zugang = QAccessible::queryAccessibleInterface(Control);
            QVERIFY(Zugang);
            const QString Name = Zugang->text(QAccessible::Name);
            QVERIFY2(!Name.isEmpty(), qPrintable(Control->objectName()));
            Namen << Name;
        }
        // The loop above finds controls without a name; this list finds expected names that are
        // missing or changed. Further names do not fail the test.
        for (const char* Erwartet :
             {"Stufe", "Zeit pro Rechnung in Sekunden", "Rechnung mit Kommazahlen", "Modus",
              "Trainingszeit in Minuten", "Trainingsart", "Name der Klasse",
              "Schüler dürfen die Vorgaben nicht ändern", "Keine Vorgaben", "Speichern",
              "Abbrechen", "Was die Datei jetzt enthält"})
            QVERIFY2(Namen.contains(QString::fromUtf8(Erwartet)), Erwartet);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in this .cpp file;
// without it the meta-object code is missing and linking fails.
FRIBO_TEST_MAIN(TVorgabenFensterTest)
#include "vorgaben_fenster_test.moc"
