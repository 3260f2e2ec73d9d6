// "Fehler üben" from the setup window as a pupil uses it: the mode in the list, the box read
// from the class's task record, the message when there is nothing to practise, and a small box
// practised until it is empty, with the clock set forward a day at a time.

#include "fensterbedienung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/feste_umgebung.h"
#include "results/aufgabenablage.h"
#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "results/klassenvorgaben.h"
#include "results/rangliste.h"
#include "ui/hilfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>

#include <sys/stat.h>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

TAufgabenEintrag Eintrag(const char* Op, const char* Zahl1, const char* Zahl2, const char* Antwort,
                         TUrteil Urteil, std::int64_t Ms) {
    return {Op, Zahl1, Zahl2, Antwort, Urteil, Ms};
}

TUebungsangaben Uebung(const char* Name, const char* Zeitpunkt) {
    return {Name, Zeitpunkt, 1, 10, false};
}

// Lena missed 9 · 6 at nine, 7 · 8 at ten and was slow at 54 : 9; 3 + 4 was right and quick.
// "Ben;Tom" (stored as "Ben,Tom", as in the ranking file) let 9 - 3 run out of time.
std::string Klassenprotokoll() {
    return std::string(AUFGABEN_KOPFZEILE) +
           FormatiereAufgaben(Uebung("Lena", "01.01.2027 09:00:00"),
                              {Eintrag("*", "9", "6", "45", TUrteil::Falsch, 2000)}) +
           FormatiereAufgaben(Uebung("Lena", "01.01.2027 10:00:00"),
                              {Eintrag("*", "7", "8", "54", TUrteil::Falsch, 2500),
                               Eintrag("+", "3", "4", "7", TUrteil::Richtig, 900),
                               Eintrag(":", "54", "9", "6", TUrteil::Richtig, 8000)}) +
           FormatiereAufgaben(Uebung("Ben;Tom", "01.01.2027 10:00:00"),
                              {Eintrag("-", "9", "3", "", TUrteil::ZeitAus, 10000)});
}

const char* const RANGLISTE = "Zorro;1;1;10;50;14.12.2024 11:13:05\r\x01";

} // namespace

class FehleruebungTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Ordner;
    QString AlterOrdner;
    std::unique_ptr<TKlassenablage> Ablage;
    std::unique_ptr<TProgramm> Programm;
    QStringList Fehler;
    std::tm Jetzt = Zeitpunkt(2, 1, 2027, 12, 0, 0);

    TFormSetup& Setup() { return Programm->FormSetup; }
    TFormRechentrainer& Uebungsfenster() { return Programm->FormRechentrainer; }
    std::filesystem::path Pfad(const char* Name) {
        return Ordner->filePath(QString::fromUtf8(Name)).toStdString();
    }
    void SchreibeProtokoll(const std::string& Inhalt) {
        std::filesystem::create_directory(Pfad(AUFGABENORDNER));
        SchreibeDatei(Pfad("aufgaben/PC1-2027-01-01.csv"), Inhalt);
    }
    QMessageBox* Hinweis() { return Setup().findChild<QMessageBox*>(); }

    void WaehleModus(const char* Modus) {
        auto* Liste = Control<QListWidget>(Setup(), "ListBox1");
        const auto Treffer = Liste->findItems(QString::fromUtf8(Modus), Qt::MatchExactly);
        QCOMPARE(Treffer.size(), 1);
        Liste->setCurrentItem(Treffer.front());
    }

    // Chooses "Fehler üben" for Name and Art, presses Start and waits until the box is read.
    void StarteFehleruebung(const QString& Name, const QString& Art) {
        Control<QLineEdit>(Setup(), "Edit1")->setText(Name);
        WaehleModus(MODUS_FEHLER_UEBEN);
        auto* Arten = Control<QListWidget>(Setup(), "ListBox2");
        Arten->setCurrentItem(Arten->findItems(Art, Qt::MatchExactly).value(0));
        QSignalSpy Gelesen(&Setup(), &TFormSetup::FehlerkastenGelesen);
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QVERIFY(Gelesen.wait(GEDULD_MS));
    }

    // Presses the exercise window's Start and answers every task posed right at once, until
    // the window closes; the task EinmalFalsch is answered wrong the first time. Returns the
    // tasks in the order posed.
    QStringList UebeAlles(const QString& EinmalFalsch = {}) {
        QStringList Gestellt;
        Klicke(Control<QPushButton>(Uebungsfenster(), "Button1"));
        auto* Antwort = Control<QLineEdit>(Uebungsfenster(), "Edit1");
        while (Uebungsfenster().isVisible() && Gestellt.size() < 20) {
            const TAufgabe& Aufgabe = Uebungsfenster().GibMirRechentrainer().GibMirAufgabe();
            const QString Rechnung =
                QStringLiteral("%1 %2 %3")
                    .arg(Text(Uebungsfenster(), "Label1"), Text(Uebungsfenster(), "Label2"),
                         Text(Uebungsfenster(), "Label3"));
            const bool Falsch = Rechnung == EinmalFalsch && !Gestellt.contains(Rechnung);
            Gestellt << Rechnung;
            QTest::keyClicks(Antwort, QString::fromStdString(
                                          FormatiereZahl(Aufgabe.Ergebnis + (Falsch ? 1 : 0),
                                                         TRegionaleEinstellungen::Deutsch())));
            QTest::keyClick(Antwort, Qt::Key_Return);
        }
        return Gestellt;
    }

    // Every line of the record as read, in the order of its files.
    std::vector<TAufgabenZeile> Protokollzeilen() {
        return LiesAufgabenprotokoll(LiesKlassenprotokoll(Pfad("sieger.txt").string()).Inhalt)
            .Zeilen;
    }

