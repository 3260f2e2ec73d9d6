#include "engine/rechentrainer.h"

#include "support/mathematisch.h"
#include "support/regional.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace fribo {

TRechentrainer::TRechentrainer(TRechentrainerFenster& Fenster, TZufallsquelle& Zufall,
                               TErgebnisUmgebung Umgebung, TStoppuhr Stoppuhr)
    : Fenster(Fenster), Zufall(Zufall), Umgebung(std::move(Umgebung)),
      Stoppuhr(std::move(Stoppuhr)) {}

int TRechentrainer::GibMirStrichMin(int Level) const {
    return Level == 1 ? 2 : Level * Level * Level;
}

int TRechentrainer::GibMirStrichMax(int Level) const {
    std::int64_t Produkt = std::int64_t{Level} * Level * FAKTOR_LEVEL * FAKTOR_STRICHRECHNUNG;
    if (Training.Kommazahlen)
        Produkt *= FAKTOR_NACHKOMMASTELLEN;
    return static_cast<int>(Produkt / 2);
}

int TRechentrainer::GibMirPunktMin(int Level) const {
    return Level == 1 ? 2 : 5 * Level;
}

int TRechentrainer::GibMirPunktMax(int Level, bool Komma) const {
    return Komma ? Level * FAKTOR_LEVEL * FAKTOR_NACHKOMMASTELLEN : Level * FAKTOR_LEVEL;
}

namespace {

const char* const NICHT_GELOEST = "nicht gelöst";
constexpr char EINGABETASTE = '\r';

// After this many drawn tasks were all rejected as solved, the next task is picked directly
// from the open ones.
constexpr int MAX_VERWORFENE_DURCHGAENGE = 1000;

// Rounded to hundredths, ties to even.
double RundeHundertstel(double Zahl) {
    return std::nearbyint(Zahl * 100.0) / 100.0;
}

// The k-th index (from 0) below the pool size that is not in Geloest.
std::int64_t GibMirOffenenIndex(const std::vector<std::int64_t>& Geloest, std::int64_t k) {
    std::int64_t Index = k;
    for (const std::int64_t Belegt : Geloest) {
        if (Belegt > Index)
            break;
        ++Index;
    }
    return Index;
}

// Binary search without branches on the data: the indices looked up are random, so a
// branch per step would be mispredicted half of the time.
bool EnthaeltIndex(const std::vector<std::int64_t>& Geloest, std::int64_t Index) {
    if (Geloest.empty())
        return false;
    const std::int64_t* Basis = Geloest.data();
    std::size_t Anzahl = Geloest.size();
    while (Anzahl > 1) {
        const std::size_t Haelfte = Anzahl / 2;
        Basis = Basis[Haelfte] <= Index ? Basis + Haelfte : Basis;
        Anzahl -= Haelfte;
    }
    return *Basis == Index;
}

void FuegeIndexEin(std::vector<std::int64_t>& Geloest, std::int64_t Index) {
    const auto Stelle = std::lower_bound(Geloest.begin(), Geloest.end(), Index);
    if (Stelle == Geloest.end() || *Stelle != Index)
        Geloest.insert(Stelle, Index);
}

// The result of a task as shown; NaN for a division by zero.
double Rechne(int OperatorWert, double a, double b) {
    switch (OperatorWert) {
    case OP_ADDITION:
        return a + b;
    case OP_SUBTRAKTION:
        return a - b;
    case OP_MULTIPLIKATION:
        return a * b;
    default:
        return b != 0.0 ? a / b : std::numeric_limits<double>::quiet_NaN();
    }
}

// Subtraction pairs are unordered: the pair with offsets x >= y has index x(x+1)/2 + y.
std::int64_t DreiecksIndex(std::int64_t x, std::int64_t y) {
    return x * (x + 1) / 2 + y;
}

} // namespace

