/*
 * Runs the certificates from the command line: period, file, ranking and PDF in turn, with the
 * exit code as the result. Each step that fails ends the run with a message on Fehlerausgabe;
 * Ausgabe gets the one line that reports success. The steps are the same functions the dialog
 * uses, so both give the same pages for every level of a period.
 */
#include "evaluation/urkunden/urkundenaufruf.h"

#include "evaluation/ladevorgang.h"
#include "evaluation/ranglistendaten.h"
#include "evaluation/tafel/tafelanbindung.h"
#include "evaluation/urkunden/urkundendaten.h"
#include "evaluation/urkunden/urkundenseite.h"
#include "results/ranglistendatei.h"

#include <QDir>
#include <QFile>

#include <exception>
#include <string>

namespace fribo {

namespace {

// Flushed at once, so that the message is out before the process ends.
void Melde(std::FILE* Fehlerausgabe, const QString& Zeile) {
    std::fputs(("fribo-auswertung: " + Zeile + "\n").toStdString().c_str(), Fehlerausgabe);
    std::fflush(Fehlerausgabe);
}

} // namespace

int SchreibeUrkundenAus(const TAufruf& Aufruf, const TRegionaleEinstellungen& Regional,
                        const QDate& Heute, std::FILE* Ausgabe, std::FILE* Fehlerausgabe) {
    // Checked before the file is touched: a mistyped period costs no reading.
    const std::optional<TUrkundenzeitraum> Zeitraum = LiesZeitraum(Aufruf.Zeitraum);
    if (!Zeitraum) {
        Melde(Fehlerausgabe, QStringLiteral("Den Zeitraum \"%1\" gibt es nicht; möglich sind "
                                            "heute, woche und schuljahr.")
                                 .arg(Aufruf.Zeitraum));
        return ENDE_DATEI_FEHLT;
    }
    try {
        // Filled by the call below; a missing file gets its own message instead of being ranked as
        // an empty one.
        bool Vorhanden = false;
        std::string Inhalt =
            LiesRanglistendatei(QFile::encodeName(Aufruf.Datei).toStdString(), Vorhanden);
        if (!Vorhanden) {
            Melde(Fehlerausgabe, TLadevorgang::MeldungFehlend(Aufruf.Datei));
            return ENDE_DATEI_FEHLT;
        }
        const TRanglistendaten Daten(std::move(Inhalt), Regional);
        // The set of levels is left out, which means every level.
        const std::vector<TUrkunde> Urkunden = VerteileUrkunden(Daten, SpanneVon(*Zeitraum, Heute));
        const TUrkundenrahmen Rahmen{KlassennameBei(Aufruf.Datei),
                                     BeschreibeZeitraum(*Zeitraum, Heute), Heute};
        // SchreibeUrkundenPdf would refuse an empty list too, but its message could not name the
        // file and the period.
        if (Urkunden.empty()) {
            Melde(Fehlerausgabe, QStringLiteral("\"%1\" hat %2 kein Ergebnis; keine Urkunde "
                                                "geschrieben.")
                                     .arg(QDir::toNativeSeparators(Aufruf.Datei), Rahmen.Zeitraum));
            return ENDE_DATEI_FEHLT;
        }
        SchreibeUrkundenPdf(Aufruf.Ausgabe, Urkunden, Daten, Rahmen);
        const QString Anzahl = Urkunden.size() == 1
                                   ? QStringLiteral("1 Urkunde")
                                   : QStringLiteral("%1 Urkunden").arg(Urkunden.size());
        std::fputs(QStringLiteral("%1 %2 in \"%3\" geschrieben.\n")
                       .arg(Anzahl, Rahmen.Zeitraum, QDir::toNativeSeparators(Aufruf.Ausgabe))
                       .toStdString()
                       .c_str(),
                   Ausgabe);
        std::fflush(Ausgabe);
    } catch (const std::exception& Fehler) {
        // Whatever reading, ranking or writing throws becomes one line and the same exit code as
        // the other failures.
        Melde(Fehlerausgabe, QString::fromStdString(Fehler.what()));
        return ENDE_DATEI_FEHLT;
    }
    return ENDE_OK;
}

} // namespace fribo
