/*
 * Asks for a pupil's new name and shows, while it is typed, whether the rename would give a fresh
 * name or merge two pupils. Each change of the field runs Pruefe, which sets the preview, the text
 * of the Ok button and whether it can be pressed. Typing also refilters the suggestions, and
 * selecting one writes its name into the field, which leads back to Pruefe. Frage runs the dialog
 * and hands back the name; the rename itself is left to the caller.
 */
#include "evaluation/formumbenennen.h"

#include "results/ranglistenpflege.h"
#include "ui_formumbenennen.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace fribo {

namespace {

QString Ergebnisse(int Anzahl) {
    return Anzahl == 1 ? QStringLiteral("1 Ergebnis") : QStringLiteral("%1 Ergebnisse").arg(Anzahl);
}

// Compares exactly, so "lena" does not find "Lena". The pointer goes into Namen and holds as long
// as that vector is unchanged.
const TNamensanzahl* Finde(const std::vector<TNamensanzahl>& Namen, const QString& Name) {
    const auto Gefunden = std::find_if(Namen.begin(), Namen.end(),
                                       [&](const TNamensanzahl& E) { return E.Name == Name; });
    return Gefunden == Namen.end() ? nullptr : &*Gefunden;
}

} // namespace

QString Umbenennungstext(const TNamensanzahl& Alt, const QString& Neu,
                         const std::vector<TNamensanzahl>& Namen) {
    const TNamensanzahl* Vorhanden = Finde(Namen, Neu);
    // An unchanged name takes this branch too: Finde would meet the pupil's own entry, and 9
    // results would be announced as merged to 18.
    if (!Vorhanden || Neu == Alt.Name)
        return QStringLiteral("%1 (%2) heißt danach %3").arg(Alt.Name, Ergebnisse(Alt.Anzahl), Neu);
    return QStringLiteral("%1 (%2) wird mit %3 (%4) zusammengelegt: danach %5")
        .arg(Alt.Name, Ergebnisse(Alt.Anzahl), Neu, Ergebnisse(Vorhanden->Anzahl))
        .arg(Alt.Anzahl + Vorhanden->Anzahl);
}

