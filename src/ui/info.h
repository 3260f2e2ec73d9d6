#pragma once
// The info window: program name, version and a short notice.

#include <QWidget>

#include <memory>

namespace Ui {
class TFormInfo;
}

namespace fribo {

// 11 lines separated by CR LF: name and version, an empty line, four short paragraphs.
inline constexpr const char* INFOTEXT =
    "Fribo Version 1\r\n"
    "\r\n"
    "Fribo ist ein Rechentrainer für die vier Grundrechenarten in zehn Stufen.\r\n"
    "\r\n"
    "Fribo speichert nur Wettbewerbsergebnisse, in \"sieger.txt\" im Ordner, in dem es startet.\r\n"
    "\r\n"
    "Fribo ist freie Software unter der Lizenz GPL-3.0-or-later.\r\n"
    "\r\n"
    "Einen Fehler meldest du der IT-Betreuung deiner Schule oder im Fehlerverzeichnis\r\n"
    "(Issue-Tracker) des Projekts. Schreib dazu, was du zuletzt getan hast und\r\n"
    "was Fribo dabei angezeigt hat.";

class TFormInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget* Eltern = nullptr);
    ~TFormInfo() override;

    // Shows the window, or brings it to the front when it is open already.
    void Zeige();

public slots:
    void Button1Click();

private:
    std::unique_ptr<Ui::TFormInfo> ui;
};

} // namespace fribo
