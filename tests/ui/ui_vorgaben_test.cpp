// The setup window with the class's settings as Fribo's start reads them from the class
// folder: the controls' values, which of them the pupil may change, and the line that says
// whose settings they are or what was wrong with the file.

#include "fensterbedienung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/programm_im_ordner.h"
#include "results/klassenvorgaben.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

// Reads the name a screen reader would announce, which can be longer than the text drawn in the
// label. Without an accessibility interface the result is empty, so a comparison with an expected
// line then fails instead of crashing.
QString Name(QWidget* Control) {
    QAccessibleInterface* Zugang = QAccessible::queryAccessibleInterface(Control);
    return Zugang ? Zugang->text(QAccessible::Name) : QString();
}

// Object names of the six controls the class's settings can fill and lock. Gesperrt() walks them
// in this order and QStringList comparison heeds order, so each expected list in the tests has to
// keep it: "ComboBox2" stands before "ListBox2".
const char* const EINSTELLUNGEN[] = {"ScrollBar1", "ComboBox1", "CheckBox1",
                                     "ListBox1",   "ComboBox2", "ListBox2"};

} // namespace

// Most tests write a settings file, pass it through Lade() and compare the window's controls with
// what the file asks for. StartLiestDieVorgaben instead lets the program find the file itself, and
// an empty TKlassenvorgaben stands for a class without settings.
class VorgabenTest : public QObject, private TProgrammImOrdner {
    Q_OBJECT

    TFormSetup& Setup() { return Programm->FormSetup; }
    // Used both to write the file and to fill in the path that the window's messages about a
    // faulty file must quote.
    QString Vorgabendatei() { return Ordner->filePath(QLatin1String(VORGABEN_DATEINAME)); }

    // What Fribo's start does: the settings beside the ranking file into the setup window,
    // before it is shown.
    void Lade(const QByteArray& Inhalt) {
        // Both byte array and std::string carry their length, so the zero byte of the "damaged"
        // row reaches the file instead of ending the content early.
        SchreibeDatei(Vorgabendatei().toStdString(), Inhalt.toStdString());
        // The path is derived from the ranking file's, not taken from Vorgabendatei(). The
        // settings are found only if both ways lead to the same file.
        const TGeleseneVorgaben Gelesen = LiesKlassenvorgaben(
            VorgabendateiBei(Ordner->filePath(QStringLiteral("sieger.txt")).toStdString()));
        // The window has to be shown again after the settings are in: isVisible() is false for
        // every child of a hidden window, and the checks of the line below the controls rely on
        // it.
        Setup().hide();
        Setup().UebernimmVorgaben(Gelesen.Vorgaben, Gelesen.Meldung());
        Setup().show();
    }

    // Lists the controls that are off, whatever the reason. In a competition "ComboBox2" and
    // "ListBox2" appear here even if no setting locks them, so an expected list depends on the
    // chosen mode as well as on the file.
    QStringList Gesperrt() {
        QStringList Namen;
        for (const char* Name : EINSTELLUNGEN)
            if (!Control<QWidget>(Setup(), Name)->isEnabled())
                Namen << QLatin1String(Name);
        return Namen;
    }

    // The chosen entry of a one-line list is the one it shows.
    void PruefeSichtbar(const char* Liste, const QString& Eintrag) {
        // A failed check in here leaves only this helper; the calling test goes on, though it is
        // counted as failed.
        auto* Box = Control<QListWidget>(Setup(), Liste);
        // Without a chosen entry the next line would follow a null pointer.
        QVERIFY(Box->currentItem());
        QCOMPARE(Box->currentItem()->text(), Eintrag);
        // The point lies just inside the top left corner of the list's visible part. An entry that
        // is chosen but scrolled out of view passes the text check above and fails here.
        QCOMPARE(Box->itemAt(QPoint(4, 4)), Box->currentItem());
    }

private slots:
    void initTestCase() { FangeFehlerAb(); }
    // QtTest calls this before every test function and again before every data row, so no row
    // inherits the settings of the one before. If it fails, the test function is not run.
    void init() { QVERIFY(Starte()); }
    void cleanup() { Beende(); }

