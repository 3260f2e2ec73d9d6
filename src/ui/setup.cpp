#include "ui/setup.h"

#include "engine/fehlerkasten.h"
#include "engine/rechentrainer.h"
#include "results/klassenvorgaben.h"
#include "support/regional.h"
#include "ui/fensterplatz.h"
#include "ui/formrechentrainer.h"
#include "ui/formwartende.h"
#include "ui/hilfe.h"
#include "ui/info.h"
#include "ui/labeltext.h"
#include "ui_setup.h"
#include "widgets/abgesichert.h"
#include "widgets/anwendung.h"
#include "widgets/nebenarbeit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace fribo {

namespace {

// Text of the entry the list shows as chosen; empty when it has none.
std::string TextDerAuswahl(const QListWidget* Liste) {
    const QListWidgetItem* Eintrag = Liste->currentItem();
    return Eintrag ? Eintrag->text().toStdString() : std::string();
}

// One entry high, entries 21 pixels. When the font is wider than the one the layout was
// made for, the list grows to the left so that its longest entry stays readable.
void StelleEinzeiligEin(QListWidget* Liste) {
    int Breiteste = 0;
    for (int i = 0; i < Liste->count(); ++i) {
        Liste->item(i)->setSizeHint(QSize(0, 21));
        Breiteste =
            std::max(Breiteste, Liste->fontMetrics().horizontalAdvance(Liste->item(i)->text()));
    }
    const int Noetig = Breiteste + 8 + 2 * Liste->frameWidth() +
                       Liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (Noetig > Liste->width()) {
        const QRect Alt = Liste->geometry();
        Liste->setGeometry(Alt.right() + 1 - Noetig, Alt.y(), Noetig, Alt.height());
    }
    Liste->setTextElideMode(Qt::ElideNone);
    Liste->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Liste->scrollToItem(Liste->currentItem(), QAbstractItemView::PositionAtTop);
}

// Makes the entry with the text Text the chosen one, which the one-line list then shows.
void WaehleEintrag(QListWidget* Liste, const std::string& Text) {
    const QList<QListWidgetItem*> Treffer =
        Liste->findItems(QString::fromStdString(Text), Qt::MatchExactly);
    if (Treffer.isEmpty())
        return;
    // A hidden list scrolls to it when shown.
    Liste->setCurrentItem(Treffer.front());
}

} // namespace

// The window offers what the class's settings allow.
static_assert(ZEITMINIMUM == VORGABE_SEKUNDEN_MIN && ZEITMAXIMUM == VORGABE_SEKUNDEN_MAX);

