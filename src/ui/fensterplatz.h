#pragma once
// Where a window opens. Every window has its place on the screen; it opens there when its
// whole frame fits into the available area of the screen the setup window is on. Otherwise
// it moves in by the least distance, and a window larger than that area gets the area's size
// while its content scrolls. Coordinates are Qt's logical pixels, so scaled screens work alike.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScreen;
class QScrollArea;
class QWidget;

namespace fribo {

// A window's frame on the screen and the client area inside it.
struct TPlatz {
    QRect Rahmen;
    QSize Innen;
};

// The place of a window with the client area Innen and the frame margins Rand whose frame
// should start at Ort, in the available area Frei. With Rollbalken >= 0 the content can
// scroll: a window too large for Frei shrinks to it, and in the direction that does not
// shrink it grows by Rollbalken pixels for the scroll bar that then appears. With
// Rollbalken < 0 the size stays.
TPlatz BerechnePlatz(QPoint Ort, QSize Innen, QMargins Rand, QRect Frei, int Rollbalken);

// Keeps one top-level window at its place: sets size and place at once, at the first show
// and whenever the window manager reports a frame other than the one assumed, and again on
// PasseAn. Owned by the window.
class TFensterplatz : public QObject {
    Q_OBJECT
public:
    // Ort is the frame's top-left corner, counted from the screen's top-left corner.
    // Rollbereich, when given, holds the window's whole content without a frame of its
    // own; its widget's size is the client area the window wants.
    TFensterplatz(QWidget& Fenster, QPoint Ort, QScrollArea* Rollbereich = nullptr);

    // For a dialog that Qt has just shown where it belongs (centred over its parent):
    // keeps that place where it fits. The dialog owns the result.
    static TFensterplatz* FuerDialog(QWidget& Dialog);

    // The window whose screen all windows open on; the primary screen while there is none.
    static void SetzeHauptfenster(QWidget* Fenster);
    static QScreen* Bildschirm();

    // Places and sizes the window anew, e.g. after its content changed size.
    void PasseAn();

protected:
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

private:
    QMargins Rahmenraender() const;

    QWidget& Fenster;
    QPoint Ort;
    QPointer<QScrollArea> Rollbereich;
    QMargins AngenommenerRand; // the frame the last placement reckoned with
    bool Gezeigt = false;
};

} // namespace fribo
