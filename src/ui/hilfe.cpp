/*
 * Fills a label with the constant HILFETEXT, its line breaks converted for Qt, and shows the
 * window on request; Button1 closes it, and Zeige can show the same object again.
 */
#include "ui/hilfe.h"

#include "ui/fensterplatz.h"
#include "ui/labeltext.h"
#include "ui_hilfe.h"

namespace fribo {

TFormHilfe::TFormHilfe(QWidget* Eltern) : QWidget(Eltern), ui(std::make_unique<Ui::TFormHilfe>()) {
    ui->setupUi(this);
    ui->Label1->setText(ZeilenumbruecheFuerQt(HILFETEXT));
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
