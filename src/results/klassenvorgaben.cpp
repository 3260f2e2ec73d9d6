/*
 * Turns the text of a class's settings file into optional values and back, and changes that file
 * under a lock. GrundZumVerwerfen first judges the content as a whole; ZerlegeVorgaben then splits
 * it into lines and stores values through SchluesselNr and SetzeWert, the same two steps
 * WendeZuweisungenAn uses for texts from the command line. A key is handled by its position in
 * SCHLUESSEL, so that array, SetzeWert and Erlaubt have to agree. AendereKlassenvorgaben joins
 * reading, changing and formatting inside one callback of the storage layer, so what
 * FormatiereVorgaben writes must be readable by ZerlegeVorgaben.
 */
#include "results/klassenvorgaben.h"

#include "support/fehler.h"

#include "support/pfad.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <optional>

namespace fribo {

namespace {

// The position is the key's number in the switches of Erlaubt and SetzeWert, where 7 ("klasse") is
// the default case; reordering means changing both. Entries must be lower case, because
// SchluesselNr compares them with a lowered key.
constexpr std::array<const char*, 8> SCHLUESSEL = {"stufe",   "sekunden", "kommazahlen", "modus",
                                                   "minuten", "art",      "gesperrt",    "klasse"};

// Lowers A to Z only and independently of the locale; the bytes of UTF-8 umlauts pass through
// unchanged.
std::string Kleingeschrieben(std::string_view Text) {
    std::string Ergebnis(Text);
    for (char& Zeichen : Ergebnis)
        if (Zeichen >= 'A' && Zeichen <= 'Z')
            Zeichen = static_cast<char>(Zeichen - 'A' + 'a');
    return Ergebnis;
}

// The result is a view into Text, so it is valid only as long as the text behind it. A carriage
// return is not trimmed here; callers remove it first.
std::string_view OhneRand(std::string_view Text) {
    const auto Anfang = Text.find_first_not_of(" \t");
    if (Anfang == std::string_view::npos)
        return {};
    // The length counts both ends: for " ja " the first position is 1 and the last 2, giving 2 - 1
    // + 1 = 2 characters.
    return Text.substr(Anfang, Text.find_last_not_of(" \t") - Anfang + 1);
}

// A whole number in [Min, Max], digits only.
std::optional<int> GanzzahlIn(std::string_view Wert, int Min, int Max) {
    int Zahl = 0;
    const auto [Ende, Fehler] = std::from_chars(Wert.data(), Wert.data() + Wert.size(), Zahl);
    // from_chars accepts a minus sign and stops quietly at the first foreign character, hence the
    // extra tests: "12x" yields 12, but Ende is not the end of Wert. A number too large for int is
    // reported through Fehler. Leading zeros pass, so "02" is 2.
    if (Wert.empty() || Wert.front() == '-' || Fehler != std::errc() ||
        Ende != Wert.data() + Wert.size() || Zahl < Min || Zahl > Max)
        return std::nullopt;
    return Zahl;
}

std::optional<bool> JaOderNein(std::string_view Wert) {
    const std::string Klein = Kleingeschrieben(Wert);
    if (Klein == "ja")
        return true;
    if (Klein == "nein")
        return false;
    // Empty means "neither word", which Setze treats as a bad value, as opposed to a read "nein".
    return std::nullopt;
}

// The entry of Liste that Wert names, ignoring case, in the list's own spelling.
template <std::size_t N>
std::optional<std::string> EintragAus(const std::array<const char*, N>& Liste,
                                      std::string_view Wert) {
    // Both sides are lowered for the comparison, yet the list's entry is returned: "TRAINING" is
    // stored as "Training", so later code can compare exactly.
    const std::string Klein = Kleingeschrieben(Wert);
    for (const char* Eintrag : Liste)
        if (Kleingeschrieben(Eintrag) == Klein)
            return std::string(Eintrag);
    return std::nullopt;
}

std::optional<std::string> Klassenname(std::string_view Wert) {
    // Must come before the counting below, which relies on well-formed sequences.
    if (!QByteArrayView(Wert.data(), static_cast<qsizetype>(Wert.size())).isValidUtf8())
        return std::nullopt;
    std::size_t Zeichen = 0;
    for (const char Byte : Wert) {
        const auto b = static_cast<unsigned char>(Byte);
        // A line break in a name given on the command line would otherwise split the written line
        // in two.
        if (b < 0x20 || b == 0x7F)
            return std::nullopt;
        // Continuation bytes have the form 10xxxxxx and are not counted, so the limit applies to
        // characters: "4ä" has three bytes but counts as 2.
        if ((b & 0xC0) != 0x80)
            ++Zeichen;
    }
    if (Zeichen > VORGABE_KLASSE_HOECHSTLAENGE)
        return std::nullopt;
    return std::string(Wert);
}

template <std::size_t N> std::string Aufzaehlung(const std::array<const char*, N>& Liste) {
    std::string Text;
    for (std::size_t i = 0; i < N; ++i) {
        // The last entry is joined by " oder ", earlier ones by a comma: the two modes give
        // "Training oder Wettbewerb".
        if (i > 0)
            Text += i + 1 == N ? " oder " : ", ";
        Text += Liste[i];
    }
    return Text;
}

std::string ZahlenVonBis(int Min, int Max) {
    return "eine ganze Zahl von " + std::to_string(Min) + " bis " + std::to_string(Max);
}

// What the key Nr allows, for messages.
std::string Erlaubt(std::size_t Nr) {
    switch (Nr) {
    case 0:
        return ZahlenVonBis(VORGABE_STUFE_MIN, VORGABE_STUFE_MAX);
    case 1:
        return ZahlenVonBis(VORGABE_SEKUNDEN_MIN, VORGABE_SEKUNDEN_MAX);
    case 4:
        return ZahlenVonBis(VORGABE_MINUTEN_MIN, VORGABE_MINUTEN_MAX);
    case 2:
    case 6:
        return "ja oder nein";
    case 3:
        return Aufzaehlung(VORGABE_MODI);
    case 5:
        return Aufzaehlung(VORGABE_ARTEN);
    default:
        return "ein Name mit höchstens " + std::to_string(VORGABE_KLASSE_HOECHSTLAENGE) +
               " Zeichen";
    }
}

// Sets Feld to what was read of Wert (an empty Wert: not set); false for a bad value, which
// leaves Feld alone.
template <class T>
bool Setze(std::optional<T>& Feld, std::string_view Wert, const std::optional<T>& Gelesen) {
    // Has to precede the look at Gelesen: the number, word and list readers return nothing for an
    // empty text, which would look like an error, while Klassenname returns an empty name, which
    // would count as set.
    if (Wert.empty()) {
        Feld.reset();
        return true;
    }
    if (!Gelesen)
        return false;
    Feld = Gelesen;
    return true;
}

// The reader runs before Setze is entered, even for an empty Wert; Setze then decides whether its
// result matters. Ranges and lists must match those Erlaubt names in the messages.
bool SetzeWert(TKlassenvorgaben& V, std::size_t Nr, std::string_view Wert) {
    switch (Nr) {
    case 0:
        return Setze(V.Stufe, Wert, GanzzahlIn(Wert, VORGABE_STUFE_MIN, VORGABE_STUFE_MAX));
    case 1:
        return Setze(V.Sekunden, Wert,
                     GanzzahlIn(Wert, VORGABE_SEKUNDEN_MIN, VORGABE_SEKUNDEN_MAX));
    case 2:
        return Setze(V.Kommazahlen, Wert, JaOderNein(Wert));
    case 3:
        return Setze(V.Modus, Wert, EintragAus(VORGABE_MODI, Wert));
    case 4:
        return Setze(V.Minuten, Wert, GanzzahlIn(Wert, VORGABE_MINUTEN_MIN, VORGABE_MINUTEN_MAX));
    case 5:
        return Setze(V.Art, Wert, EintragAus(VORGABE_ARTEN, Wert));
    case 6:
        return Setze(V.Gesperrt, Wert, JaOderNein(Wert));
    default:
        return Setze(V.Klasse, Wert, Klassenname(Wert));
    }
}

// Does not trim: ZerlegeVorgaben does so beforehand, whereas WendeZuweisungenAn passes the key as
// typed, so "stufe =2" is unknown there.
std::optional<std::size_t> SchluesselNr(std::string_view Schluessel) {
    const std::string Klein = Kleingeschrieben(Schluessel);
    for (std::size_t Nr = 0; Nr < SCHLUESSEL.size(); ++Nr)
        if (Klein == SCHLUESSEL[Nr])
            return Nr;
    return std::nullopt;
}

std::string JaNein(bool Wert) {
    return Wert ? "ja" : "nein";
}

// Why a file's content is no settings file of ours; empty when it is one.
std::string GrundZumVerwerfen(std::string_view Inhalt) {
    if (Inhalt.size() > VORGABEN_HOECHSTGROESSE ||
        std::count(Inhalt.begin(), Inhalt.end(), '\n') > VORGABEN_HOECHSTZEILEN)
        return "sie sind zu groß für Vorgaben (mehr als " +
               std::to_string(VORGABEN_HOECHSTGROESSE / 1024) + " KB oder " +
               std::to_string(VORGABEN_HOECHSTZEILEN) + " Zeilen)";
    // Tab, line feed and carriage return are the control characters permitted. The cast matters
    // where char is signed: bytes from 0x80 up would be negative there, and every umlaut would
    // count as binary.
    if (std::any_of(Inhalt.begin(), Inhalt.end(), [](char Zeichen) {
            const auto b = static_cast<unsigned char>(Zeichen);
            return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
        }))
        return "die Datei enthält Binärdaten";
    // Checked after the control characters, since a zero byte is valid UTF-8 and would pass here.
    if (!QByteArrayView(Inhalt.data(), static_cast<qsizetype>(Inhalt.size())).isValidUtf8())
        return "die Datei ist kein UTF-8-Text";
    std::string_view Kopf = Inhalt.substr(0, Inhalt.find('\n'));
    if (Kopf.starts_with("\xEF\xBB\xBF")) // the byte order mark Windows editors put first
        Kopf.remove_prefix(3);
    // If nothing but carriage returns is left, find_last_not_of gives npos, and npos + 1 wraps to
    // 0, which leaves an empty header that the next test rejects.
    Kopf = OhneRand(Kopf.substr(0, Kopf.find_last_not_of('\r') + 1));
    const std::string_view Name = VORGABEN_KOPF;
    // The name has 14 characters, so a header needs at least 16: name, space and one digit. The
    // size test also keeps the index Kopf[14] within the text.
    if (!Kopf.starts_with(Name) || Kopf.size() < Name.size() + 2 || Kopf[Name.size()] != ' ')
        return "die Datei ist keine Vorgabendatei von Fribo (die erste Zeile ist nicht " +
               InAnfuehrung(std::string(Name) + " " + std::to_string(VORGABEN_FASSUNG)) + ")";
    const std::string_view Fassung = Kopf.substr(Name.size() + 1);
    int Nummer = 0;
    const auto [Ende, Fehler] =
        std::from_chars(Fassung.data(), Fassung.data() + Fassung.size(), Nummer);
    // The version must be a number to its end: "Fribo-Vorgaben 1a" is a foreign file, while
    // "Fribo-Vorgaben 2" gets the message about an unknown version below.
    if (Fehler != std::errc() || Ende != Fassung.data() + Fassung.size())
        return "die Datei ist keine Vorgabendatei von Fribo (die erste Zeile ist nicht " +
               InAnfuehrung(std::string(Name) + " " + std::to_string(VORGABEN_FASSUNG)) + ")";
    if (Nummer != VORGABEN_FASSUNG)
        return "die Datei hat die Fassung " + std::string(Fassung) +
               ", die diese Version von Fribo nicht kennt";
    return {};
}

// "Die Vorgaben der Klasse "…/vorgaben.txt"".
std::string DieDatei(const std::string& Dateipfad) {
    return Vorgabenart().Bezeichnung + " " + InAnfuehrung(Dateipfad);
}

// A temporary file beside the settings file is what a killed write left behind when it holds
// settings of ours.
bool IstVorgabenrest(std::string_view Kandidat, std::string_view) {
    // The version is not looked at, so a rest cut off right after the header's name is still
    // recognised.
    return Kandidat.starts_with(VORGABEN_KOPF);
}

} // namespace

bool TKlassenvorgaben::Leer() const {
    // Counts the name and the lock too, unlike SetztEtwas.
    return *this == TKlassenvorgaben{};
}

bool TKlassenvorgaben::SetztEtwas() const {
    // Asks whether the optionals hold a value, not what it is: kommazahlen=nein counts as set.
    return Stufe || Sekunden || Kommazahlen || Modus || Minuten || Art;
}

std::string TGeleseneVorgaben::Meldung() const {
    std::string Text;
    for (const std::string& Problem : Probleme) {
        if (!Text.empty())
            Text += '\n';
        Text += Problem;
    }
    return Text;
}

TGeleseneVorgaben ZerlegeVorgaben(std::string_view Inhalt, const std::string& Dateipfad) {
    TGeleseneVorgaben Ergebnis;
    if (const std::string Grund = GrundZumVerwerfen(Inhalt); !Grund.empty()) {
        Ergebnis.Verworfen = true;
        Ergebnis.Probleme.push_back(DieDatei(Dateipfad) + " werden nicht beachtet: " + Grund + ".");
        return Ergebnis;
    }
    std::array<int, SCHLUESSEL.size()> GesetztIn{};
    int Zeilennummer = 1;
    std::size_t Anfang = Inhalt.find('\n');
    // Anfang is the line break before the next line. In "Fribo-Vorgaben 1\nstufe=2\n" it is 16,
    // the next break 24, and the line has 24 - 16 - 1 = 7 characters. After the final break an
    // empty line at the very end is taken and skipped.
    while (Anfang != std::string_view::npos && Anfang + 1 <= Inhalt.size()) {
        ++Zeilennummer;
        const std::size_t Ende = Inhalt.find('\n', Anfang + 1);
        std::string_view Zeile =
            Inhalt.substr(Anfang + 1, Ende == std::string_view::npos ? std::string_view::npos
                                                                     : Ende - Anfang - 1);
        // Must happen before the first continue, or a skipped line would be read forever.
        Anfang = Ende;
        if (Zeile.ends_with('\r'))
            Zeile.remove_suffix(1);
        Zeile = OhneRand(Zeile);
        // '#' starts a comment only at the front of a line; further back it belongs to the value.
        if (Zeile.empty() || Zeile.front() == '#')
            continue;
        const std::string Vorne = DieDatei(Dateipfad) + ": Zeile " + std::to_string(Zeilennummer) +
                                  " (" + ZitatFuerMeldung(Zeile) + ") wird nicht beachtet: ";
        // The first '=' separates; later ones are part of the value.
        const std::size_t Gleich = Zeile.find('=');
        if (Gleich == std::string_view::npos) {
            Ergebnis.Probleme.push_back(Vorne + "sie hat nicht die Form Schlüssel=Wert.");
            continue;
        }
        const std::string_view Schluessel = OhneRand(Zeile.substr(0, Gleich));
        const std::string_view Wert = OhneRand(Zeile.substr(Gleich + 1));
        const std::optional<std::size_t> Nr = SchluesselNr(Schluessel);
        if (!Nr) {
            Ergebnis.Probleme.push_back(Vorne + "Fribo kennt die Vorgabe " +
                                        ZitatFuerMeldung(Schluessel) + " nicht.");
            continue;
        }
        // The first valid line wins. After "stufe=99" a following "stufe=3" still counts, because
        // the bad line never reached the assignment at the end of the loop; an empty "stufe=" did,
        // and makes it a duplicate.
        if (GesetztIn[*Nr] != 0) {
            Ergebnis.Probleme.push_back(Vorne + SCHLUESSEL[*Nr] + " steht schon in Zeile " +
                                        std::to_string(GesetztIn[*Nr]) + ".");
            continue;
        }
        if (!SetzeWert(Ergebnis.Vorgaben, *Nr, Wert)) {
            Ergebnis.Probleme.push_back(Vorne + SCHLUESSEL[*Nr] + " muss " + Erlaubt(*Nr) +
                                        " sein.");
            continue;
        }
        GesetztIn[*Nr] = Zeilennummer;
    }
    return Ergebnis;
}

// A key added to SCHLUESSEL needs a line here too, otherwise AendereKlassenvorgaben would drop it
// from the file.
std::string ZeilenDerVorgaben(const TKlassenvorgaben& V) {
    std::string Text;
    const auto Zeile = [&Text](const char* Schluessel, const std::string& Wert) {
        Text += Schluessel;
        Text += '=';
        Text += Wert;
        Text += '\n';
    };
    if (V.Stufe)
        Zeile("stufe", std::to_string(*V.Stufe));
    if (V.Sekunden)
        Zeile("sekunden", std::to_string(*V.Sekunden));
    // Tests for being set; a stored false is written as "nein".
    if (V.Kommazahlen)
        Zeile("kommazahlen", JaNein(*V.Kommazahlen));
    if (V.Modus)
        Zeile("modus", *V.Modus);
    if (V.Minuten)
        Zeile("minuten", std::to_string(*V.Minuten));
    if (V.Art)
        Zeile("art", *V.Art);
    if (V.Gesperrt)
        Zeile("gesperrt", JaNein(*V.Gesperrt));
    if (V.Klasse)
        Zeile("klasse", *V.Klasse);
    return Text;
}

// With nothing set, the header alone remains, which ZerlegeVorgaben accepts as a file without
// settings.
std::string FormatiereVorgaben(const TKlassenvorgaben& Vorgaben) {
    return std::string(VORGABEN_KOPF) + " " + std::to_string(VORGABEN_FASSUNG) + "\n" +
           ZeilenDerVorgaben(Vorgaben);
}

void WendeZuweisungenAn(TKlassenvorgaben& Vorgaben, const std::vector<std::string>& Zuweisungen) {
    // The changes go into a copy, so a throw halfway leaves the caller's settings untouched. If a
    // key occurs twice the later text wins, unlike in a file: "stufe=2", "stufe=5" gives 5.
    TKlassenvorgaben Neu = Vorgaben;
    for (const std::string& Zuweisung : Zuweisungen) {
        const std::size_t Gleich = Zuweisung.find('=');
        if (Gleich == std::string::npos)
            throw TUngueltigeVorgabe("Die Vorgabe " + ZitatFuerMeldung(Zuweisung) +
                                     " hat nicht die Form Schlüssel=Wert, etwa stufe=2.");
        const std::optional<std::size_t> Nr =
            SchluesselNr(std::string_view(Zuweisung).substr(0, Gleich));
        if (!Nr) {
            std::string Bekannt;
            for (const char* Schluessel : SCHLUESSEL)
                Bekannt += std::string(Bekannt.empty() ? "" : ", ") + Schluessel;
            throw TUngueltigeVorgabe("Unbekannte Vorgabe " + ZitatFuerMeldung(Zuweisung) +
                                     "; Fribo kennt " + Bekannt + ".");
        }
        if (!SetzeWert(Neu, *Nr, std::string_view(Zuweisung).substr(Gleich + 1)))
            throw TUngueltigeVorgabe("Ungültige Vorgabe " + ZitatFuerMeldung(Zuweisung) + ": " +
                                     SCHLUESSEL[*Nr] + " muss " + Erlaubt(*Nr) + " sein.");
    }
    Vorgaben = std::move(Neu);
}

const TDateiart& Vorgabenart() {
    static const TDateiart Art{"Die Vorgaben der Klasse", '\n', IstVorgabenrest};
    return Art;
}

std::string VorgabendateiBei(const std::string& Ranglistenpfad) {
    // For a bare file name the parent is empty and the result is just "vorgaben.txt", relative to
    // the working folder.
    return Utf8AusPfad(PfadAusUtf8(Ranglistenpfad).parent_path() / VORGABEN_DATEINAME);
}

TGeleseneVorgaben LiesKlassenvorgaben(const std::string& Dateipfad) {
    // The line limit passed below is one above the permitted count, because content with exactly
    // 100 line breaks would still pass GrundZumVerwerfen.
    bool Vorhanden = false;
    std::string Inhalt;
    try {
        // Only the head: a file with more lines than settings can have is too large anyway,
        // and a huge one is not read to its end.
        Inhalt = LiesDatei(Dateipfad, Vorgabenart(), Vorhanden, VORGABEN_HOECHSTZEILEN + 1);
    } catch (const TDateiFehler& Fehler) {
        TGeleseneVorgaben Ergebnis;
        Ergebnis.Verworfen = true;
        Ergebnis.Probleme.push_back(Fehler.what());
        return Ergebnis;
    }
    // A missing file must not reach ZerlegeVorgaben, which would discard empty content for lacking
    // the header.
    if (!Vorhanden)
        return {};
    return ZerlegeVorgaben(Inhalt, Dateipfad);
}

TKlassenvorgaben AendereKlassenvorgaben(const std::string& Dateipfad,
                                        const std::function<void(TKlassenvorgaben&)>& Aenderung) {
    TKlassenvorgaben Vorgaben;
    // Lives outside the callback because the callback returns a view of it, which would dangle if
    // the string were local there.
    std::string Neu;
    ErsetzeDateiGesperrt(
        Dateipfad, Vorgabenart(),
        [&](std::string_view Inhalt, bool Vorhanden) -> std::vector<std::string_view> {
            // Starts from nothing, which is also what Aenderung gets when there is no file yet.
            Vorgaben = {};
            if (Vorhanden) {
                TGeleseneVorgaben Gelesen = ZerlegeVorgaben(Inhalt, Dateipfad);
                // A discarded file carries exactly one problem, so front() exists. Throwing here
                // prevents a foreign or newer file from being replaced by an almost empty one.
                if (Gelesen.Verworfen)
                    throw TDateiFehler(Gelesen.Probleme.front() +
                                       " Sie werden deshalb nicht überschrieben; wenn die Klasse "
                                       "neue Vorgaben bekommen soll, löschen Sie die Datei.");
                Vorgaben = std::move(Gelesen.Vorgaben);
            }
            // What Aenderung sets is written without another check, so it has to keep to the
            // ranges and lists of the header; WendeZuweisungenAn does.
            Aenderung(Vorgaben);
            Neu = FormatiereVorgaben(Vorgaben);
            return {Neu};
        });
    return Vorgaben;
}

} // namespace fribo