void TRechentrainer::InitTraining(const std::string& Name, int Level, int DauerProAufgabe,
                                  const std::string& Modus, const std::string& Trainingsart,
                                  int Gesamtdauer, bool Kommazahlen) {
    Training.SpielerName = Name;
    Training.DauerProRechnung = DauerProAufgabe;
    Training.Level = Level;
    Training.Modus = Modus;
    Training.Trainingsart = Trainingsart;
    Training.Gesamtdauer = Gesamtdauer;
    Training.Kommazahlen = Kommazahlen;
    Aufgabe.ABaum.reset();
    Aufgabe.DBaum.reset();
    Aufgabe.MBaum.reset();
    Aufgabe.SBaum.reset();
    for (auto& Menge : Geloest)
        Menge.clear();
    Training.Kommafaktor = Kommazahlen ? FAKTOR_KOMMA_PUNKTE : 1;
    Fenster.Zeige();
    InitForm(Modus, Trainingsart, Level);
}

void TRechentrainer::InitForm(const std::string& Modus, const std::string& Trainingsart,
                              int Level) {
    for (const TLabel Label : {TLabel::Label1, TLabel::Label2, TLabel::Label3, TLabel::Label4,
                               TLabel::Label6, TLabel::Label8, TLabel::Label14})
        Fenster.SetzeLabel(Label, "");
    Fenster.SetzeLabel(TLabel::Label12, "1");
    Fenster.LeereEingabe();
    Fenster.SetzeLabel(TLabel::Label10, std::to_string(Training.Level));
    Fenster.SetzeLabel(TLabel::Label17, Training.SpielerName);
    Fenster.SetzeLabel(TLabel::Label16, std::to_string(Training.Gesamtdauer));
    if (Modus == "Wettbewerb")
        Fenster.SetzeTitel("Fribo-Rechenwettbewerb Stufe" + std::to_string(Level));
    else if (Modus == MODUS_FEHLER_UEBEN)
        Fenster.SetzeTitel("Fribo-Fehler üben " + Trainingsart + " Stufe " + std::to_string(Level));
    else
        Fenster.SetzeTitel("Fribo-Training " + Trainingsart + " Stufe " + std::to_string(Level));
}

// The operators the current mode and kind can draw, in code order.
std::span<const int> TRechentrainer::GibMirZiehbareOperatoren() const {
    static constexpr int Alle[] = {OP_ADDITION, OP_SUBTRAKTION, OP_MULTIPLIKATION, OP_DIVISION};
    const std::span<const int> Grundrechenarten(Alle);
    const std::string& Art = Training.Trainingsart;
    if (Training.Modus == "Wettbewerb" || Art == "Grundrechenarten")
        return Grundrechenarten;
    if (Art == "Addition")
        return Grundrechenarten.subspan(0, 1);
    if (Art == "Subtraktion")
        return Grundrechenarten.subspan(1, 1);
    if (Art == "Multiplikation")
        return Grundrechenarten.subspan(2, 1);
    if (Art == "Division")
        return Grundrechenarten.subspan(3, 1);
    if (Art == "Strichrechnung")
        return Grundrechenarten.subspan(0, 2);
    return Grundrechenarten.subspan(2, 2);
}

// Operatoren: GibMirZiehbareOperatoren, asked once per posed task rather than in every pass.
void TRechentrainer::LoseOperator(std::span<const int> Operatoren) {
    Aufgabe.OperatorWert =
        Operatoren.size() == 1
            ? Operatoren.front()
            : Operatoren.front() + Zufall.ZieheUnter(static_cast<int>(Operatoren.size()));
}

void TRechentrainer::LoseZahlen() {
    const int L = Training.Level;
    int U = 0;
    int V = 0;
    if (Aufgabe.OperatorWert == OP_ADDITION || Aufgabe.OperatorWert == OP_SUBTRAKTION) {
        U = Zufall.ZieheUnter(GibMirStrichMax(L) - GibMirStrichMin(L));
        V = Zufall.ZieheUnter(GibMirStrichMax(L) - GibMirStrichMin(L));
    } else {
        U = Zufall.ZieheUnter(GibMirPunktMax(L, Training.Kommazahlen) - GibMirPunktMin(L));
        V = Zufall.ZieheUnter(GibMirPunktMax(L, false) - GibMirPunktMin(L));
    }
    SetzeZahlen(U, V);
}

