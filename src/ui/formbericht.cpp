#include "ui/formbericht.h"

#include "ui/fensterplatz.h"
#include "ui/labeltext.h"
#include "ui_formbericht.h"

#include <QTimer>

#include <algorithm>

namespace fribo {

namespace {

constexpr int ABSTAND_KNOPF = 30; // Button1 below the list
constexpr int RAND = 20;          // free space right of and below the content
constexpr int LUECKE = 4;         // least space between neighbours in a row

// Keeps the labels of one summary row at their places, and moves a label to the right
// only when the one before it would otherwise overlap it (a wider font than the layout
// was made for). Value labels keep their size unless their text needs more.
void OrdneZeileAn(std::initializer_list<QLabel*> Zeile) {
    int FreiAb = 0;
    for (QLabel* Label : Zeile) {
        const int Links = std::max(Label->property("EntwurfX").toInt(), FreiAb);
        const int Breite =
            std::max(Label->property("EntwurfBreite").toInt(), Label->sizeHint().width());
        Label->setGeometry(Links, Label->y(), Breite, Label->height());
        FreiAb = Links + Breite + LUECKE;
    }
}

} // namespace

TFormBericht::TFormBericht(QWidget* Eltern)
    : QWidget(Eltern), ui(std::make_unique<Ui::TFormBericht>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    for (QLabel* Label : {ui->Label1, ui->Label3, ui->Label5, ui->Label8, ui->Label14, ui->Label16,
                          ui->Label10, ui->Label12})
        Label->adjustSize();
    for (QLabel* Label : ui->Inhalt->findChildren<QLabel*>()) {
        Label->setProperty("EntwurfX", Label->x());
        Label->setProperty("EntwurfBreite", Label->width());
    }
    // Value labels, the list and the strip beside it: opaque in the window colour.
    for (QLabel* Label : {ui->Label2, ui->Label4, ui->Label6, ui->Label9, ui->Label15, ui->Label17,
                          ui->Label11, ui->Label7, ui->Label18}) {
        Label->setAutoFillBackground(true);
        Label->setBackgroundRole(QPalette::Base);
    }
    // The strip starts at the heading's height: keep it behind the heading's first letter.
    ui->Label18->lower();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TFormBericht::Timer1Timer);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormBericht::Button1Click);
    Timer1->start();
    MachKnopftexteGanz(*this);
    Platz = new TFensterplatz(*this, QPoint(744, 280), ui->Rollbereich);
    PasseGroesseAn();
}

TFormBericht::~TFormBericht() = default;

void TFormBericht::SchreibeBericht(const TBerichtTexte& Texte) {
    setWindowTitle(QString::fromStdString(Texte.Titel));
    ui->Label2->setText(QString::fromStdString(Texte.Label2));
    ui->Label4->setText(QString::fromStdString(Texte.Label4));
    ui->Label6->setText(QString::fromStdString(Texte.Label6));
    // The list ends with a carriage return; Qt would show it as an empty last line.
    QString Liste = ZeilenumbruecheFuerQt(Texte.Label7);
    if (Liste.endsWith(QLatin1Char('\n')))
        Liste.chop(1);
    ui->Label7->setText(Liste);
    ui->Label9->setText(QString::fromStdString(Texte.Label9));
    ui->Label15->setText(QString::fromStdString(Texte.Label15));
    ui->Label11->setText(QString::fromStdString(Texte.Label11));
    ui->Label17->setText(QString::fromStdString(Texte.Label17));
    PasseGroesseAn();
}

void TFormBericht::PasseGroesseAn() {
    OrdneZeileAn({ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6});
    OrdneZeileAn({ui->Label8, ui->Label9, ui->Label14, ui->Label15});
    OrdneZeileAn({ui->Label16, ui->Label17, ui->Label10, ui->Label11});
    QLabel* Liste = ui->Label7;
    Liste->adjustSize();
    const int KnopfOben = Liste->y() + Liste->height() + ABSTAND_KNOPF;
    ui->Button1->move(ui->Button1->x(), KnopfOben);
    // The strip runs from the heading down to the button, along the list's left edge.
    ui->Label18->setGeometry(Liste->x(), ui->Label18->y(), 1, KnopfOben - ui->Label18->y());

    int Rechts = 0;
    for (const QWidget* Control : ui->Inhalt->findChildren<QWidget*>())
        Rechts = std::max(Rechts, Control->x() + Control->width());
    ui->Inhalt->resize(Rechts + RAND, KnopfOben + ui->Button1->height() + RAND);
    // The window hugs its content; a list taller or wider than the screen scrolls.
    Platz->PasseAn();
}

void TFormBericht::Timer1Timer() {
    ui->Button1->setEnabled(true);
}

void TFormBericht::Button1Click() {
    ui->Button1->setEnabled(false);
    close();
}

} // namespace fribo
