#pragma once
// "Ansicht → Aufgaben": what the class, or one pupil, answers how well, from the task record.
// The multiplication table and its divisions as two grids coloured by the share not right and
// the median time, and for every operator the tasks missed most often and answered most
// slowly, with who missed them. A filter of pupil, period and level counts again from the
// compact count beside the window; the record's text is not read again.

#include "evaluation/aufgaben/aufgabenstatistik.h"
#include "evaluation/aufgaben/einmaleinsmodell.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TFormAufgaben;
}

namespace fribo {

// The periods of the view, as the box offers them.
enum class TZeitraumwahl { Alle, Heute, SiebenTage, DreissigTage };

// The filter's days for a period ending today (Heute: the local date).
void SetzeZeitraum(TAufgabenfilter& Filter, TZeitraumwahl Wahl, const QDate& Heute);

class TFormAufgaben : public QWidget {
    Q_OBJECT
public:
    using TUhr = std::function<QDate()>;

    // Uhr gives today's date (the system's when empty).
    explicit TFormAufgaben(TUhr Uhr = {}, QWidget* Eltern = nullptr);
    ~TFormAufgaben() override;

    // A new count of the record (null: none yet) and what the status line says of it.
    void SetzeStatistik(std::shared_ptr<const TAufgabenstatistik> Neu, const QString& Stand);
    // Chooses a pupil by name (empty: the class); a name the record lacks chooses the class.
    void WaehleSchueler(const QString& Name);

    TAufgabenfilter Filter() const;
    // Whether a count for the filter chosen last is still running.
    bool RechnetGerade() const { return Angefragt != Gezeigt; }
    const TEinmaleinsmodell& Mal() const { return *ModellMal; }
    const TEinmaleinsmodell& Geteilt() const { return *ModellGeteilt; }

signals:
    // The grids and lists show the count of the filter chosen last.
    void Aktualisiert();

private:
    struct TErgebnis {
        unsigned Nummer = 0;
        std::shared_ptr<const TAufgabenstatistik> Statistik;
        TAufgabenfilter Filter;
        std::vector<TAufgabenwert> Werte;
        std::vector<TSchwierigeAufgaben> Schwierige;
    };
    void FuelleSchueler();
    void Rechne();
    void Zeige(const TErgebnis& Ergebnis);
    void FuelleBaum(const TErgebnis& Ergebnis);

    std::unique_ptr<::Ui::TFormAufgaben> ui;
    TUhr Uhr;
    std::shared_ptr<const TAufgabenstatistik> Statistik;
    TEinmaleinsmodell* ModellMal;
    TEinmaleinsmodell* ModellGeteilt;
    unsigned Angefragt = 0; // number of the count asked for last
    unsigned Gezeigt = 0;   // number of the count shown
};

} // namespace fribo
