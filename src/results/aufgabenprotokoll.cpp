#include "results/aufgabenprotokoll.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace fribo {

const std::string_view AUFGABEN_KOPFZEILE =
    "\xEF\xBB\xBFVersion;Name;Zeitpunkt;Stufe;Sekunden;Kommazahlen;Operator;Zahl1;Zahl2;Antwort;"
    "Urteil;Millisekunden\r\n";

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";
constexpr std::string_view KOPF_ERSTES_FELD = "Version";
constexpr std::int64_t SEKUNDEN_PRO_TAG = 86400;
// A quoted field spans at most this many line breaks; beyond, its opening quote counts as
// torn. It bounds how far one damaged line is read past its end, so reading stays linear.
constexpr int UMBRUECHE_IM_FELD = 8;

// Field indices.
enum : std::size_t {
    F_VERSION,
    F_NAME,
    F_ZEITPUNKT,
    F_STUFE,
    F_SEKUNDEN,
    F_KOMMA,
    F_OPERATOR,
    F_ZAHL1,
    F_ZAHL2,
    F_ANTWORT,
    F_URTEIL,
    F_MS
};

// ---- Writing ----

bool IstSchlichteZahl(std::string_view Text) {
    // After the sign: digits, separators and blanks, at least one digit.
    bool Ziffer = false;
    for (const char c : Text.substr(1)) {
        if (c >= '0' && c <= '9')
            Ziffer = true;
        else if (c != ',' && c != '.' && c != ' ')
            return false;
    }
    return Ziffer;
}

// Whether a spreadsheet would take the text for a formula, or it begins with the mark itself.
bool BrauchtSchutz(std::string_view Text) {
    if (Text.empty())
        return false;
    switch (Text.front()) {
    case '=':
    case '@':
    case '\t':
    case '\'':
        return true;
    case '+':
    case '-':
        return !IstSchlichteZahl(Text);
    default:
        return false;
    }
}

void HaengeFeldAn(std::string& Zeile, std::string_view Text) {
    if (Text.find_first_of(";\"\r\n") == std::string_view::npos) {
        Zeile += Text;
        return;
    }
    Zeile += '"';
    for (const char c : Text) {
        if (c == '"')
            Zeile += '"';
        Zeile += c;
    }
    Zeile += '"';
}

void HaengeTextfeldAn(std::string& Zeile, std::string_view Text) {
    if (BrauchtSchutz(Text)) {
        std::string Geschuetzt = "'";
        Geschuetzt += Text;
        HaengeFeldAn(Zeile, Geschuetzt);
    } else {
        HaengeFeldAn(Zeile, Text);
    }
}

// The name as the ranking line writes it, so that both files name the pupil alike.
std::string NameWieInDerRangliste(std::string_view Name) {
    std::string Ergebnis(Name);
    for (char& Zeichen : Ergebnis) {
        const auto Byte = static_cast<unsigned char>(Zeichen);
        if (Zeichen == ';')
            Zeichen = ',';
        else if (Byte < 0x20 || Byte == 0x7F)
            Zeichen = ' ';
    }
    return Ergebnis;
}

// ---- Reading ----

// The bytes the one-pass split of a line stops at: the field and line ends, and the double
// quote, which sends the line to SpalteZeile.
struct TZeichen {
    bool Besonders[256] = {};
    constexpr TZeichen() {
        for (const char c : {';', '"', '\r', '\n'})
            Besonders[static_cast<unsigned char>(c)] = true;
    }
};
constexpr TZeichen ZEICHEN;

// One line split into fields, the quotes resolved. Spannen: where each field stands in the
// content, quotes included.
struct TRohzeile {
    std::size_t Anfang = 0; // first byte of the line
    std::size_t Ende = 0;   // after its line end
    bool Gelesen = false;   // false: an open quote or a character after a closing quote
    std::vector<std::string_view> Felder; // into the content, or into Puffer when quoted
    std::deque<std::string> Puffer;       // a quoted field's text; a deque keeps it in place
    std::vector<std::pair<std::size_t, std::size_t>> Spannen;
};

