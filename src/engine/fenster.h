#pragma once
// The exercise window as the engine sees it: plain operations, so the exercise runs behind
// the Qt window as well as behind a scripted window in the tests.

#include <string>

namespace fribo {

// The exercise window's labels whose text the engine sets.
enum class TLabel { Label1, Label2, Label3, Label4, Label6, Label8, Label10, Label12, Label14, Label16, Label17 };

class TRechentrainerFenster {
public:
    virtual ~TRechentrainerFenster() = default;
    virtual void SetzeLabel(TLabel Label, const std::string& Text) = 0;
    virtual void SetzeTitel(const std::string& Titel) = 0;
    virtual std::string LiesEingabe() const = 0; // text of Edit1
    virtual void LeereEingabe() = 0;
    virtual void SetzeStartAktiv(bool Aktiv) = 0;   // Button1
    virtual void SetzeEingabeAktiv(bool Aktiv) = 0; // Edit1
    virtual void FokussiereEingabe() = 0;
    virtual void SetzeTimerAktiv(bool Aktiv) = 0; // the one-second Timer1
    virtual void Zeige() = 0;                     // show without blocking, bring to front
    virtual void Schliesse() = 0;                 // hide; the window object stays
};

} // namespace fribo
