// The windows driven like a pupil drives them: clicks and typed keys on the real widgets,
// timer ticks delivered at once instead of after real seconds.

#include "ablage/sperrdatei.h"
#include "fensterbedienung.h"
#include "gemeinsam/programm_im_ordner.h"
#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "results/rangliste.h"
#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/formbericht.h"
#include "ui/formrangliste.h"
#include "ui/formwartende.h"
#include "ui/labeltext.h"
#include "ui/programm.h"
#include "ui/speicherdienst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

template <class T> int AnzahlSichtbar() {
    int Anzahl = 0;
    for (QWidget* Fenster : QApplication::topLevelWidgets())
        if (qobject_cast<T*>(Fenster) && Fenster->isVisible())
            ++Anzahl;
    return Anzahl;
}

} // namespace

class FensterTest : public QObject, private testhilfen::TProgrammImOrdner {
    Q_OBJECT

    TFormSetup& Setup() { return Programm->FormSetup; }
    TFormRechentrainer& Uebung() { return Programm->FormRechentrainer; }
    const TTraining& Training() { return Uebung().GibMirRechentrainer().GibMirTraining(); }

    void WaehleZeit(const QString& Zeit) { testhilfen::WaehleZeit(Setup(), Zeit); }

    void StarteUebung(const QString& Name, const QString& Zeit, bool Wettbewerb) {
        testhilfen::StarteUebung(*Programm, Name, Zeit, Wettbewerb);
    }

    // The right answer as a pupil types it.
    QString Loesung() {
        return QString::fromStdString(
            FormatiereZahl(Uebung().GibMirRechentrainer().GibMirAufgabe().Ergebnis,
                           TRegionaleEinstellungen::Deutsch()));
    }

    void Tick() { testhilfen::Tick(Uebung()); }

private slots:
    void initTestCase() { FangeFehlerAb(); }

    // Every test in a fresh program and an empty working directory of its own.
    void init() { QVERIFY(Starte()); }

    void cleanup() { Beende(); }

    void StufeZeigtBereiche_data() {
        QTest::addColumn<int>("Stufe");
        QTest::addColumn<QString>("Punkt");
        QTest::addColumn<QString>("Strich");
        QTest::newRow("1") << 1 << "2 - 10"
                           << "2 - 50";
        QTest::newRow("2") << 2 << "10 - 20"
                           << "8 - 200";
        QTest::newRow("5") << 5 << "25 - 50"
                           << "125 - 1250";
        QTest::newRow("10") << 10 << "50 - 100"
                            << "1000 - 5000";
    }
    void StufeZeigtBereiche() {
        QFETCH(int, Stufe);
        QFETCH(QString, Punkt);
        QFETCH(QString, Strich);
        QScrollBar* Regler = Control<QScrollBar>(Setup(), "ScrollBar1");
        Regler->setValue(Stufe == 10 ? 1 : 10);
        Regler->setValue(Stufe);
        QCOMPARE(Text(Setup(), "Label4"), QString::number(Stufe));
        QCOMPARE(Text(Setup(), "Label9"), Punkt);
        QCOMPARE(Text(Setup(), "Label11"), Strich);
    }

