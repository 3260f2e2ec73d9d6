// fribo-auswertung: the teacher's view of every result stored in a ranking file of Fribo.
//   fribo-auswertung [DATEI]      the window, on DATEI, on sieger.txt here, or a file dialog
//   fribo-auswertung --csv DATEI  every result as CSV on standard output, no window
//   fribo-auswertung --tafel DATEI  the class board on the whole screen, for a projector
//   fribo-auswertung --loesche NAME DATEI, --umbenennen ALT NEU DATEI, --schuljahr DATEI
//                                 the teacher's housekeeping of the file, no window
//   fribo-auswertung --urkunden DATEI AUSGABE.pdf [--zeitraum heute|woche|schuljahr]
//                                 the class's certificates as a PDF, no window

#include "ablage/datei.h"
#include "evaluation/aufgaben/aufgabenanbindung.h"
#include "evaluation/auswertungsanwendung.h"
#include "evaluation/formauswertung.h"
#include "evaluation/fortschrittsanbindung.h"
#include "evaluation/kommandozeile.h"
#include "evaluation/pflege.h"
#include "evaluation/schueler/schueleranbindung.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "evaluation/urkunden/urkundenanbindung.h"
#include "evaluation/urkunden/urkundenaufruf.h"
#include "support/regional.h"
#include "widgets/nebenarbeit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <unistd.h>

int main(int argc, char** argv) {
    fribo::IgnoriereDateigroessenSignal();
    using namespace fribo;
    // The regional number and date formats, read once from the process's locale.
    const TRegionaleEinstellungen Regional = TRegionaleEinstellungen::AusLocale();
    if (BrauchtSeiten(argc, argv)) {
        // The certificates' pages need fonts, not a display: Qt's minimal platform unless
        // another is chosen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
        QGuiApplication Anwendung(argc, argv);
        RichteAnwendungEin();
        const TAufruf Aufruf = LiesAufruf(QCoreApplication::arguments());
        if (Aufruf.Art != TAufruf::URKUNDEN)
            return Aufruf.Rueckgabe;
        return SchreibeUrkundenAus(Aufruf, Regional, QDate::currentDate(), stdout, stderr);
    }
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
        auto* Fortschritt = new TFortschrittsanbindung(Fenster);    // owned by the window
        auto* Aufgaben = new TAufgabenanbindung(Fenster, Regional); // owned by the window
        Fortschritt->SetzeUebungsquelle(
            [Aufgaben](const QString& Name) { return Aufgaben->UebtNoch(Name); });
        new TUrkundenanbindung(Fenster);                      // owned by the window
        auto* Tafel = new TTafelanbindung(Fenster, Regional); // owned by the window
        // The housekeeping, and the pupil overview that deletes and merges through it; both
        // owned by the window.
        auto* Pflege = new TPflege(Fenster, Regional, StandardSicherungsordner());
        new TSchueleranbindung(Fenster, *Pflege);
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
