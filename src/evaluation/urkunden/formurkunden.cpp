/*
 * Turns the choice of period and levels into a list of certificates, shows a summary of it and
 * passes it to a PDF or a printer. New rows or another period refill the level list through
 * FuelleStufen, which ends in Aktualisiere; a tick at a level goes to Aktualisiere directly.
 * Aktualisiere is the place that computes Auswahl, and saving, printing and Urkunden() use what it
 * left there. The class's name arrives later from a read beside the window, and both output
 * buttons stay locked until it has.
 */
#include "evaluation/urkunden/formurkunden.h"

#include "evaluation/formauswertung.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "ui_formurkunden.h"
#include "widgets/abgesichert.h"
#include "widgets/nebenarbeit.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidgetItem>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>

#include <map>

namespace fribo {

namespace {

// The singular is for exactly 1; 0 takes the plural like every larger number.
QString Anzahl(std::size_t n, const QString& Einzahl, const QString& Mehrzahl) {
    return n == 1 ? QStringLiteral("1 ") + Einzahl : QStringLiteral("%1 %2").arg(n).arg(Mehrzahl);
}

} // namespace

// The widgets are filled and connected first, and NimmDaten comes last because it writes to them.
// Tag is kept as Heute for the life of the dialog, so captions, periods and the date on the pages
// agree even when midnight passes.
TFormUrkunden::TFormUrkunden(std::shared_ptr<const TRanglistendaten> NeueDaten,
                             const QString& Ranglistenpfad, const QDate& Tag, QWidget* Eltern)
    : QDialog(Eltern), ui(std::make_unique<::Ui::TFormUrkunden>()), Heute(Tag) {
    ui->setupUi(this);
    ui->Knoepfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    ui->Knoepfe->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Schließen"));
    // The days each period holds, in its caption.
    const auto Datum = [](const QDate& Am) { return Am.toString(QStringLiteral("dd.MM.yyyy")); };
    const TTagesspanne Woche = SpanneVon(TUrkundenzeitraum::WOCHE, Heute);
    ui->RadioHeute->setText(QStringLiteral("&Heute (%1)").arg(Datum(Heute)));
    ui->RadioWoche->setText(
        QStringLiteral("Diese &Woche (%1 bis %2)").arg(Datum(Woche.Von), Datum(Woche.Bis)));
    // For 02.01.2027 the span runs from 01.08.2026 to 31.07.2027, and the caption says 2026/27.
    // The second year is padded to two digits, so that a year ending in 2100 reads 2099/00.
    const TTagesspanne Schuljahr = SpanneVon(TUrkundenzeitraum::SCHULJAHR, Heute);
    ui->RadioSchuljahr->setText(QStringLiteral("Das &Schuljahr %1/%2 (%3 bis %4)")
                                    .arg(Schuljahr.Von.year())
                                    .arg(Schuljahr.Bis.year() % 100, 2, 10, QLatin1Char('0'))
                                    .arg(Datum(Schuljahr.Von), Datum(Schuljahr.Bis)));
    // A change of period toggles two buttons, the one going off and the one coming on; testing An
    // refills the list once instead of twice.
    for (QRadioButton* Knopf : {ui->RadioHeute, ui->RadioWoche, ui->RadioSchuljahr})
        connect(Knopf, &QRadioButton::toggled, this, [this](bool An) {
            if (An)
                FuelleStufen();
        });
    // The ticks stay as they are while the list is disabled; GewaehlteStufen just does not look at
    // them.
    connect(ui->CheckAlleStufen, &QCheckBox::toggled, this, [this] {
        ui->ListeStufen->setEnabled(!ui->CheckAlleStufen->isChecked());
        Aktualisiere();
    });
    // Levels taken out are remembered by number, not by list entry, because FuelleStufen deletes
    // and rebuilds the entries.
    connect(ui->ListeStufen, &QListWidget::itemChanged, this, [this](QListWidgetItem* Eintrag) {
        const int Stufe = Eintrag->data(Qt::UserRole).toInt();
        if (Eintrag->checkState() == Qt::Checked)
            Abgewaehlt.erase(Stufe);
        else
            Abgewaehlt.insert(Stufe);
        Aktualisiere();
    });
    // SpeichereAlsPdf can throw, and an exception must not travel through Qt's signal delivery,
    // hence the guard around the handler.
    connect(ui->ButtonPdf, &QPushButton::clicked, this,
            Abgesichert([this] { SpeichereMitDialog(); }));
    connect(ui->ButtonDrucken, &QPushButton::clicked, this,
            Abgesichert([this] { DruckeMitDialog(); }));
    connect(ui->Knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The toggled handler above runs on a change only, so the list's starting state is set by
    // hand.
    ui->ListeStufen->setEnabled(false);
    NimmDaten(std::move(NeueDaten), Ranglistenpfad);
}

// Defined here, where ui_formurkunden.h makes the type complete: the unique_ptr cannot delete a
// type that is only declared, as in the header.
TFormUrkunden::~TFormUrkunden() = default;

void TFormUrkunden::NimmDaten(std::shared_ptr<const TRanglistendaten> Neu,
                              const QString& Ranglistenpfad) {
    Daten = std::move(Neu);
    // QString counts null and empty as equal, so isNull is what makes the first call read the name
    // even for an empty path.
    if (Pfad.isNull() || Ranglistenpfad != Pfad) { // the first call, or another file
        Pfad = Ranglistenpfad;
        LiesKlassenname();
    }
    // Runs after LiesKlassenname has reset Gelesen, so that for another file the buttons are
    // locked at once.
    FuelleStufen();
}

// The job gets a copy of the path instead of this and hands it back with the name. If file B is
// opened while A's name is being read, A's answer no longer matches Pfad and is dropped, and B's
// own answer sets the label.
void TFormUrkunden::LiesKlassenname() {
    Gelesen = false;
    ui->LabelKlasse->setText(QStringLiteral("Der Name der Klasse wird gelesen …"));
    // The settings file lies in the class's shared folder: read beside the window.
    Nebenbei(
        this, [Datei = Pfad] { return std::pair(Datei, KlassennameBei(Datei)); },
        [this](const std::pair<QString, QString>& Antwort) {
            if (Antwort.first != Pfad)
                return; // the name of a file shown before
            Klassenname = Antwort.second;
            Gelesen = true;
            ui->LabelKlasse->setText(Klassenname.isEmpty()
                                         ? QStringLiteral("Urkunden für den Rechenwettbewerb")
                                         : QStringLiteral("Urkunden für den Rechenwettbewerb "
                                                          "der Klasse %1")
                                               .arg(Klassenname));
            // Gelesen is already true here, so this call can open the buttons; Bereit follows when
            // label, preview and buttons are up to date.
            Aktualisiere();
            emit Bereit();
        });
}

TUrkundenzeitraum TFormUrkunden::Zeitraum() const {
    if (ui->RadioHeute->isChecked())
        return TUrkundenzeitraum::HEUTE;
    if (ui->RadioWoche->isChecked())
        return TUrkundenzeitraum::WOCHE;
    return TUrkundenzeitraum::SCHULJAHR;
}

// An empty result has two meanings: every level is wanted, or none is ticked. Aktualisiere tells
// them apart.
std::set<int> TFormUrkunden::GewaehlteStufen() const {
    std::set<int> Stufen;
    if (ui->CheckAlleStufen->isChecked())
        return Stufen;
    for (int i = 0; i < ui->ListeStufen->count(); ++i)
        if (ui->ListeStufen->item(i)->checkState() == Qt::Checked)
            Stufen.insert(ui->ListeStufen->item(i)->data(Qt::UserRole).toInt());
    return Stufen;
}

TUrkundenrahmen TFormUrkunden::Rahmen() const {
    return {Klassenname, BeschreibeZeitraum(Zeitraum(), Heute), Heute};
}

// Lists the levels that have results in the chosen period, so a change of period can add or remove
// entries.
void TFormUrkunden::FuelleStufen() {
    const std::set<int> Stufen =
        Daten ? StufenImZeitraum(*Daten, SpanneVon(Zeitraum(), Heute)) : std::set<int>{};
    // Holds back the list's signals during the rebuild, so that Abgewaehlt changes through the
    // user's ticks alone.
    const QSignalBlocker Still(ui->ListeStufen);
    ui->ListeStufen->clear();
    for (const int Stufe : Stufen) {
        auto* Eintrag = new QListWidgetItem(QStringLiteral("Stufe %1").arg(Stufe));
        Eintrag->setData(Qt::UserRole, Stufe);
        Eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A level taken out under "week" and missing from "today" is still unticked when the
        // teacher returns to "week".
        Eintrag->setCheckState(Abgewaehlt.contains(Stufe) ? Qt::Unchecked : Qt::Checked);
        ui->ListeStufen->addItem(Eintrag);
    }
    Aktualisiere();
}

void TFormUrkunden::Aktualisiere() {
    const std::set<int> Stufen = GewaehlteStufen();
    // VerteileUrkunden reads an empty set as every level, so "none ticked" must be caught here.
    // With no entries at all the period has no results, and the other message applies.
    const bool KeineGewaehlt =
        !ui->CheckAlleStufen->isChecked() && Stufen.empty() && ui->ListeStufen->count() > 0;
    Auswahl = Daten && !KeineGewaehlt
                  ? VerteileUrkunden(*Daten, SpanneVon(Zeitraum(), Heute), Stufen)
                  : std::vector<TUrkunde>{};
    QString Text;
    if (Auswahl.empty()) {
        Text = KeineGewaehlt ? QStringLiteral("Keine Stufe gewählt: keine Urkunde.")
                             : QStringLiteral("%1 hat niemand an einem Wettbewerb teilgenommen: "
                                              "keine Urkunde.")
                                   .arg(BeschreibeZeitraum(Zeitraum(), Heute));
        // The sentence may begin with the period, as in "am 02.01.2027", which is lower case
        // because it also stands inside sentences.
        Text[0] = Text[0].toUpper();
    } else {
        std::map<int, int> Plaetze; // level -> places 1 to 3 given
        std::size_t MitPlatz = 0;
        for (const TUrkunde& Urkunde : Auswahl) {
            MitPlatz += Urkunde.Hauptplatz().Platziert() ? 1 : 0;
            // Counts places, not pupils: someone placed at two levels counts twice here but once
            // in MitPlatz. Shared places can push a level above three.
            for (const TStufenplatz& Platz : Urkunde.Stufen)
                Plaetze[Platz.Stufe] += Platz.Platziert() ? 1 : 0;
        }
        QStringList Jestufe;
        for (const auto& [Stufe, Zahl] : Plaetze)
            Jestufe << QStringLiteral("%1 in Stufe %2").arg(Zahl).arg(Stufe);
        Text =
            QStringLiteral("%1 %2, eine Seite je Schüler: %3 für einen Platz, %4 für die "
                           "Teilnahme. Plätze 1 bis 3: %5.")
                .arg(Anzahl(Auswahl.size(), QStringLiteral("Urkunde"), QStringLiteral("Urkunden")),
                     BeschreibeZeitraum(Zeitraum(), Heute))
                .arg(MitPlatz)
                .arg(Auswahl.size() - MitPlatz)
                .arg(Jestufe.join(QStringLiteral(", ")));
    }
    ui->LabelVorschau->setText(Text);
    ui->LabelVorschau->setAccessibleDescription(Text);
    // Without the test of Gelesen, pages could go out without the class's name or with that of the
    // file before.
    ui->ButtonPdf->setEnabled(Gelesen && !Auswahl.empty());
    ui->ButtonDrucken->setEnabled(Gelesen && !Auswahl.empty());
}

// Pfad is the target here and hides the member of the same name, which is the ranking file.
void TFormUrkunden::SpeichereAlsPdf(const QString& Pfad) const {
    SchreibeUrkundenPdf(Pfad, Auswahl, *Daten, Rahmen());
}

void TFormUrkunden::Drucke(QPrinter& Drucker) const {
    DruckeUrkunden(Drucker, Auswahl, *Daten, Rahmen());
}

void TFormUrkunden::SpeichereMitDialog() {
    // In the user's documents, not in the class's shared folder where every pupil could read
    // it; characters that cannot stand in a file name become "_".
    QString Name = Klassenname.isEmpty() ? QStringLiteral("Urkunden.pdf")
                                         : QStringLiteral("Urkunden %1.pdf").arg(Klassenname);
    for (const QChar Zeichen : QStringLiteral("/\\:*?\"<>|"))
        Name.replace(Zeichen, QLatin1Char('_'));
    const QString Pfad = QFileDialog::getSaveFileName(
        this, QStringLiteral("Urkunden als PDF speichern"), QDir(Dokumentenordner()).filePath(Name),
        QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty path means the file dialog was cancelled.
    if (!Pfad.isEmpty())
        SpeichereAlsPdf(Pfad); // a failure is reported by the handler's guard
}

void TFormUrkunden::DruckeMitDialog() {
    QPrinter Drucker(QPrinter::HighResolution);
    // Set before the dialog opens, so that A4 is what it starts from. The drawing measures the
    // device afterwards and follows what was chosen there.
    Drucker.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog Dialog(&Drucker, this);
    Dialog.setWindowTitle(QStringLiteral("Urkunden drucken"));
    if (Dialog.exec() == QDialog::Accepted)
        Drucke(Drucker);
}

} // namespace fribo
