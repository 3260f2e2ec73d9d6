#include "results/aufgabenablage.h"

#include "results/aufgabenordner.h"

#include <QDate>

#include <memory>

namespace fribo {

namespace {

// Whether Inhalt holds Block as whole lines: it begins at the start of a line.
bool EnthaeltBlock(std::string_view Inhalt, std::string_view Block) {
    for (std::size_t Stelle = Inhalt.find(Block); Stelle != std::string_view::npos;
         Stelle = Inhalt.find(Block, Stelle + 1))
        if (Stelle == 0 || Inhalt[Stelle - 1] == '\n' || Inhalt[Stelle - 1] == '\r')
            return true;
    return false;
}

// A kept block as the outbox hands it, without its last line feed.
bool IstGueltigerBlock(std::string_view Ohne) {
    if (Ohne.empty() || Ohne.back() != '\r')
        return false;
    std::string Block(Ohne);
    Block += '\n';
    const TGelesenesProtokoll Gelesen = LiesAufgabenprotokoll(Block);
    if (Gelesen.Zeilen.empty() || Gelesen.Beschaedigt > 0)
        return false;
    std::string Wieder;
    for (const TAufgabenZeile& Zeile : Gelesen.Zeilen)
        Wieder += FormatiereAufgaben(Zeile.Uebung, {Zeile.Aufgabe});
    return Wieder == Block;
}

std::string AufgabenFehlen(const std::string& Ranglistenpfad) {
    return "Die Rangliste \"" + Ranglistenpfad +
           "\" fehlt; Fribo legt das Aufgabenprotokoll daneben erst an, wenn sie wieder da ist, "
           "damit die Aufgaben nicht in einem falschen Ordner landen (etwa einem getrennten "
           "Netzlaufwerk).";
}

} // namespace

TAusgangsregeln Aufgabenregeln() {
    TAusgangsregeln Regeln;
    Regeln.Name = AUFGABENEINTRAG;
    Regeln.Art = &Aufgabenart();
    Regeln.IstGueltig = IstGueltigerBlock;
    Regeln.Enthaelt = EnthaeltBlock;
    Regeln.FuegeEin = [](const std::string&, const std::string& Block) -> TNeuerInhalt {
        // The pieces point into Text, which lives as long as the function the layer holds.
        auto Text = std::make_shared<const std::string>(Block);
        return [Text](std::string_view Inhalt, bool Vorhanden) -> std::vector<std::string_view> {
            static constexpr std::string_view ZEILENUMBRUCH = "\r\n";
            if (!Vorhanden || Inhalt.empty())
                return {AUFGABEN_KOPFZEILE, *Text};
            // A last line without its end (torn by another program) stays a line of its own.
            if (Inhalt.back() != '\n' && Inhalt.back() != '\r')
                return {Inhalt, ZEILENUMBRUCH, *Text};
            return {Inhalt, *Text};
        };
    };
    Regeln.Fehlt = AufgabenFehlen;
    return Regeln;
}

TNeuerEintrag AufgabenEintrag(const TUebungsangaben& Uebung,
                              const std::vector<TAufgabenEintrag>& Aufgaben,
                              const std::string& Ranglistenpfad, std::string_view Rechner,
                              std::string_view Datum) {
    return {AUFGABENEINTRAG,
            Aufgaben.empty() ? std::string() : FormatiereAufgaben(Uebung, Aufgaben),
            AufgabendateiFuer(Ranglistenpfad, Rechner, Datum)};
}

std::string HeutigesDatum() {
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

} // namespace fribo
