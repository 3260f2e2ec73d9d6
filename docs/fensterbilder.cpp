// Shows each of Fribo's windows as a pupil meets it during one competition and saves a picture
// of each, with its frame, into the folder given as the only argument. docs/screenshots.sh runs
// it on a virtual screen with a window manager. The windows, the exercise engine and the ranking
// file are Fribo's own; only the seconds pass at once instead of in real time.

#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/fensterbedienung.h"
#include "ui/fensterplatz.h"
#include "ui/formbericht.h"
#include "ui/formrangliste.h"
#include "ui/programm.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace fribo;
using testhilfen::Control;
using testhilfen::Tick;
using testhilfen::WarteAufSpeichern;

namespace {

// Lets the window system and the window manager catch up.
void Warte(int Millisekunden) {
    QEventLoop Schleife;
    QTimer::singleShot(Millisekunden, &Schleife, &QEventLoop::quit);
    Schleife.exec();
}

// Brings the window to the front and saves what the screen shows of it, frame included.
bool Fotografiere(QWidget& Fenster, const QDir& Ziel, const QString& Name) {
    Fenster.raise();
    Fenster.activateWindow();
    Warte(700);
    const QRect Rahmen = Fenster.frameGeometry();
    const QPixmap Bild = TFensterplatz::Bildschirm()->grabWindow(0, Rahmen.x(), Rahmen.y(),
                                                                 Rahmen.width(), Rahmen.height());
    const QString Pfad = Ziel.filePath(Name);
    if (!Bild.save(Pfad, "PNG")) {
        std::fprintf(stderr, "fensterbilder: %s could not be saved\n", qPrintable(Pfad));
        return false;
    }
    std::printf("%s: %s, %dx%d\n", qPrintable(Pfad), qPrintable(Fenster.windowTitle()),
                Rahmen.width(), Rahmen.height());
    return true;
}

// Types an answer into the exercise window and presses Enter.
void Antworte(TFormRechentrainer& Uebung, const QString& Antwort) {
    QLineEdit* Feld = Control<QLineEdit>(Uebung, "Edit1");
    Feld->setText(Antwort);
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(Feld, &Enter);
}

QString Loesung(const TFormRechentrainer& Uebung) {
    return QString::fromStdString(FormatiereZahl(
        Uebung.GibMirRechentrainer().GibMirAufgabe().Ergebnis, TRegionaleEinstellungen::Deutsch()));
}

// Results of earlier competitions in the class.
constexpr const char* RANGLISTE = "Lena;3;38;4104;95;12.12.2024 09:41:12\r"
                                  "Jonas;3;33;3366;89,19;12.12.2024 09:47:55\r"
                                  "Mia;2;41;2952;97,62;13.12.2024 10:02:31\r"
                                  "Paul;2;30;2040;88,24;13.12.2024 10:09:14\r"
                                  "Emma;1;44;1584;100;13.12.2024 10:15:40\r"
                                  "Ben;1;35;1120;87,5;13.12.2024 10:21:03\r"
                                  "Sophie;1;28;896;84,85;14.12.2024 08:55:47\r"
                                  "Elias;1;21;588;75;14.12.2024 09:01:26\r\x01";

} // namespace

int main(int argc, char** argv) {
    TFriboAnwendung Anwendung(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fribo_fensterbilder <folder for the pictures>\n");
        return 2;
    }
    const QDir Ziel(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    QTemporaryDir Ordner;
    if (!Ziel.exists() || !Ordner.isValid() || !QDir::setCurrent(Ordner.path()))
        return 2;
    QFile Datei(QStringLiteral("sieger.txt"));
    if (!Datei.open(QIODevice::WriteOnly) || Datei.write(RANGLISTE) < 0)
        return 2;
    Datei.close();

    TProgramm Programm(TRegionaleEinstellungen::Deutsch());
    Programm.Starte();
    TFormSetup& Setup = Programm.FormSetup;
    TFormRechentrainer& Uebung = Programm.FormRechentrainer;
    bool Gut = true;

    Control<QLineEdit>(Setup, "Edit1")->setText(QStringLiteral("Anna"));
    Control<QScrollBar>(Setup, "ScrollBar1")->setValue(2);
    Control<QListWidget>(Setup, "ListBox1")->setCurrentRow(1);
    Gut &= Fotografiere(Setup, Ziel, QStringLiteral("setup.png"));

    Control<QPushButton>(Setup, "Button4")->click();
    Gut &= Fotografiere(Programm.FormHilfe, Ziel, QStringLiteral("hilfe.png"));
    Programm.FormHilfe.close();
    Control<QPushButton>(Setup, "Button3")->click();
    Gut &= Fotografiere(Programm.FormInfo, Ziel, QStringLiteral("info.png"));
    Programm.FormInfo.close();

    // A competition: mostly right answers, one wrong, a few seconds between them.
    Control<QPushButton>(Setup, "Button1")->click();
    Control<QPushButton>(Uebung, "Button1")->click();
    int Sekunde = 0;
    for (int Nr = 1; Sekunde < 116; ++Nr) {
        for (int i = 0; i < 2 + Nr % 3; ++i, ++Sekunde)
            Tick(Uebung);
        Antworte(Uebung, Nr % 7 == 4 ? Loesung(Uebung) + QStringLiteral("1") : Loesung(Uebung));
        if (Nr == 5) {
            Control<QLineEdit>(Uebung, "Edit1")->setText(Loesung(Uebung));
            Gut &= Fotografiere(Uebung, Ziel, QStringLiteral("uebung.png"));
        }
    }
    while (Control<QTimer>(Uebung, "Timer1")->isActive())
        Tick(Uebung);
    WarteAufSpeichern(Programm);

    TFormBericht* Bericht = Programm.Anzeige.FormBericht();
    TFormRangliste* Rangliste = Programm.Anzeige.FormRangliste();
    if (!Bericht || !Rangliste) {
        std::fprintf(stderr, "fensterbilder: the competition showed no report or no ranking\n");
        return 1;
    }
    Gut &= Fotografiere(*Bericht, Ziel, QStringLiteral("bericht.png"));
    Bericht->hide();
    Gut &= Fotografiere(*Rangliste, Ziel, QStringLiteral("rangliste.png"));
    return Gut ? 0 : 1;
}
