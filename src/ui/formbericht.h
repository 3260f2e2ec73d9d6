#pragma once
// The report window of one exercise: summary, the list of tasks, and a close button that
// becomes usable five seconds after the window was created.

#include "results/anzeige.h"

#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class TFormBericht;
}

namespace fribo {

class TFensterplatz;

class TFormBericht : public QWidget {
    Q_OBJECT
public:
    explicit TFormBericht(QWidget* Eltern = nullptr);
    ~TFormBericht() override;

    // Fills caption and labels; the window then takes the size its list needs, up to the
    // screen, and scrolls beyond that.
    void SchreibeBericht(const TBerichtTexte& Texte);

public slots:
    void Timer1Timer();
    void Button1Click();

private:
    void PasseGroesseAn();

    std::unique_ptr<Ui::TFormBericht> ui;
    QTimer* Timer1 = nullptr;
    TFensterplatz* Platz = nullptr;
};

} // namespace fribo
