#pragma once
// Driving the real windows in a test as a pupil does: finding controls by name, clicks, typed
// keys, and timer ticks delivered at once instead of after real seconds.

#include "gemeinsam/dateien.h"
#include "ui/anwendung.h"
#include "ui/formrechentrainer.h"
#include "ui/programm.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace fribo::testhilfen {

// How long a test waits for what a busy machine may be slow to do: a window shown or activated,
// a save, a load. A passing test goes on as soon as it sees it happen.
constexpr int GEDULD_MS = 60'000;

// Waits until the window is the active one, at most GEDULD_MS. The window asks for it as the
// program does; a window manager may refuse a program's own request while another of its
// windows has the focus (focus stealing prevention), so after a while the window is activated
// as a taskbar does it, and the log says so.
inline bool WarteAufAktivierung(QWidget& Fenster) {
    Fenster.activateWindow();
    if (QTest::qWaitFor([&] { return Fenster.isActiveWindow(); }, 10'000))
        return true;
    const QString Xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !Xdotool.isEmpty()) {
        qInfo("\"%s\" not active after its own request: activated with xdotool",
              qPrintable(Fenster.windowTitle()));
        QProcess::execute(Xdotool, {QStringLiteral("windowactivate"),
                                    QString::number(Fenster.window()->winId())});
    } else {
        Fenster.activateWindow();
    }
    return QTest::qWaitFor([&] { return Fenster.isActiveWindow(); }, GEDULD_MS);
}

template <class T> T* Control(const QWidget& Fenster, const char* Name) {
    T* Gefunden = Fenster.findChild<T*>(QString::fromLatin1(Name));
    if (!Gefunden)
        qFatal("control %s missing in %s", Name, qPrintable(Fenster.objectName()));
    return Gefunden;
}

inline QString Text(const QWidget& Fenster, const char* Label) {
    return Control<QLabel>(Fenster, Label)->text();
}

inline void Klicke(QWidget* Knopf) {
    QTest::mouseClick(Knopf, Qt::LeftButton);
}

// Types into the setup window's ComboBox1, with the keyboard focus in the box.
inline void WaehleZeit(TFormSetup& Setup, const QString& Zeit) {
    QComboBox* Box = Control<QComboBox>(Setup, "ComboBox1");
    QVERIFY(WarteAufAktivierung(Setup));
    Box->setFocus();
    Box->lineEdit()->clear();
    QTest::keyClicks(Box->lineEdit(), Zeit);
}

// Starts an exercise from the setup window and presses its "Start".
inline void StarteUebung(TProgramm& Programm, const QString& Name, const QString& Zeit,
                         bool Wettbewerb) {
    Control<QLineEdit>(Programm.FormSetup, "Edit1")->setText(Name);
    WaehleZeit(Programm.FormSetup, Zeit);
    Control<QListWidget>(Programm.FormSetup, "ListBox1")->setCurrentRow(Wettbewerb ? 1 : 0);
    Klicke(Control<QPushButton>(Programm.FormSetup, "Button1"));
    QVERIFY(Programm.FormRechentrainer.isVisible());
    Klicke(Control<QPushButton>(Programm.FormRechentrainer, "Button1"));
    QVERIFY(Control<QTimer>(Programm.FormRechentrainer, "Timer1")->isActive());
}

// One tick of the exercise window's running timer, delivered through the application like a
// real one, so an escaping error meets the error boundary.
inline void Tick(TFormRechentrainer& Uebung) {
    QTimer* Timer1 = Control<QTimer>(Uebung, "Timer1");
    QVERIFY(Timer1->isActive());
    QTimerEvent Ereignis(Timer1->timerId());
    QCoreApplication::sendEvent(Timer1, &Ereignis);
}

// Lets the event loop run until every save asked for is done and its ranking window or error
// was shown. False when that did not happen within GEDULD_MS.
inline bool WarteAufSpeichern(TProgramm& Programm) {
    return QTest::qWaitFor([&] { return Programm.Speicherdienst.Offen() == 0; }, GEDULD_MS);
}

// Plays a competition from the setup window to its end, where its result is saved.
inline void SpieleWettbewerb(TProgramm& Programm, const QString& Name) {
    StarteUebung(Programm, Name, QStringLiteral("30"), true);
    for (int i = 0; i < 120; ++i)
        Tick(Programm.FormRechentrainer);
    QVERIFY(WarteAufSpeichern(Programm));
}

// Plays a competition whose save fails on an unreadable line at the top of "sieger.txt", with
// Fribo's own error box: Pruefe looks at the box while it is open, then "OK" confirms it.
// Returns whether a box opened. Errors then keep going to that box; the caller records them
// again if it wants.
inline bool SpieleWettbewerbMitFehlerbox(TProgramm& Programm,
                                         const std::function<void(QMessageBox&)>& Pruefe) {
    SchreibeDatei("sieger.txt", "Zorro;1;1;abc;50;14.12.2024 11:13:05\r\x01");
    static_cast<TFriboAnwendung*>(qApp)->SetzeFehlermelder(&TFriboAnwendung::ZeigeFehlerbox);
    bool Gesehen = false;
    QTimer Suche;
    Suche.setInterval(20);
    QObject::connect(&Suche, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        Suche.stop();
        Gesehen = true;
        Pruefe(*Box);
        Box->button(QMessageBox::Ok)->click();
    });
    Suche.start();
    SpieleWettbewerb(Programm, QStringLiteral("Cem"));
    return Gesehen;
}

} // namespace fribo::testhilfen
