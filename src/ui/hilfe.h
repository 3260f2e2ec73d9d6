#pragma once
// The help window: how the modes work, the time limits and what is saved.

#include <QWidget>

#include <memory>

namespace Ui {
class TFormHilfe;
}

namespace fribo {

// 19 lines separated by CR LF; several lines keep a blank before their break.
inline constexpr const char* HILFETEXT =
    "Der Rechentrainer Fribo kann entweder im Trainings- oder im Wettbewerbsmodus ausgeführt \r\n"
    "werden. \r\n"
    "\r\n"
    "Ziel ist es immer, innerhalb einer bestimmten Zeit so viele Aufgaben wie möglich korrekt "
    "zu \r\n"
    "lösen. Die Eingabe einer Lösung kann durch die Eingabetaste oder durch einen Klick auf "
    "den \r\n"
    "ok-Button abgeschlossen werden. Je weniger Zeit man zur Lösung einer Aufgabe einstellt \r\n"
    "und je höher die Stufe, desto mehr Punkte erhält man für richtige Lösungen. Die Zeit pro \r\n"
    "Aufgabe muss zwischen 3 und 30 Sekunden liegen, andernfalls wird sie automatisch "
    "angepasst.\r\n"
    "\r\n"
    "Falls Kommazahlen aktiviert sind, wird die Punktezahl mit 5 multipliziert.\r\n"
    "\r\n"
    "Im Trainingsmodus hat man die Wahl, ob Addition, Subtraktion, Multiplikation, Division, \r\n"
    "Punktrechnung (Multiplikation und Division), Strichrechnung (Addition und Subtraktion) \r\n"
    "oder alle Grundrechenarten trainiert werden. Auch die Zeit kann eingestellt werden. \r\n"
    "Die Ergebnisse werden nicht gespeichert.\r\n"
    "\r\n"
    "Im Wettbewerbsmodus hat man immer zwei Minuten zur Lösung aller Aufgaben Zeit. \r\n"
    "Abgefragt werden stets alle Grundrechenarten. Die Ergebnisse werden gespeichert, \r\n"
    "die 10 besten Rechner werden am Ende angezeit.";

// Below it: the third mode, which came later.
inline constexpr const char* HILFETEXT_FEHLER_UEBEN =
    "Im Modus „Fehler üben“ kommen die Aufgaben dran, die man im Wettbewerb oder beim Fehler "
    "üben falsch, zu spät oder langsamer als in 3 Sekunden gelöst hat. Eine Aufgabe bleibt, bis "
    "man sie an drei verschiedenen Tagen richtig und schnell gelöst hat; wer keine mehr hat, "
    "liest „Keine Fehler zum Üben – prima!“. Rechenart und Trainingszeit können eingestellt "
    "werden. Die Ergebnisse kommen nicht in die Rangliste.";

class TFormHilfe : public QWidget {
    Q_OBJECT
public:
    explicit TFormHilfe(QWidget* Eltern = nullptr);
    ~TFormHilfe() override;

    // Shows the window, or brings it to the front when it is open already.
    void Zeige();

public slots:
    void Button1Click();

private:
    std::unique_ptr<Ui::TFormHilfe> ui;
};

} // namespace fribo