// The position after the line break at or after Position (CR LF, LF or CR), or the end.
std::size_t NachDemZeilenende(std::string_view Inhalt, std::size_t Position) {
    const std::size_t Umbruch = Inhalt.find_first_of("\r\n", Position);
    if (Umbruch == std::string_view::npos)
        return Inhalt.size();
    if (Inhalt[Umbruch] == '\r' && Umbruch + 1 < Inhalt.size() && Inhalt[Umbruch + 1] == '\n')
        return Umbruch + 2;
    return Umbruch + 1;
}

// Splits the line that begins at Anfang. A line that does not split ends at its first line
// break, so that one torn quote never swallows the lines after it.
void SpalteZeile(std::string_view Inhalt, std::size_t Anfang, TRohzeile& Zeile) {
    Zeile.Anfang = Anfang;
    Zeile.Spannen.clear();
    std::size_t p = Anfang;
    if (Inhalt.substr(p).starts_with(BOM))
        p += BOM.size();
    const std::size_t n = Inhalt.size();
    for (std::size_t Feld = 0;; ++Feld) {
        if (Zeile.Felder.size() <= Feld)
            Zeile.Felder.emplace_back();
        const std::size_t FeldAnfang = p;
        if (p < n && Inhalt[p] == '"') {
            if (Zeile.Puffer.size() <= Feld)
                Zeile.Puffer.resize(Feld + 1);
            std::string& Text = Zeile.Puffer[Feld];
            Text.clear();
            ++p;
            int Umbrueche = 0;
            for (;;) {
                if (p >= n) {
                    Zeile.Gelesen = false;
                    Zeile.Ende = NachDemZeilenende(Inhalt, Anfang);
                    return;
                }
                const char c = Inhalt[p];
                if (c == '"') {
                    if (p + 1 < n && Inhalt[p + 1] == '"') {
                        Text += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                const bool Umbruch =
                    c == '\n' || (c == '\r' && !(p + 1 < n && Inhalt[p + 1] == '\n'));
                if (Umbruch && ++Umbrueche > UMBRUECHE_IM_FELD) {
                    Zeile.Gelesen = false;
                    Zeile.Ende = NachDemZeilenende(Inhalt, Anfang);
                    return;
                }
                Text += c;
                ++p;
            }
            Zeile.Felder[Feld] = Text;
            if (p < n && Inhalt[p] != ';' && Inhalt[p] != '\r' && Inhalt[p] != '\n') {
                Zeile.Gelesen = false;
                Zeile.Ende = NachDemZeilenende(Inhalt, Anfang);
                return;
            }
        } else {
            std::size_t Stop = p;
            while (Stop < n && Inhalt[Stop] != ';' && Inhalt[Stop] != '\r' && Inhalt[Stop] != '\n')
                ++Stop;
            Zeile.Felder[Feld] = Inhalt.substr(p, Stop - p);
            p = Stop;
        }
        Zeile.Spannen.emplace_back(FeldAnfang, p);
        if (p < n && Inhalt[p] == ';') {
            ++p;
            continue;
        }
        Zeile.Felder.resize(Feld + 1);
        Zeile.Gelesen = true;
        Zeile.Ende = p < n ? NachDemZeilenende(Inhalt, p) : n;
        return;
    }
}

// Calls Besuche(Zeile) for every line that is not empty, in content order.
template <class TBesucher> void FuerJedeRohzeile(std::string_view Inhalt, TBesucher&& Besuche) {
    TRohzeile Zeile;
    std::size_t p = 0;
    while (p < Inhalt.size()) {
        if (Inhalt[p] == '\r' || Inhalt[p] == '\n') {
            ++p;
            continue;
        }
        SpalteZeile(Inhalt, p, Zeile);
        Besuche(Zeile);
        p = Zeile.Ende;
    }
}

bool IstKopfzeile(const TRohzeile& Zeile) {
    return Zeile.Gelesen && Zeile.Felder[F_VERSION] == KOPF_ERSTES_FELD;
}

template <class T> bool LiesGanz(std::string_view Text, T& Wert) {
    const char* Ende = Text.data() + Text.size();
    const auto [Stelle, Fehler] = std::from_chars(Text.data(), Ende, Wert);
    return Fehler == std::errc{} && Stelle == Ende;
}

std::string_view OhneSchutz(std::string_view Text) {
    if (!Text.empty() && Text.front() == '\'')
        Text.remove_prefix(1);
    return Text;
}

// Whether Text is Wort. With the length known while compiling, the comparison is a few
// instructions in place of a call to memcmp (which took a tenth of the reader's time).
template <std::size_t N> bool IstWort(std::string_view Text, const char (&Wort)[N]) {
    return Text.size() == N - 1 && std::memcmp(Text.data(), Wort, N - 1) == 0;
}

bool LiesUrteil(std::string_view Text, TUrteil& Urteil) {
    if (IstWort(Text, "richtig"))
        Urteil = TUrteil::Richtig;
    else if (IstWort(Text, "falsch"))
        Urteil = TUrteil::Falsch;
    else if (IstWort(Text, "unlesbar"))
        Urteil = TUrteil::Unlesbar;
    else if (IstWort(Text, "Zeit aus"))
        Urteil = TUrteil::ZeitAus;
    else
        return false;
    return true;
}

bool IstOperator(std::string_view Text) {
    return Text.size() == 1 &&
           (Text[0] == '+' || Text[0] == '-' || Text[0] == '*' || Text[0] == ':');
}

// The fields up to Kommazahlen, which all tasks of an exercise share. F: the first fields of a
// line that split.
bool LiesUebung(const std::string_view* F, TAufgabenAnsicht& Zeile) {
    if (!LiesGanz(F[F_VERSION], Zeile.Version) || Zeile.Version < 1 ||
        !LiesGanz(F[F_STUFE], Zeile.Stufe) || !LiesGanz(F[F_SEKUNDEN], Zeile.Sekunden) ||
        F[F_NAME].empty())
        return false;
    if (IstWort(F[F_KOMMA], "ja"))
        Zeile.Kommazahlen = true;
    else if (IstWort(F[F_KOMMA], "nein"))
        Zeile.Kommazahlen = false;
    else
        return false;
    Zeile.Name = OhneSchutz(F[F_NAME]);
    Zeile.Zeitpunkt = F[F_ZEITPUNKT];
    return true;
}

// The task's fields after them, Zeile.Version read. Anzahl: how many fields the line has (at
// least as many as F holds, or more).
bool LiesEintrag(const std::string_view* F, std::size_t Anzahl, TAufgabenAnsicht& Zeile) {
    if (Anzahl < AUFGABEN_FELDER ||
        (Zeile.Version == AUFGABEN_VERSION && Anzahl != AUFGABEN_FELDER))
        return false;
    if (!LiesGanz(F[F_MS], Zeile.Millisekunden) || Zeile.Millisekunden < 0 ||
        !IstOperator(F[F_OPERATOR]) || F[F_ZAHL1].empty() || F[F_ZAHL2].empty() ||
        !LiesUrteil(F[F_URTEIL], Zeile.Urteil))
        return false;
    Zeile.Operator = F[F_OPERATOR];
    Zeile.Zahl1 = F[F_ZAHL1];
    Zeile.Zahl2 = F[F_ZAHL2];
    Zeile.Antwort = OhneSchutz(F[F_ANTWORT]);
    return true;
}

bool LiesAufgabe(const std::string_view* F, std::size_t Anzahl, TAufgabenAnsicht& Zeile) {
    return Anzahl >= AUFGABEN_FELDER && LiesUebung(F, Zeile) && LiesEintrag(F, Anzahl, Zeile);
}

// The name field of a line that splits and is no column name line; nullptr otherwise.
const std::string_view* NameDerZeile(const TRohzeile& Zeile) {
    if (!Zeile.Gelesen || IstKopfzeile(Zeile) || Zeile.Felder.size() <= F_NAME)
        return nullptr;
    return &Zeile.Felder[F_NAME];
}

bool NameStimmt(const TRohzeile& Zeile, std::string_view Name) {
    const std::string_view* Feld = NameDerZeile(Zeile);
    if (!Feld)
        return false;
    const std::string_view Text = *Feld;
    return (!Text.empty() && Text.front() == '\'' ? Text.substr(1) : Text) == Name;
}

std::int64_t TagVon(std::int64_t Sekunden) {
    std::int64_t Tag = Sekunden / SEKUNDEN_PRO_TAG;
    if (Sekunden % SEKUNDEN_PRO_TAG < 0)
        --Tag;
    return Tag;
}

} // namespace

std::string_view BenenneUrteil(TUrteil Urteil) {
    switch (Urteil) {
    case TUrteil::Richtig:
        return "richtig";
    case TUrteil::Falsch:
        return "falsch";
    case TUrteil::Unlesbar:
        return "unlesbar";
    case TUrteil::ZeitAus:
        return "Zeit aus";
    }
    return "falsch";
}

std::string_view LiesStempelDerRanglistenzeile(std::string_view Ranglistenzeile) {
    if (const std::size_t Ende = Ranglistenzeile.find(ZEILENENDE); Ende != std::string_view::npos)
        Ranglistenzeile = Ranglistenzeile.substr(0, Ende);
    for (int Feld = 0; Feld < 5; ++Feld) {
        const std::size_t Trenner = Ranglistenzeile.find(';');
        if (Trenner == std::string_view::npos)
            return {};
        Ranglistenzeile.remove_prefix(Trenner + 1);
    }
    return Ranglistenzeile.substr(0, Ranglistenzeile.find(';'));
}

std::string FormatiereAufgaben(const TUebungsangaben& Uebung,
                               const std::vector<TAufgabenEintrag>& Aufgaben) {
    // Everything before the operator is the same in every line of the exercise.
    std::string Anfang = std::to_string(AUFGABEN_VERSION);
    Anfang += ';';
    HaengeTextfeldAn(Anfang, NameWieInDerRangliste(Uebung.Name));
    Anfang += ';';
    HaengeFeldAn(Anfang, Uebung.Zeitpunkt);
    Anfang += ';';
    Anfang += std::to_string(Uebung.Stufe);
    Anfang += ';';
    Anfang += std::to_string(Uebung.Sekunden);
    Anfang += Uebung.Kommazahlen ? ";ja;" : ";nein;";
    std::string Text;
    Text.reserve(Aufgaben.size() * (Anfang.size() + 40));
    for (const TAufgabenEintrag& Aufgabe : Aufgaben) {
        Text += Anfang;
        HaengeFeldAn(Text, Aufgabe.Operator);
        Text += ';';
        HaengeFeldAn(Text, Aufgabe.Zahl1);
        Text += ';';
        HaengeFeldAn(Text, Aufgabe.Zahl2);
        Text += ';';
        HaengeTextfeldAn(Text, Aufgabe.Antwort);
        Text += ';';
        Text += BenenneUrteil(Aufgabe.Urteil);
        Text += ';';
        Text += std::to_string(Aufgabe.Millisekunden);
        Text += "\r\n";
    }
    return Text;
}

std::size_t FuerJedeAufgabe(std::string_view Inhalt,
                            const std::function<void(const TAufgabenAnsicht&)>& Besuche) {
    std::size_t Beschaedigt = 0;
    TAufgabenAnsicht Ansicht;
    TRohzeile Roh; // for a line with a double quote
    // Nearly every line holds no double quote: it is split in one pass over its bytes, straight
    // into views of the content (with the comparisons below without memcmp, the reader over 10^7
    // lines: 0.43 s from 0.76 s). A line with a quote anywhere goes to SpalteZeile, which reads
    // every line alike.
    std::array<std::string_view, AUFGABEN_FELDER> Felder;
    // The bytes up to the operator of the last line handed over, when it was split here and no
    // line that did not read came after it: a line that begins with the same bytes is of the
    // same exercise, whose fields are neither split nor read again (the reader over 10^7
    // lines: 0.28 s from 0.43 s).
    std::string_view Uebung;
    const char* const Ende = Inhalt.data() + Inhalt.size();
    const char* p = Inhalt.data();
    while (p < Ende) {
        if (*p == '\r' || *p == '\n') {
            ++p;
            continue;
        }
        const char* Zeile = p;
        if (Ende - p >= static_cast<std::ptrdiff_t>(BOM.size()) &&
            std::string_view(p, BOM.size()) == BOM)
            p += BOM.size();
        const char* const Inhaltsanfang = p;
        std::size_t Anzahl = 0; // fields so far; beyond AUFGABEN_FELDER only counted
        const bool Wie = !Uebung.empty() && static_cast<std::size_t>(Ende - p) > Uebung.size() &&
                         std::memcmp(p, Uebung.data(), Uebung.size()) == 0;
        if (Wie) {
            p += Uebung.size();
            Anzahl = F_OPERATOR;
        }
        const char* Feld = p;
        bool Zitat = false;
        for (;; ++p) {
            if (p < Ende && !ZEICHEN.Besonders[static_cast<unsigned char>(*p)])
                continue;
            if (p < Ende && *p == '"') {
                Zitat = true;
                break;
            }
            if (Anzahl < Felder.size())
                Felder[Anzahl] = std::string_view(Feld, static_cast<std::size_t>(p - Feld));
            ++Anzahl;
            if (p < Ende && *p == ';') {
                Feld = p + 1;
                continue;
            }
            break; // at the line break or the end
        }
        bool Gelesen;
        if (Zitat) {
            const auto Anfang = static_cast<std::size_t>(Zeile - Inhalt.data());
            SpalteZeile(Inhalt, Anfang, Roh);
            p = Inhalt.data() + Roh.Ende;
            Uebung = {};
            if (!Roh.Gelesen) {
                ++Beschaedigt;
                continue;
            }
            if (IstKopfzeile(Roh))
                continue;
            Gelesen = LiesAufgabe(Roh.Felder.data(), Roh.Felder.size(), Ansicht);
            Ansicht.WieVorher = false;
        } else {
            if (p < Ende && *p == '\r' && p + 1 < Ende && p[1] == '\n')
                ++p;
            if (p < Ende)
                ++p;
            if (Wie) {
                Gelesen = LiesEintrag(Felder.data(), Anzahl, Ansicht);
            } else {
                if (Felder[F_VERSION] == KOPF_ERSTES_FELD)
                    continue;
                Gelesen = LiesAufgabe(Felder.data(), Anzahl, Ansicht);
                if (Gelesen)
                    Uebung = std::string_view(
                        Inhaltsanfang,
                        static_cast<std::size_t>(Felder[F_OPERATOR].data() - Inhaltsanfang));
            }
            Ansicht.WieVorher = Wie;
        }
        if (Gelesen) {
            Besuche(Ansicht);
        } else {
            ++Beschaedigt;
            Uebung = {};
        }
    }
    return Beschaedigt;
}

TAufgabenZeile TAufgabenAnsicht::Kopiere() const {
    return {{std::string(Name), std::string(Zeitpunkt), Stufe, Sekunden, Kommazahlen},
            {std::string(Operator), std::string(Zahl1), std::string(Zahl2), std::string(Antwort),
             Urteil, Millisekunden},
            Version};
}

TGelesenesProtokoll LiesAufgabenprotokoll(std::string_view Inhalt) {
    TGelesenesProtokoll Ergebnis;
    Ergebnis.Beschaedigt = FuerJedeAufgabe(Inhalt, [&](const TAufgabenAnsicht& Ansicht) {
        Ergebnis.Zeilen.push_back(Ansicht.Kopiere());
    });
    return Ergebnis;
}

namespace {

// The content without the lines for which Weg says so; every other line byte for byte.
TProtokollaenderung EntferneZeilen(std::string_view Inhalt,
                                   const std::function<bool(const TRohzeile&)>& Weg) {
    TProtokollaenderung Ergebnis;
    Ergebnis.Inhalt.reserve(Inhalt.size());
    std::size_t Kopiert = 0;
    FuerJedeRohzeile(Inhalt, [&](const TRohzeile& Zeile) {
        if (!Weg(Zeile))
            return;
        Ergebnis.Inhalt.append(Inhalt.substr(Kopiert, Zeile.Anfang - Kopiert));
        Ergebnis.Entfernt.emplace_back(Inhalt.substr(Zeile.Anfang, Zeile.Ende - Zeile.Anfang));
        Kopiert = Zeile.Ende;
        ++Ergebnis.Anzahl;
    });
    Ergebnis.Inhalt.append(Inhalt.substr(Kopiert));
    return Ergebnis;
}

} // namespace

TProtokollaenderung LoescheAufgabenVon(std::string_view Inhalt, std::string_view Name) {
    return EntferneZeilen(Inhalt,
                          [Name](const TRohzeile& Zeile) { return NameStimmt(Zeile, Name); });
}

TProtokollaenderung
LoescheAufgabenDerUebungen(std::string_view Inhalt,
                           const std::vector<std::pair<std::string, std::string>>& Uebungen) {
    return EntferneZeilen(Inhalt, [&Uebungen](const TRohzeile& Zeile) {
        if (Zeile.Felder.size() <= F_ZEITPUNKT)
            return false;
        const std::string_view Stempel = Zeile.Felder[F_ZEITPUNKT];
        return std::any_of(Uebungen.begin(), Uebungen.end(), [&](const auto& Uebung) {
            return Stempel == Uebung.second && NameStimmt(Zeile, Uebung.first);
        });
    });
}

TProtokollaenderung BenenneAufgabenUm(std::string_view Inhalt, std::string_view Alt,
                                      std::string_view Neu) {
    TProtokollaenderung Ergebnis;
    std::string NeuesFeld;
    HaengeTextfeldAn(NeuesFeld, NameWieInDerRangliste(Neu));
    Ergebnis.Inhalt.reserve(Inhalt.size());
    std::size_t Kopiert = 0;
    FuerJedeRohzeile(Inhalt, [&](const TRohzeile& Zeile) {
        if (!NameStimmt(Zeile, Alt))
            return;
        const auto [FeldAnfang, FeldEnde] = Zeile.Spannen[F_NAME];
        Ergebnis.Inhalt.append(Inhalt.substr(Kopiert, FeldAnfang - Kopiert));
        Ergebnis.Inhalt += NeuesFeld;
        Ergebnis.Entfernt.emplace_back(Inhalt.substr(Zeile.Anfang, Zeile.Ende - Zeile.Anfang));
        Kopiert = FeldEnde;
        ++Ergebnis.Anzahl;
    });
    Ergebnis.Inhalt.append(Inhalt.substr(Kopiert));
    return Ergebnis;
}

std::vector<TUebungsaufgabe> ErmittleFehlerbox(std::string_view Inhalt, std::string_view Name,
                                               std::int64_t Jetzt, std::string_view Art,
                                               const TDatumsformate& Formate) {
    std::vector<TAufgabenZeile> Eigene;
    FuerJedeAufgabe(Inhalt, [&](const TAufgabenAnsicht& Ansicht) {
        if (Ansicht.Name == Name)
            Eigene.push_back(Ansicht.Kopiere());
    });
    return ErmittleFehlerbox(Eigene, Name, Jetzt, Art, Formate);
}

bool GehoertZurArt(std::string_view Operator, std::string_view Art) {
    if (Art == "Addition")
        return Operator == "+";
    if (Art == "Subtraktion")
        return Operator == "-";
    if (Art == "Multiplikation")
        return Operator == "*";
    if (Art == "Division")
        return Operator == ":";
    if (Art == "Strichrechnung")
        return Operator == "+" || Operator == "-";
    if (Art == "Punktrechnung")
        return Operator == "*" || Operator == ":";
    return true;
}

std::int64_t WandleInSekunden(const std::tm& Zeit) {
    using namespace std::chrono;
    const local_days Tag{year(Zeit.tm_year + 1900) / month(static_cast<unsigned>(Zeit.tm_mon + 1)) /
                         day(1)};
    const local_seconds Moment = Tag + days(Zeit.tm_mday - 1) + hours(Zeit.tm_hour) +
                                 minutes(Zeit.tm_min) + seconds(Zeit.tm_sec);
    return Moment.time_since_epoch().count();
}

std::vector<TUebungsaufgabe> ErmittleFehlerbox(const std::vector<TAufgabenZeile>& Zeilen,
                                               std::string_view Name, std::int64_t Jetzt,
                                               std::string_view Art,
                                               const TDatumsformate& Formate) {
    // The pupil's lines of the kind, with their moments; a stamp is read once per run of
    // lines that share it (an exercise's tasks stand together).
    struct TGelesen {
        std::int64_t Moment;
        std::size_t Index;
    };
    std::vector<TGelesen> Eigene;
    const std::string* LetzterText = nullptr;
    std::int64_t LetzterMoment = KEIN_ZEITPUNKT;
    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        const TAufgabenZeile& Zeile = Zeilen[i];
        if (Zeile.Uebung.Name != Name || !GehoertZurArt(Zeile.Aufgabe.Operator, Art))
            continue;
        if (!LetzterText || *LetzterText != Zeile.Uebung.Zeitpunkt) {
            LetzterText = &Zeile.Uebung.Zeitpunkt;
            LetzterMoment = LiesZeitpunkt(Zeile.Uebung.Zeitpunkt, Formate);
        }
        if (LetzterMoment != KEIN_ZEITPUNKT)
            Eigene.push_back({LetzterMoment, i});
    }
    std::stable_sort(Eigene.begin(), Eigene.end(),
                     [](const TGelesen& a, const TGelesen& b) { return a.Moment < b.Moment; });

    struct TZustand {
        bool ImKasten = false;
        int Fach = 0;
        std::int64_t LetzterTag = std::numeric_limits<std::int64_t>::min();
        std::int64_t LetzteAntwort = 0;
        std::int64_t LetzterFehler = 0;
        std::size_t Index = 0; // a line of the task, for its texts
    };
    std::unordered_map<std::string, TZustand> Zustaende;
    std::string Schluessel;
    for (const TGelesen& Gelesen : Eigene) {
        const TAufgabenEintrag& Aufgabe = Zeilen[Gelesen.Index].Aufgabe;
        Schluessel = Aufgabe.Operator;
        Schluessel += '\n';
        Schluessel += Aufgabe.Zahl1;
        Schluessel += '\n';
        Schluessel += Aufgabe.Zahl2;
        const bool Fluessig =
            Aufgabe.Urteil == TUrteil::Richtig && Aufgabe.Millisekunden <= FLUESSIG_MS;
        if (Fluessig) {
            const auto Gefunden = Zustaende.find(Schluessel);
            if (Gefunden == Zustaende.end() || !Gefunden->second.ImKasten)
                continue;
            TZustand& Z = Gefunden->second;
            Z.LetzteAntwort = Gelesen.Moment;
            const std::int64_t Tag = TagVon(Gelesen.Moment);
            if (Tag > Z.LetzterTag) {
                Z.LetzterTag = Tag;
                if (++Z.Fach >= FAECHER)
                    Z.ImKasten = false;
            }
        } else {
            TZustand& Z = Zustaende[Schluessel];
            Z = TZustand{true,
                         0,
                         std::numeric_limits<std::int64_t>::min(),
                         Gelesen.Moment,
                         Gelesen.Moment,
                         Gelesen.Index};
        }
    }

    std::vector<TUebungsaufgabe> Kasten;
    for (const auto& [_, Z] : Zustaende) {
        if (!Z.ImKasten)
            continue;
        const TAufgabenEintrag& Aufgabe = Zeilen[Z.Index].Aufgabe;
        TUebungsaufgabe Eintrag;
        Eintrag.Operator = Aufgabe.Operator;
        Eintrag.Zahl1 = Aufgabe.Zahl1;
        Eintrag.Zahl2 = Aufgabe.Zahl2;
        Eintrag.Fach = Z.Fach;
        Eintrag.LetzteAntwort = Z.LetzteAntwort;
        Eintrag.LetzterFehler = Z.LetzterFehler;
        Eintrag.Faellig = Z.LetzteAntwort + (std::int64_t{1} << Z.Fach) * SEKUNDEN_PRO_TAG;
        Eintrag.Ueberfaellig = Jetzt - Eintrag.Faellig;
        Kasten.push_back(std::move(Eintrag));
    }
    std::sort(Kasten.begin(), Kasten.end(), [](const TUebungsaufgabe& a, const TUebungsaufgabe& b) {
        return std::tie(a.Faellig, a.LetzterFehler, a.Operator, a.Zahl1, a.Zahl2) <
               std::tie(b.Faellig, b.LetzterFehler, b.Operator, b.Zahl1, b.Zahl2);
    });
    return Kasten;
}

} // namespace fribo
