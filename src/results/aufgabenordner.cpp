/*
 * Turns a ranking file's path into the paths of its task record and reads that record back as one
 * text. Writers and readers both get the folder from AufgabenordnerVon, so they cannot disagree
 * about it. AufgabendateienVon lists what belongs to the record there, and LiesKlassenprotokoll
 * joins those files.
 */
#include "results/aufgabenordner.h"

#include "results/aufgabenprotokoll.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <regex>

namespace fribo {

namespace {

// A save cut off in the middle leaves a temporary file that begins like every record file.
bool IstAufgabenrest(std::string_view Kandidat, std::string_view) {
    return Kandidat.starts_with(AUFGABEN_KOPFZEILE);
}

} // namespace

const TDateiart& Aufgabenart() {
    // One object for the whole run, because Aufgabenregeln keeps its address.
    static const TDateiart Art{"Das Aufgabenprotokoll", '\n', IstAufgabenrest};
    return Art;
}

namespace {

// The school year at the end of an archive's name, "-2025-26" or "-2025-26-2"; empty when the
// name has none.
std::string_view SchuljahrImNamen(std::string_view Stamm) {
    static const std::regex Muster("-[0-9]{4}-[0-9]{2}(-[0-9]+)?$");
    std::match_results<std::string_view::const_iterator> Treffer;
    if (!std::regex_search(Stamm.begin(), Stamm.end(), Treffer, Muster))
        return {};
    // The result points into the caller's text, which must outlive it. For "sieger-2025-26-2" the
    // match starts at 6 and gives "-2025-26-2".
    return Stamm.substr(static_cast<std::size_t>(Treffer.position(0)));
}

} // namespace

std::string AufgabenordnerVon(const std::string& Ranglistenpfad) {
    const std::filesystem::path Pfad = PfadAusUtf8(Ranglistenpfad);
    const std::string Stamm = Utf8AusPfad(Pfad.stem());
    // Only the year suffix of the stem counts, so ranking files without one in the same folder
    // share one record.
    return Utf8AusPfad(Pfad.parent_path() /
                       PfadAusUtf8(AUFGABENORDNER + std::string(SchuljahrImNamen(Stamm))));
}

std::string RechnerImDateinamen(std::string_view Rechner) {
    std::string Name;
    for (const char Zeichen : Rechner) {
        // Counted in bytes. Each byte of a non-ASCII character becomes its own "_", so the cut
        // never splits a character.
        if (Name.size() == 63)
            break;
        const bool Erlaubt = (Zeichen >= 'a' && Zeichen <= 'z') ||
                             (Zeichen >= 'A' && Zeichen <= 'Z') ||
                             (Zeichen >= '0' && Zeichen <= '9') || Zeichen == '_' || Zeichen == '-';
        Name += Erlaubt ? Zeichen : '_';
    }
    // Also true for an empty name; "..." has become "___" by now and ends here too.
    if (Name.find_first_not_of('_') == std::string::npos)
        return "Rechner";
    return Name;
}

std::string AufgabendateiFuer(const std::string& Ranglistenpfad, std::string_view Rechner,
                              std::string_view Datum) {
    return Utf8AusPfad(PfadAusUtf8(AufgabenordnerVon(Ranglistenpfad)) /
                       PfadAusUtf8(RechnerImDateinamen(Rechner) + "-" + std::string(Datum) +
                                   AUFGABENDATEI_ENDUNG));
}

bool IstAufgabendateiname(std::string_view Name) {
    const std::string_view Endung = AUFGABENDATEI_ENDUNG;
    return Name.size() > Endung.size() && Name.ends_with(Endung) && !Name.starts_with('.');
}

std::vector<std::string> AufgabendateienVon(const std::string& Ranglistenpfad) {
    const std::string Ordner = AufgabenordnerVon(Ranglistenpfad);
    std::vector<std::string> Namen = NamenImOrdner(Ordner);
    std::erase_if(Namen, [](const std::string& Name) { return !IstAufgabendateiname(Name); });
    // Directory order is not fixed; sorting makes the joined text repeatable. It goes by computer
    // before day, so the lines are not in order of time.
    std::sort(Namen.begin(), Namen.end());
    std::vector<std::string> Pfade;
    Pfade.reserve(Namen.size());
    for (const std::string& Name : Namen)
        Pfade.push_back(Utf8AusPfad(PfadAusUtf8(Ordner) / PfadAusUtf8(Name)));
    return Pfade;
}

TKlassenprotokoll LiesKlassenprotokoll(const std::string& Ranglistenpfad) {
    TKlassenprotokoll Protokoll;
    for (const std::string& Pfad : AufgabendateienVon(Ranglistenpfad)) {
        try {
            bool Vorhanden = false;
            std::string Inhalt = LiesDatei(Pfad, Aufgabenart(), Vorhanden);
            // A file that vanished since the listing is passed over without a message.
            if (!Vorhanden)
                continue;
            if (Protokoll.Inhalt.size() + Inhalt.size() > GROESSTE_DATEI) {
                Protokoll.Meldungen.push_back(
                    "Das Aufgabenprotokoll " + InAnfuehrung(Pfad) +
                    " wurde nicht gelesen: Alle Dateien zusammen sind größer als 1 GiB.");
                // Goes on instead of stopping, since a smaller file after this one may still fit.
                continue;
            }
            // A file that does not end its last line would glue it to the next file's first.
            if (!Inhalt.empty() && Inhalt.back() != '\n' && Inhalt.back() != '\r')
                Inhalt += "\r\n";
            // Each file's byte order mark and column names stay in; FuerJedeAufgabe skips them at
            // the start of any line.
            Protokoll.Inhalt += Inhalt;
            ++Protokoll.Dateien;
        } catch (const std::bad_alloc&) {
            // Must stand before the general handler, which would otherwise turn lack of memory
            // into a message about one file.
            throw;
        } catch (const std::exception& Fehler) {
            Protokoll.Meldungen.push_back(Fehler.what());
        }
    }
    return Protokoll;
}

} // namespace fribo