TFormSetup::TFormSetup(QWidget* Eltern) : QWidget(Eltern), ui(std::make_unique<Ui::TFormSetup>()) {
    ui->setupUi(this);

    // "Large font": Segoe UI 16 pixels, black.
    const QFont Gross = Schrift(QStringLiteral("Segoe UI"), 16);
    for (QWidget* Control : std::initializer_list<QWidget*>{
             ui->Label1, ui->Edit1, ui->Label2, ui->Label4, ui->Label3, ui->ComboBox1, ui->Label5,
             ui->ListBox1, ui->Label6, ui->ComboBox2, ui->Label7, ui->ListBox2}) {
        Control->setFont(Gross);
        QPalette Farben = Control->palette();
        Farben.setColor(QPalette::WindowText, Qt::black);
        Farben.setColor(QPalette::Text, Qt::black);
        Control->setPalette(Farben);
    }
    // The level label has a fixed size and an opaque white background; the other labels
    // size themselves to their text.
    ui->Label4->setAutoFillBackground(true);
    QPalette Weiss = ui->Label4->palette();
    Weiss.setColor(QPalette::Window, Qt::white);
    ui->Label4->setPalette(Weiss);
    for (QLabel* Label : {ui->Label1, ui->Label2, ui->Label3, ui->Label5, ui->Label6, ui->Label7,
                          ui->Label8, ui->Label9, ui->Label10, ui->Label11})
        Label->adjustSize();
    ui->CheckBox1->adjustSize();
    // What is typed into ComboBox1 counts as typed: no completion to a longer entry.
    ui->ComboBox1->setCompleter(nullptr);
    StelleEinzeiligEin(ui->ListBox1);
    StelleEinzeiligEin(ui->ListBox2);

    ui->ScrollBar1->installEventFilter(this);

    // Button2 is the cancel button: Escape presses it.
    auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(Escape, &QShortcut::activated, ui->Button2, &QPushButton::click);

    // Start reads a number that may not be one: what it throws is reported, as every handler
    // that can fail does.
    connect(ui->Button1, &QPushButton::clicked, this, Abgesichert([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, &TFormSetup::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TFormSetup::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TFormSetup::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TFormSetup::WartendeAnzeigen);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, &TFormSetup::ListBox1Click);
    connect(ui->ListBox2, &QListWidget::currentRowChanged, this, &TFormSetup::ListBox1Click);
    connect(ui->ScrollBar1, &QScrollBar::valueChanged, this, &TFormSetup::ScrollBar1Change);

    // The main window: the others open on its screen.
    TFensterplatz::SetzeHauptfenster(this);
    MachKnopftexteGanz(*this);
    new TFensterplatz(*this, QPoint(503, 200), ui->Rollbereich);
}

TFormSetup::~TFormSetup() = default;

void TFormSetup::Verbinde(TFormInfo& Info, TFormHilfe& Hilfe, TFormRechentrainer& Rechentrainer) {
    FormInfo = &Info;
    FormHilfe = &Hilfe;
    FormRechentrainer = &Rechentrainer;
}

void TFormSetup::UebernimmVorgaben(const TKlassenvorgaben& Vorgaben, const std::string& Meldung) {
    for (QWidget* Control : Gesperrt)
        Control->setEnabled(true);
    Gesperrt.clear();
    const bool Sperren = Vorgaben.Gesperrt.value_or(false);
    const auto Gesetzt = [&](QWidget* Control) {
        if (Sperren)
            Gesperrt.push_back(Control);
    };
    if (Vorgaben.Stufe) {
        ui->ScrollBar1->setValue(*Vorgaben.Stufe);
        Gesetzt(ui->ScrollBar1);
    }
    if (Vorgaben.Sekunden) {
        // The box takes any typed time; the listed ones are also chosen in its list.
        const QString Zeit = QString::number(*Vorgaben.Sekunden);
        if (const int Nr = ui->ComboBox1->findText(Zeit); Nr >= 0)
            ui->ComboBox1->setCurrentIndex(Nr);
        ui->ComboBox1->setEditText(Zeit);
        Gesetzt(ui->ComboBox1);
    }
    if (Vorgaben.Kommazahlen) {
        ui->CheckBox1->setChecked(*Vorgaben.Kommazahlen);
        Gesetzt(ui->CheckBox1);
    }
    if (Vorgaben.Modus) {
        WaehleEintrag(ui->ListBox1, *Vorgaben.Modus);
        Gesetzt(ui->ListBox1);
    }
    if (Vorgaben.Minuten) {
        if (const int Nr = ui->ComboBox2->findText(QString::number(*Vorgaben.Minuten)); Nr >= 0)
            ui->ComboBox2->setCurrentIndex(Nr);
        Gesetzt(ui->ComboBox2);
    }
    if (Vorgaben.Art) {
        WaehleEintrag(ui->ListBox2, *Vorgaben.Art);
        Gesetzt(ui->ListBox2);
    }
    for (QWidget* Control : Gesperrt)
        Control->setEnabled(false);
    ListBox1Click(); // the training's controls follow the mode, and stay locked

    QString Text;
    if (Vorgaben.SetztEtwas()) {
        Text = Vorgaben.Klasse ? QStringLiteral("Vorgaben der Lehrkraft für die Klasse %1")
                                     .arg(QString::fromStdString(*Vorgaben.Klasse))
                               : QStringLiteral("Vorgaben der Lehrkraft");
        if (Sperren)
            Text += QStringLiteral(" – nicht änderbar");
    }
    const QString Probleme = QString::fromStdString(Meldung);
    // A problem, when there is one, is what the line says; the whole of it is in the tooltip
    // and read by screen readers. What does not fit is cut in the middle, which is mostly the
    // file's path: the start and the reason stay.
    const QString Zeile = Probleme.isEmpty() ? Text : Probleme.section(QLatin1Char('\n'), 0, 0);
    ui->Label13->setText(
        ui->Label13->fontMetrics().elidedText(Zeile, Qt::ElideMiddle, ui->Label13->width()));
    ui->Label13->setAccessibleName(Zeile);
    QStringList Ganz;
    if (!Text.isEmpty())
        Ganz << Text;
    if (!Probleme.isEmpty())
        Ganz << Probleme;
    ui->Label13->setToolTip(Ganz.join(QLatin1Char('\n')));
    ui->Label13->setAccessibleDescription(Ganz.join(QLatin1Char('\n')));
    ui->Label13->setVisible(!Zeile.isEmpty());
}

bool TFormSetup::IstGesperrt(const QWidget* Control) const {
    return std::find(Gesperrt.begin(), Gesperrt.end(), Control) != Gesperrt.end();
}

std::string TFormSetup::NormiereName(const std::string& SpielerName) {
    return SpielerName.empty() ? std::string(STANDARDNAME) : SpielerName;
}

void TFormSetup::Button1Click() {
    const std::string SpielerName = NormiereName(ui->Edit1->text().toStdString());
    int ZeitProAufgabe = LiesGanzzahl(ui->ComboBox1->currentText().toStdString());
    const int Level = ui->ScrollBar1->value();
    Trainingsart = TextDerAuswahl(ui->ListBox2);
    Modus = TextDerAuswahl(ui->ListBox1);
    if (ZeitProAufgabe > ZEITMAXIMUM)
        ZeitProAufgabe = ZEITMAXIMUM;
    else if (ZeitProAufgabe < ZEITMINIMUM)
        ZeitProAufgabe = ZEITMINIMUM;
    if (Modus == "Wettbewerb")
        Gesamtdauer = DAUER_WETTBEWERB;
    else // ComboBox2 is list-only, so an entry is always selected.
        Gesamtdauer =
            LiesGanzzahl(ui->ComboBox2->itemText(ui->ComboBox2->currentIndex()).toStdString()) * 60;
    // A box still being read for an earlier start is not used any more.
    ++Startnummer;
    if (Modus == MODUS_FEHLER_UEBEN) {
        StarteFehleruebung(SpielerName, Level, ZeitProAufgabe);
        return;
    }
    FormRechentrainer->InitTraining(SpielerName, Level, ZeitProAufgabe, Modus, Trainingsart,
                                    Gesamtdauer, ui->CheckBox1->isChecked());
}

// The record lies beside the ranking file the results go to, and the box is taken at the time
// of the clock that stamps them. Start stays open meanwhile: a read that hangs on a share that
// went away must not keep the pupil from a training.
void TFormSetup::StarteFehleruebung(const std::string& SpielerName, int Level, int ZeitProAufgabe) {
    const TErgebnisUmgebung& Umgebung = FormRechentrainer->GibMirRechentrainer().GibMirUmgebung();
    Nebenbei(
        this,
        [Pfad = Umgebung.Dateipfad, Name = SpielerName, Art = Trainingsart, Jetzt = Umgebung.Uhr(),
         Regional = Umgebung.Regional] {
            return LiesFehlerkasten(Pfad, Name, Art, Jetzt, Regional);
        },
        [this, Nr = Startnummer, SpielerName, Level, ZeitProAufgabe, Art = Trainingsart,
         Dauer = Gesamtdauer](const TFehlerkasten& Kasten) {
            if (Nr == Startnummer) {
                // What could be read is practised all the same; a box that may only look empty
                // because of a file that did not read is not praised.
                if (!Kasten.Meldungen.empty()) {
                    QStringList Meldungen;
                    for (const std::string& Meldung : Kasten.Meldungen)
                        Meldungen << QString::fromStdString(Meldung);
                    TAnwendung::MeldeFehler(Meldungen.join(QLatin1Char('\n')));
                }
                if (!FormRechentrainer->InitFehleruebung(SpielerName, Level, ZeitProAufgabe, Art,
                                                         Dauer, Kasten.Aufgaben) &&
                    Kasten.Meldungen.empty())
                    ZeigeHinweis(QString::fromUtf8(KEINE_FEHLER_ZUM_UEBEN));
            }
            emit FehlerkastenGelesen();
        },
        [this, Nr = Startnummer](const std::exception_ptr& Fehler) {
            if (Nr == Startnummer)
                TAnwendung::MeldeFehler(MeldungVon(Fehler));
            emit FehlerkastenGelesen();
        });
}

void TFormSetup::ZeigeHinweis(const QString& Text) {
    auto* Box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(MODUS_FEHLER_UEBEN),
                                Text, QMessageBox::Ok, this);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    Box->setWindowModality(Qt::WindowModal);
    Box->open();
}