private slots:
    void initTestCase() {
        static_cast<TFriboAnwendung*>(qApp)->SetzeFehlermelder(
            [this](const QString& Meldung) { Fehler << Meldung; });
    }

    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        AlterOrdner = QDir::currentPath();
        QVERIFY(Ordner->isValid() && QDir::setCurrent(Ordner->path()));
        Fehler.clear();
        Jetzt = Zeitpunkt(2, 1, 2027, 12, 0, 0);
        SchreibeDatei(Pfad("sieger.txt"), RANGLISTE);
        Ablage = std::make_unique<TKlassenablage>(
            Ordner->filePath(QStringLiteral("ausgang")).toStdString(),
            std::vector{Ranglistenregeln(TRegionaleEinstellungen::Deutsch().Dezimaltrenner),
                        Aufgabenregeln()});
        // Answers take no time on the test's steady clock: each right one is quick.
        Programm = std::make_unique<TProgramm>(
            TRegionaleEinstellungen::Deutsch(), *Ablage, [this] { return Jetzt; },
            [] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); });
        Programm->Starte();
    }

    void cleanup() {
        Programm.reset();
        Ablage.reset();
        QDir::setCurrent(AlterOrdner);
        Ordner.reset();
    }

    // The mode is the list's last entry: at the start the window shows "Training" as before.
    // It keeps the minutes and the kind of arithmetic open; decimals do not apply, and a lock of
    // the class's settings stays when the pupil changes the mode back.
    void ModusInDerListe() {
        auto* Liste = Control<QListWidget>(Setup(), "ListBox1");
        QCOMPARE(Liste->currentItem()->text(), QStringLiteral("Training"));
        QCOMPARE(Liste->item(Liste->count() - 1)->text(), QString::fromUtf8(MODUS_FEHLER_UEBEN));
        auto* Komma = Control<QCheckBox>(Setup(), "CheckBox1");
        QTest::keyClick(Liste, Qt::Key_Down);
        QTest::keyClick(Liste, Qt::Key_Down);
        QCOMPARE(Liste->currentItem()->text(), QString::fromUtf8(MODUS_FEHLER_UEBEN));
        QVERIFY(Control<QComboBox>(Setup(), "ComboBox2")->isEnabled());
        QVERIFY(Control<QListWidget>(Setup(), "ListBox2")->isEnabled());
        QVERIFY(!Komma->isEnabled());
        WaehleModus("Training");
        QVERIFY(Komma->isEnabled());

        TKlassenvorgaben Vorgaben;
        Vorgaben.Kommazahlen = true;
        Vorgaben.Gesperrt = true;
        Setup().UebernimmVorgaben(Vorgaben, {});
        WaehleModus(MODUS_FEHLER_UEBEN);
        WaehleModus("Training");
        QVERIFY(!Komma->isEnabled());
        QVERIFY(Komma->isChecked());
    }

    // Which tasks the practice poses, in order, for the name typed and the kind chosen; an
    // empty list: the message instead of the exercise window.
    void WelcheAufgaben_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Art");
        QTest::addColumn<QStringList>("Erwartet");
        // 9 · 6 is due since nine, the others since ten.
        QTest::newRow("alle, am längsten fällige zuerst")
            << "Lena"
            << "Grundrechenarten" << QStringList{"9 * 6", "7 * 8", "54 : 9"};
        QTest::newRow("nur Multiplikation") << "Lena"
                                            << "Multiplikation" << QStringList{"9 * 6", "7 * 8"};
        QTest::newRow("Addition: richtig und schnell") << "Lena"
                                                       << "Addition" << QStringList{};
        QTest::newRow("Name wie in der Rangliste") << "Ben;Tom"
                                                   << "Strichrechnung" << QStringList{"9 - 3"};
        QTest::newRow("Name ohne Aufgaben") << "Niemand"
                                            << "Grundrechenarten" << QStringList{};
        QTest::newRow("nur gleich am Anfang") << "lena"
                                              << "Grundrechenarten" << QStringList{};
    }

    void WelcheAufgaben() {
        QFETCH(QString, Name);
        QFETCH(QString, Art);
        QFETCH(QStringList, Erwartet);
        SchreibeProtokoll(Klassenprotokoll());
        StarteFehleruebung(Name, Art);
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join('\n')));
        if (Erwartet.isEmpty()) {
            QVERIFY(!Uebungsfenster().isVisible());
            QVERIFY(Hinweis() && Hinweis()->isVisible());
            QCOMPARE(Hinweis()->text(), QString::fromUtf8(KEINE_FEHLER_ZUM_UEBEN));
            Hinweis()->button(QMessageBox::Ok)->click();
            QTRY_VERIFY(!Hinweis());
            return;
        }
        QVERIFY(!Hinweis());
        QVERIFY(Uebungsfenster().isVisible());
        const TTraining& Training = Uebungsfenster().GibMirRechentrainer().GibMirTraining();
        QCOMPARE(Training.Modus, std::string(MODUS_FEHLER_UEBEN));
        QCOMPARE(Training.Trainingsart, Art.toStdString());
        QCOMPARE(Training.Gesamtdauer, 60);
        QCOMPARE(UebeAlles(), Erwartet);
        // Nothing goes into the ranking list.
        QCOMPARE(LiesDatei(Pfad("sieger.txt")), std::string(RANGLISTE));
    }

    // Lena's two missed products, practised on the days after: a miss in the practice counts as
    // one in a competition, and three days of right and quick answers empty the box. The
    // practice's answers go into the record with the day's stamp, the level and the seconds
    // set in the window; the ranking list stays as it was.
    void UebenBisLeer() {
        SchreibeProtokoll(Klassenprotokoll());
        const std::vector<std::pair<int, QStringList>> Tage = {
            {2, {"9 * 6", "7 * 8"}},
            {3, {"9 * 6", "7 * 8", "9 * 6"}}, // 9 · 6 answered wrong, then right
            {4, {"9 * 6", "7 * 8"}},          // 7 · 8 leaves after this day
            {5, {"9 * 6"}},
            {6, {}},
        };
        Control<QComboBox>(Setup(), "ComboBox1")->setEditText(QStringLiteral("12"));
        Control<QScrollBar>(Setup(), "ScrollBar1")->setValue(3);
        std::size_t Zeilen = Protokollzeilen().size();
        for (const auto& [Tag, Erwartet] : Tage) {
            Jetzt = Zeitpunkt(Tag, 1, 2027, 8, 0, 0);
            const QString Datum =
                QStringLiteral("%1.01.2027 08:00:00").arg(Tag, 2, 10, QLatin1Char('0'));
            StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Multiplikation"));
            if (Erwartet.isEmpty()) {
                QVERIFY(Hinweis());
                QCOMPARE(Hinweis()->text(), QString::fromUtf8(KEINE_FEHLER_ZUM_UEBEN));
                break;
            }
            QVERIFY2(Uebungsfenster().isVisible(), qPrintable(Datum));
            QCOMPARE(UebeAlles(Tag == 3 ? QStringLiteral("9 * 6") : QString()), Erwartet);
            QVERIFY(WarteAufSpeichern(*Programm));
            const std::vector<TAufgabenZeile> Alle = Protokollzeilen();
            QCOMPARE(Alle.size(), Zeilen + Erwartet.size());
            for (std::size_t i = Zeilen; i < Alle.size(); ++i) {
                QCOMPARE(Alle[i].Uebung,
                         (TUebungsangaben{"Lena", Datum.toStdString(), 3, 12, false}));
                QCOMPARE(Alle[i].Aufgabe.Urteil,
                         Tag == 3 && i == Zeilen ? TUrteil::Falsch : TUrteil::Richtig);
            }
            Zeilen = Alle.size();
        }
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join('\n')));
        QCOMPARE(LiesDatei(Pfad("sieger.txt")), std::string(RANGLISTE));
    }

    // Abbruch keeps the answers given so far: a quick right one is a day of learning.
    void AbbruchBehaeltAntworten() {
        SchreibeProtokoll(Klassenprotokoll());
        StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Multiplikation"));
        Klicke(Control<QPushButton>(Uebungsfenster(), "Button1"));
        auto* Antwort = Control<QLineEdit>(Uebungsfenster(), "Edit1");
        QTest::keyClicks(Antwort, QStringLiteral("54"));
        QTest::keyClick(Antwort, Qt::Key_Return);
        Klicke(Control<QPushButton>(Uebungsfenster(), "Button2"));
        QVERIFY(!Uebungsfenster().isVisible());
        QVERIFY(WarteAufSpeichern(*Programm));
        const std::vector<TAufgabenZeile> Alle = Protokollzeilen();
        QCOMPARE(Alle.size(), std::size_t{6});
        QCOMPARE(Alle.back().Uebung.Zeitpunkt, std::string("02.01.2027 12:00:00"));
        QCOMPARE(Alle.back().Aufgabe.Zahl1 + Alle.back().Aufgabe.Operator +
                     Alle.back().Aufgabe.Zahl2,
                 std::string("9*6"));
        QCOMPARE(Alle.back().Aufgabe.Urteil, TUrteil::Richtig);
    }

    // The record is read beside the window: a training started meanwhile is not taken over
    // by the practice when the box arrives.
    void SpaetererStartGewinnt() {
        SchreibeProtokoll(Klassenprotokoll());
        Control<QLineEdit>(Setup(), "Edit1")->setText(QStringLiteral("Lena"));
        WaehleModus(MODUS_FEHLER_UEBEN);
        QSignalSpy Gelesen(&Setup(), &TFormSetup::FehlerkastenGelesen);
        Setup().Button1Click();
        QVERIFY(!Uebungsfenster().isVisible()); // the box is not read yet
        WaehleModus("Training");
        Setup().Button1Click();
        QVERIFY(Uebungsfenster().isVisible());
        QVERIFY(Gelesen.wait(GEDULD_MS));
        QCOMPARE(Uebungsfenster().GibMirRechentrainer().GibMirTraining().Modus,
                 std::string("Training"));
        QVERIFY(!Hinweis());
        QVERIFY(Fehler.isEmpty());
    }

    // A class folder without any record: the message, and no folder is made.
    void OhneProtokoll() {
        StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Grundrechenarten"));
        QVERIFY(Hinweis());
        QCOMPARE(Hinweis()->text(), QString::fromUtf8(KEINE_FEHLER_ZUM_UEBEN));
        QVERIFY(!Uebungsfenster().isVisible());
        QVERIFY(!std::filesystem::exists(Pfad(AUFGABENORDNER)));
    }

    // A file of the record that cannot be read (here a pipe) is named; the others are practised.
    // When only it was there, the box is not called empty.
    void UnlesbareDatei() {
        std::filesystem::create_directory(Pfad(AUFGABENORDNER));
        QCOMPARE(::mkfifo(Pfad("aufgaben/PC2-2027-01-01.csv").c_str(), 0600), 0);
        StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Grundrechenarten"));
        QCOMPARE(Fehler.size(), 1);
        QVERIFY2(Fehler[0].contains(QStringLiteral("PC2-2027-01-01.csv")), qPrintable(Fehler[0]));
        QVERIFY(!Hinweis());
        QVERIFY(!Uebungsfenster().isVisible());

        SchreibeProtokoll(Klassenprotokoll());
        StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Grundrechenarten"));
        QCOMPARE(Fehler.size(), 2);
        QVERIFY(Uebungsfenster().isVisible());
    }

    // On a real screen (ui_fehleruebung_test.sh: Xvfb at 1024x768 with openbox): the list shows
    // the whole name of the mode, the message stands inside the screen in front of the setup
    // window, and the practice's window opens. With FRIBO_BILDSCHIRMFOTO set to a folder, each
    // step's screen is saved there.
    void AmBildschirm() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a screen: ui_fehleruebung_test.sh");
        const QString Fotos = qEnvironmentVariable("FRIBO_BILDSCHIRMFOTO");
        const auto Foto = [&](const char* Name) {
            if (!Fotos.isEmpty())
                QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(Fotos).filePath(QString::fromLatin1(Name))));
        };
        QVERIFY(QTest::qWaitForWindowExposed(&Setup(), GEDULD_MS));
        QVERIFY(WarteAufAktivierung(Setup()));
        auto* Liste = Control<QListWidget>(Setup(), "ListBox1");
        Liste->setFocus();
        QTest::keyClick(Liste, Qt::Key_Down);
        QTest::keyClick(Liste, Qt::Key_Down);
        QCOMPARE(Liste->currentItem()->text(), QString::fromUtf8(MODUS_FEHLER_UEBEN));
        const QRect Eintrag = Liste->visualItemRect(Liste->currentItem());
        QVERIFY(Liste->viewport()->rect().contains(Eintrag));
        QVERIFY(Liste->fontMetrics().horizontalAdvance(Liste->currentItem()->text()) <
                Eintrag.width());
        QTest::qWait(200); // lets the screen show the last key's change for the picture
        Foto("setup-fehler-ueben.png");

        StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Grundrechenarten"));
        QVERIFY(Hinweis());
        QVERIFY(QTest::qWaitForWindowExposed(Hinweis(), GEDULD_MS));
        QTRY_VERIFY_WITH_TIMEOUT(Hinweis()->isActiveWindow(), GEDULD_MS);
        const QRect Frei = Setup().screen()->availableGeometry();
        QVERIFY(Frei.contains(Hinweis()->frameGeometry()));
        Foto("hinweis.png");
        Hinweis()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!Hinweis());

        SchreibeProtokoll(Klassenprotokoll());
        StarteFehleruebung(QStringLiteral("Lena"), QStringLiteral("Grundrechenarten"));
        QVERIFY(QTest::qWaitForWindowExposed(&Uebungsfenster(), GEDULD_MS));
        Klicke(Control<QPushButton>(Uebungsfenster(), "Button1"));
        QTest::qWait(200);
        Foto("uebung.png");
        Klicke(Control<QPushButton>(Uebungsfenster(), "Button2"));
        QVERIFY(!Uebungsfenster().isVisible());

        Klicke(Control<QPushButton>(Setup(), "Button4"));
        QVERIFY(QTest::qWaitForWindowExposed(&Programm->FormHilfe, GEDULD_MS));
        QTest::qWait(200);
        Foto("hilfe.png");
    }
};

int main(int argc, char** argv) {
    TFriboAnwendung Anwendung(argc, argv);
    FehleruebungTest Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "ui_fehleruebung_test.moc"
