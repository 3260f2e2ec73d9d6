/*
 * Puts the constant INFOTEXT into a label and shows the window on request.
 */
#include "ui/info.h"

#include "ui/fensterplatz.h"
#include "ui/labeltext.h"
#include "ui_info.h"

namespace fribo {

TFormInfo::TFormInfo(QWidget* Eltern) : QWidget(Eltern), ui(std::make_unique<Ui::TFormInfo>()) {
    ui->setupUi(this);
    ui->Label1->setText(ZeilenumbruecheFuerQt(INFOTEXT));
    MachKnopftexteGanz(*this);
    new TFensterplatz(*this, QPoint(562, 248), ui->Rollbereich);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormInfo::Button1Click);
}

TFormInfo::~TFormInfo() = default;

void TFormInfo::Zeige() {
    // On a window already open show() changes nothing; the two calls after it bring it forward.
    show();
    raise();
    activateWindow();
}

void TFormInfo::Button1Click() {
    close();
}

} // namespace fribo