    void StufePerTastatur() {
        QScrollBar* Regler = Control<QScrollBar>(Setup(), "ScrollBar1");
        QCOMPARE(Regler->focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(Regler, Qt::Key_Right);
        QTest::keyClick(Regler, Qt::Key_Right);
        QCOMPARE(Text(Setup(), "Label4"), QStringLiteral("3"));
        QCOMPARE(Text(Setup(), "Label9"), QStringLiteral("15 - 30"));
    }

    // After a start with decimal numbers, the addition range shows them at the next move.
    void KommazahlenErweiternStrichbereich() {
        Control<QCheckBox>(Setup(), "CheckBox1")->setChecked(true);
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QCOMPARE(Text(Setup(), "Label11"), QStringLiteral("2 - 50"));
        QScrollBar* Regler = Control<QScrollBar>(Setup(), "ScrollBar1");
        Regler->setValue(2);
        Regler->setValue(1);
        QCOMPARE(Text(Setup(), "Label9"), QStringLiteral("2 - 10"));
        QCOMPARE(Text(Setup(), "Label11"), QStringLiteral("2 - 500"));
    }

    void ZeitProAufgabeBegrenzt_data() {
        QTest::addColumn<QString>("Eingabe");
        QTest::addColumn<int>("Sekunden");
        QTest::newRow("2") << "2" << 3;
        QTest::newRow("31") << "31" << 30;
        QTest::newRow("-5") << "-5" << 3;
        QTest::newRow("0") << "0" << 3;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("30") << "30" << 30;
    }
    void ZeitProAufgabeBegrenzt() {
        QFETCH(QString, Eingabe);
        QFETCH(int, Sekunden);
        WaehleZeit(Eingabe);
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QVERIFY(Fehler.isEmpty());
        QVERIFY(Uebung().isVisible());
        QCOMPARE(Training().DauerProRechnung, Sekunden);
        // Typing never adds an entry to the list.
        QCOMPARE(Control<QComboBox>(Setup(), "ComboBox1")->count(), 5);
    }

    void UngueltigeZeitStartetNichts_data() {
        QTest::addColumn<QString>("Eingabe");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("decimal comma") << "7,5";
    }
    void UngueltigeZeitStartetNichts() {
        QFETCH(QString, Eingabe);
        WaehleZeit(Eingabe);
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QCOMPARE(Fehler.size(), 1);
        QVERIFY2(Fehler[0].contains(Eingabe), qPrintable(Fehler[0]));
        QVERIFY(!Uebung().isVisible());
        QVERIFY(Training().Modus.empty());
        // The program goes on: a valid time starts now.
        WaehleZeit(QStringLiteral("10"));
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QVERIFY(Uebung().isVisible());
    }

    void GesamtdauerNachModus() {
        QComboBox* Minuten = Control<QComboBox>(Setup(), "ComboBox2");
        QVERIFY(!Minuten->isEditable());
        Minuten->setCurrentIndex(4);
        Control<QListWidget>(Setup(), "ListBox2")->setCurrentRow(0);
        QPushButton* Start = Control<QPushButton>(Setup(), "Button1");
        Klicke(Start);
        QCOMPARE(Training().Gesamtdauer, 300);
        QCOMPARE(Training().Trainingsart, std::string("Addition"));

        Control<QListWidget>(Setup(), "ListBox1")->setCurrentRow(1);
        Klicke(Start);
        QCOMPARE(Training().Modus, std::string("Wettbewerb"));
        QCOMPARE(Training().Gesamtdauer, 120);
        QCOMPARE(Training().Trainingsart, std::string("Addition"));

        Control<QListWidget>(Setup(), "ListBox1")->setCurrentRow(0);
        Minuten->setCurrentIndex(0);
        Klicke(Start);
        QCOMPARE(Training().Gesamtdauer, 60);
    }

    void ModusSchaltetTrainingsauswahl() {
        QListWidget* Modus = Control<QListWidget>(Setup(), "ListBox1");
        QListWidget* Art = Control<QListWidget>(Setup(), "ListBox2");
        QComboBox* Minuten = Control<QComboBox>(Setup(), "ComboBox2");
        QCOMPARE(Art->currentItem()->text(), QStringLiteral("Grundrechenarten"));
        Art->setCurrentRow(2);
        Minuten->setCurrentIndex(3);
        QVERIFY(Art->isEnabled() && Minuten->isEnabled());

        // A one-row list shows its chosen entry.
        auto ZeigtAuswahl = [](QListWidget* Liste) {
            return Liste->viewport()->rect().contains(
                Liste->visualItemRect(Liste->currentItem()).center());
        };
        QVERIFY(ZeigtAuswahl(Art));
        QTest::keyClick(Modus, Qt::Key_Down);
        QCOMPARE(Modus->currentItem()->text(), QStringLiteral("Wettbewerb"));
        QVERIFY(ZeigtAuswahl(Modus));
        QVERIFY(!Art->isEnabled());
        QVERIFY(!Minuten->isEnabled());

        QTest::keyClick(Modus, Qt::Key_Up);
        QVERIFY(Art->isEnabled() && Minuten->isEnabled());
        QCOMPARE(Art->currentRow(), 2);
        QCOMPARE(Minuten->currentIndex(), 3);
    }

    void NameWirdNormiert_data() {
        QTest::addColumn<QString>("Eingabe");
        QTest::addColumn<QString>("Name");
        QTest::newRow("empty") << ""
                               << "Namensloser";
        QTest::newRow("blanks stay") << "   "
                                     << "   ";
        QTest::newRow("semicolon stays") << "A;B"
                                         << "A;B";
        QTest::newRow("at most 25") << "Abcdefghijklmnopqrstuvwxyz0123"
                                    << "Abcdefghijklmnopqrstuvwxy";
    }
    void NameWirdNormiert() {
        QFETCH(QString, Eingabe);
        QFETCH(QString, Name);
        QTest::keyClicks(Control<QLineEdit>(Setup(), "Edit1"), Eingabe);
        Klicke(Control<QPushButton>(Setup(), "Button1"));
        QCOMPARE(QString::fromStdString(Training().SpielerName), Name);
    }

    void HilfeUndInfoJeEinmal() {
        QPushButton* Info = Control<QPushButton>(Setup(), "Button3");
        QPushButton* Hilfe = Control<QPushButton>(Setup(), "Button4");
        Klicke(Hilfe);
        Klicke(Hilfe);
        Klicke(Info);
        Klicke(Info);
        QCOMPARE(AnzahlSichtbar<TFormHilfe>(), 1);
        QCOMPARE(AnzahlSichtbar<TFormInfo>(), 1);

        // "Schließen" only hides; shown again it has the same text.
        Klicke(Control<QPushButton>(Programm->FormHilfe, "Button1"));
        QCOMPARE(AnzahlSichtbar<TFormHilfe>(), 0);
        QVERIFY(Setup().isVisible());
        Klicke(Hilfe);
        QCOMPARE(AnzahlSichtbar<TFormHilfe>(), 1);
        QCOMPARE(Text(Programm->FormHilfe, "Label1"), ZeilenumbruecheFuerQt(HILFETEXT));
    }

    // The info notice fits its label without word wrap.
    void InfotextPasstInsLabel() {
        QLabel* Label1 = Control<QLabel>(Programm->FormInfo, "Label1");
        QVERIFY(!Label1->wordWrap());
        const QSize Noetig = Label1->sizeHint();
        QVERIFY2(Noetig.width() <= 621 && Noetig.height() <= 220,
                 qPrintable(QStringLiteral("%1 x %2").arg(Noetig.width()).arg(Noetig.height())));
    }

    void KnopftexteGanz_data() {
        QTest::addColumn<double>("Faktor");
        QTest::newRow("system font") << 1.0;
        QTest::newRow("a fifth wider") << 1.2;
    }
    // Every button of the windows shows its whole text, also in a wider font than the layout
    // was made for, and no two buttons cover each other.
    void KnopftexteGanz() {
        QFETCH(double, Faktor);
        const QFont Vorher = QApplication::font();
        QFont Breiter = Vorher;
        if (Vorher.pointSizeF() > 0)
            Breiter.setPointSizeF(Vorher.pointSizeF() * Faktor);
        else
            Breiter.setPixelSize(static_cast<int>(std::lround(Vorher.pixelSize() * Faktor)));
        Beende();
        QApplication::setFont(Breiter);
        const bool Gestartet = Starte();
        QApplication::setFont(Vorher);
        QVERIFY(Gestartet);
        for (QWidget* Fenster : std::initializer_list<QWidget*>{
                 &Setup(), &Uebung(), &Programm->FormInfo, &Programm->FormHilfe}) {
            const QList<QPushButton*> Knoepfe = Fenster->findChildren<QPushButton*>();
            for (QPushButton* Knopf : Knoepfe) {
                QVERIFY2(Knopf->width() >= Knopf->sizeHint().width() && Knopf->x() >= 0,
                         qPrintable(QStringLiteral("%1 in %2: %3 wide at %4, needs %5")
                                        .arg(Knopf->text(), Fenster->objectName())
                                        .arg(Knopf->width())
                                        .arg(Knopf->x())
                                        .arg(Knopf->sizeHint().width())));
                for (QPushButton* Anderer : Knoepfe)
                    QVERIFY2(
                        Anderer == Knopf || Anderer->parentWidget() != Knopf->parentWidget() ||
                            !Anderer->geometry().intersects(Knopf->geometry()),
                        qPrintable(Knopf->text() + QStringLiteral(" covers ") + Anderer->text()));
            }
        }
    }

    void Tabulatorreihenfolge_data() {
        QTest::addColumn<QString>("Fenster");
        QTest::addColumn<QStringList>("Reihenfolge");
        QTest::newRow("setup") << "setup"
                               << QStringList{"Button1",   "Button2",  "Edit1",     "ScrollBar1",
                                              "ComboBox1", "ListBox1", "ComboBox2", "ListBox2",
                                              "Button3",   "Button4",  "CheckBox1", "Button1"};
        QTest::newRow("exercise") << "exercise"
                                  << QStringList{"Button1", "Button2", "Edit1", "Button3",
                                                 "Button1"};
    }
    // The Tab key walks the controls in their keyboard order and comes round again.
    void Tabulatorreihenfolge() {
        QFETCH(QString, Fenster);
        QFETCH(QStringList, Reihenfolge);
        QWidget& Ziel = Fenster == QLatin1String("setup") ? static_cast<QWidget&>(Setup())
                                                          : static_cast<QWidget&>(Uebung());
        Ziel.show();
        QVERIFY(WarteAufAktivierung(Ziel));
        Control<QWidget>(Ziel, qPrintable(Reihenfolge.first()))->setFocus();
        QStringList Gesehen{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < Reihenfolge.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Gesehen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(Gesehen, Reihenfolge);
    }

    void TrainingBisZumBericht() {
        StarteUebung(QStringLiteral("Anna"), QStringLiteral("3"), false);
        QCOMPARE(Uebung().windowTitle(), QStringLiteral("Fribo-Training Grundrechenarten Stufe 1"));
        QCOMPARE(Control<QTimer>(Uebung(), "Timer1")->interval(), 1000);
        QLineEdit* Antwort = Control<QLineEdit>(Uebung(), "Edit1");

        // Right with Enter, wrong with Enter, right with the keypad's Enter.
        const QString Erste = Loesung();
        QTest::keyClicks(Antwort, Erste);
        QTest::keyClick(Antwort, Qt::Key_Return);
        QCOMPARE(Text(Uebung(), "Label4"), QStringLiteral("Bravo, richtig!"));
        QVERIFY(Antwort->text().isEmpty());
        QTest::keyClicks(Antwort, Loesung() + QStringLiteral("1"));
        QTest::keyClick(Antwort, Qt::Key_Return);
        QVERIFY(Text(Uebung(), "Label4").startsWith(QStringLiteral("Falsch, ")));
        QTest::keyClicks(Antwort, Loesung());
        QTest::keyClick(Antwort, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Text(Uebung(), "Label14"), QStringLiteral("2"));

        // Closing the window by its frame only hides it; the exercise goes on.
        for (int i = 0; i < 10; ++i)
            Tick();
        Uebung().close();
        QVERIFY(!Uebung().isVisible());
        for (int i = 10; i < 60; ++i)
            Tick();

        QVERIFY(!Control<QTimer>(Uebung(), "Timer1")->isActive());
        QCOMPARE(Text(Uebung(), "Label16"), QStringLiteral("0"));
        QVERIFY(!Antwort->isEnabled());
        QVERIFY(Control<QPushButton>(Uebung(), "Button1")->isEnabled());

        // 3 answers, then a time-out every 3 ticks up to tick 57; tick 60 ends unjudged.
        TFormBericht* Bericht = Programm->Anzeige.FormBericht();
        QVERIFY(Bericht);
        QVERIFY(Bericht->isVisible());
        QVERIFY(Bericht->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Bericht->windowTitle(), QStringLiteral("Erfolgsbericht von Anna"));
        QCOMPARE(Text(*Bericht, "Label2"), QStringLiteral("1"));
        QCOMPARE(Text(*Bericht, "Label4"), QStringLiteral("22"));
        QCOMPARE(Text(*Bericht, "Label6"), QStringLiteral("Rechnen"));
        QCOMPARE(Text(*Bericht, "Label9"), QStringLiteral("2"));
        QCOMPARE(Text(*Bericht, "Label15"), QStringLiteral("3"));
        QCOMPARE(Text(*Bericht, "Label17"), QStringLiteral("9,09 %"));
        QCOMPARE(Text(*Bericht, "Label11"),
                 QString::number(static_cast<long>(std::nearbyint(Training().Punkte))));
        const QStringList Liste = Text(*Bericht, "Label7").split(QLatin1Char('\n'));
        QCOMPARE(Liste.size(), 22);
        QVERIFY2(Liste[0].endsWith(QStringLiteral(" = ") + Erste + QStringLiteral(": richtig")),
                 qPrintable(Liste[0]));
        QVERIFY(Liste[21].contains(QStringLiteral(" = nicht gelöst: falsch, richtig ist ")));

        // A training stores nothing and shows no ranking.
        QVERIFY(!QFile::exists(QStringLiteral("sieger.txt")));
        QVERIFY(!Programm->Anzeige.FormRangliste());
    }

    void AbbruchOhneBericht() {
        StarteUebung(QStringLiteral("Ben"), QStringLiteral("10"), false);
        Tick();
        Klicke(Control<QPushButton>(Uebung(), "Button2"));
        QVERIFY(!Uebung().isVisible());
        QVERIFY(!Control<QTimer>(Uebung(), "Timer1")->isActive());
        QVERIFY(Control<QPushButton>(Uebung(), "Button1")->isEnabled());
        QVERIFY(!Programm->Anzeige.FormBericht());
    }

    void WettbewerbBisZurRangliste() {
        StarteUebung(QStringLiteral("Jürgen"), QStringLiteral("30"), true);
        QCOMPARE(Uebung().windowTitle(), QStringLiteral("Fribo-Rechenwettbewerb Stufe1"));
        const QString Antwort = Loesung();
        QTest::keyClicks(Control<QLineEdit>(Uebung(), "Edit1"), Antwort);
        Klicke(Control<QPushButton>(Uebung(), "Button3"));
        for (int i = 0; i < 120; ++i)
            Tick();
        QVERIFY(WarteAufSpeichern(*Programm));
        QVERIFY(Fehler.isEmpty());

        QFile Datei(QStringLiteral("sieger.txt"));
        QVERIFY(Datei.open(QIODevice::ReadOnly));
        const QByteArray Inhalt = Datei.readAll();
        QVERIFY2(Inhalt.startsWith("J\xc3\xbcrgen;1;1;"), Inhalt.constData());
        QVERIFY(Inhalt.endsWith("\r\x01"));

        // Its tasks are in the record beside the file, under the stamp of its line: the one
        // answered right first, then the three the time ran out on, 30 seconds each.
        std::vector<TAufgabenZeile> Aufgaben;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(Aufgaben = LiesAufgabenprotokoll(LiesKlassenprotokoll("sieger.txt").Inhalt).Zeilen)
                 .empty(),
            60'000);
        QCOMPARE(Aufgaben.size(), std::size_t{4});
        const std::string Erste = Inhalt.left(Inhalt.indexOf('\r')).toStdString();
        for (const TAufgabenZeile& Aufgabe : Aufgaben) {
            QCOMPARE(Aufgabe.Uebung.Name, std::string("Jürgen"));
            QCOMPARE(Aufgabe.Uebung.Zeitpunkt, std::string(LiesStempelDerRanglistenzeile(Erste)));
            QCOMPARE(Aufgabe.Uebung.Stufe, 1);
            QCOMPARE(Aufgabe.Uebung.Sekunden, 30);
        }
        QCOMPARE(Aufgaben[0].Aufgabe.Antwort, Antwort.toStdString());
        QCOMPARE(Aufgaben[0].Aufgabe.Urteil, TUrteil::Richtig);
        for (std::size_t i = 1; i < Aufgaben.size(); ++i) {
            QCOMPARE(Aufgaben[i].Aufgabe.Urteil, TUrteil::ZeitAus);
            QCOMPARE(Aufgaben[i].Aufgabe.Antwort, std::string());
        }

        TFormRangliste* Rangliste = Programm->Anzeige.FormRangliste();
        QVERIFY(Rangliste);
        QVERIFY(Rangliste->isVisible());
        QCOMPARE(Rangliste->windowTitle(), QStringLiteral("Erfolgreichste Rechner von Fribo"));
        QLabel* Kopf = Control<QLabel>(*Rangliste, "Label3");
        QLabel* Liste = Control<QLabel>(*Rangliste, "Label2");
        QVERIFY(QFontInfo(Kopf->font()).fixedPitch());
        QVERIFY(QFontInfo(Liste->font()).fixedPitch());

        // Every value of the first row starts at its header column, in cells and in pixels.
        const QString Kopfzeile = Kopf->text();
        const QString Zeile = Liste->text().split(QLatin1Char('\n')).first();
        QVERIFY2(Zeile.startsWith(QStringLiteral("1       Jürgen  ")), qPrintable(Zeile));
        const QFontMetrics Masse(Liste->font());
        for (int Spalte : {8, 32, 40, 48, 56, 64}) {
            QVERIFY2(Kopfzeile[Spalte - 1] == QLatin1Char(' ') &&
                         Kopfzeile[Spalte] != QLatin1Char(' '),
                     qPrintable(Kopfzeile));
            QVERIFY2(Zeile[Spalte - 1] == QLatin1Char(' ') && Zeile[Spalte] != QLatin1Char(' '),
                     qPrintable(QStringLiteral("cell %1 in '%2'").arg(Spalte).arg(Zeile)));
            QCOMPARE(Masse.horizontalAdvance(Zeile.left(Spalte)),
                     QFontMetrics(Kopf->font()).horizontalAdvance(Kopfzeile.left(Spalte)));
        }

        // The close button is usable after the first tick of Timer1 and sits below the list.
        QPushButton* Schliessen = Control<QPushButton>(*Rangliste, "Button1");
        QCOMPARE(Schliessen->y(), Liste->y() + Liste->height() + 1);
        QCOMPARE(Control<QTimer>(*Rangliste, "Timer1")->interval(), 2000);
        QVERIFY(!Schliessen->isEnabled());
        Rangliste->Timer1Timer();
        Klicke(Schliessen);
        QVERIFY(!Rangliste->isVisible());
    }

    // A ranking file that cannot be written: the error names the cause and says the result
    // is kept, the report stays, no ranking window opens, and the setup window says that a
    // result waits. Once the file can be written, a retry saves it, still without a ranking
    // window, and the line goes away.
    void DateifehlerAmEndeDesWettbewerbs() {
        QVERIFY(QDir().mkdir(QStringLiteral("sieger.txt")));
        QLabel* Wartezeile = Control<QLabel>(Setup(), "Label12");
        QVERIFY(!Wartezeile->isVisible());
        SpieleWettbewerb(*Programm, QStringLiteral("Cem"));
        QCOMPARE(Fehler.size(), 1);
        QVERIFY2(Fehler[0].startsWith(QStringLiteral("Die Rangliste \"")), qPrintable(Fehler[0]));
        QVERIFY2(Fehler[0].contains(QStringLiteral("sieger.txt")), qPrintable(Fehler[0]));
        QVERIFY2(Fehler[0].endsWith(QStringLiteral(
                     ". Das Ergebnis wurde noch nicht gespeichert. Fribo trägt es nach, sobald "
                     "die Rangliste wieder erreichbar ist.")),
                 qPrintable(Fehler[0]));
        QVERIFY(Programm->Anzeige.FormBericht() && Programm->Anzeige.FormBericht()->isVisible());
        QVERIFY(!Programm->Anzeige.FormRangliste());
        QVERIFY(!Uebung().isVisible());
        QVERIFY(Control<QPushButton>(Uebung(), "Button1")->isEnabled());
        QVERIFY(Wartezeile->isVisible());
        QCOMPARE(Wartezeile->text(), QStringLiteral("1 Ergebnis wartet auf das Speichern."));

        // The class's file is back (a retry never makes a new one).
        QVERIFY(QDir().rmdir(QStringLiteral("sieger.txt")));
        {
            QFile Zurueck(QStringLiteral("sieger.txt"));
            QVERIFY(Zurueck.open(QIODevice::WriteOnly) && Zurueck.write("\x01", 1) == 1);
        }
        Programm->Speicherdienst.TrageNach();
        QVERIFY(WarteAufSpeichern(*Programm));
        QCOMPARE(Fehler.size(), 1);
        QVERIFY(!Wartezeile->isVisible());
        QVERIFY(!Programm->Anzeige.FormRangliste());
        QFile Datei(QStringLiteral("sieger.txt"));
        QVERIFY(Datei.open(QIODevice::ReadOnly));
        const QByteArray Inhalt = Datei.readAll();
        QVERIFY2(Inhalt.startsWith("Cem;1;0;") && Inhalt.count('\r') == 1, Inhalt.constData());
    }

    // While a save waits for a lock that another copy holds, the windows keep answering;
    // once the lock is free the result is saved and the ranking shows.
    void FensterAntwortenWaehrendSpeichernWartet() {
        // The retry that Fribo's start asks for is done, so the competition's save is the only
        // work below (a busy machine may not have finished it yet).
        QVERIFY(WarteAufSpeichern(*Programm));
        TSperrdatei Sperre("sieger.txt.lock");
        QVERIFY(Sperre.Nimm(std::chrono::milliseconds(0)));
        StarteUebung(QStringLiteral("Ada"), QStringLiteral("30"), true);
        for (int i = 0; i < 120; ++i)
            Tick();
        QVERIFY(!Uebung().isVisible());
        QCOMPARE(Programm->Speicherdienst.Offen(), 1);

        // Timer events and typed keys are handled while the save waits on its thread.
        int Schlaege = 0;
        QTimer Uhr;
        connect(&Uhr, &QTimer::timeout, [&] { ++Schlaege; });
        Uhr.start(10);
        QLineEdit* Name = Control<QLineEdit>(Setup(), "Edit1");
        Name->clear();
        QVERIFY(WarteAufAktivierung(Setup()));
        QTest::keyClicks(Name, QStringLiteral("Bea"));
        QVERIFY(QTest::qWaitFor([&] { return Schlaege >= 20; }, GEDULD_MS));
        QCOMPARE(Name->text(), QStringLiteral("Bea"));
        QCOMPARE(Programm->Speicherdienst.Offen(), 1);
        QVERIFY(!Programm->Anzeige.FormRangliste());

        Sperre.GibFrei();
        QVERIFY(WarteAufSpeichern(*Programm));
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join(QLatin1Char('\n'))));
        QVERIFY(Programm->Anzeige.FormRangliste() &&
                Programm->Anzeige.FormRangliste()->isVisible());
    }

