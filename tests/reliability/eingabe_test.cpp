// Bad input through the real windows (offscreen): a huge paste into the answer field, names
// no one expects, and ranking files of garbage, of nothing and of one 50 MB line. Nothing
// crashes or hangs; where the program cannot go on it says so in German, names the file and
// leaves it as it was.

#include "gemeinsam.h"

#include "gemeinsam/programm_im_ordner.h"
#include "results/rangliste.h"
#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/formbericht.h"
#include "ui/formrangliste.h"
#include "ui/programm.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <random>

using namespace fribo;

namespace {

template <class T> T* Control(const QWidget& Fenster, const char* Name) {
    T* Gefunden = Fenster.findChild<T*>(QString::fromLatin1(Name));
    if (!Gefunden)
        qFatal("control %s missing in %s", Name, qPrintable(Fenster.objectName()));
    return Gefunden;
}

// Pastes Text into Feld with Ctrl+V, as a pupil would.
void FuegeEin(QLineEdit* Feld, const QString& Text) {
    QGuiApplication::clipboard()->setText(Text);
    Feld->setFocus();
    QTest::keyClick(Feld, Qt::Key_V, Qt::ControlModifier);
}

QByteArray LiesDatei(const QString& Name) {
    QFile Datei(Name);
    return Datei.open(QIODevice::ReadOnly) ? Datei.readAll() : QByteArray();
}

void SchreibeDatei(const QString& Name, const QByteArray& Inhalt) {
    QFile Datei(Name);
    QVERIFY(Datei.open(QIODevice::WriteOnly));
    QCOMPARE(Datei.write(Inhalt), Inhalt.size());
}

// A message the pupil can read: German, about the ranking file, whole and of sensible size.
bool KlareMeldung(const QString& Meldung) {
    return Meldung.contains(QStringLiteral("Rangliste")) &&
           Meldung.contains(QStringLiteral("sieger.txt")) && Meldung.endsWith(QLatin1Char('.')) &&
           Meldung.size() <= 1000;
}

} // namespace

class EingabeTest : public QObject, private testhilfen::TProgrammImOrdner {
    Q_OBJECT

    TFormSetup& Setup() { return Programm->FormSetup; }
    TFormRechentrainer& Uebung() { return Programm->FormRechentrainer; }
    QLineEdit* Antwortfeld() { return Control<QLineEdit>(Uebung(), "Edit1"); }

    void StarteUebung(bool Wettbewerb) {
        Control<QComboBox>(Setup(), "ComboBox1")->setCurrentText(QStringLiteral("30"));
        Control<QListWidget>(Setup(), "ListBox1")->setCurrentRow(Wettbewerb ? 1 : 0);
        QTest::mouseClick(Control<QPushButton>(Setup(), "Button1"), Qt::LeftButton);
        QVERIFY(Uebung().isVisible());
        QTest::mouseClick(Control<QPushButton>(Uebung(), "Button1"), Qt::LeftButton);
        QVERIFY(Control<QTimer>(Uebung(), "Timer1")->isActive());
    }

    // Ticks the exercise window's timer through the application until the exercise ends.
    void BisZumEnde() {
        QTimer* Timer1 = Control<QTimer>(Uebung(), "Timer1");
        for (int i = 0; i < 400 && Timer1->isActive(); ++i) {
            QTimerEvent Ereignis(Timer1->timerId());
            QCoreApplication::sendEvent(Timer1, &Ereignis);
        }
        QVERIFY(!Timer1->isActive());
        // The result is saved on a worker thread; its ranking window or error comes after.
        QVERIFY(QTest::qWaitFor([this] { return Programm->Speicherdienst.Offen() == 0; }, 60'000));
    }

private slots:
    void initTestCase() { FangeFehlerAb(); }

    void init() { QVERIFY(Starte()); }

    void cleanup() { Beende(); }

    // 10 000 characters pasted into the answer field are judged like any unreadable answer:
    // the verdict says so, nothing is scored and the exercise goes on.
    void RiesigeEinfuegungInsAntwortfeld_data() {
        QTest::addColumn<QString>("Text");
        QTest::newRow("digits") << QString(10000, QLatin1Char('9'));
        QString Gemischt;
        while (Gemischt.size() < 10000)
            Gemischt += QStringLiteral("12,5\t\U0001F600 \u05E9\u05DC\u05D5\u05DD \x01;\r");
        QTest::newRow("mixed") << Gemischt.left(10000);
    }
    void RiesigeEinfuegungInsAntwortfeld() {
        QFETCH(QString, Text);
        StarteUebung(false);
        FuegeEin(Antwortfeld(), Text);
        QVERIFY(!Antwortfeld()->text().isEmpty());
        QTest::keyClick(Antwortfeld(), Qt::Key_Return);
        const QString Urteil = Control<QLabel>(Uebung(), "Label4")->text();
        QVERIFY2(Urteil.startsWith(QStringLiteral("Fehlerhafte Eingabe, ")),
                 qPrintable(Urteil.left(80)));
        QCOMPARE(Uebung().GibMirRechentrainer().GibMirTraining().Punkte, 0.0);
        QVERIFY(Antwortfeld()->text().isEmpty());

        // Pasted again and left standing until the task's time runs out, then to the report.
        FuegeEin(Antwortfeld(), Text);
        BisZumEnde();
        QVERIFY(Fehler.isEmpty());
        QVERIFY(Programm->Anzeige.FormBericht() && Programm->Anzeige.FormBericht()->isVisible());
    }

    // Names with emoji, right-to-left text, tabs and control characters go through a
    // competition into a well-formed file and a ranking window.
    void BesondereNamenImWettbewerb_data() {
        QTest::addColumn<QString>("Name");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600\U0001F389 Ana \U0001F1E9\U0001F1EA");
        QTest::newRow("right-to-left")
            << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0639\u0644\u064A \u202EdlroW");
        QTest::newRow("tab and controls") << QStringLiteral("A\tB\x01"
                                                            "C\rD\nE\x7F"
                                                            "F");
        QTest::newRow("separator") << QStringLiteral("Anna;5;12;35");
    }
    void BesondereNamenImWettbewerb() {
        QFETCH(QString, Name);
        FuegeEin(Control<QLineEdit>(Setup(), "Edit1"), Name);
        StarteUebung(true);
        BisZumEnde();
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join(QLatin1Char('\n'))));

        const std::string Spieler = Uebung().GibMirRechentrainer().GibMirTraining().SpielerName;
        QVERIFY(!Spieler.empty());
        QCOMPARE(Programm->Anzeige.FormBericht()->windowTitle(),
                 QStringLiteral("Erfolgsbericht von ") + QString::fromStdString(Spieler));
        const std::string Inhalt = LiesDatei(QStringLiteral("sieger.txt")).toStdString();
        QCOMPARE(zuverlaessigkeit::Formfehler(Inhalt), std::string());
        QCOMPARE(zuverlaessigkeit::Zeilen(Inhalt).size(), std::size_t{1});
        TFormRangliste* Rangliste = Programm->Anzeige.FormRangliste();
        QVERIFY(Rangliste && Rangliste->isVisible());
        QVERIFY(Control<QLabel>(*Rangliste, "Label2")->text().startsWith(QStringLiteral("1")));
    }

