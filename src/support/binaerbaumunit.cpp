#include "support/binaerbaumunit.h"

#include <cmath>

namespace fribo {

namespace binaerbaum_intern {
bool Gleich(double Zahl1, double Zahl2) {
    // Rounded as doubles: equal to comparing the 64-bit integers for every value the
    // program passes, and free of overflow for any other value.
    return std::nearbyint(Zahl1 * 100.0) == std::nearbyint(Zahl2 * 100.0);
}
} // namespace binaerbaum_intern

using binaerbaum_intern::Gleich;

// Searches run in loops; inserting recurses once per level, and one exercise's few hundred
// answers keep the trees shallow.

TBinaerbaumZahl2::TBinaerbaumZahl2(double NeueZahl, bool Richtig) : Element(NeueZahl, Richtig) {}

void TBinaerbaumZahl2::FuegeZahlEin(double NeueZahl, bool Richtig) {
    if (NeueZahl < Element.GibMirZahl())
        FuegeLinksEin(NeueZahl, Richtig);
    else
        FuegeRechtsEin(NeueZahl, Richtig);
}

void TBinaerbaumZahl2::FuegeLinksEin(double NeueZahl, bool Richtig) {
    if (!LinksKind)
        LinksKind = std::make_unique<TBinaerbaumZahl2>(NeueZahl, Richtig);
    else
        LinksKind->FuegeZahlEin(NeueZahl, Richtig);
}

void TBinaerbaumZahl2::FuegeRechtsEin(double NeueZahl, bool Richtig) {
    if (!RechtsKind)
        RechtsKind = std::make_unique<TBinaerbaumZahl2>(NeueZahl, Richtig);
    else
        RechtsKind->FuegeZahlEin(NeueZahl, Richtig);
}

bool TBinaerbaumZahl2::Existiert(double GesuchteZahl) const {
    for (const TBinaerbaumZahl2* Knoten = this; Knoten;) {
        const double MeineZahl = Knoten->Element.GibMirZahl();
        if (Gleich(MeineZahl, GesuchteZahl) && Knoten->Element.GibMirAnzahlRichtige() > 0)
            return true;
        // A matching entry marked wrong is passed by: later answers lie to its right.
        Knoten = GesuchteZahl < MeineZahl ? Knoten->LinksKind.get() : Knoten->RechtsKind.get();
    }
    return false;
}

TBinaerbaum::TBinaerbaum(double NeueZahl1, double NeueZahl2, bool Richtig)
    : Schluessel(NeueZahl1), ZweiteEbene(std::make_unique<TBinaerbaumZahl2>(NeueZahl2, Richtig)) {}

void TBinaerbaum::FuegeZahlEin(double NeueZahl1, double NeueZahl2, bool Richtig) {
    if (NeueZahl1 == Schluessel)
        ZweiteEbene->FuegeZahlEin(NeueZahl2, Richtig);
    else if (NeueZahl1 < Schluessel)
        FuegeLinksEin(NeueZahl1, NeueZahl2, Richtig);
    else
        FuegeRechtsEin(NeueZahl1, NeueZahl2, Richtig);
}

void TBinaerbaum::FuegeLinksEin(double NeueZahl1, double NeueZahl2, bool Richtig) {
    if (!LinksKind)
        LinksKind = std::make_unique<TBinaerbaum>(NeueZahl1, NeueZahl2, Richtig);
    else
        LinksKind->FuegeZahlEin(NeueZahl1, NeueZahl2, Richtig);
}

void TBinaerbaum::FuegeRechtsEin(double NeueZahl1, double NeueZahl2, bool Richtig) {
    if (!RechtsKind)
        RechtsKind = std::make_unique<TBinaerbaum>(NeueZahl1, NeueZahl2, Richtig);
    else
        RechtsKind->FuegeZahlEin(NeueZahl1, NeueZahl2, Richtig);
}

bool TBinaerbaum::Existiert(double ErsteZahl, double ZweiteZahl) const {
    for (const TBinaerbaum* Knoten = this; Knoten;) {
        if (Gleich(ErsteZahl, Knoten->Schluessel))
            return Knoten->ZweiteEbene->Existiert(ZweiteZahl);
        Knoten = ErsteZahl > Knoten->Schluessel ? Knoten->RechtsKind.get() : Knoten->LinksKind.get();
    }
    return false;
}

} // namespace fribo
