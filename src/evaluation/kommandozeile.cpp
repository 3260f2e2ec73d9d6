/*
 * Turns the arguments of the command line into a TAufruf and carries out the jobs that work
 * without a window. Two scans of the raw argv tell beforehand which kind of application object is
 * needed; LiesAufruf then parses the full list and either fills in one job with its fields or
 * returns ENDE with an exit code. FuehreAenderungAus takes such a job for changes to the results
 * and the class settings, while GibCsvAus streams the results to a file descriptor. In both,
 * results go to the output passed in and complaints to Fehlerausgabe, so a script can keep the two
 * apart.
 */
#include "evaluation/kommandozeile.h"

#include "evaluation/csv.h"
#include "evaluation/ladevorgang.h"
#include "results/klassenvorgaben.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenpflege.h"
#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "widgets/anwendung.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace fribo {

namespace {

// The buffer size at which GibCsvAus writes out what it has gathered: 1 << 20 is 1048576 bytes.
// Larger means fewer write calls but more memory.
constexpr std::size_t PUFFER_GRENZE = 1 << 20;

// Writes all of Text; false with errno set when the output refuses.
bool SchreibeGanz(int Ausgabe, std::string_view Text) {
    // One write may take only part of the text: of 10 bytes it may accept 4, and the loop then
    // offers the remaining 6. An empty Text makes no call and counts as success.
    while (!Text.empty()) {
        const ssize_t n = ::write(Ausgabe, Text.data(), Text.size());
        if (n < 0) {
            // A signal that arrives before a byte was written is no failure, so the same rest is
            // offered again. The negative n has to be caught here, because cast to size_t below it
            // would become a huge length.
            if (errno == EINTR)
                continue;
            return false;
        }
        Text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Puts the program's name before the message and ends the line itself, so callers pass text
// without a newline. The flush brings the message out at once even where the stream is buffered.
void Melde(std::FILE* Fehlerausgabe, const std::string& Zeile) {
    std::fputs(("fribo-auswertung: " + Zeile + "\n").c_str(), Fehlerausgabe);
    std::fflush(Fehlerausgabe);
}

} // namespace

// Works on the raw argv because the answer is needed before an application object exists. Anything
// after "--" is a file name even with a leading dash, so the scan stops there.
bool BrauchtFenster(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view Argument = argv[i];
        if (Argument == "--")
            break;
        // The length test lets a lone "-" pass as an ordinary argument instead of an option.
        if (Argument.size() > 1 && Argument.front() == '-')
            return false;
    }
    return true;
}

bool BrauchtSeiten(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view Argument = argv[i];
        if (Argument == "--")
            break;
        // Covers both ways of giving the value: "--urkunden DATEI" as two arguments and
        // "--urkunden=DATEI" as one.
        if (Argument == "--urkunden" || Argument.starts_with("--urkunden="))
            return true;
    }
    return false;
}