// Operands from their offsets above the level minimum; with decimal numbers the first
// operand, and for addition and subtraction the second as well, is divided by 10.
void TRechentrainer::SetzeZahlen(int U, int V) {
    const int L = Training.Level;
    const bool Strich =
        Aufgabe.OperatorWert == OP_ADDITION || Aufgabe.OperatorWert == OP_SUBTRAKTION;
    const int Min = Strich ? GibMirStrichMin(L) : GibMirPunktMin(L);
    Aufgabe.Zahl[0] = Min + U;
    Aufgabe.Zahl[1] = Min + V;
    if (Training.Kommazahlen) {
        Aufgabe.Zahl[0] /= 10.0;
        if (Strich)
            Aufgabe.Zahl[1] /= 10.0;
    }
    Gezogen = {Aufgabe.OperatorWert, U, V, L, Training.Kommazahlen};
}

void TRechentrainer::StelleRechenoperator(char RechenOp) {
    Fenster.SetzeLabel(TLabel::Label2, std::string(1, RechenOp));
    Aufgabe.Op = RechenOp;
}

// Shapes the drawn operands into the task as shown, notes its sign in Aufgabe.Op and returns
// its operator's tree. The sign reaches Label2 once the task is chosen (StelleRechnung).
TBinaerbaum* TRechentrainer::FormeRechnung() {
    auto& Zahl = Aufgabe.Zahl;
    switch (Aufgabe.OperatorWert) {
    case OP_ADDITION:
        Aufgabe.Ergebnis = Zahl[0] + Zahl[1];
        Aufgabe.Op = '+';
        return Aufgabe.ABaum.get();
    case OP_SUBTRAKTION:
        if (Zahl[0] < Zahl[1]) {
            const double Tausch = Zahl[0];
            Zahl[0] = Zahl[1];
            Zahl[1] = Tausch;
        }
        Aufgabe.Ergebnis = Zahl[0] - Zahl[1];
        Aufgabe.Op = '-';
        return Aufgabe.SBaum.get();
    case OP_MULTIPLIKATION:
        Aufgabe.Ergebnis = Zahl[0] * Zahl[1];
        Aufgabe.Op = '*';
        return Aufgabe.MBaum.get();
    default:
        Aufgabe.Ergebnis = Zahl[0];
        Zahl[0] = Zahl[0] * Zahl[1];
        Aufgabe.Op = ':';
        return Aufgabe.DBaum.get();
    }
}

std::int64_t TRechentrainer::GibMirPoolgroesse(int OperatorWert) const {
    const int L = Training.Level;
    if (OperatorWert == OP_ADDITION || OperatorWert == OP_SUBTRAKTION) {
        const std::int64_t n = GibMirStrichMax(L) - GibMirStrichMin(L);
        return OperatorWert == OP_ADDITION ? n * n : n * (n + 1) / 2;
    }
    return std::int64_t{GibMirPunktMax(L, Training.Kommazahlen) - GibMirPunktMin(L)} *
           (GibMirPunktMax(L, false) - GibMirPunktMin(L));
}

std::int64_t TRechentrainer::GibMirPoolIndex(int OperatorWert, int U, int V) const {
    const int L = Training.Level;
    switch (OperatorWert) {
    case OP_ADDITION:
        return std::int64_t{U} * (GibMirStrichMax(L) - GibMirStrichMin(L)) + V;
    case OP_SUBTRAKTION:
        return DreiecksIndex(std::max(U, V), std::min(U, V));
    default:
        return std::int64_t{U} * (GibMirPunktMax(L, false) - GibMirPunktMin(L)) + V;
    }
}

bool TRechentrainer::AlleGeloest(std::span<const int> Operatoren) const {
    for (const int Op : Operatoren)
        if (static_cast<std::int64_t>(Geloest[Op - 1].size()) < GibMirPoolgroesse(Op))
            return false;
    return true;
}

