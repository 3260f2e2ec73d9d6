#pragma once
// The ranking window of one competition: the ten best results under a column header, in a
// fixed-pitch font, and a close button usable two seconds after the window was created.

#include <QWidget>

#include <memory>
#include <string>

class QTimer;

namespace Ui {
class TFormRangliste;
}

namespace fribo {

class TFensterplatz;

class TFormRangliste : public QWidget {
    Q_OBJECT
public:
    explicit TFormRangliste(QWidget* Eltern = nullptr);
    ~TFormRangliste() override;

    // Sets Label2 to the ranking text (rows ended by carriage returns, columns by tabs).
    void SetzeSiegeranzeige(const std::string& Siegeranzeige);

public slots:
    void Button1Click();
    void Timer1Timer();

private:
    std::unique_ptr<Ui::TFormRangliste> ui;
    QTimer* Timer1 = nullptr;
    TFensterplatz* Platz = nullptr;
};

} // namespace fribo
