#pragma once
// Joins the task view to the main window: "Ansicht → Aufgaben" opens it, and the record of the
// file open ("aufgaben/" beside it) is read beside the window whenever another file is opened
// and whenever the record changes on disk (its folder compared about once a second, as the
// ranking file is), counted once into a TAufgabenstatistik. The view and the pupil's printed
// page ("Das übt NAME noch") take their figures from that count, and so do the seconds per
// task and decimals that the table and the board show with each result.

#include "evaluation/aufgaben/aufgabenstatistik.h"
#include "evaluation/aufgaben/formaufgaben.h"
#include "evaluation/dateiwaechter.h"
#include "support/regional.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class QAction;

namespace fribo {

class TFormAuswertung;

class TAufgabenanbindung : public QObject {
    Q_OBJECT
public:
    // Uhr: today's date for the view's periods and the page's box (the system's when empty).
    // WaechterMs: how often the record's folder is compared.
    explicit TAufgabenanbindung(TFormAuswertung& Fenster, const TRegionaleEinstellungen& Regional,
                                TFormAufgaben::TUhr Uhr = {}, int WaechterMs = 1000);
    ~TAufgabenanbindung() override;

    // The view in front (made when first asked for).
    void Zeige();
    TFormAufgaben& Ansicht();
    QAction& Aktion() const { return *Oeffnen; }

    // The count of the record read last; null before the first read has finished.
    std::shared_ptr<const TAufgabenstatistik> Statistik() const { return Gezaehlt; }
    bool LiestGerade() const { return Liest; }

    // The tasks in Name's box "Fehler üben" today, most overdue first, as the teacher reads
    // them ("7 · 8"); nothing (no list on the page) when the record holds no task of Name or
    // has not been read yet.
    std::optional<QStringList> UebtNoch(const QString& Name) const;

signals:
    // A read of the record has finished (its count is in Statistik()).
    void Gelesen();

private:
    struct TLesung {
        QString Pfad;
        TDateikennung Kennung;
        std::shared_ptr<const TAufgabenstatistik> Statistik;
        std::size_t Dateien = 0;
        QStringList Meldungen;
    };
    void NimmLadung();
    void Lies();
    void NimmLesung(const TLesung& Lesung);
    // Works out, beside the window, the seconds and decimals of the rows the table shows from
    // the count read last, and hands them to the table.
    void BerechneErgebnisangaben();
    QString Standtext() const;
    void BenenneAnsicht(); // the view's title names the ranking file

    TFormAuswertung& Fenster;
    TRegionaleEinstellungen Regional;
    TFormAufgaben::TUhr Uhr;
    std::unique_ptr<TFormAufgaben> Form;
    QAction* Oeffnen;
    TDateiwaechter Waechter;
    QTimer Nachlesen; // collects the change signals of one burst of saves
    QString Datei;    // the ranking file whose record is followed
    bool Liest = false;
    bool NochEinmal = false;
    std::shared_ptr<const TAufgabenstatistik> Gezaehlt;
    std::size_t Dateien = 0;
    QStringList Meldungen;
};

} // namespace fribo
