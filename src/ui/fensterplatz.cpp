#include "ui/fensterplatz.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace fribo {

namespace {

QPointer<QWidget> Hauptfenster;

// The frame the window manager last reported for any of our windows: the best guess for a
// window that is not shown yet. Without a window manager there is no frame.
QMargins BekannterRand;

// The least shift that brings [Anfang, Anfang + Laenge) into [Von, Bis); a range longer than
// the space starts at Von.
int Verschiebe(int Anfang, int Laenge, int Von, int Bis) {
    return std::max(Von, std::min(Anfang, Bis - Laenge));
}

} // namespace

TPlatz BerechnePlatz(QPoint Ort, QSize Innen, QMargins Rand, QRect Frei, int Rollbalken) {
    const QSize Rahmen(Rand.left() + Rand.right(), Rand.top() + Rand.bottom());
    if (Rollbalken >= 0) {
        const QSize Hoechstens = (Frei.size() - Rahmen).expandedTo(QSize(0, 0));
        // A scroll bar in one direction takes room from the other, which may then need one
        // as well.
        bool Waagrecht = Innen.width() > Hoechstens.width();
        bool Senkrecht = Innen.height() > Hoechstens.height();
        if (Waagrecht && !Senkrecht)
            Senkrecht = Innen.height() + Rollbalken > Hoechstens.height();
        if (Senkrecht && !Waagrecht)
            Waagrecht = Innen.width() + Rollbalken > Hoechstens.width();
        Innen += QSize(Senkrecht ? Rollbalken : 0, Waagrecht ? Rollbalken : 0);
        Innen = Innen.boundedTo(Hoechstens);
    }
    const QSize Aussen = Innen + Rahmen;
    const QPoint Links(Verschiebe(Ort.x(), Aussen.width(), Frei.left(), Frei.right() + 1),
                       Verschiebe(Ort.y(), Aussen.height(), Frei.top(), Frei.bottom() + 1));
    return {QRect(Links, Aussen), Innen};
}

TFensterplatz::TFensterplatz(QWidget& Fenster, QPoint Ort, QScrollArea* Rollbereich)
    : QObject(&Fenster), Fenster(Fenster), Ort(Ort), Rollbereich(Rollbereich) {
    Fenster.installEventFilter(this);
    if (Rollbereich)
        Rollbereich->setAccessibleName(Fenster.windowTitle());
    PasseAn();
}

TFensterplatz* TFensterplatz::FuerDialog(QWidget& Dialog) {
    return new TFensterplatz(Dialog, Dialog.pos() - Bildschirm()->geometry().topLeft());
}

void TFensterplatz::SetzeHauptfenster(QWidget* Fenster) {
    Hauptfenster = Fenster;
}

QScreen* TFensterplatz::Bildschirm() {
    if (Hauptfenster && Hauptfenster->screen())
        return Hauptfenster->screen();
    return QGuiApplication::primaryScreen();
}

// The frame as the window manager reports it, or the best guess while it has not framed
// the window yet.
QMargins TFensterplatz::Rahmenraender() const {
    if (!Fenster.isVisible())
        return BekannterRand;
    const QRect Aussen = Fenster.frameGeometry();
    const QRect Innen = Fenster.geometry();
    const QMargins Rand(Innen.left() - Aussen.left(), Innen.top() - Aussen.top(),
                        Aussen.right() - Innen.right(), Aussen.bottom() - Innen.bottom());
    return Rand.isNull() ? BekannterRand : Rand;
}

void TFensterplatz::PasseAn() {
    const QScreen* Schirm = Bildschirm();
    if (!Schirm)
        return;
    AngenommenerRand = Rahmenraender();
    const bool Rollt = Rollbereich && Rollbereich->widget();
    const QSize Innen = Rollt ? Rollbereich->widget()->size() : Fenster.size();
    const int Rollbalken = Rollt ? Fenster.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : -1;
    const TPlatz Platz = BerechnePlatz(Schirm->geometry().topLeft() + Ort, Innen, AngenommenerRand,
                                       Schirm->availableGeometry(), Rollbalken);
    if (Rollt) {
        Fenster.resize(Platz.Innen);
        // Scrolled content is reached with the keyboard through the scroll area, which
        // otherwise stays out of the keyboard order.
        const bool Gekuerzt =
            Platz.Innen.width() < Innen.width() || Platz.Innen.height() < Innen.height();
        Rollbereich->setFocusPolicy(Gekuerzt ? Qt::StrongFocus : Qt::NoFocus);
    }
    // A window's position is that of its frame.
    Fenster.move(Platz.Rahmen.topLeft());
}

bool TFensterplatz::eventFilter(QObject* Objekt, QEvent* Ereignis) {
    if (Objekt == &Fenster) {
        switch (Ereignis->type()) {
        case QEvent::Show:
            if (!Gezeigt) {
                Gezeigt = true;
                PasseAn();
            }
            break;
        case QEvent::WindowTitleChange:
            // A screen reader names the scroll area, when it takes the focus, by its window.
            if (Rollbereich)
                Rollbereich->setAccessibleName(Fenster.windowTitle());
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
            // The window manager has framed the window: place it again with that frame.
            if (Fenster.isVisible()) {
                const QMargins Rand = Rahmenraender();
                if (Rand != AngenommenerRand) {
                    BekannterRand = Rand;
                    PasseAn();
                }
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(Objekt, Ereignis);
}

} // namespace fribo
