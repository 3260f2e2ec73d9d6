/*
 * Opens a new window for every report and every ranking, keeps it in Fenster, and fills it before
 * show() so that it appears already sized to its text.
 */
#include "ui/ergebnisanzeige.h"

#include "ui/formbericht.h"
#include "ui/formrangliste.h"

namespace fribo {

TFensterAnzeige::TFensterAnzeige() = default;

TFensterAnzeige::~TFensterAnzeige() = default;

void TFensterAnzeige::ZeigeBericht(const TBerichtTexte& Texte) {
    auto Bericht = std::make_unique<TFormBericht>();
    // Taken before the move below, which leaves Bericht empty.
    LetzterBericht = Bericht.get();
    Fenster.push_back(std::move(Bericht));
    LetzterBericht->SchreibeBericht(Texte);
    LetzterBericht->show();
}

void TFensterAnzeige::ZeigeRangliste(const std::string& Siegeranzeige) {
    auto Rangliste = std::make_unique<TFormRangliste>();
    LetzteRangliste = Rangliste.get();
    Fenster.push_back(std::move(Rangliste));
    LetzteRangliste->SetzeSiegeranzeige(Siegeranzeige);
    LetzteRangliste->show();
}

} // namespace fribo
