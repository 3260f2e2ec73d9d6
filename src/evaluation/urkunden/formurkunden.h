#pragma once
// "Datei → Urkunden…": the certificates of the loaded file for a period (today, this week, the
// school year) and the levels chosen, saved as a PDF or printed, with a line that says which
// certificates that makes.

#include "evaluation/urkunden/urkundenseite.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>
#include <set>
#include <vector>

class QPrinter;

namespace Ui {
class TFormUrkunden;
}

namespace fribo {

class TFormUrkunden : public QDialog {
    Q_OBJECT
public:
    // The certificates of Daten (the rows the main window shows) of the ranking file
    // Ranglistenpfad, whose class name is read beside the window; Heute fixes the periods.
    TFormUrkunden(std::shared_ptr<const TRanglistendaten> Daten, const QString& Ranglistenpfad,
                  const QDate& Heute, QWidget* Eltern = nullptr);
    ~TFormUrkunden() override;

    // Takes the rows of a new load (a pupil saved, another file was opened), keeping the
    // choices; the class's name is read again for another file.
    void NimmDaten(std::shared_ptr<const TRanglistendaten> Neu, const QString& Ranglistenpfad);

    TUrkundenzeitraum Zeitraum() const;
    // The levels chosen; empty for "Alle Stufen".
    std::set<int> GewaehlteStufen() const;
    // The certificates the choice makes, in the order of the pages.
    const std::vector<TUrkunde>& Urkunden() const { return Auswahl; }
    // The class's name once it is read (the settings' or the folder's), else empty.
    const QString& Klasse() const { return Klassenname; }
    bool KlasseGelesen() const { return Gelesen; }
    TUrkundenrahmen Rahmen() const;

    // The pages as PDF at Pfad. Throws TDateiFehler when it cannot be written, TFehler when
    // there is no certificate.
    void SpeichereAlsPdf(const QString& Pfad) const;
    // The pages on a printer already set up.
    void Drucke(QPrinter& Drucker) const;

signals:
    // The class's name has been read and the preview names it.
    void Bereit();

private:
    void LiesKlassenname();
    void FuelleStufen();
    void Aktualisiere();
    void SpeichereMitDialog();
    void DruckeMitDialog();

    std::unique_ptr<::Ui::TFormUrkunden> ui;
    std::shared_ptr<const TRanglistendaten> Daten;
    QString Pfad; // of the ranking file
    QDate Heute;
    QString Klassenname;
    bool Gelesen = false;
    std::set<int> Abgewaehlt; // levels the teacher took out, kept across periods
    std::vector<TUrkunde> Auswahl;
};

} // namespace fribo