// The parameter Namen has been moved from when the body runs, so the sort must name this->Namen.
TFormUmbenennen::TFormUmbenennen(const TNamensanzahl& Alt, std::vector<TNamensanzahl> Namen,
                                 QWidget* Eltern)
    : QDialog(Eltern), ui(std::make_unique<::Ui::TFormUmbenennen>()), Alt(Alt),
      Namen(std::move(Namen)) {
    ui->setupUi(this);
    // Suggestions in alphabetical order, whatever order the file has.
    std::sort(this->Namen.begin(), this->Namen.end(),
              [](const TNamensanzahl& A, const TNamensanzahl& B) {
                  return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
              });
    ui->LabelFrage->setText(
        QStringLiteral("Neuer &Name für „%1“ (%2). Ein Name, den die Rangliste schon hat, "
                       "führt beide zusammen.")
            .arg(Alt.Name, Ergebnisse(Alt.Anzahl)));
    // Wide enough for a preview in three lines and for long names, at any size of the dialog.
    ui->LabelVorschau->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    ui->ListeVorschlaege->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    ui->Knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // Set before textChanged is connected, so the constructor has to fill the list and call Pruefe
    // itself at its end.
    ui->EditName->setText(Alt.Name);
    ui->EditName->selectAll();
    ui->EditName->installEventFilter(this);
    ui->ListeVorschlaege->installEventFilter(this);

    connect(ui->EditName, &QLineEdit::textChanged, this, &TFormUmbenennen::Pruefe);
    // Only what the teacher types narrows the list; a suggestion taken keeps it as it is.
    connect(ui->EditName, &QLineEdit::textEdited, this, &TFormUmbenennen::FuellevorschlaegeAus);
    connect(ui->ListeVorschlaege, &QListWidget::itemSelectionChanged, this,
            &TFormUmbenennen::NimmVorschlag);
    connect(ui->Knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->Knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FuellevorschlaegeAus();
    Pruefe();
}

// Defaulted here, where the Ui class is complete, as the unique_ptr in the header needs that to
// delete it.
TFormUmbenennen::~TFormUmbenennen() = default;

QString TFormUmbenennen::NeuerName() const {
    return ui->EditName->text();
}

std::optional<QString> TFormUmbenennen::Frage(QWidget* Eltern, const TNamensanzahl& Alt,
                                              const std::vector<TNamensanzahl>& Namen) {
    TFormUmbenennen Dialog(Alt, Namen, Eltern);
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Dialog.NeuerName();
}

void TFormUmbenennen::Pruefe() {
    const QString Neu = ui->EditName->text();
    // An empty reason means the name can be used; any other text is shown in place of the preview.
    const std::string Grund = PruefeName(Neu.toStdString());
    QPushButton* Ok = ui->Knoepfe->button(QDialogButtonBox::Ok);
    if (!Grund.empty())
        ui->LabelVorschau->setText(QString::fromStdString(Grund));
    else if (Neu == Alt.Name)
        ui->LabelVorschau->setText(QStringLiteral("Bitte einen anderen Namen eingeben."));
    else
        ui->LabelVorschau->setText(Umbenennungstext(Alt, Neu, Namen));
    // Nothing checks the name again after the button, so this is what keeps a refused or unchanged
    // name from being accepted.
    Ok->setEnabled(Grund.empty() && Neu != Alt.Name);
    Ok->setText(Finde(Namen, Neu) && Neu != Alt.Name ? QStringLiteral("Zusammenlegen")
                                                     : QStringLiteral("Umbenennen"));
}

void TFormUmbenennen::FuellevorschlaegeAus() {
    // Every other name that holds what the field holds, in any case; all for an empty field.
    const QString Teil = ui->EditName->text().trimmed();
    // Rebuilding the list may change its selection; with its signals held back, that cannot reach
    // NimmVorschlag and alter the field while it is being typed in.
    const QSignalBlocker Still(ui->ListeVorschlaege);
    ui->ListeVorschlaege->clear();
    for (const TNamensanzahl& Einer : Namen) {
        if (Einer.Name == Alt.Name || !Einer.Name.contains(Teil, Qt::CaseInsensitive))
            continue;
        auto* Eintrag =
            new QListWidgetItem(QStringLiteral("%1 (%2)").arg(Einer.Name, Ergebnisse(Einer.Anzahl)),
                                ui->ListeVorschlaege);
        // The visible text carries the count as well, so the bare name is kept apart for
        // NimmVorschlag.
        Eintrag->setData(Qt::UserRole, Einer.Name);
    }
}

void TFormUmbenennen::NimmVorschlag() {
    const QList<QListWidgetItem*> Gewaehlt = ui->ListeVorschlaege->selectedItems();
    // A selection that was cleared leaves the field as it is. setText emits textChanged but not
    // textEdited, so the preview follows and the list stays.
    if (!Gewaehlt.isEmpty())
        ui->EditName->setText(Gewaehlt.first()->data(Qt::UserRole).toString());
}

bool TFormUmbenennen::eventFilter(QObject* Objekt, QEvent* Ereignis) {
    if (Ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(Objekt, Ereignis);
    const int Taste = static_cast<QKeyEvent*>(Ereignis)->key();
    QListWidget* Liste = ui->ListeVorschlaege;
    // Down from the field into the list, its first suggestion taken; Up from the list's top
    // back into the field.
    if (Objekt == ui->EditName && Taste == Qt::Key_Down && Liste->count() > 0) {
        Liste->setFocus(Qt::OtherFocusReason);
        // Asks for the selection and not for the current row, since a list can have a current row
        // with nothing selected. Selecting row 0 runs NimmVorschlag, and returning true keeps the
        // key from the field.
        if (Liste->selectedItems().isEmpty())
            Liste->setCurrentRow(0);
        return true;
    }
    // currentRow is -1 when no row is current, so that case also leads back to the field.
    if (Objekt == Liste && Taste == Qt::Key_Up && Liste->currentRow() <= 0) {
        ui->EditName->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(Objekt, Ereignis);
}

} // namespace fribo
