// Fribo: an arithmetic trainer. No command line, no environment, no settings file: every
// start begins with the setup window's initial contents.

#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/programm.h"
#include "widgets/nebenarbeit.h"

int main(int argc, char** argv) {
    fribo::TFriboAnwendung Anwendung(argc, argv);
    // The regional number and date formats, read once from the process's locale.
    const fribo::TRegionaleEinstellungen Regional = fribo::TRegionaleEinstellungen::AusLocale();
    int Status = 0;
    {
        fribo::TProgramm Programm(Regional);
        Programm.Starte();
        Status = fribo::TFriboAnwendung::exec();
    }
    // Results still being kept in the outbox are waited for a moment; a save that hangs on a
    // network drive that went away is not: its result is in the outbox, and the next start
    // brings it in.
    return fribo::BeendeNebenarbeit(Status);
}
