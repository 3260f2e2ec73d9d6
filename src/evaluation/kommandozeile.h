#pragma once
// The command line of fribo-auswertung: an optional file to open, --tafel for the class
// board, and for scripts --csv, the changes, the class's settings (--vorgaben) and the
// certificates (--urkunden).

#include "support/regional.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

namespace fribo {

// Exit codes of the command line.
inline constexpr int ENDE_OK = 0;
inline constexpr int ENDE_AUFRUF_FALSCH = 1; // an unknown option, or output that failed
inline constexpr int ENDE_DATEI_FEHLT = 2;   // the file is missing or unreadable, or a change
                                             // of it failed

struct TAufruf {
    enum TArt {
        FENSTER,
        CSV,
        LOESCHEN,
        LOESCHEN_ZEILE,
        UMBENENNEN,
        SCHULJAHR,
        VORGABEN,
        URKUNDEN,
        ENDE
    } Art = FENSTER;
    QString Datei;      // FENSTER: empty when none was named; otherwise the file
    QString Name;       // LOESCHEN: the pupil; LOESCHEN_ZEILE: the line; UMBENENNEN: the old name
    QString NeuerName;  // UMBENENNEN
    bool Tafel = false; // FENSTER: the class board on the whole screen (--tafel)
    bool Initialen = false;  // FENSTER: the board shows names as initials (--initialen)
    QStringList Zuweisungen; // VORGABEN: "stufe=2" and the like; none: print the settings
    QString Ausgabe;         // URKUNDEN: the PDF to write
    QString Zeitraum;        // URKUNDEN: as given after --zeitraum ("schuljahr" without it)
    int Rueckgabe = ENDE_OK; // ENDE: the exit code (help and version shown, or an error)
};

// True when the arguments ask for nothing but the window: no option at all. --csv, --help and
// --version run without a display.
bool BrauchtFenster(int argc, char** argv);

// True when the arguments ask for the certificates (--urkunden): pages need fonts, so a
// QGuiApplication, but no display.
bool BrauchtSeiten(int argc, char** argv);

// Application name, version and Qt's own texts in the user's language. Needs the application
// object.
void RichteAnwendungEin();

// Reads the arguments (QCoreApplication::arguments()). Shows help, version or the error on
// the standard streams itself and then returns ENDE.
TAufruf LiesAufruf(const QStringList& Argumente);

// Carries out --loesche, --loesche-zeile, --umbenennen, --schuljahr or --vorgaben on Aufruf.Datei
// under its lock, keeping removed lines in Sicherungsordner; says what it did on Ausgabe. Returns
// ENDE_OK, or ENDE_DATEI_FEHLT with the German message on Fehlerausgabe and the file unchanged
// (or, after a delete or rename, with the files of the task record that were left as they were).
int FuehreAenderungAus(const TAufruf& Aufruf, const TRegionaleEinstellungen& Regional,
                       const std::string& Sicherungsordner, std::FILE* Ausgabe,
                       std::FILE* Fehlerausgabe);

// Writes the CSV of every result of Pfad, in file order, to the file descriptor Ausgabe, and
// names each damaged line on Fehlerausgabe. Returns ENDE_OK (damaged lines too), or
// ENDE_DATEI_FEHLT with one line on Fehlerausgabe and nothing written to Ausgabe.
int GibCsvAus(const std::string& Pfad, const TRegionaleEinstellungen& Regional, int Ausgabe,
              std::FILE* Fehlerausgabe);

} // namespace fribo