    // Ranking files nobody wrote on purpose. Where the result cannot be saved the report
    // stays, a clear message names the file, no ranking opens and the file keeps its bytes;
    // where it can, the stored bytes stay and the ranking shows at most ten rows.
    void KaputteRanglistendatei_data() {
        QTest::addColumn<QByteArray>("Inhalt");
        QTest::addColumn<bool>("Speicherbar");
        const QByteArray Gueltig = "Unten;1;0;-5;0;14.12.2024 11:13:05\r";
        std::mt19937 Zufall(6);
        QByteArray Muell(4096, '\0');
        for (char& Byte : Muell)
            Byte = static_cast<char>(Zufall());
        QTest::newRow("0 bytes") << QByteArray() << true;
        QTest::newRow("binary garbage") << Muell << false;
        QTest::newRow("NUL byte in a line") << QByteArray("Anna;5;1\0"
                                                          "2;35;66,67;14.12.2024 11:13:05\r\x01",
                                                          41)
                                            << false;
        QTest::newRow("garbage below a valid line") << Gueltig + Muell << true;
        QTest::newRow("50 MB line without fields") << QByteArray(50 << 20, 'x') + "\r\x01" << false;
        QTest::newRow("50 MB name")
            << QByteArray(50 << 20, 'N') + ";10;99;1000000;100;14.12.2024 11:13:05\r\x01" << true;
    }
    void KaputteRanglistendatei() {
        QFETCH(QByteArray, Inhalt);
        QFETCH(bool, Speicherbar);
        SchreibeDatei(QStringLiteral("sieger.txt"), Inhalt);
        StarteUebung(true);
        BisZumEnde();
        QVERIFY(Programm->Anzeige.FormBericht() && Programm->Anzeige.FormBericht()->isVisible());
        TFormRangliste* Rangliste = Programm->Anzeige.FormRangliste();
        const QByteArray Nachher = LiesDatei(QStringLiteral("sieger.txt"));
        if (!Speicherbar) {
            QCOMPARE(Fehler.size(), 1);
            QVERIFY2(KlareMeldung(Fehler[0]), qPrintable(Fehler[0].left(300)));
            QVERIFY(!Rangliste);
            QVERIFY(Nachher == Inhalt);
            // The result waits to be saved later, and the program goes on.
            QCOMPARE(Programm->Speicherdienst.Wartende(), 1);
            QVERIFY(Control<QPushButton>(Uebung(), "Button1")->isEnabled());
            return;
        }
        QVERIFY2(Fehler.isEmpty(), qPrintable(Fehler.join(QLatin1Char('\n')).left(300)));
        QVERIFY(Nachher.endsWith("\r\x01"));
        // The stored bytes are all still there (those below the new place as they were).
        QByteArray Alt = Inhalt;
        if (Alt.endsWith('\x01'))
            Alt.chop(1);
        QVERIFY(Nachher.contains(Alt));
        QVERIFY(Rangliste && Rangliste->isVisible());
        const QString Liste = Control<QLabel>(*Rangliste, "Label2")->text();
        QVERIFY2(Liste.count(QLatin1Char('\n')) <= 9, qPrintable(Liste.left(300)));
    }
};

int main(int argc, char** argv) {
    TFriboAnwendung Anwendung(argc, argv);
    EingabeTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "eingabe_test.moc"