// Picks the task uniformly among the open tasks of the drawable operators, with one draw.
// The draw takes an int bound, so with more than 2^31 - 1 open tasks (only the largest pools
// at level 10, where 1000 rejections in a row do not happen in practice) the pick is limited
// to the first 2^31 - 1 of them.
void TRechentrainer::WaehleOffeneRechnung() {
    const std::span<const int> Operatoren = GibMirZiehbareOperatoren();
    std::int64_t Offen = 0;
    for (const int Op : Operatoren)
        Offen += GibMirPoolgroesse(Op) - static_cast<std::int64_t>(Geloest[Op - 1].size());
    std::int64_t k = Zufall.ZieheUnter(
        static_cast<int>(std::min<std::int64_t>(Offen, std::numeric_limits<int>::max())));
    for (const int Op : Operatoren) {
        const std::int64_t OffenOp =
            GibMirPoolgroesse(Op) - static_cast<std::int64_t>(Geloest[Op - 1].size());
        if (k >= OffenOp) {
            k -= OffenOp;
            continue;
        }
        const std::int64_t Index = GibMirOffenenIndex(Geloest[Op - 1], k);
        std::int64_t U = 0;
        std::int64_t V = 0;
        if (Op == OP_SUBTRAKTION) {
            U = static_cast<std::int64_t>(
                (std::sqrt(8.0 * static_cast<double>(Index) + 1.0) - 1.0) / 2.0);
            while (DreiecksIndex(U + 1, 0) <= Index)
                ++U;
            while (DreiecksIndex(U, 0) > Index)
                --U;
            V = Index - DreiecksIndex(U, 0);
        } else {
            const int L = Training.Level;
            const std::int64_t Spalten = Op == OP_ADDITION
                                             ? GibMirStrichMax(L) - GibMirStrichMin(L)
                                             : GibMirPunktMax(L, false) - GibMirPunktMin(L);
            U = Index / Spalten;
            V = Index % Spalten;
        }
        Aufgabe.OperatorWert = Op;
        SetzeZahlen(static_cast<int>(U), static_cast<int>(V));
        FormeRechnung();
        return;
    }
}

// Draws until the task was not answered right yet in this exercise. The tree answers at
// hundredths and can miss a division whose dividend equals another's only at hundredths, so
// the set of solved pool indices is asked as well. Drawing stays bounded: when every task the
// mode can draw is solved the exercise ends as a normal end, and after
// MAX_VERWORFENE_DURCHGAENGE rejected draws the task is picked among the open ones.
//
// A pass costs two draws and one lookup in the solved set; the tree is searched only for a
// task the set does not hold (both are plain lookups, so the order does not change the
// outcome). Late in an exercise most draws are rejected, so a pass must stay cheap: the
// drawable operators are looked up once per task, and Label2 is set once, with the sign of
// the last pass, which is the one that stays.
void TRechentrainer::StelleRechnung() {
    if (Training.Modus == MODUS_FEHLER_UEBEN) {
        StelleUebungsaufgabe();
        return;
    }
    const std::span<const int> Operatoren = GibMirZiehbareOperatoren();
    if (AlleGeloest(Operatoren)) {
        BeendeUebung();
        return;
    }
    for (int Durchgang = 0;; ++Durchgang) {
        if (Durchgang == MAX_VERWORFENE_DURCHGAENGE) {
            WaehleOffeneRechnung();
            break;
        }
        LoseOperator(Operatoren);
        LoseZahlen();
        const std::int64_t Index = GibMirPoolIndex(Aufgabe.OperatorWert, Gezogen.U, Gezogen.V);
        const TBinaerbaum* Baum = FormeRechnung();
        if (EnthaeltIndex(Geloest[Aufgabe.OperatorWert - 1], Index))
            continue;
        if (!Baum || !Baum->Existiert(Aufgabe.Zahl[0], Aufgabe.Zahl[1]))
            break;
    }
    StelleRechenoperator(Aufgabe.Op);
    InitialisiereRechnung();
}

void TRechentrainer::InitialisiereRechnung() {
    Fenster.SetzeLabel(TLabel::Label1, FormatiereZahl(Aufgabe.Zahl[0], Umgebung.Regional));
    Fenster.SetzeLabel(TLabel::Label3, FormatiereZahl(Aufgabe.Zahl[1], Umgebung.Regional));
    Training.VerbleibendeSekunden = Training.DauerProRechnung;
    ++Training.AnzahlAufgaben;
    Fenster.SetzeLabel(TLabel::Label12, std::to_string(Training.AnzahlAufgaben));
    Fenster.SetzeLabel(TLabel::Label8, std::to_string(Training.VerbleibendeSekunden));
    AufgabeGestellt = Stoppuhr();
}

std::string TRechentrainer::GibMirAufgabenText() const {
    return FormatiereZahl(Aufgabe.Zahl[0], Umgebung.Regional) + ' ' + Aufgabe.Op + ' ' +
           FormatiereZahl(Aufgabe.Zahl[1], Umgebung.Regional);
}