void TFormSetup::Button2Click() {
    close();
}

void TFormSetup::Button3Click() {
    FormInfo->Zeige();
}

void TFormSetup::Button4Click() {
    FormHilfe->Zeige();
}

void TFormSetup::ListBox1Click() {
    Modus = TextDerAuswahl(ui->ListBox1);
    const bool Training = Modus != "Wettbewerb";
    ui->ComboBox2->setEnabled(Training && !IstGesperrt(ui->ComboBox2));
    ui->ListBox2->setEnabled(Training && !IstGesperrt(ui->ListBox2));
    // "Fehler üben" poses the box's tasks as they were shown: decimals do not apply.
    ui->CheckBox1->setEnabled(Modus != MODUS_FEHLER_UEBEN && !IstGesperrt(ui->CheckBox1));
}

void TFormSetup::ScrollBar1Change() {
    const int L = ui->ScrollBar1->value();
    ui->Label4->setText(QString::number(L));
    ui->Label9->setText(QStringLiteral("%1 - %2")
                            .arg(FormRechentrainer->GibMirPunktMin(L))
                            .arg(FormRechentrainer->GibMirPunktMax(L, false)));
    ui->Label11->setText(QStringLiteral("%1 - %2")
                             .arg(FormRechentrainer->GibMirStrichMin(L))
                             .arg(FormRechentrainer->GibMirStrichMax(L)));
    ui->Label9->adjustSize();
    ui->Label11->adjustSize();
}

void TFormSetup::ZeigeWartende(int Anzahl) {
    ui->Label12->setText(
        Anzahl == 1 ? QStringLiteral("1 Ergebnis wartet auf das Speichern.")
                    : QStringLiteral("%1 Ergebnisse warten auf das Speichern.").arg(Anzahl));
    ui->Label12->setVisible(Anzahl > 0);
    ui->Button5->setVisible(Anzahl > 0);
}

void TFormSetup::ZeigeWarteliste(const std::vector<TWartendesErgebnis>& Liste) {
    QStringList Zeilen;
    for (const TWartendesErgebnis& Ergebnis : Liste)
        Zeilen << WartendesErgebnisAlsText(Ergebnis);
    ui->Label12->setToolTip(Zeilen.join(QLatin1Char('\n')));
}

bool TFormSetup::eventFilter(QObject* Objekt, QEvent* Ereignis) {
    if (Objekt == ui->ScrollBar1 && Ereignis->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(Ereignis)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            ui->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            ui->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Objekt, Ereignis);
}

void TFormSetup::closeEvent(QCloseEvent* Ereignis) {
    // Closing the main window ends the program, whatever other windows are open.
    Ereignis->accept();
    QCoreApplication::quit();
}

} // namespace fribo
