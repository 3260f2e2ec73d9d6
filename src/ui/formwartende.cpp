/*
 * Lists the results that wait to be saved and lets the user give one up or save it to another
 * file. The window carries out neither itself: it asks through Bestaetige or WaehleDatei, then
 * emits Loslassen or SpeichernUnter with the entry's Kennung. The list changes only through
 * ZeigeListe. Tree rows and Eintraege keep the same order, which lets Gewaehlt turn the current
 * row into its entry.
 */
#include "ui/formwartende.h"

#include "ui_formwartende.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>

namespace fribo {

namespace {

// The text before the first semicolon: "Anna;7;3" gives "Anna". Without a semicolon find returns
// npos, and the whole line is taken.
QString Spieler(const TWartendesErgebnis& Ergebnis) {
    return QString::fromStdString(Ergebnis.Zeile.substr(0, Ergebnis.Zeile.find(';')));
}

QString Seit(const TWartendesErgebnis& Ergebnis) {
    return Ergebnis.Seit.empty() ? QStringLiteral("unbekannt")
                                 : QString::fromStdString(Ergebnis.Seit);
}

// The ranking file as the user writes paths on this system (backslashes on Windows).
QString Datei(const TWartendesErgebnis& Ergebnis) {
    return QDir::toNativeSeparators(QString::fromStdString(Ergebnis.Rangliste));
}

} // namespace

QString WartendesErgebnisAlsText(const TWartendesErgebnis& Ergebnis) {
    // One arg call with three texts replaces them in a single pass, so a "%2" inside a name or
    // path stays as it is.
    return QStringLiteral("%1, wartet seit %2, für %3")
        .arg(Spieler(Ergebnis), Seit(Ergebnis), Datei(Ergebnis));
}

TFormWartende::TFormWartende(QWidget* Eltern)
    : QWidget(Eltern), ui(std::make_unique<Ui::TFormWartende>()) {
    ui->setupUi(this);
    ui->Liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Bestaetige = [this](const QString& Frage) {
        return QMessageBox::question(this, windowTitle(), Frage) == QMessageBox::Yes;
    };
    // Returns an empty string when the user cancels.
    WaehleDatei = [this](const QString& Vorschlag) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Ergebnis speichern unter"),
                                            Vorschlag);
    };
    connect(ui->ButtonLoslassen, &QPushButton::clicked, this, &TFormWartende::LoslassenClick);
    connect(ui->ButtonSpeichern, &QPushButton::clicked, this, &TFormWartende::SpeichernClick);
    connect(ui->ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->Liste, &QTreeWidget::currentItemChanged, this, [this] {
        ui->ButtonLoslassen->setEnabled(Gewaehlt() != nullptr);
        ui->ButtonSpeichern->setEnabled(Gewaehlt() != nullptr);
    });
    ZeigeListe({});
}

TFormWartende::~TFormWartende() = default;

void TFormWartende::Zeige() {
    show();
    raise();
    activateWindow();
}

void TFormWartende::ZeigeListe(const std::vector<TWartendesErgebnis>& Liste) {
    const TWartendesErgebnis* Vorher = Gewaehlt();
    // Copied because the assignment below invalidates Vorher. The selection thus follows the
    // result, even if its row has moved.
    const std::string Kennung = Vorher ? Vorher->Kennung : std::string();
    Eintraege = Liste;
    ui->Liste->clear();
    for (const TWartendesErgebnis& Ergebnis : Eintraege) {
        auto* Zeile =
            new QTreeWidgetItem(ui->Liste, {Spieler(Ergebnis), Seit(Ergebnis), Datei(Ergebnis)});
        Zeile->setToolTip(2, Datei(Ergebnis));
        if (Ergebnis.Kennung == Kennung)
            ui->Liste->setCurrentItem(Zeile);
    }
    if (!ui->Liste->currentItem() && ui->Liste->topLevelItemCount() > 0)
        ui->Liste->setCurrentItem(ui->Liste->topLevelItem(0));
    // An empty list sets no current item that would trigger the update, so the buttons are set
    // here too.
    ui->ButtonLoslassen->setEnabled(Gewaehlt() != nullptr);
    ui->ButtonSpeichern->setEnabled(Gewaehlt() != nullptr);
}

// Without a current item the index is -1 and the result nullptr. The pointer holds only until the
// next ZeigeListe.
const TWartendesErgebnis* TFormWartende::Gewaehlt() const {
    const int Zeile = ui->Liste->indexOfTopLevelItem(ui->Liste->currentItem());
    return Zeile >= 0 && Zeile < static_cast<int>(Eintraege.size()) ? &Eintraege[Zeile] : nullptr;
}

void TFormWartende::LoslassenClick() {
    const TWartendesErgebnis* Ergebnis = Gewaehlt();
    if (!Ergebnis)
        return;
    // A copy, since events go on while the question is open and ZeigeListe may replace Eintraege
    // meanwhile.
    const std::string Kennung = Ergebnis->Kennung;
    if (Bestaetige(QStringLiteral("Das Ergebnis von %1 (wartet seit %2) wird dann nie in „%3“ "
                                  "gespeichert und geht verloren. Wirklich loslassen?")
                       .arg(Spieler(*Ergebnis), Seit(*Ergebnis), Datei(*Ergebnis))))
        emit Loslassen(Kennung);
}

void TFormWartende::SpeichernClick() {
    const TWartendesErgebnis* Ergebnis = Gewaehlt();
    if (!Ergebnis)
        return;
    const std::string Kennung = Ergebnis->Kennung;
    // Suggests the bare file name, without the folder of the ranking file.
    const QString Datei =
        WaehleDatei(QFileInfo(QString::fromStdString(Ergebnis->Rangliste)).fileName());
    if (!Datei.isEmpty())
        emit SpeichernUnter(Kennung, Datei.toStdString());
}

} // namespace fribo
