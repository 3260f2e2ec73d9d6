#pragma once
// The exercise window: shows the running exercise and forwards clicks, the Enter key of
// the answer field and the one-second timer to the exercise engine it owns.

#include "engine/fenster.h"
#include "engine/rechentrainer.h"
#include "engine/zufall.h"
#include "results/anzeige.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace Ui {
class TFormRechentrainer;
}

namespace fribo {

class TFormRechentrainer : public QWidget, public TRechentrainerFenster {
    Q_OBJECT
public:
    // The display in Umgebung must outlive the window. Stoppuhr: the steady time answers are
    // timed on.
    explicit TFormRechentrainer(
        TErgebnisUmgebung Umgebung,
        TStoppuhr Stoppuhr = [] { return std::chrono::steady_clock::now(); },
        QWidget* Eltern = nullptr);
    ~TFormRechentrainer() override;

    // Hand-over from the setup window; shows the window ready to start.
    void InitTraining(const std::string& Name, int Level, int DauerProAufgabe,
                      const std::string& Modus, const std::string& Trainingsart, int Gesamtdauer,
                      bool Kommazahlen);
    // Hand-over of "Fehler üben" (TRechentrainer::InitFehleruebung): false, and no window,
    // when none of the box's tasks can be posed.
    bool InitFehleruebung(const std::string& Name, int Level, int DauerProAufgabe,
                          const std::string& Trainingsart, int Gesamtdauer,
                          const std::vector<TUebungsaufgabe>& Kasten);
    int GibMirStrichMin(int Level) const { return Rechentrainer.GibMirStrichMin(Level); }
    int GibMirStrichMax(int Level) const { return Rechentrainer.GibMirStrichMax(Level); }
    int GibMirPunktMin(int Level) const { return Rechentrainer.GibMirPunktMin(Level); }
    int GibMirPunktMax(int Level, bool Komma) const {
        return Rechentrainer.GibMirPunktMax(Level, Komma);
    }

    const TRechentrainer& GibMirRechentrainer() const { return Rechentrainer; }

    // TRechentrainerFenster
    void SetzeLabel(TLabel Label, const std::string& Text) override;
    void SetzeTitel(const std::string& Titel) override;
    std::string LiesEingabe() const override;
    void LeereEingabe() override;
    void SetzeStartAktiv(bool Aktiv) override;
    void SetzeEingabeAktiv(bool Aktiv) override;
    void FokussiereEingabe() override;
    void SetzeTimerAktiv(bool Aktiv) override;
    void Zeige() override;
    void Schliesse() override;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Timer1Timer();

protected:
    // Hands the characters typed into Edit1 to the engine; Enter (main or keypad) arrives
    // as a carriage return. The key still goes on to the field.
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

private:
    QLabel* LabelVon(TLabel Label) const;

    std::unique_ptr<Ui::TFormRechentrainer> ui;
    QTimer* Timer1 = nullptr;
    TStandardZufall Zufall;
    TRechentrainer Rechentrainer;
};

} // namespace fribo
