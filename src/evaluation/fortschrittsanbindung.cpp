#include "evaluation/fortschrittsanbindung.h"

#include "evaluation/formauswertung.h"
#include "evaluation/fortschritt/ergebnisseite.h"
#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "widgets/abgesichert.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace fribo {

TFortschrittsanbindung::TFortschrittsanbindung(TFormAuswertung& Fenster)
    : QObject(&Fenster), Fenster(Fenster), Diagramm(new TFortschrittsansicht),
      AlsPdf(new QAction(QStringLiteral("Als PDF speichern…"), this)),
      Druck(new QAction(QStringLiteral("Drucken…"), this)) {
    Diagramm->setObjectName(QStringLiteral("Fortschrittsansicht"));
    Fenster.SetzeDiagramm(Diagramm);
    Diagramm->FolgeAngaben(Fenster.Modell());
    AlsPdf->setObjectName(QStringLiteral("AktionPdf"));
    Druck->setObjectName(QStringLiteral("AktionDrucken"));
    Druck->setShortcut(QKeySequence::Print);
    AlsPdf->setEnabled(false);
    Druck->setEnabled(false);
    Fenster.BringeAktionenEin(TMenueplatz::Ausgabe, {AlsPdf, Druck});
    // What the handlers throw (a PDF that cannot be written) is reported in the error
    // boundary's message box instead of unwinding through Qt.
    connect(AlsPdf, &QAction::triggered, this, Abgesichert([this] { SpeichereAlsPdfMitDialog(); }));
    connect(Druck, &QAction::triggered, this, Abgesichert([this] { DruckeMitDialog(); }));
    connect(&Fenster, &TFormAuswertung::SchuelerGewaehlt, this,
            Abgesichert([this](const QString& Neu) { WaehleSchueler(Neu); }));
    // A reload (another computer saved into the file) may bring the pupil new results.
    connect(&Fenster, &TFormAuswertung::Geladen, this, Abgesichert([this] { Zeichne(); }));
    Zeichne();
}

void TFortschrittsanbindung::WaehleSchueler(const QString& Neu) {
    Name = Neu;
    Zeichne();
}

void TFortschrittsanbindung::Zeichne() {
    const bool Gewaehlt = !Name.isEmpty();
    AlsPdf->setEnabled(Gewaehlt);
    Druck->setEnabled(Gewaehlt);
    if (Gewaehlt)
        Diagramm->ZeigeSchueler(Name, Fenster.Modell().ErgebnisseVon(Name));
    else
        Diagramm->ZeigeHinweis();
}

void TFortschrittsanbindung::SpeichereAlsPdf(const QString& Pfad) const {
    SchreibePdf(Pfad, Name, Fenster.Modell().ErgebnisseVon(Name), QDate::currentDate(), UebtNoch(),
                Fenster.Modell().Ergebnisangaben());
}

std::optional<QStringList> TFortschrittsanbindung::UebtNoch() const {
    return Uebungsquelle ? Uebungsquelle(Name) : std::nullopt;
}

void TFortschrittsanbindung::Drucke(QPrinter& Drucker) const {
    fribo::Drucke(Drucker, Name, Fenster.Modell().ErgebnisseVon(Name), QDate::currentDate(),
                  UebtNoch(), Fenster.Modell().Ergebnisangaben());
}

void TFortschrittsanbindung::SpeichereAlsPdfMitDialog() {
    if (Name.isEmpty())
        return;
    // Suggested in the user's documents, not in the class's shared folder where every pupil
    // could read it; named after the pupil, characters that cannot stand in a file name
    // become "_".
    QString Dateiname = QStringLiteral("Fribo – %1.pdf").arg(Name);
    Dateiname.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString Ordner = Dokumentenordner();
    const QString Pfad = QFileDialog::getSaveFileName(&Fenster, QStringLiteral("Als PDF speichern"),
                                                      QDir(Ordner).filePath(Dateiname),
                                                      QStringLiteral("PDF-Dateien (*.pdf)"));
    if (Pfad.isEmpty())
        return;
    // A failure is reported by the handler's guard.
    SpeichereAlsPdf(Pfad);
}

void TFortschrittsanbindung::DruckeMitDialog() {
    if (Name.isEmpty())
        return;
    QPrinter Drucker(QPrinter::HighResolution);
    Drucker.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog Dialog(&Drucker, &Fenster);
    Dialog.setWindowTitle(QStringLiteral("Ergebnisse von %1 drucken").arg(Name));
    if (Dialog.exec() == QDialog::Accepted)
        Drucke(Drucker);
}

} // namespace fribo