void TRechentrainer::PruefeErgebnis() {
    const auto Geurteilt = Stoppuhr();
    const std::string AufgabenText = GibMirAufgabenText();
    // Operands have at most one decimal, so the exact result has at most two: rounded to
    // hundredths, the binary sum or difference (44,2 - 37,3 = 6.900000000000006) shows as the
    // pupil computes it, everywhere it is shown, and is what an answer is compared with.
    Aufgabe.Ergebnis = RundeHundertstel(Aufgabe.Ergebnis);
    const std::string Richtig = FormatiereZahl(Aufgabe.Ergebnis, Umgebung.Regional);
    const std::string ErgebnisText = AufgabenText + " = " + Richtig;
    const std::string Eingabe = Fenster.LiesEingabe();
    TUrteil Urteil = TUrteil::ZeitAus;
    if (Eingabe.empty()) {
        Fenster.SetzeLabel(TLabel::Label4, "Zeit aus, " + ErgebnisText);
        Bericht->ErgaenzeEintrag(AufgabenText, NICHT_GELOEST, Richtig);
    } else {
        double Ergebnis = 0.0;
        const bool ErfolgreicheUmwandlung = LiesZahl(Eingabe, Umgebung.Regional, Ergebnis);
        Ergebnis = RundeHundertstel(Ergebnis);
        if (!ErfolgreicheUmwandlung) {
            Urteil = TUrteil::Unlesbar;
            Fenster.SetzeLabel(TLabel::Label4, "Fehlerhafte Eingabe, " + ErgebnisText);
        } else if (Ergebnis == Aufgabe.Ergebnis) {
            Urteil = TUrteil::Richtig;
            RichtigesErgebnis();
        } else {
            Urteil = TUrteil::Falsch;
            Fenster.SetzeLabel(TLabel::Label4, "Falsch, " + ErgebnisText);
            FalschesErgebnis();
        }
        Bericht->ErgaenzeEintrag(AufgabenText, Eingabe, Richtig);
    }
    MerkeAufgabe(Eingabe, Urteil, Geurteilt);
    if (Training.Modus == MODUS_FEHLER_UEBEN &&
        (Urteil != TUrteil::Richtig || Aufgaben.back().Millisekunden > FLUESSIG_MS))
        Warteschlange.push_back(GestellteUebung);
    Fenster.SetzeLabel(TLabel::Label6, FormatiereZahl(Training.Punkte, Umgebung.Regional));
    Fenster.LeereEingabe();
    StelleRechnung();
}

void TRechentrainer::RichtigesErgebnis() {
    ErgaenzeBaum(true);
    MerkeGeloest();
    Fenster.SetzeLabel(TLabel::Label4, "Bravo, richtig!");
    const std::int64_t Produkt =
        std::int64_t{Training.Level} * FAKTOR_LEVEL_PUNKTE * Training.Kommafaktor;
    const double NeuePunkte = Runden(static_cast<double>(Produkt) / Training.DauerProRechnung, 1);
    Training.Punkte += NeuePunkte;
    ++Training.AnzahlKorrekt;
    Fenster.SetzeLabel(TLabel::Label14, std::to_string(Training.AnzahlKorrekt));
}

void TRechentrainer::FalschesErgebnis() {
    ErgaenzeBaum(false);
    const std::int64_t Produkt =
        std::int64_t{Training.Level} * FAKTOR_LEVEL_PUNKTE * Training.Kommafaktor * 2;
    const double AbzugPunkte = Runden(static_cast<double>(Produkt) / Training.DauerProRechnung, 1);
    if (Training.Punkte >= AbzugPunkte)
        Training.Punkte -= AbzugPunkte;
    else
        Training.Punkte = 0.0;
}

void TRechentrainer::ErgaenzeBaum(bool Richtig) {
    std::unique_ptr<TBinaerbaum>* Baum = nullptr;
    switch (Aufgabe.Op) {
    case '+':
        Baum = &Aufgabe.ABaum;
        break;
    case '-':
        Baum = &Aufgabe.SBaum;
        break;
    case '*':
        Baum = &Aufgabe.MBaum;
        break;
    case ':':
        Baum = &Aufgabe.DBaum;
        break;
    default:
        return;
    }
    if (!*Baum)
        *Baum = std::make_unique<TBinaerbaum>(Aufgabe.Zahl[0], Aufgabe.Zahl[1], Richtig);
    else
        (*Baum)->FuegeZahlEin(Aufgabe.Zahl[0], Aufgabe.Zahl[1], Richtig);
}

