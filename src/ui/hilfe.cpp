/*
 * Lays out the help window around the height its two texts need in the current font. The
 * constructor stacks the texts, then moves the button and enlarges the window if they reach too
 * far down; Zeige can reopen the same window after Button1 has closed it.
 */
#include "ui/hilfe.h"

#include "ui/fensterplatz.h"
#include "ui/labeltext.h"
#include "ui_hilfe.h"

#include <algorithm>

namespace fribo {

TFormHilfe::TFormHilfe(QWidget* Eltern) : QWidget(Eltern), ui(std::make_unique<Ui::TFormHilfe>()) {
    ui->setupUi(this);
    ui->Label1->setText(ZeilenumbruecheFuerQt(HILFETEXT));
    ui->Label2->setText(QString::fromUtf8(HILFETEXT_FEHLER_UEBEN));
    // The paragraph on "Fehler üben" follows the text one blank line below, however high the
    // font makes it, and the button stays below both.
    const int Breite = ui->Label1->width();
    const int Zeile = ui->Label1->fontMetrics().lineSpacing();
    ui->Label1->resize(Breite, ui->Label1->heightForWidth(Breite));
    // QRect::bottom() is the last row inside, hence the + 1: a Label1 at y 10, 100 high, ends at
    // 109, and with 15-pixel lines Label2 starts at 125.
    ui->Label2->setGeometry(ui->Label1->x(), ui->Label1->geometry().bottom() + 1 + Zeile, Breite,
                            ui->Label2->heightForWidth(Breite));
    const int Unten = ui->Label2->geometry().bottom() + 1 + Zeile;
    // The button only ever moves down, and std::max keeps the window from shrinking when the texts
    // are short.
    if (ui->Button1->y() < Unten) {
        ui->Button1->move(ui->Button1->x(), Unten);
        const int Hoehe = ui->Button1->geometry().bottom() + 1 + 2 * Zeile;
        ui->Inhalt->resize(ui->Inhalt->width(), std::max(ui->Inhalt->height(), Hoehe));
        resize(width(), std::max(height(), Hoehe));
    }
    MachKnopftexteGanz(*this);
    new TFensterplatz(*this, QPoint(503, 200), ui->Rollbereich);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormHilfe::Button1Click);
}

TFormHilfe::~TFormHilfe() = default;

void TFormHilfe::Zeige() {
    show();
    raise();
    activateWindow();
}

void TFormHilfe::Button1Click() {
    close();
}

} // namespace fribo
