#pragma once
// The setup window, the program's main window: collects the choices of an exercise and
// hands them to the exercise window.

#include <QWidget>

#include "ablage/ausgang.h"

#include <memory>
#include <string>
#include <vector>

class QCloseEvent;

namespace Ui {
class TFormSetup;
}

namespace fribo {

class TFormHilfe;
class TFormInfo;
class TFormRechentrainer;
struct TKlassenvorgaben;

inline constexpr int DAUER_WETTBEWERB = 120; // seconds
inline constexpr int ZEITMINIMUM = 3;        // seconds per task
inline constexpr int ZEITMAXIMUM = 30;
inline constexpr const char* STANDARDNAME = "Namensloser";

class TFormSetup : public QWidget {
    Q_OBJECT
public:
    explicit TFormSetup(QWidget* Eltern = nullptr);
    ~TFormSetup() override;

    // The windows this one opens; created after it and set before the event loop runs.
    void Verbinde(TFormInfo& Info, TFormHilfe& Hilfe, TFormRechentrainer& Rechentrainer);

    // Sets the controls from the class's settings (what is not set keeps its value) and shows
    // the line below them that says the settings are the teacher's; with Gesperrt the pupil
    // cannot change the controls that were set. Meldung, the problems met reading the
    // settings (one per line), stands in that line instead. Nothing set and no Meldung: the
    // window is as without settings. A later call lifts the locks and the line of an earlier
    // one; the values it set stay where the new settings set none.
    // Call after Verbinde.
    void UebernimmVorgaben(const TKlassenvorgaben& Vorgaben, const std::string& Meldung);

    // STANDARDNAME for an empty name, any other name unchanged.
    static std::string NormiereName(const std::string& SpielerName);

public slots:
    // Start; throws TUngueltigeZahl for a time that is no whole number. "Fehler üben" first
    // reads the pupil's box beside the window, then opens the exercise window, or says that
    // there is nothing to practise; a later start meanwhile drops that box.
    void Button1Click();
    void Button2Click(); // Schließen: ends the program
    void Button3Click(); // Information
    void Button4Click(); // Hilfe
    void ListBox1Click();
    void ScrollBar1Change();
    // The line below the controls that says how many results wait to be saved, and its button
    // "Anzeigen…"; hidden at 0.
    void ZeigeWartende(int Anzahl);
    // The line's tooltip: each waiting result, where it belongs and since when it waits.
    void ZeigeWarteliste(const std::vector<TWartendesErgebnis>& Liste);

signals:
    // "Anzeigen…" beside the line: the list of waiting results is asked for.
    void WartendeAnzeigen();
    // The box read for a start of "Fehler üben" came back: it opened the exercise window or
    // said why not, or it was dropped because another start came meanwhile.
    void FehlerkastenGelesen();

protected:
    void closeEvent(QCloseEvent* Ereignis) override;
    // The arrow keys move ScrollBar1 by one level (Qt's scroll bar ignores them).
    bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

private:
    std::unique_ptr<Ui::TFormSetup> ui;
    TFormInfo* FormInfo = nullptr;
    TFormHilfe* FormHilfe = nullptr;
    TFormRechentrainer* FormRechentrainer = nullptr;

    // The controls the class's settings lock.
    std::vector<QWidget*> Gesperrt;
    bool IstGesperrt(const QWidget* Control) const;

    void StarteFehleruebung(const std::string& SpielerName, int Level, int ZeitProAufgabe);
    // A message that is no error, in a box above this window that does not wait.
    void ZeigeHinweis(const QString& Text);

    // The choices of the last start (Modus also of the last mode change).
    std::string Modus;
    std::string Trainingsart;
    int Gesamtdauer = 0;
    unsigned Startnummer = 0; // starts so far; a box read is used only for the latest
};

} // namespace fribo