// Has to run before LiesAufruf, whose --version prints the application version set here and whose
// error texts come from Qt.
void RichteAnwendungEin() {
    QCoreApplication::setApplicationName(QStringLiteral("fribo-auswertung"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FRIBO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Fribo"));
    // Qt's own texts (command line errors) in the user's language, where Qt has a translation
    // for it; the window's application object has installed them already.
    if (!qobject_cast<TAnwendung*>(QCoreApplication::instance()))
        InstalliereUebersetzung(*QCoreApplication::instance());
}

// The checks run in a fixed order, and the first that applies decides: a parse error, help,
// version, certificates, settings, changes, and last CSV or the window. So --help together with a
// change shows the help and changes nothing.
TAufruf LiesAufruf(const QStringList& Argumente) {
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral(
        "Fribo Auswertung zeigt alle Ergebnisse einer Rangliste von Fribo (sieger.txt) als "
        "Tabelle:\nsortieren, nach Name und Stufe filtern und als CSV-Datei exportieren."));
    // Help and version are declared as ordinary options with texts of their own, so the parser
    // does not act on them; they are looked up by hand after parsing.
    const QCommandLineOption Hilfe({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Zeigt diese Hilfe."));
    const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Versionsnummer."));
    const QCommandLineOption Csv(
        QStringLiteral("csv"),
        QStringLiteral("Schreibt alle Ergebnisse der DATEI in Dateireihenfolge als CSV "
                       "(UTF-8, \";\" getrennt) auf die Standardausgabe, ohne Fenster."),
        QStringLiteral("DATEI"));
    Parser.addOption(Hilfe);
    Parser.addOption(Version);
    Parser.addOption(Csv);
    const QCommandLineOption Tafel(
        QStringLiteral("tafel"),
        QStringLiteral("Zeigt die Klassentafel auf dem ganzen Bildschirm: das beste Ergebnis "
                       "jedes Schülers von heute, für den Beamer. Escape oder F11 führt zur "
                       "Tabelle."));
    Parser.addOption(Tafel);
    const QCommandLineOption Initialen(
        QStringLiteral("initialen"),
        QStringLiteral("Mit --tafel: zeigt die Namen als Initialen (\"Lena M.\" als \"L. M.\")."));
    Parser.addOption(Initialen);
    const QCommandLineOption Loeschen(
        QStringLiteral("loesche"),
        QStringLiteral("Löscht alle Ergebnisse des Spielers NAME aus der DATEI (gesichert im "
                       "Datenordner von Fribo Auswertung)."),
        QStringLiteral("NAME"));
    const QCommandLineOption LoeschenZeile(
        QStringLiteral("loesche-zeile"),
        QStringLiteral("Löscht genau eine Zeile TEXT (ohne Zeilenende, etwa eine beschädigte) "
                       "aus der DATEI: fribo-auswertung --loesche-zeile TEXT DATEI (gesichert "
                       "im Datenordner von Fribo Auswertung)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption Umbenennen(
        QStringLiteral("umbenennen"),
        QStringLiteral("Gibt allen Ergebnissen von ALT den Namen NEU: fribo-auswertung "
                       "--umbenennen ALT NEU DATEI. Hat die DATEI NEU schon, werden beide "
                       "zusammengeführt."),
        QStringLiteral("ALT"));
    const QCommandLineOption Schuljahr(
        QStringLiteral("schuljahr"),
        QStringLiteral("Schließt das Schuljahr ab: Die Ergebnisse der DATEI kommen in ein "
                       "Archiv daneben (etwa sieger-2025-26.txt), und die DATEI beginnt leer."));
    const QCommandLineOption Vorgaben(
        QStringLiteral("vorgaben"),
        QStringLiteral("Zeigt die Vorgaben der Klasse (vorgaben.txt neben der Rangliste DATEI) "
                       "oder setzt sie: fribo-auswertung --vorgaben DATEI stufe=2 sekunden=10 "
                       "kommazahlen=nein modus=Wettbewerb minuten=1 art=Addition gesperrt=ja "
                       "klasse=4a (jeder Schlüssel einzeln; ein leerer Wert wie \"stufe=\" "
                       "nimmt die Vorgabe zurück)."),
        QStringLiteral("DATEI"));
    Parser.addOption(Loeschen);
    Parser.addOption(LoeschenZeile);
    Parser.addOption(Umbenennen);
    Parser.addOption(Schuljahr);
    Parser.addOption(Vorgaben);
    const QCommandLineOption Urkunden(
        QStringLiteral("urkunden"),
        QStringLiteral("Schreibt die Urkunden der Klasse als PDF: fribo-auswertung --urkunden "
                       "DATEI AUSGABE.pdf [--zeitraum heute|woche|schuljahr] (ohne Angabe das "
                       "Schuljahr seit dem 1. August). Eine Seite je Schüler: die Plätze 1 bis 3 "
                       "jeder Stufe, sonst \"hat erfolgreich teilgenommen\"."),
        QStringLiteral("DATEI"));
    const QCommandLineOption Zeitraum(
        QStringLiteral("zeitraum"),
        QStringLiteral("Mit --urkunden: heute, woche (seit Montag) oder schuljahr."),
        QStringLiteral("ZEITRAUM"));
    Parser.addOption(Urkunden);
    Parser.addOption(Zeitraum);
    // This only describes the argument in the help text. The parser accepts any number of
    // positional arguments, so each branch below counts them itself.
    Parser.addPositionalArgument(
        QStringLiteral("DATEI"),
        QStringLiteral("Die Rangliste, die geöffnet wird. Ohne Angabe: sieger.txt im aktuellen "
                       "Ordner, sonst fragt ein Dateidialog."),
        QStringLiteral("[DATEI]"));

    TAufruf Aufruf;
    // ENDE is set first so that every early return below is already a finished call; only the
    // error cases still have to set Rueckgabe, which otherwise stays ENDE_OK.
    Aufruf.Art = TAufruf::ENDE;
    // parse only reports failure, whereas process would end the program itself; this way the
    // message gets the program's prefix and the caller receives ENDE_AUFRUF_FALSCH.
    if (!Parser.parse(Argumente)) {
        Melde(stderr, Parser.errorText().toStdString() + " (Hilfe: fribo-auswertung --help)");
        Aufruf.Rueckgabe = ENDE_AUFRUF_FALSCH;
        return Aufruf;
    }
    if (Parser.isSet(Hilfe)) {
        std::fputs(Parser.helpText().toStdString().c_str(), stdout);
        return Aufruf;
    }
    if (Parser.isSet(Version)) {
        std::fputs(("fribo-auswertung " + QCoreApplication::applicationVersion() + "\n")
                       .toStdString()
                       .c_str(),
                   stdout);
        return Aufruf;
    }
    const QStringList Dateien = Parser.positionalArguments();
    // --zeitraum alone also enters this branch, so that it is refused with the usage line instead
    // of being silently ignored.
    if (Parser.isSet(Urkunden) || Parser.isSet(Zeitraum)) {
        if (!Parser.isSet(Urkunden) || Parser.isSet(Loeschen) || Parser.isSet(LoeschenZeile) ||
            Parser.isSet(Umbenennen) || Parser.isSet(Schuljahr) || Parser.isSet(Vorgaben) ||
            Parser.isSet(Csv) || Parser.isSet(Tafel) || Dateien.size() != 1) {
            Melde(stderr, "Aufruf: fribo-auswertung --urkunden DATEI AUSGABE.pdf [--zeitraum "
                          "heute|woche|schuljahr]");
            Aufruf.Rueckgabe = ENDE_AUFRUF_FALSCH;
            return Aufruf;
        }
        Aufruf.Art = TAufruf::URKUNDEN;
        // The ranking list is the option's value and the PDF the one positional argument:
        // "--urkunden sieger.txt aus.pdf" gives Datei "sieger.txt" and Ausgabe "aus.pdf".
        Aufruf.Datei = Parser.value(Urkunden);
        Aufruf.Ausgabe = Dateien.front();
        // The period is passed on as typed; no check of its wording happens here.
        Aufruf.Zeitraum =
            Parser.isSet(Zeitraum) ? Parser.value(Zeitraum) : QStringLiteral("schuljahr");
        return Aufruf;
    }
    // Positional arguments are assignments here, not files: "--vorgaben sieger.txt stufe=2" gives
    // Datei "sieger.txt" and Zuweisungen {"stufe=2"}. An empty list is allowed and makes
    // FuehreAenderungAus print the settings.
    if (Parser.isSet(Vorgaben)) {
        if (Parser.isSet(Loeschen) || Parser.isSet(LoeschenZeile) || Parser.isSet(Umbenennen) ||
            Parser.isSet(Schuljahr) || Parser.isSet(Csv) || Parser.isSet(Tafel)) {
            Melde(stderr, "Aufruf: fribo-auswertung --vorgaben DATEI [SCHLÜSSEL=WERT …]");
            Aufruf.Rueckgabe = ENDE_AUFRUF_FALSCH;
            return Aufruf;
        }
        Aufruf.Art = TAufruf::VORGABEN;
        Aufruf.Datei = Parser.value(Vorgaben);
        Aufruf.Zuweisungen = Dateien;
        return Aufruf;
    }
    // Counts how many different changes were asked for, because only one may run per call; 2 or
    // more are refused below.
    const int Aenderungen = int(Parser.isSet(Loeschen)) + int(Parser.isSet(LoeschenZeile)) +
                            int(Parser.isSet(Umbenennen)) + int(Parser.isSet(Schuljahr));
    if (Aenderungen > 0) {
        // Renaming needs two positional arguments, NEU and DATEI, since the parser takes only ALT
        // as the option's value. The other changes need just DATEI.
        const int Noetig = Parser.isSet(Umbenennen) ? 2 : 1;
        if (Aenderungen > 1 || Parser.isSet(Csv) || Parser.isSet(Tafel) ||
            Dateien.size() != Noetig) {
            Melde(stderr, Parser.isSet(Umbenennen)
                              ? "Aufruf: fribo-auswertung --umbenennen ALT NEU DATEI"
                              : "Bitte genau eine Änderung und eine Datei angeben. (Hilfe: "
                                "fribo-auswertung --help)");
            Aufruf.Rueckgabe = ENDE_AUFRUF_FALSCH;
            return Aufruf;
        }
        // The file is the last positional argument in every change. For "--umbenennen Lena Lea
        // sieger.txt" the option's value is "Lena", front is "Lea" and back is "sieger.txt"; with
        // a single argument front and back are the same.
        Aufruf.Datei = Dateien.back();
        if (Parser.isSet(Loeschen)) {
            Aufruf.Art = TAufruf::LOESCHEN;
            Aufruf.Name = Parser.value(Loeschen);
        } else if (Parser.isSet(LoeschenZeile)) {
            Aufruf.Art = TAufruf::LOESCHEN_ZEILE;
            Aufruf.Name = Parser.value(LoeschenZeile);
        } else if (Parser.isSet(Umbenennen)) {
            Aufruf.Art = TAufruf::UMBENENNEN;
            Aufruf.Name = Parser.value(Umbenennen);
            Aufruf.NeuerName = Dateien.front();
        } else {
            Aufruf.Art = TAufruf::SCHULJAHR;
        }
        return Aufruf;
    }
    // --csv carries its file as its own value, so any positional argument beside it is one file
    // too many. For the window one is allowed.
    if (Dateien.size() > 1 || (Parser.isSet(Csv) && !Dateien.isEmpty())) {
        Melde(stderr, "Bitte nur eine Datei angeben. (Hilfe: fribo-auswertung --help)");
        Aufruf.Rueckgabe = ENDE_AUFRUF_FALSCH;
        return Aufruf;
    }
    if (Parser.isSet(Csv)) {
        Aufruf.Art = TAufruf::CSV;
        Aufruf.Datei = Parser.value(Csv);
    } else {
        Aufruf.Art = TAufruf::FENSTER;
        // value(0) yields an empty string when no file was named, where front would not be allowed
        // on an empty list.
        Aufruf.Datei = Dateien.value(0);
        Aufruf.Tafel = Parser.isSet(Tafel);
        Aufruf.Initialen = Parser.isSet(Initialen);
    }
    return Aufruf;
}

// Each case either builds Bericht, which is printed once after the switch, or throws, which ends
// in the catch with a message and ENDE_DATEI_FEHLT. Printing the settings is the exception and
// returns directly.
int FuehreAenderungAus(const TAufruf& Aufruf, const TRegionaleEinstellungen& Regional,
                       const std::string& Sicherungsordner, std::FILE* Ausgabe,
                       std::FILE* Fehlerausgabe) {
    // The file name is converted to the encoding of the file system, whereas names and lines are
    // passed on as UTF-8.
    const std::string Datei = QFile::encodeName(Aufruf.Datei).toStdString();
    const std::string Name = Aufruf.Name.toStdString();
    // Bundles the backup folder, the word for what was done and the current time, taken when the
    // change starts.
    const auto Sichere = [&](const char* Was) {
        return TSicherung{Sicherungsordner, Was, JetztLokal()};
    };
    // Only exactly one takes the singular; zero gives "0 Ergebnisse".
    const auto Anzahl = [](std::size_t n) {
        return n == 1 ? std::string("1 Ergebnis") : std::to_string(n) + " Ergebnisse";
    };
    // What the task record adds to the report; the files of it left as they were are named on
    // Fehlerausgabe and make the exit code ENDE_DATEI_FEHLT.
    int Rueckgabe = ENDE_OK;
    // Does more than return text: it also reports the failures and raises Rueckgabe. It therefore
    // has to be called even when its text is empty, and before Rueckgabe is returned. A change can
    // so print its success report and still end with ENDE_DATEI_FEHLT.
    const auto Aufgaben = [&](const TPflegeergebnis& Ergebnis) {
        for (const std::string& Grund : Ergebnis.Aufgabenfehler) {
            Melde(Fehlerausgabe, Grund);
            Rueckgabe = ENDE_DATEI_FEHLT;
        }
        if (Ergebnis.Aufgabenzeilen == 0)
            return std::string();
        return " Im Aufgabenprotokoll: " + std::to_string(Ergebnis.Aufgabenzeilen) +
               (Ergebnis.Aufgabenzeilen == 1 ? " Aufgabe." : " Aufgaben.");
    };
    std::string Bericht;
    try {
        switch (Aufruf.Art) {
        case TAufruf::LOESCHEN: {
            const TPflegeergebnis Ergebnis =
                LoescheSpieler(Datei, Name, Regional.Dezimaltrenner, Sichere("gelöscht"));
            Bericht = Anzahl(Ergebnis.Entfernt.size()) + " von \"" + Name +
                      "\" gelöscht; gesichert in " + Ergebnis.Sicherungsdatei + "." +
                      Aufgaben(Ergebnis);
            break;
        }
        case TAufruf::LOESCHEN_ZEILE: {
            const TPflegeergebnis Ergebnis =
                LoescheZeilen(Datei, {Name}, Regional.Dezimaltrenner, Sichere("gelöscht"));
            // No matching line counts as a failure here. The exception goes to the catch of this
            // function, so the script gets a message and ENDE_DATEI_FEHLT instead of a report
            // about nothing.
            if (Ergebnis.Entfernt.empty())
                throw TDateiFehler("Die Rangliste " + InAnfuehrung(Datei) + " enthält die Zeile " +
                                   ZitatFuerMeldung(Name) + " nicht. Es wurde nichts gelöscht.");
            Bericht = "Die Zeile " + ZitatFuerMeldung(Name) + " wurde gelöscht; gesichert in " +
                      Ergebnis.Sicherungsdatei + "." + Aufgaben(Ergebnis);
            break;
        }
        case TAufruf::UMBENENNEN: {
            const std::string Neu = Aufruf.NeuerName.toStdString();
            const TPflegeergebnis Ergebnis =
                BenenneUm(Datei, Name, Neu, Regional.Dezimaltrenner, Sichere("umbenannt"));
            Bericht = "\"" + Name + "\" heißt jetzt \"" + Neu + "\" (" +
                      Anzahl(Ergebnis.Entfernt.size()) + ")." + Aufgaben(Ergebnis);
            break;
        }
        case TAufruf::SCHULJAHR: {
            const std::string Archiv =
                SchliesseSchuljahr(Datei, JetztLokal(), Regional.Dezimaltrenner);
            Bericht = "Das Schuljahr ist abgeschlossen: Die Ergebnisse liegen in " + Archiv + ".";
            // The folder of the task record is mentioned only when NameBelegt confirms its name,
            // so the report does not point to a folder that is not there.
            if (const std::string Ordner = ArchivierterAufgabenordner(Datei, Archiv);
                NameBelegt(Ordner))
                Bericht += " Das Aufgabenprotokoll liegt in " + Ordner + ".";
            break;
        }
        case TAufruf::VORGABEN: {
            const std::string Pfad = VorgabendateiBei(Datei);
            if (Aufruf.Zuweisungen.isEmpty()) {
                // Printed as they are read; what is ignored in the file is named.
                const TGeleseneVorgaben Gelesen = LiesKlassenvorgaben(Pfad);
                // Problems go to the error output, so that Ausgabe carries nothing but the
                // settings lines.
                for (const std::string& Problem : Gelesen.Probleme)
                    Melde(Fehlerausgabe, Problem);
                std::fputs(ZeilenDerVorgaben(Gelesen.Vorgaben).c_str(), Ausgabe);
                std::fflush(Ausgabe);
                // Returns past the common report below, which would add another line to the
                // printed settings. A file that was discarded gives an error code although the
                // settings were printed.
                return Gelesen.Verworfen ? ENDE_DATEI_FEHLT : ENDE_OK;
            }
            std::vector<std::string> Zuweisungen;
            for (const QString& Zuweisung : Aufruf.Zuweisungen)
                Zuweisungen.push_back(Zuweisung.toStdString());
            // The assignments are applied inside the callback, to the settings that
            // AendereKlassenvorgaben hands in, and not to a copy read here beforehand. The report
            // is then built from what it returns.
            const TKlassenvorgaben Neu =
                AendereKlassenvorgaben(Pfad, [&](TKlassenvorgaben& Vorgaben) {
                    WendeZuweisungenAn(Vorgaben, Zuweisungen);
                });
            const std::string Zeilen = ZeilenDerVorgaben(Neu);
            // The last character, the line end, is cut off because the common output below adds
            // one: "stufe=2\n" is shortened from 8 to 7 characters. The empty case is split off
            // first, since size() - 1 would wrap around there.
            Bericht = Zeilen.empty() ? "Die Klasse hat jetzt keine Vorgaben (" + Pfad + ")."
                                     : "Die Vorgaben der Klasse in " + Pfad + " lauten jetzt:\n" +
                                           Zeilen.substr(0, Zeilen.size() - 1);
            break;
        }
        // The window, CSV, certificates and ENDE are not changes and are refused without a
        // message.
        default:
            return ENDE_AUFRUF_FALSCH;
        }
    } catch (const std::exception& Fehler) {
        // A refused change, and whatever else stopped it: the file is as it was.
        Melde(Fehlerausgabe, Fehler.what());
        return ENDE_DATEI_FEHLT;
    }
    // Reached only when nothing was thrown, so a report on Ausgabe means the change itself went
    // through, even if Rueckgabe names trouble with the task record.
    std::fputs((Bericht + "\n").c_str(), Ausgabe);
    std::fflush(Ausgabe);
    return Rueckgabe;
}

// Reads the whole file before the first byte is written, so a missing or unreadable file leaves
// Ausgabe untouched. After that the rows are gathered in a buffer and written in large pieces.
int GibCsvAus(const std::string& Pfad, const TRegionaleEinstellungen& Regional, int Ausgabe,
              std::FILE* Fehlerausgabe) {
    std::string Inhalt;
    try {
        bool Vorhanden = false;
        Inhalt = LiesRanglistendatei(Pfad, Vorhanden);
        // A missing file is reported through this flag rather than as an exception, so it needs
        // its own branch with its own message.
        if (!Vorhanden) {
            Melde(Fehlerausgabe,
                  TLadevorgang::MeldungFehlend(QFile::decodeName(Pfad.c_str())).toStdString());
            return ENDE_DATEI_FEHLT;
        }
    } catch (const TDateiFehler& Fehler) {
        Melde(Fehlerausgabe, Fehler.what());
        return ENDE_DATEI_FEHLT;
    }

    std::string Puffer;
    // The extra quarter, 262144 bytes, leaves room for the row that carries the buffer past the
    // limit, since the size is checked only after a row was appended.
    Puffer.reserve(PUFFER_GRENZE + PUFFER_GRENZE / 4);
    // The header goes through the same buffer, so a file without any results still yields a CSV
    // with its header.
    Puffer += CSV_KOPF;
    bool Geschrieben = true;
    FuerJedeZeile(Inhalt, [&](int Nummer, std::string_view Zeile) {
        // The callback cannot end the iteration, so after a failed write the remaining lines are
        // skipped. This also keeps later messages and writes from overwriting the errno that is
        // reported at the end.
        if (!Geschrieben)
            return;
        const TGespeicherteZeile Felder = LiesZeile(Zeile, Regional.Dezimaltrenner);
        // A damaged line is still written as a row and is named on Fehlerausgabe in addition; it
        // does not change the exit code.
        HaengeCsvZeileAn(Puffer, Nummer, Felder);
        if (!Felder.Vollstaendig())
            Melde(Fehlerausgabe, "Zeile " + std::to_string(Nummer) +
                                     " ist beschädigt: " + BeschreibeMangel(Felder));
        if (Puffer.size() >= PUFFER_GRENZE) {
            Geschrieben = SchreibeGanz(Ausgabe, Puffer);
            Puffer.clear();
        }
    });
    // Writes the rest that never reached the limit, which for a small file is the entire output.
    // After a failure it is left out, so that no later piece follows a gap.
    if (Geschrieben)
        Geschrieben = SchreibeGanz(Ausgabe, Puffer);
    if (!Geschrieben) {
        Melde(Fehlerausgabe,
              std::string("Die Ausgabe konnte nicht geschrieben werden: ") + std::strerror(errno));
        // Failed output shares its code with a wrong call; ENDE_DATEI_FEHLT stays reserved for
        // trouble with the file that is read.
        return ENDE_AUFRUF_FALSCH;
    }
    return ENDE_OK;
}

} // namespace fribo
