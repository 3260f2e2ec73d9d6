#include "ui/formrangliste.h"

#include "results/rangliste.h"
#include "ui/fensterplatz.h"
#include "ui/labeltext.h"
#include "ui_formrangliste.h"

#include <QTimer>

#include <algorithm>

namespace fribo {

namespace {

const QSize INHALT(1103, 409); // the client area
constexpr int RAND = 8;        // least free space right of and below the button

// Tabs become spaces to the next multiple of eight cells: in the fixed-pitch font the rows
// then line up under the header.
QString Spaltentext(const std::string& Text) {
    return ExpandiereTabulatoren(ZeilenumbruecheFuerQt(Text));
}

} // namespace

TFormRangliste::TFormRangliste(QWidget* Eltern)
    : QWidget(Eltern), ui(std::make_unique<Ui::TFormRangliste>()) {
    ui->setupUi(this);
    MachKnopftexteGanz(*this);
    Platz = new TFensterplatz(*this, QPoint(500, 200), ui->Rollbereich);

    ui->Label1->setFont(FesteSchrift(18, true));
    ui->Label3->setFont(FesteSchrift(16));
    ui->Label2->setFont(FesteSchrift(16));
    for (QLabel* Label : {ui->Label1, ui->Label3, ui->Label2}) {
        QPalette Farben = Label->palette();
        Farben.setColor(QPalette::WindowText, Qt::black);
        Label->setPalette(Farben);
        Label->setAutoFillBackground(Label != ui->Label1);
    }
    QPalette Gelb = ui->Label3->palette();
    Gelb.setColor(QPalette::Window, Qt::yellow);
    ui->Label3->setPalette(Gelb);
    ui->Label2->setBackgroundRole(QPalette::Base);

    ui->Label1->adjustSize();
    ui->Label3->setText(Spaltentext(SPALTENKOPF));
    ui->Label3->adjustSize();
    SetzeSiegeranzeige(std::string());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TFormRangliste::Timer1Timer);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormRangliste::Button1Click);
    Timer1->start();
}

TFormRangliste::~TFormRangliste() = default;

void TFormRangliste::SetzeSiegeranzeige(const std::string& Siegeranzeige) {
    ui->Label2->setText(Spaltentext(Siegeranzeige));
    ui->Label2->adjustSize();
    // Button1 stays one pixel below the list.
    ui->Button1->move(ui->Button1->x(), ui->Label2->y() + ui->Label2->height() + 1);
    // The client area grows below the button when a long list pushes it down.
    const QRect Knopf = ui->Button1->geometry();
    ui->Inhalt->resize(std::max(INHALT.width(), Knopf.right() + 1 + RAND),
                       std::max(INHALT.height(), Knopf.bottom() + 1 + RAND));
    Platz->PasseAn();
}

void TFormRangliste::Button1Click() {
    close();
}

void TFormRangliste::Timer1Timer() {
    ui->Button1->setEnabled(true);
}

} // namespace fribo