    // Fribo's start reads the file beside the ranking file by itself, beside the window.
    void StartLiestDieVorgaben() {
        // The program already exists after init(), but the file must be there before
        // Programm->Starte() looks for it.
        SchreibeDatei(Vorgabendatei().toStdString(),
                      "Fribo-Vorgaben 1\nstufe=4\ngesperrt=ja\nklasse=4b\n");
        Programm->Starte();
        auto* Zeile = Control<QLabel>(Setup(), "Label13");
        // The settings arrive some time after Starte() has returned. The visible line is the sign
        // that they are in; the checks after it do not wait, so they must stay behind it.
        QTRY_VERIFY_WITH_TIMEOUT(Zeile->isVisible(), 20000);
        QCOMPARE(Zeile->accessibleName(),
                 QStringLiteral("Vorgaben der Lehrkraft für die Klasse 4b – nicht änderbar"));
        QVERIFY(!Control<QWidget>(Setup(), "ScrollBar1")->isEnabled());
    }

    void Fenster_data() {
        QTest::addColumn<QByteArray>("Inhalt"); // null: no file
        QTest::addColumn<int>("Stufe");
        QTest::addColumn<QString>("Zeit");
        QTest::addColumn<bool>("Kommazahlen");
        QTest::addColumn<QString>("Modus");
        QTest::addColumn<QString>("Minuten");
        QTest::addColumn<QString>("Art");
        QTest::addColumn<QStringList>("Gesperrt");
        QTest::addColumn<QString>("Zeile"); // empty: hidden; %1 is the file
        const QByteArray Kopf = "Fribo-Vorgaben 1\n";
        const QStringList Keine;
        // These are the window's own values, level 1, 30 seconds, no decimals and so on. Rows
        // whose file sets nothing, or is refused, expect the same ones.
        QTest::newRow("no file") << QByteArray() << 1 << "30" << false << "Training"
                                 << "1"
                                 << "Grundrechenarten" << Keine << "";
        // Unlike the row above, this file exists and is read: the heading alone is valid and
        // brings neither a value nor a message.
        QTest::newRow("none set") << Kopf << 1 << "30" << false << "Training"
                                  << "1"
                                  << "Grundrechenarten" << Keine << "";
        // The lock applies only to settings the file gives a value. Here there are none, so
        // nothing is locked and the class's name alone brings no line.
        QTest::newRow("only the class's name") << Kopf + "klasse=4a\ngesperrt=ja\n"
                                               << 1 << "30" << false << "Training"
                                               << "1"
                                               << "Grundrechenarten" << Keine << "";
        // Without gesperrt=ja the values are only a preselection: level, minutes and kind change,
        // every control stays free and the line lacks "nicht änderbar".
        QTest::newRow("some") << Kopf + "stufe=3\nart=Division\nminuten=4\nklasse=4a\n"
                              << 3 << "30" << false << "Training"
                              << "4"
                              << "Division" << Keine << "Vorgaben der Lehrkraft für die Klasse 4a";
        QTest::newRow("all, locked")
            << Kopf + "stufe=2\nsekunden=10\nkommazahlen=ja\nmodus=Wettbewerb\nminuten=2\n"
                      "art=Addition\ngesperrt=ja\nklasse=4a\n"
            << 2 << "10" << true << "Wettbewerb"
            << "2"
            << "Addition" << QStringList{"ScrollBar1", "ComboBox1", "CheckBox1",
                                         "ListBox1",   "ComboBox2", "ListBox2"}
            << "Vorgaben der Lehrkraft für die Klasse 4a – nicht änderbar";
        // A typed time, as a pupil may type one: the box shows it.
        QTest::newRow("some locked, no class")
            << Kopf + "stufe=2\nsekunden=12\nkommazahlen=nein\ngesperrt=ja\n"
            << 2 << "12" << false << "Training"
            << "1"
            << "Grundrechenarten" << QStringList{"ScrollBar1", "ComboBox1", "CheckBox1"}
            << "Vorgaben der Lehrkraft – nicht änderbar";
        // The length is given because the text holds a zero byte: 8 bytes for "stufe=2" with its
        // line end, then 0 and 0x7f, makes 10. The valid line does not count either, the level
        // stays 1.
        QTest::newRow("damaged") << Kopf + QByteArray("stufe=2\n\0\x7f", 10) << 1 << "30" << false
                                 << "Training"
                                 << "1"
                                 << "Grundrechenarten" << Keine
                                 << "Die Vorgaben der Klasse \"%1\" werden nicht beachtet: die "
                                    "Datei enthält Binärdaten.";
        // The lines would be valid below the heading. Without it the whole file is refused, so
        // neither the level nor the lock takes effect.
        QTest::newRow("foreign") << QByteArray("stufe=2\ngesperrt=ja\n") << 1 << "30" << false
                                 << "Training"
                                 << "1"
                                 << "Grundrechenarten" << Keine
                                 << "Die Vorgaben der Klasse \"%1\" werden nicht beachtet: die "
                                    "Datei ist keine Vorgabendatei von Fribo (die erste Zeile "
                                    "ist nicht \"Fribo-Vorgaben 1\").";
        // The heading's 17 bytes and 20000 more make 20017, above 16 KB (16384). They form only
        // two lines, so it is the size and not the limit of 100 lines that is met.
        QTest::newRow("too large")
            << Kopf + QByteArray(20000, '#') << 1 << "30" << false << "Training"
            << "1"
            << "Grundrechenarten" << Keine
            << "Die Vorgaben der Klasse \"%1\" werden nicht beachtet: sie "
               "sind zu groß für Vorgaben (mehr als 16 KB oder 100 "
               "Zeilen).";
        // The rest of the file counts; the line tells of the line that does not.
        QTest::newRow("bad value") << Kopf + "stufe=11\nsekunden=10\nfarbe=rot\ngesperrt=ja\n"
                                   << 1 << "10" << false << "Training"
                                   << "1"
                                   << "Grundrechenarten" << QStringList{"ComboBox1"}
                                   << "Die Vorgaben der Klasse \"%1\": Zeile 2 (\"stufe=11\") "
                                      "wird nicht beachtet: stufe muss eine ganze Zahl von 1 bis "
                                      "10 sein.";
    }
    void Fenster() {
        QFETCH(QByteArray, Inhalt);
        QFETCH(int, Stufe);
        QFETCH(QString, Zeit);
        QFETCH(bool, Kommazahlen);
        QFETCH(QString, Modus);
        QFETCH(QString, Minuten);
        QFETCH(QString, Art);
        QFETCH(QStringList, Gesperrt);
        QFETCH(QString, Zeile);
        // Only a null array means "no file"; a file with little or nothing in it would still go
        // through Lade().
        if (Inhalt.isNull())
            Setup().UebernimmVorgaben(TKlassenvorgaben{}, std::string());
        else
            Lade(Inhalt);
        // The path is filled in here because QtTest builds all rows before the first init() runs.
        if (Zeile.contains(QLatin1String("%1")))
            Zeile = Zeile.arg(Vorgabendatei());

        QCOMPARE(Control<QScrollBar>(Setup(), "ScrollBar1")->value(), Stufe);
        // The label beside the scroll bar must follow a level set by the file, not only one the
        // pupil sets.
        QCOMPARE(Text(Setup(), "Label4"), QString::number(Stufe));
        QCOMPARE(Control<QComboBox>(Setup(), "ComboBox1")->currentText(), Zeit);
        QCOMPARE(Control<QCheckBox>(Setup(), "CheckBox1")->isChecked(), Kommazahlen);
        PruefeSichtbar("ListBox1", Modus);
        QCOMPARE(Control<QComboBox>(Setup(), "ComboBox2")->currentText(), Minuten);
        PruefeSichtbar("ListBox2", Art);
        // In a competition the training's controls are off anyway.
        if (Modus == QLatin1String("Wettbewerb"))
            for (const char* Name : {"ComboBox2", "ListBox2"})
                QVERIFY(!Control<QWidget>(Setup(), Name)->isEnabled());
        else
            QCOMPARE(this->Gesperrt(), Gesperrt);
        // The name comes from the pupil and not from the file, so it can be typed even with all
        // settings locked.
        QVERIFY(Control<QLineEdit>(Setup(), "Edit1")->isEnabled());

        QLabel* Hinweis = Control<QLabel>(Setup(), "Label13");
        QCOMPARE(Hinweis->isVisible(), !Zeile.isEmpty());
        // A refused file must not end up among the errors either; its reason appears in the line
        // alone.
        QVERIFY(Fehler.isEmpty());
        if (Zeile.isEmpty())
            return;
        // Screen readers get the whole line; the window shows what fits, cut in the middle
        // with "…", so that the reason at its end stays.
        QCOMPARE(Name(Hinweis), Zeile);
        QVERIFY(Hinweis->toolTip().contains(Zeile));
        const QString Gezeigt = Hinweis->text();
        // -1 if the line is shown whole.
        const qsizetype Schnitt = Gezeigt.indexOf(QStringLiteral("…"));
        // For a line "abcdefgh." shown as "ab…gh.", the cut is at 2: "ab" must begin the line and
        // "gh." end it. A cut text must also end with a full stop, so lines such as "Vorgaben der
        // Lehrkraft", which have none, pass only uncut.
        QVERIFY2(Gezeigt == Zeile ||
                     (Schnitt > 0 && Zeile.startsWith(Gezeigt.left(Schnitt)) &&
                      Zeile.endsWith(Gezeigt.mid(Schnitt + 1)) && Gezeigt.endsWith('.')),
                 qPrintable(Gezeigt));
        QVERIFY2(Hinweis->sizeHint().width() <= Hinweis->width(), qPrintable(Gezeigt));
        // The line lies free below the controls, inside the window.
        QVERIFY(Hinweis->parentWidget()->rect().contains(Hinweis->geometry()));
        // geometry() is relative to the parent, so only siblings of the line can be compared with
        // it directly.
        for (QWidget* Control :
             Hinweis->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (Control != Hinweis && Control->isVisible())
                QVERIFY2(!Control->geometry().intersects(Hinweis->geometry()),
                         qPrintable(Control->objectName()));
    }

    // The settings reach the exercise that Start begins.
    void StartMitVorgaben() {
        // Apart from the mode, each value differs from the window's own, so one that got lost on
        // the way would show in the comparisons below.
        Lade("Fribo-Vorgaben 1\nstufe=4\nsekunden=12\nkommazahlen=ja\nmodus=Training\n"
             "minuten=3\nart=Division\ngesperrt=ja\n");
        Control<QLineEdit>(Setup(), "Edit1")->setText(QStringLiteral("Lena"));
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QVERIFY(Programm->FormRechentrainer.isVisible());
        const TTraining& Training =
            Programm->FormRechentrainer.GibMirRechentrainer().GibMirTraining();
        QCOMPARE(Training.SpielerName, std::string("Lena"));
        QCOMPARE(Training.Level, 4);
        QCOMPARE(Training.DauerProRechnung, 12);
        QVERIFY(Training.Kommazahlen);
        QCOMPARE(Training.Modus, std::string("Training"));
        QCOMPARE(Training.Trainingsart, std::string("Division"));
        // The file counts in minutes, the training in seconds: 3 * 60 = 180.
        QCOMPARE(Training.Gesamtdauer, 180);
    }

    // A mode the pupil may choose turns the training's controls on again, but not a locked one.
    void GesperrtBeimModuswechsel() {
        // Level and minutes are locked, mode and kind are free. "ComboBox2" is thus off for its
        // lock, "ListBox2" only while the mode calls for it.
        Lade("Fribo-Vorgaben 1\nstufe=2\nminuten=3\ngesperrt=ja\n");
        auto* Modusliste = Control<QListWidget>(Setup(), "ListBox1");
        QVERIFY(Modusliste->isEnabled());
        QCOMPARE(Gesperrt(), (QStringList{"ScrollBar1", "ComboBox2"}));
        Modusliste->setCurrentRow(1);
        QCOMPARE(Gesperrt(), (QStringList{"ScrollBar1", "ComboBox2", "ListBox2"}));
        // Back in the first mode only "ListBox2" comes on again; the minutes keep their lock.
        Modusliste->setCurrentRow(0);
        QCOMPARE(Gesperrt(), (QStringList{"ScrollBar1", "ComboBox2"}));
    }

    // Settings read again replace the earlier ones: without any, all is free and the line goes.
    void SpaetereVorgabenErsetzen() {
        Lade("Fribo-Vorgaben 1\nstufe=2\nsekunden=10\nkommazahlen=ja\nmodus=Wettbewerb\n"
             "minuten=2\nart=Addition\ngesperrt=ja\n");
        QCOMPARE(Gesperrt().size(), 6);
        // The second file has no lock, so the four controls outside the training are free again.
        // It sets no mode either, and the earlier one stays, which keeps the two training controls
        // off.
        Lade("Fribo-Vorgaben 1\nart=Division\n");
        QCOMPARE(Gesperrt(), (QStringList{"ComboBox2", "ListBox2"})); // Wettbewerb still chosen
        Control<QListWidget>(Setup(), "ListBox1")->setCurrentRow(0);
        QCOMPARE(Gesperrt(), QStringList());
        QCOMPARE(Text(Setup(), "Label13"), QStringLiteral("Vorgaben der Lehrkraft"));
        Setup().UebernimmVorgaben(TKlassenvorgaben{}, std::string());
        QVERIFY(!Control<QLabel>(Setup(), "Label13")->isVisible());
    }

    // Every value the settings allow is one the window offers.
    void WerteDesFensters() {
        auto* Modi = Control<QListWidget>(Setup(), "ListBox1");
        auto* Arten = Control<QListWidget>(Setup(), "ListBox2");
        // and "Fehler üben", which the settings do not set.
        QCOMPARE(Modi->count(), int(VORGABE_MODI.size()) + 1);
        // Each name exactly once, together with the equal count, means the list holds no further
        // or doubled entry.
        for (const char* Modus : VORGABE_MODI)
            QCOMPARE(Modi->findItems(QLatin1String(Modus), Qt::MatchExactly).size(), 1);
        // Read as UTF-8 because of the "ü", which Latin-1 would turn into two wrong characters.
        QCOMPARE(Modi->findItems(QString::fromUtf8(MODUS_FEHLER_UEBEN), Qt::MatchExactly).size(),
                 1);
        QCOMPARE(Arten->count(), int(VORGABE_ARTEN.size()));
        for (const char* Art : VORGABE_ARTEN)
            QCOMPARE(Arten->findItems(QLatin1String(Art), Qt::MatchExactly).size(), 1);
        auto* Minuten = Control<QComboBox>(Setup(), "ComboBox2");
        // Both ends count, hence the + 1; the loop then checks that the entries rise from the
        // minimum without a gap.
        QCOMPARE(Minuten->count(), VORGABE_MINUTEN_MAX - VORGABE_MINUTEN_MIN + 1);
        for (int i = 0; i < Minuten->count(); ++i)
            QCOMPARE(Minuten->itemText(i), QString::number(VORGABE_MINUTEN_MIN + i));
        auto* Stufe = Control<QScrollBar>(Setup(), "ScrollBar1");
        QCOMPARE(Stufe->minimum(), VORGABE_STUFE_MIN);
        QCOMPARE(Stufe->maximum(), VORGABE_STUFE_MAX);
    }
};

// The application object comes first since widgets need it, and so it also outlives the test. The
// exit code is 0 only if no test failed.
int main(int argc, char** argv) {
    TFriboAnwendung Anwendung(argc, argv);
    VorgabenTest Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "ui_vorgaben_test.moc"
