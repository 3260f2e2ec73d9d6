#pragma once
// Joins the progress chart and the printed page to the main window: the chart follows the
// chosen pupil, and "Als PDF speichern…" and "Drucken…" output that pupil's page.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QPrinter;

namespace fribo {

class TFormAuswertung;
class TFortschrittsansicht;

class TFortschrittsanbindung : public QObject {
    Q_OBJECT
public:
    // Puts the chart into Fenster's chart area and the two actions into its menu "Datei".
    explicit TFortschrittsanbindung(TFormAuswertung& Fenster);

    const QString& Schueler() const { return Name; }
    TFortschrittsansicht& Ansicht() const { return *Diagramm; }
    QAction& PdfAktion() const { return *AlsPdf; }
    QAction& DruckAktion() const { return *Druck; }

    // Where the page's list "Das übt NAME noch" comes from (the task record's count); without
    // one, or when it gives nothing, the page has no such list.
    using TUebungsquelle = std::function<std::optional<QStringList>(const QString& Name)>;
    void SetzeUebungsquelle(TUebungsquelle Neu) { Uebungsquelle = std::move(Neu); }

    // The chosen pupil's page as PDF at Pfad. Throws TDateiFehler when it cannot be written.
    void SpeichereAlsPdf(const QString& Pfad) const;
    // The chosen pupil's page on a printer already set up.
    void Drucke(QPrinter& Drucker) const;

private:
    void WaehleSchueler(const QString& Neu);
    void Zeichne();
    void SpeichereAlsPdfMitDialog();
    void DruckeMitDialog();

    TFormAuswertung& Fenster;
    TFortschrittsansicht* Diagramm;
    QAction* AlsPdf;
    QAction* Druck;
    QString Name;
    TUebungsquelle Uebungsquelle;
    std::optional<QStringList> UebtNoch() const;
};

} // namespace fribo
