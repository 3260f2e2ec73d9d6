// Fribo: an arithmetic trainer. No command line and no environment: every start begins with
// the setup window's initial contents, or with the class's settings that the teacher keeps in
// the class folder.

#include "ablage/datei.h"
#include "results/aufgabenablage.h"
#include "results/rangliste.h"
#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/programm.h"
#include "widgets/nebenarbeit.h"

int main(int argc, char** argv) {
    fribo::IgnoriereDateigroessenSignal();
    fribo::TFriboAnwendung Anwendung(argc, argv);
    // The regional number and date formats, read once from the process's locale.
    const fribo::TRegionaleEinstellungen Regional = fribo::TRegionaleEinstellungen::AusLocale();
    // The class folder and the outbox, for results and their tasks; it outlives the windows
    // and what runs beside them.
    fribo::TKlassenablage Ablage(
        fribo::Ausgangsordner().toStdString(),
        {fribo::Ranglistenregeln(Regional.Dezimaltrenner), fribo::Aufgabenregeln()});
    int Status = 0;
    {
        fribo::TProgramm Programm(Regional, Ablage);
        // Results an earlier version kept in the local application data move over once (on
        // Windows; elsewhere both folders are the same and nothing happens).
        if (fribo::AlterAusgangsordner() != fribo::Ausgangsordner())
            Programm.Speicherdienst.UebernimmAusgang(fribo::AlterAusgangsordner().toStdString());
        Programm.Starte();
        Status = fribo::TFriboAnwendung::exec();
    }
    // Results still being kept in the outbox are waited for a moment; a save that hangs on a
    // network drive that went away is not: its result is in the outbox, and the next start
    // brings it in.
    return fribo::BeendeNebenarbeit(Status);
}
