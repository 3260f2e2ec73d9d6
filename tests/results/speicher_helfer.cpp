// Saves results into one ranking file in a loop, for the test of two processes saving at
// once. Usage: fribo_speicher_helfer <file> <count> <tag>. Result i is named "<tag>-<i>".

#include "gemeinsam/wie_fribo.h"
#include "results/rangliste.h"
#include "support/fehler.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fribo_speicher_helfer <file> <count> <tag>\n";
        return 2;
    }
    fribo::TErgebnisUmgebung Umgebung;
    Umgebung.Regional = fribo::TRegionaleEinstellungen::Deutsch();
    Umgebung.Dateipfad = argv[1];
    fribo::TRangliste Rangliste(Umgebung);
    const int Anzahl = std::atoi(argv[2]);
    const std::string Kennung = argv[3];
    try {
        for (int i = 0; i < Anzahl; ++i) {
            fribo::TDatensatz Datensatz;
            Datensatz.Teilnehmer = Kennung + "-" + std::to_string(i);
            Datensatz.Stufe = 1 + i % 10;
            Datensatz.Erfolgszahl = (i * 37) % 50;
            Datensatz.Quote = (i % 7) * 12.5;
            Datensatz.AnzahlRichtige = i % 3;
            SpeichereWieFribo(Rangliste, Datensatz);
            // A short pause, as between two real competitions, lets the other copy take
            // its turn.
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + i % 3));
        }
    } catch (const fribo::TFehler& Fehler) {
        std::cerr << Fehler.what() << '\n';
        return 1;
    }
    return 0;
}