bool TRechentrainer::InitFehleruebung(const std::string& Name, int Level, int DauerProAufgabe,
                                      const std::string& Trainingsart, int Gesamtdauer,
                                      const std::vector<TUebungsaufgabe>& Kasten) {
    Uebungsrechnungen.clear();
    for (const TUebungsaufgabe& Eintrag : Kasten) {
        TUebungsrechnung Rechnung;
        const std::string& Op = Eintrag.Operator;
        Rechnung.OperatorWert = Op == "+"   ? OP_ADDITION
                                : Op == "-" ? OP_SUBTRAKTION
                                : Op == "*" ? OP_MULTIPLIKATION
                                : Op == ":" ? OP_DIVISION
                                            : 0;
        if (Rechnung.OperatorWert == 0 ||
            !LiesZahl(Eintrag.Zahl1, Umgebung.Regional, Rechnung.Zahl1) ||
            !LiesZahl(Eintrag.Zahl2, Umgebung.Regional, Rechnung.Zahl2))
            continue;
        const double Ergebnis = Rechne(Rechnung.OperatorWert, Rechnung.Zahl1, Rechnung.Zahl2);
        if (std::isfinite(Rechnung.Zahl1) && std::isfinite(Rechnung.Zahl2) &&
            std::isfinite(Ergebnis))
            Uebungsrechnungen.push_back(Rechnung);
    }
    if (Uebungsrechnungen.empty())
        return false;
    InitTraining(Name, Level, DauerProAufgabe, MODUS_FEHLER_UEBEN, Trainingsart, Gesamtdauer,
                 false);
    return true;
}

// Poses the next task of the box as it was shown, or ends the exercise when none is left.
void TRechentrainer::StelleUebungsaufgabe() {
    if (Warteschlange.empty()) {
        BeendeUebung();
        return;
    }
    GestellteUebung = Warteschlange.front();
    Warteschlange.pop_front();
    const TUebungsrechnung& Rechnung = Uebungsrechnungen[GestellteUebung];
    Aufgabe.OperatorWert = Rechnung.OperatorWert;
    Aufgabe.Zahl = {Rechnung.Zahl1, Rechnung.Zahl2};
    // No pool index: the task counts for no pool of drawn tasks (MerkeGeloest).
    Gezogen = {0, 0, 0, 0, false};
    Aufgabe.Ergebnis = Rechne(Rechnung.OperatorWert, Rechnung.Zahl1, Rechnung.Zahl2);
    Aufgabe.Op = "+-*:"[Rechnung.OperatorWert - 1];
    StelleRechenoperator(Aufgabe.Op);
    InitialisiereRechnung();
}

// Remembers the judged task as the window showed it.
void TRechentrainer::MerkeAufgabe(const std::string& Eingabe, TUrteil Urteil,
                                  std::chrono::steady_clock::time_point Geurteilt) {
    TAufgabenEintrag Eintrag;
    Eintrag.Operator = std::string(1, Aufgabe.Op);
    Eintrag.Zahl1 = FormatiereZahl(Aufgabe.Zahl[0], Umgebung.Regional);
    Eintrag.Zahl2 = FormatiereZahl(Aufgabe.Zahl[1], Umgebung.Regional);
    Eintrag.Antwort = Eingabe;
    Eintrag.Urteil = Urteil;
    // A clock that went back (a test's, never the steady one) counts as no time at all.
    Eintrag.Millisekunden = std::max<std::int64_t>(
        0,
        std::chrono::duration_cast<std::chrono::milliseconds>(Geurteilt - AufgabeGestellt).count());
    Aufgaben.push_back(std::move(Eintrag));
}

