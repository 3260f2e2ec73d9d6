#pragma once
// Shared pieces of the results tests: a fixed clock, German settings, files in a temporary
// directory and a display that records what it was asked to show.

#include "gemeinsam/dateien.h"
#include "gemeinsam/feste_umgebung.h"
#include "results/anzeige.h"
#include "results/rangliste.h"

#include <QTemporaryDir>

#include <algorithm>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fribo::testhilfen {

inline TDatensatz Ergebnis(std::string Name, int Stufe, int Richtige, int Erfolgszahl,
                           double Quote) {
    TDatensatz Datensatz;
    Datensatz.Teilnehmer = std::move(Name);
    Datensatz.Stufe = Stufe;
    Datensatz.AnzahlRichtige = Richtige;
    Datensatz.Erfolgszahl = Erfolgszahl;
    Datensatz.Quote = Quote;
    return Datensatz;
}

// A temporary directory with the ranking file's path in it.
struct TTestVerzeichnis {
    QTemporaryDir Verzeichnis;
    std::filesystem::path Pfad() const { return Verzeichnis.path().toStdString(); }
    std::string Datei() const { return (Pfad() / "sieger.txt").string(); }
};

// Records every window the results module asks for, in order.
class TAufzeichnendeAnzeige : public TErgebnisAnzeige {
public:
    void ZeigeBericht(const TBerichtTexte& Texte) override {
        Aufrufe.push_back("Bericht");
        Berichte.push_back(Texte);
    }
    void ZeigeRangliste(const std::string& Siegeranzeige) override {
        Aufrufe.push_back("Rangliste");
        Ranglisten.push_back(Siegeranzeige);
    }

    std::vector<std::string> Aufrufe;
    std::vector<TBerichtTexte> Berichte;
    std::vector<std::string> Ranglisten;
};

} // namespace fribo::testhilfen
