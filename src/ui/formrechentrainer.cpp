/*
 * Ties the exercise engine to its Qt window in both directions. Clicks, timer ticks and keys typed
 * into Edit1 go to the engine, which answers through the TRechentrainerFenster overrides that set
 * labels, title, enabled states and the timer. The window keeps no exercise state beyond its
 * widgets, so rules and results belong in the engine.
 */
#include "ui/formrechentrainer.h"

#include "ui/fensterplatz.h"
#include "ui/labeltext.h"
#include "ui_formrechentrainer.h"
#include "widgets/abgesichert.h"

#include <QKeyEvent>
#include <QTimer>

#include <utility>

namespace fribo {

// Members are built in declaration order, so ui and Zufall exist before the engine that is handed
// them or the window. The engine's constructor must still not call back: the labels exist only
// after setupUi, and Timer1 is null until it is made below.
TFormRechentrainer::TFormRechentrainer(TErgebnisUmgebung Umgebung, TStoppuhr Stoppuhr,
                                       QWidget* Eltern)
    : QWidget(Eltern), ui(std::make_unique<Ui::TFormRechentrainer>()),
      Rechentrainer(*this, Zufall, std::move(Umgebung), std::move(Stoppuhr)) {
    ui->setupUi(this);

    // Child widgets without a font of their own inherit this one.
    setFont(Schrift(QStringLiteral("Tahoma"), 12));
    const QFont Gross = Schrift(QStringLiteral("Tahoma"), 16);
    // Captions: transparent, sized to their text.
    for (QLabel* Label :
         {ui->Label7, ui->Label13, ui->Label5, ui->Label9, ui->Label11, ui->ver, ui->Label15}) {
        Label->setFont(Gross);
        // The font must be set first, because adjustSize measures the text with it.
        Label->adjustSize();
    }
    // Value labels: fixed size, opaque, in the 3D highlight colour.
    for (QLabel* Label : {ui->Label8, ui->Label1, ui->Label2, ui->Label3, ui->Label14, ui->Label6,
                          ui->Label10, ui->Label12, ui->Label16, ui->Label17, ui->Label4}) {
        Label->setFont(Gross);
        // A label does not paint its background by default; without this the role set next would
        // not show.
        Label->setAutoFillBackground(true);
        Label->setBackgroundRole(QPalette::Light);
    }
    QPalette Schwarz = ui->Label15->palette();
    Schwarz.setColor(QPalette::WindowText, Qt::black);
    ui->Label15->setPalette(Schwarz);
    // The same palette copy goes on to Label17, which thus gets black text as well as a white
    // background.
    Schwarz.setColor(QPalette::Window, Qt::white);
    ui->Label17->setPalette(Schwarz);
    // The loop above gave Label17 the Light role; it has to return to Window for the white to
    // show.
    ui->Label17->setBackgroundRole(QPalette::Window);
    ui->Button1->setFont(Gross);
    ui->Button2->setFont(Gross);

    // Not started here: the engine switches it through SetzeTimerAktiv.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    ui->Edit1->installEventFilter(this);
    // The engine's handlers can fail (the end of an exercise saves its result): what they
    // throw is reported and goes no further into Qt.
    connect(ui->Button1, &QPushButton::clicked, this, Abgesichert([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, Abgesichert([this] { Button2Click(); }));
    connect(ui->Button3, &QPushButton::clicked, this, Abgesichert([this] { Button3Click(); }));
    connect(Timer1, &QTimer::timeout, this, Abgesichert([this] { Timer1Timer(); }));
    // Comes after the button fonts, since the room a text needs depends on them.
    MachKnopftexteGanz(*this);
    new TFensterplatz(*this, QPoint(376, 170), ui->Rollbereich);
}

// Defined here, where Ui::TFormRechentrainer is a complete type, which unique_ptr needs to delete
// it.
TFormRechentrainer::~TFormRechentrainer() = default;

void TFormRechentrainer::InitTraining(const std::string& Name, int Level, int DauerProAufgabe,
                                      const std::string& Modus, const std::string& Trainingsart,
                                      int Gesamtdauer, bool Kommazahlen) {
    Rechentrainer.InitTraining(Name, Level, DauerProAufgabe, Modus, Trainingsart, Gesamtdauer,
                               Kommazahlen);
}

bool TFormRechentrainer::InitFehleruebung(const std::string& Name, int Level, int DauerProAufgabe,
                                          const std::string& Trainingsart, int Gesamtdauer,
                                          const std::vector<TUebungsaufgabe>& Kasten) {
    return Rechentrainer.InitFehleruebung(Name, Level, DauerProAufgabe, Trainingsart, Gesamtdauer,
                                          Kasten);
}

QLabel* TFormRechentrainer::LabelVon(TLabel Label) const {
    switch (Label) {
    case TLabel::Label1:
        return ui->Label1;
    case TLabel::Label2:
        return ui->Label2;
    case TLabel::Label3:
        return ui->Label3;
    case TLabel::Label4:
        return ui->Label4;
    case TLabel::Label6:
        return ui->Label6;
    case TLabel::Label8:
        return ui->Label8;
    case TLabel::Label10:
        return ui->Label10;
    case TLabel::Label12:
        return ui->Label12;
    case TLabel::Label14:
        return ui->Label14;
    case TLabel::Label16:
        return ui->Label16;
    case TLabel::Label17:
        return ui->Label17;
    }
    // Reached only by a value outside the enumerators; callers thus get a label in every case and
    // need no null check.
    return ui->Label4;
}

void TFormRechentrainer::SetzeLabel(TLabel Label, const std::string& Text) {
    // The label is not resized afterwards, so a value label keeps its fixed size whatever the
    // text.
    LabelVon(Label)->setText(ZeilenumbruecheFuerQt(Text));
}

void TFormRechentrainer::SetzeTitel(const std::string& Titel) {
    setWindowTitle(QString::fromStdString(Titel));
}

std::string TFormRechentrainer::LiesEingabe() const {
    return ui->Edit1->text().toStdString();
}

void TFormRechentrainer::LeereEingabe() {
    ui->Edit1->clear();
}

void TFormRechentrainer::SetzeStartAktiv(bool Aktiv) {
    ui->Button1->setEnabled(Aktiv);
}

void TFormRechentrainer::SetzeEingabeAktiv(bool Aktiv) {
    ui->Edit1->setEnabled(Aktiv);
}

void TFormRechentrainer::FokussiereEingabe() {
    ui->Edit1->setFocus();
}

// Starting a timer that already runs restarts its interval, so a repeated true puts the next tick
// off by a full second.
void TFormRechentrainer::SetzeTimerAktiv(bool Aktiv) {
    if (Aktiv)
        Timer1->start();
    else
        Timer1->stop();
}

void TFormRechentrainer::Zeige() {
    show();
    raise();
    activateWindow();
}

// The window object outlives the close, as TProgramm holds it as a member, and can be shown again
// for the next exercise.
void TFormRechentrainer::Schliesse() {
    close();
}

void TFormRechentrainer::Button1Click() {
    Rechentrainer.Button1Click();
}

void TFormRechentrainer::Button2Click() {
    Rechentrainer.Button2Click();
}

void TFormRechentrainer::Button3Click() {
    Rechentrainer.Button3Click();
}

void TFormRechentrainer::Timer1Timer() {
    Rechentrainer.Timer1Timer();
}

// The filter runs before Edit1 handles the key. With "12" in the field, typing 5 calls
// Edit1KeyPress('5') while LiesEingabe still returns "12".
bool TFormRechentrainer::eventFilter(QObject* Objekt, QEvent* Ereignis) {
    if (Objekt == ui->Edit1 && Ereignis->type() == QEvent::KeyPress) {
        const auto* Taste = static_cast<QKeyEvent*>(Ereignis);
        FuehreAbgesichertAus([&] {
            // Other keys pass only as a single ASCII character: arrow keys carry no text and "ä"
            // lies above 0x7F, so neither reaches the engine.
            if (Taste->key() == Qt::Key_Return || Taste->key() == Qt::Key_Enter)
                Rechentrainer.Edit1KeyPress('\r');
            else if (Taste->text().size() == 1 && Taste->text().at(0).unicode() < 0x80)
                Rechentrainer.Edit1KeyPress(Taste->text().at(0).toLatin1());
        });
    }
    return QWidget::eventFilter(Objekt, Ereignis);
}

} // namespace fribo