// Counts the task on screen as solved, unless it was drawn for another level or decimal
// setting (InitTraining while running): then it lies outside the current pools.
void TRechentrainer::MerkeGeloest() {
    if (Gezogen.OperatorWert != Aufgabe.OperatorWert || Gezogen.Level != Training.Level ||
        Gezogen.Kommazahlen != Training.Kommazahlen || Gezogen.OperatorWert < OP_ADDITION ||
        Gezogen.OperatorWert > OP_DIVISION)
        return;
    FuegeIndexEin(Geloest[Gezogen.OperatorWert - 1],
                  GibMirPoolIndex(Gezogen.OperatorWert, Gezogen.U, Gezogen.V));
}

void TRechentrainer::Button1Click() {
    if (Laeuft)
        return;
    Zufall.Initialisiere();
    Aufgabe.Zahl.assign(2, 0.0);
    Training.Punkte = 0.0;
    Fenster.SetzeLabel(TLabel::Label6, "0");
    Fenster.SetzeLabel(TLabel::Label14, "");
    Fenster.SetzeStartAktiv(false);
    Training.AnzahlAufgaben = 0;
    Training.AnzahlKorrekt = 0;
    Bericht = std::make_unique<TBericht>(Umgebung, Training.Level, Training.DauerProRechnung,
                                         "Rechnen", Training.SpielerName, Training.Kommazahlen);
    Aufgaben.clear();
    Warteschlange.clear();
    for (std::size_t i = 0; i < Uebungsrechnungen.size(); ++i)
        Warteschlange.push_back(i);
    Uebungsangaben = {
        Training.SpielerName, {}, Training.Level, Training.DauerProRechnung, Training.Kommazahlen};
    Fenster.SetzeTimerAktiv(true);
    Aufgabe.AktuelleDauer = 0;
    Fenster.SetzeEingabeAktiv(true);
    Fenster.FokussiereEingabe();
    Laeuft = true;
    StelleRechnung();
}

void TRechentrainer::Button2Click() {
    Fenster.SetzeTimerAktiv(false);
    // A practice's answers given so far count: the box is made of every answer.
    if (Laeuft && Training.Modus == MODUS_FEHLER_UEBEN)
        SpeichereUebungsaufgaben();
    Laeuft = false;
    Fenster.SetzeStartAktiv(true);
    Bericht.reset();
    Fenster.Schliesse();
}

void TRechentrainer::Button3Click() {
    // Without a running exercise there is no task to judge.
    if (!Laeuft)
        return;
    Fenster.FokussiereEingabe();
    PruefeErgebnis();
}

void TRechentrainer::Edit1KeyPress(char Key) {
    if (Key == EINGABETASTE && Laeuft)
        PruefeErgebnis();
}

void TRechentrainer::Timer1Timer() {
    // A tick still queued when the timer was switched off changes nothing.
    if (!Laeuft)
        return;
    --Training.VerbleibendeSekunden;
    Fenster.SetzeLabel(TLabel::Label8, std::to_string(Training.VerbleibendeSekunden));
    ++Aufgabe.AktuelleDauer;
    Fenster.SetzeLabel(TLabel::Label16,
                       std::to_string(Training.Gesamtdauer - Aufgabe.AktuelleDauer));
    if (Aufgabe.AktuelleDauer >= Training.Gesamtdauer)
        BeendeUebung();
    else if (Training.VerbleibendeSekunden == 0)
        PruefeErgebnis();
}

// A failing save of a competition result propagates from SchreibeBericht: the timer stays
// off and the window stays open with Start disabled; Abbruch closes it.
void TRechentrainer::BeendeUebung() {
    Fenster.SetzeTimerAktiv(false);
    Laeuft = false;
    Bericht->SchreibeBericht(Training.AnzahlKorrekt, Training.Modus, Training.Punkte);
    if (Training.Modus == MODUS_FEHLER_UEBEN)
        SpeichereUebungsaufgaben();
    Fenster.SetzeStartAktiv(true);
    Fenster.SetzeEingabeAktiv(false);
    Fenster.Schliesse();
}

// Hands the practice's answers to the record, stamped as a ranking line is at its end.
void TRechentrainer::SpeichereUebungsaufgaben() {
    if (Aufgaben.empty() || !Umgebung.Speicher)
        return;
    Uebungsangaben.Zeitpunkt = FormatiereZeitstempel(Umgebung.Uhr(), Umgebung.Regional);
    Umgebung.Speicher->SpeichereAufgaben(Uebungsangaben, Aufgaben, Umgebung.Dateipfad);
}

} // namespace fribo
