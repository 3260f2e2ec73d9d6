#pragma once
// The results' windows in Qt: every report and every ranking gets a window of its own.

#include "results/anzeige.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace fribo {

class TFormBericht;
class TFormRangliste;

// Owns all report and ranking windows until the program ends; a closed window is only
// hidden and never shown again.
class TFensterAnzeige : public TErgebnisAnzeige {
public:
    TFensterAnzeige();
    ~TFensterAnzeige() override;

    void ZeigeBericht(const TBerichtTexte& Texte) override;
    void ZeigeRangliste(const std::string& Siegeranzeige) override;

    // The newest windows; nullptr before the first one.
    TFormBericht* FormBericht() const { return LetzterBericht; }
    TFormRangliste* FormRangliste() const { return LetzteRangliste; }

private:
    std::vector<std::unique_ptr<QWidget>> Fenster;
    TFormBericht* LetzterBericht = nullptr;
    TFormRangliste* LetzteRangliste = nullptr;
};

} // namespace fribo
