// fribo-auswertung: the teacher's view of every result stored in a ranking file of Fribo.
//   fribo-auswertung [DATEI]      the window, on DATEI, on sieger.txt here, or a file dialog
//   fribo-auswertung --csv DATEI  every result as CSV on standard output, no window
//   fribo-auswertung --tafel DATEI  the class board on the whole screen, for a projector
//   fribo-auswertung --loesche NAME DATEI, --umbenennen ALT NEU DATEI, --schuljahr DATEI
//                                 the teacher's housekeeping of the file, no window

#include "ablage/datei.h"
#include "evaluation/auswertungsanwendung.h"
#include "evaluation/formauswertung.h"
#include "evaluation/fortschrittsanbindung.h"
#include "evaluation/kommandozeile.h"
#include "evaluation/pflege.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "support/regional.h"
#include "widgets/nebenarbeit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

int main(int argc, char** argv) {
    fribo::IgnoriereDateigroessenSignal();
    using namespace fribo;
    // The regional number and date formats, read once from the process's locale.
    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::AusLocale();
    if (!BrauchtFenster(argc, argv)) {
        // Help, version and --csv need no display.
        QCoreApplication Anwendung(argc, argv);
        RichteAnwendungEin();
        const TAufruf Aufruf = LiesAufruf(QCoreApplication::arguments());
        if (Aufruf.Art == TAufruf::CSV)
            return GibCsvAus(QFile::encodeName(Aufruf.Datei).toStdString(), Regional, STDOUT_FILENO,
                             stderr);
        if (Aufruf.Art == TAufruf::LOESCHEN || Aufruf.Art == TAufruf::LOESCHEN_ZEILE ||
            Aufruf.Art == TAufruf::UMBENENNEN || Aufruf.Art == TAufruf::SCHULJAHR ||
            Aufruf.Art == TAufruf::VORGABEN)
            return FuehreAenderungAus(Aufruf, Regional, StandardSicherungsordner().toStdString(),
                                      stdout, stderr);
        if (Aufruf.Art == TAufruf::ENDE)
            return Aufruf.Rueckgabe;
        // An option-like name after "--": a file for the window, which needs a display.
    }
    TAuswertungsanwendung Anwendung(argc, argv);
    RichteAnwendungEin();
    const TAufruf Aufruf = LiesAufruf(QCoreApplication::arguments());
    if (Aufruf.Art != TAufruf::FENSTER)
        return Aufruf.Rueckgabe;
    int Status = 0;
    {
        TFormAuswertung Fenster(Regional);
        new TFortschrittsanbindung(Fenster);                        // owned by the window
        auto* Tafel = new TTafelanbindung(Fenster, Regional);       // owned by the window
        new TPflege(Fenster, Regional, StandardSicherungsordner()); // owned by the window
        if (Aufruf.Initialen)
            Tafel->Tafel().SetzeInitialen(true);
        if (Aufruf.Tafel)
            Tafel->Zeige();
        else
            Fenster.show();
        if (!Aufruf.Datei.isEmpty())
            Fenster.Oeffne(Aufruf.Datei);
        else if (QFileInfo(QStringLiteral("sieger.txt")).isFile())
            Fenster.Oeffne(QStringLiteral("sieger.txt"));
        else
            QTimer::singleShot(0, &Fenster, &TFormAuswertung::OeffneMitDialog);
        Status = TAuswertungsanwendung::exec();
    }
    // The windows are gone; a read or change still stuck on a share is not waited for.
    return BeendeNebenarbeit(Status);
}
