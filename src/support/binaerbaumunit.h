#pragma once
// Task memory: a two-level binary search tree per operator. The first level is keyed by the
// first operand, each of its nodes holds a second-level tree keyed by the second operand, and
// every second-level node is one recorded answer marked right or wrong. Nothing is ever
// removed; a tree only grows by new leaves.

#include <memory>

namespace fribo {

namespace binaerbaum_intern {
// True when both numbers round to the same hundredth (x * 100, ties to even). Only the tree's
// searches use it; it is visible here for its tests.
bool Gleich(double Zahl1, double Zahl2);
} // namespace binaerbaum_intern

// One recorded answer: the second operand and whether the answer was right.
class TZahl2 {
public:
    TZahl2(double Zahl, bool Richtig) : Wert(Zahl), AnzahlRichtige(Richtig ? 1 : -1) {}
    double GibMirZahl() const { return Wert; }
    int GibMirAnzahlRichtige() const { return AnzahlRichtige; }

private:
    double Wert;
    int AnzahlRichtige; // 1 right, -1 wrong
};

// A node of a second-level tree. Smaller second operands lie left, equal or greater right, so
// several answers to one task lie in recording order along one search path.
class TBinaerbaumZahl2 {
public:
    TBinaerbaumZahl2(double NeueZahl, bool Richtig);
    void FuegeZahlEin(double NeueZahl, bool Richtig);
    void FuegeLinksEin(double NeueZahl, bool Richtig);
    void FuegeRechtsEin(double NeueZahl, bool Richtig);
    // An entry for GesuchteZahl (same hundredth) marked right lies on the search path.
    bool Existiert(double GesuchteZahl) const;

    const TZahl2& ZahlElement() const { return Element; }
    const TBinaerbaumZahl2* Links() const { return LinksKind.get(); }
    const TBinaerbaumZahl2* Rechts() const { return RechtsKind.get(); }

private:
    TZahl2 Element;
    std::unique_ptr<TBinaerbaumZahl2> LinksKind;
    std::unique_ptr<TBinaerbaumZahl2> RechtsKind;
};

// A node of the first level, keyed exactly by the first operand.
class TBinaerbaum {
public:
    TBinaerbaum(double NeueZahl1, double NeueZahl2, bool Richtig);
    // Records one answer: exact comparison of the first operand picks the node.
    void FuegeZahlEin(double NeueZahl1, double NeueZahl2, bool Richtig);
    void FuegeLinksEin(double NeueZahl1, double NeueZahl2, bool Richtig);
    void FuegeRechtsEin(double NeueZahl1, double NeueZahl2, bool Richtig);
    // True when the task (ErsteZahl, ZweiteZahl) was answered right at least once. Keys are
    // matched at hundredths; the first matching first-level node alone answers.
    bool Existiert(double ErsteZahl, double ZweiteZahl) const;

    double Zahl1() const { return Schluessel; }
    const TBinaerbaumZahl2& Zahl2() const { return *ZweiteEbene; }
    const TBinaerbaum* Links() const { return LinksKind.get(); }
    const TBinaerbaum* Rechts() const { return RechtsKind.get(); }

private:
    double Schluessel;
    std::unique_ptr<TBinaerbaumZahl2> ZweiteEbene; // never empty
    std::unique_ptr<TBinaerbaum> LinksKind;
    std::unique_ptr<TBinaerbaum> RechtsKind;
};

} // namespace fribo