    // A competition whose save waits for another copy's lock, and the next exercise started
    // while it waits. Returns the setup window's line about waiting results.
    QLabel* WettbewerbUndNaechsteUebung(TSperrdatei& Sperre) {
        if (!Sperre.Nimm(std::chrono::milliseconds(0)))
            return nullptr;
        StarteUebung(QStringLiteral("Ada"), QStringLiteral("30"), true);
        for (int i = 0; i < 120; ++i)
            Tick();
        StarteUebung(QStringLiteral("Ada"), QStringLiteral("30"), false);
        if (!Uebung().isVisible() || !WarteAufSpeichern(*Programm))
            return nullptr;
        return Control<QLabel>(Setup(), "Label12");
    }

    // A save that fails while the next exercise runs does not interrupt it: the setup window's
    // line says at once that the result waits, and the message comes once the exercise ends.
    void MeldungWartetBisZumEndeDerUebung() {
        TSperrdatei Sperre("sieger.txt.lock");
        QLabel* Wartezeile = WettbewerbUndNaechsteUebung(Sperre);
        QVERIFY(Wartezeile);
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join(QLatin1Char('\n'))));
        QCOMPARE(Programm->Speicherdienst.WartendeMeldungen(), 1);
        QVERIFY(Wartezeile->isVisible());
        QCOMPARE(Wartezeile->text(), QStringLiteral("1 Ergebnis wartet auf das Speichern."));

        Uebung().close();
        QVERIFY(QTest::qWaitFor([&] { return !Fehler.isEmpty(); }, GEDULD_MS));
        QCOMPARE(Fehler.size(), 1);
        QVERIFY2(Fehler[0].contains(QStringLiteral("benutzt")), qPrintable(Fehler[0]));
        QCOMPARE(Programm->Speicherdienst.WartendeMeldungen(), 0);
    }

    // Retries go on while such a message waits; once one saves the result, the message is not
    // needed any more.
    void GespeichertesBrauchtKeineMeldung() {
        TSperrdatei Sperre("sieger.txt.lock");
        QLabel* Wartezeile = WettbewerbUndNaechsteUebung(Sperre);
        QVERIFY(Wartezeile);
        QCOMPARE(Programm->Speicherdienst.WartendeMeldungen(), 1);
        // The other copy saved its result and let go of the lock.
        {
            QFile Andere(QStringLiteral("sieger.txt"));
            QVERIFY(Andere.open(QIODevice::WriteOnly));
            QVERIFY(Andere.write("Bo;1;0;0;0;14.12.2024 11:13:05\r\x01") > 0);
        }
        Sperre.GibFrei();
        Programm->Speicherdienst.TrageNach();
        QVERIFY(WarteAufSpeichern(*Programm));
        QVERIFY(!Wartezeile->isVisible());
        QCOMPARE(Programm->Speicherdienst.WartendeMeldungen(), 0);
        Uebung().close();
        QTest::qWait(400);
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join(QLatin1Char('\n'))));
        QFile Datei(QStringLiteral("sieger.txt"));
        QVERIFY(Datei.open(QIODevice::ReadOnly));
        QCOMPARE(Datei.readAll().count("Ada;"), 1);
    }

    // Results whose ranking file cannot be reached are listed behind the setup window's line,
    // with where they belong and since when they wait; one can be saved into another file,
    // another let go after a confirmation that may be declined.
    void WartendeErgebnisseAnsehenUndErledigen() {
        QVERIFY(QDir().mkdir(QStringLiteral("sieger.txt")));
        SpieleWettbewerb(*Programm, QStringLiteral("Cem"));
        SpieleWettbewerb(*Programm, QStringLiteral("Dana"));
        QVERIFY(WarteAufSpeichern(*Programm));
        QCOMPARE(Fehler.size(), 2);
        QLabel* Wartezeile = Control<QLabel>(Setup(), "Label12");
        QPushButton* Anzeigen = Control<QPushButton>(Setup(), "Button5");
        QCOMPARE(Wartezeile->text(), QStringLiteral("2 Ergebnisse warten auf das Speichern."));
        QVERIFY(Anzeigen->isVisible());
        // Named as paths are written on this system.
        const QString Pfad = QDir::toNativeSeparators(
            QDir::current().absoluteFilePath(QStringLiteral("sieger.txt")));
        QVERIFY2(QTest::qWaitFor([&] { return Wartezeile->toolTip().count(Pfad) == 2; }, GEDULD_MS),
                 qPrintable(Wartezeile->toolTip()));
        QVERIFY2(Wartezeile->toolTip().startsWith(QStringLiteral("Cem, wartet seit ")),
                 qPrintable(Wartezeile->toolTip()));

        TFormWartende& Fenster = Programm->FormWartende;
        QString Gefragt;
        bool Antwort = false;
        Fenster.Bestaetige = [&](const QString& Frage) {
            Gefragt = Frage;
            return Antwort;
        };
        const QString Anderswo = QDir::current().absoluteFilePath(QStringLiteral("gerettet.txt"));
        Fenster.WaehleDatei = [&](const QString&) { return Anderswo; };
        Klicke(Anzeigen);
        QVERIFY(Fenster.isVisible());
        QTreeWidget* Liste = Control<QTreeWidget>(Fenster, "Liste");
        QVERIFY(QTest::qWaitFor([&] { return Liste->topLevelItemCount() == 2; }, GEDULD_MS));
        QCOMPARE(Liste->topLevelItem(0)->text(0), QStringLiteral("Cem"));
        QCOMPARE(Liste->topLevelItem(0)->text(2), Pfad);

        // Cem's result into another file.
        Klicke(Control<QPushButton>(Fenster, "ButtonSpeichern"));
        QVERIFY(QTest::qWaitFor([&] { return Liste->topLevelItemCount() == 1; }, GEDULD_MS));
        QFile Gerettet(Anderswo);
        QVERIFY(Gerettet.open(QIODevice::ReadOnly));
        QVERIFY(Gerettet.readAll().startsWith("Cem;1;0;"));
        QCOMPARE(Wartezeile->text(), QStringLiteral("1 Ergebnis wartet auf das Speichern."));

        // Dana's: the question declined keeps it; confirmed lets it go.
        Klicke(Control<QPushButton>(Fenster, "ButtonLoslassen"));
        QVERIFY2(Gefragt.contains(QStringLiteral("Dana")) && Gefragt.contains(Pfad),
                 qPrintable(Gefragt));
        QVERIFY(WarteAufSpeichern(*Programm));
        QCOMPARE(Liste->topLevelItemCount(), 1);
        Antwort = true;
        Klicke(Control<QPushButton>(Fenster, "ButtonLoslassen"));
        QVERIFY(QTest::qWaitFor([&] { return Liste->topLevelItemCount() == 0; }, GEDULD_MS));
        QVERIFY(QTest::qWaitFor([&] { return !Wartezeile->isVisible(); }, GEDULD_MS));
        QVERIFY(!Anzeigen->isVisible());
        QCOMPARE(Fehler.size(), 2);
    }

    // The working folder is deleted and made again while Fribo runs (a share unmounted and
    // mounted again, a class folder made anew): the result still goes into the ranking file of
    // the folder Fribo was started in, named by its full path.
    void ArbeitsordnerNeuAngelegt() {
#ifdef Q_OS_WIN
        QSKIP("Windows does not delete a folder that a running program works in.");
#endif
        const QString Ordner = QDir::currentPath();
        QVERIFY(QDir(Ordner).removeRecursively());
        QVERIFY(QDir().mkpath(Ordner));
        SpieleWettbewerb(*Programm, QStringLiteral("Ida"));
        QVERIFY(WarteAufSpeichern(*Programm));
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join(QLatin1Char('\n'))));
        QFile Datei(Ordner + QStringLiteral("/sieger.txt"));
        QVERIFY(Datei.open(QIODevice::ReadOnly));
        QVERIFY(Datei.readAll().startsWith("Ida;1;0;"));
        QCOMPARE(Programm->Speicherdienst.Wartende(), 0);
    }

    // The report window grows with its list, keeps its button 30 pixels below it, and
    // scrolls instead of growing beyond the screen.
    void BerichtWaechstMitListe() {
        auto Zeilen = [](int Anzahl) {
            TBerichtTexte Texte;
            for (int i = 0; i < Anzahl; ++i)
                Texte.Label7 += "12 + 30 = 42: richtig\r";
            return Texte;
        };
        TFormBericht Kurz, Lang, Riesig;
        Kurz.SchreibeBericht(Zeilen(5));
        Lang.SchreibeBericht(Zeilen(15));
        Riesig.SchreibeBericht(Zeilen(400));
        for (TFormBericht* Bericht : {&Kurz, &Lang, &Riesig}) {
            Bericht->show();
            QLabel* Liste = Control<QLabel>(*Bericht, "Label7");
            QCOMPARE(Control<QPushButton>(*Bericht, "Button1")->y(),
                     Liste->y() + Liste->height() + 30);
        }
        QVERIFY(Lang.height() > Kurz.height());
        QCOMPARE(Control<QScrollArea>(Kurz, "Rollbereich")->verticalScrollBar()->maximum(), 0);

        const QRect Frei = Riesig.screen()->availableGeometry();
        QVERIFY(Riesig.height() < Frei.height());
        QVERIFY(Riesig.y() >= Frei.y());
        QVERIFY(Control<QScrollArea>(Riesig, "Rollbereich")->verticalScrollBar()->maximum() > 0);
    }

    void BerichtSchliessenNachTimer() {
        TFormBericht Bericht;
        Bericht.show();
        QPushButton* Schliessen = Control<QPushButton>(Bericht, "Button1");
        QCOMPARE(Control<QTimer>(Bericht, "Timer1")->interval(), 5000);
        QVERIFY(Control<QTimer>(Bericht, "Timer1")->isActive());
        QVERIFY(!Schliessen->isEnabled());
        Bericht.Timer1Timer();
        Klicke(Schliessen);
        QVERIFY(!Bericht.isVisible());
        QVERIFY(!Schliessen->isEnabled());
    }
};

int main(int argc, char** argv) {
    TFriboAnwendung Anwendung(argc, argv);
    FensterTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "ui_fenster_test.moc"
