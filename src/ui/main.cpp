// Fribo: an arithmetic trainer. No command line, no environment, no settings file: every
// start begins with the setup window's initial contents.

#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/programm.h"

int main(int argc, char** argv) {
    fribo::TFriboAnwendung Anwendung(argc, argv);
    // The regional number and date formats, read once from the process's locale.
    const fribo::TRegionaleEinstellungen Regional = fribo::TRegionaleEinstellungen::AusLocale();
    fribo::TProgramm Programm(Regional);
    Programm.Starte();
    return fribo::TFriboAnwendung::exec();
}
