#include "results/ranglistenpflege.h"

#include "ablage/datei.h"
#include "results/aufgabenordner.h"
#include "results/aufgabenprotokoll.h"
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace fribo {

namespace {

// A single character without a terminating zero, so each use passes the length 1. Being static, it
// can be handed out as a piece that outlives the callback.
constexpr char ENDE[] = {ENDEMARKE};

// The lines of a content, carriage return included. A damaged line is refused with its number
// and text, unless Beschaedigte is given: then it is taken as it stands and counted there.
std::vector<std::string_view> VollstaendigeZeilen(std::string_view Inhalt,
                                                  const std::string& Dateipfad,
                                                  const std::string& Dezimaltrenner,
                                                  int* Beschaedigte = nullptr) {
    std::vector<std::string_view> Zeilen;
    FuerJedeZeile(Inhalt, [&](int Nummer, std::string_view Zeile) {
        const TGespeicherteZeile Felder = LiesZeile(Zeile, Dezimaltrenner);
        if (!Felder.Vollstaendig()) {
            if (!Beschaedigte)
                throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                   " enthält in Zeile " + std::to_string(Nummer) +
                                   " eine beschädigte Zeile: " + ZitatFuerMeldung(Zeile) + ". " +
                                   BeschreibeMangel(Felder) +
                                   " Löschen Sie zuerst diese Zeile. Die Änderung wurde nicht "
                                   "gemacht.");
            ++*Beschaedigte;
        }
        // The carriage return follows the line (a last line without one gets one).
        const std::size_t Anfang = static_cast<std::size_t>(Zeile.data() - Inhalt.data());
        if (Anfang + Zeile.size() < Inhalt.size() && Inhalt[Anfang + Zeile.size()] == ZEILENENDE)
            Zeile = Inhalt.substr(Anfang, Zeile.size() + 1);
        Zeilen.push_back(Zeile);
    });
    return Zeilen;
}

// Adds the carriage return only where it is missing, so lines from the file and lines from a
// caller compare equal whether or not they carried one.
std::string MitZeilenende(std::string_view Zeile) {
    std::string Ergebnis(Zeile);
    if (Ergebnis.empty() || Ergebnis.back() != ZEILENENDE)
        Ergebnis += ZEILENENDE;
    return Ergebnis;
}

constexpr char NICHT_GEMACHT[] = "Die Änderung wurde nicht gemacht.";

// A backup as the storage layer reads it: named "Die Sicherung", lines end in a line feed.
const TDateiart& Sicherungsart() {
    static const TDateiart Art{"Die Sicherung", '\n', {}};
    return Art;
}

// The permission bits an archive or a backup of Dateipfad gets: the ranking file's own.
unsigned RechteVon(const std::string& Dateipfad) {
    return RechteDerDatei(Dateipfad, 0600); // never wider than the ranking file could be
}

void Entferne(const std::string& Datei) {
    EntferneName(Datei);
}

// Writes Inhalt as the file Datei through the storage layer's atomic replace. A file that did
// not exist (Neu) is made empty first and gets the permission bits Rechte before anything is in
// it, so no moment shows its content wider; a failure removes it again. An existing file keeps
// its own bits.
void SchreibeBeiseite(const std::string& Datei, std::span<const std::string_view> Inhalt, bool Neu,
                      unsigned Rechte, const std::string& Bezeichnung) {
    if (Neu) {
        SchreibeDateiSicher(Datei, {}, Bezeichnung);
        std::string Grund;
        if (!SetzeRechte(Datei, Rechte, Grund)) {
            Entferne(Datei);
            throw TDateiFehler(Bezeichnung + " " + InAnfuehrung(Datei) +
                               " konnte nicht geschrieben werden: " + Grund);
        }
    }
    try {
        SchreibeDateiSicher(Datei, Inhalt, Bezeichnung);
    } catch (...) {
        if (Neu)
            Entferne(Datei);
        throw;
    }
}

// A backup as it was before a change added to it, to put back when the change fails.
struct TAlteSicherung {
    std::string Datei;
    std::string Inhalt;
    bool Vorhanden = false;
};

// The lines of one change of one file in a backup: a line saying when, what and where, then
// the lines, each ended by a line feed. Ende: the bytes that end a line in that file, cut off.
std::string Abschnitt(const std::tm& Jetzt, const std::string& Was, const std::string& Datei,
                      const std::vector<std::string>& Zeilen, std::string_view Ende) {
    char Zeit[32] = {};
    std::strftime(Zeit, sizeof Zeit, "%d.%m.%Y %H:%M:%S", &Jetzt);
    std::string Text = std::string("== ") + Zeit + " " + Was + " in " + Datei + "\n";
    for (std::string_view Zeile : Zeilen) {
        while (!Zeile.empty() && Ende.find(Zeile.back()) != std::string_view::npos)
            Zeile.remove_suffix(1);
        Text += Zeile;
        Text += '\n';
    }
    return Text;
}

// Appends Text to the dated backup in Ordner; the backup gets the bits of the ranking file
// Dateipfad when it is new. Returns the backup as it was, to put back on a failure.
TAlteSicherung SichereText(const std::string& Ordner, const std::string& Dateipfad,
                           const std::string& Text, const std::tm& Jetzt) {
    char Tag[16] = {};
    std::strftime(Tag, sizeof Tag, "%Y-%m-%d", &Jetzt);
    TAlteSicherung Alt;
    Alt.Datei = Ordner + "/entfernt-" + Tag + ".txt";
    std::error_code Fehler;
    std::filesystem::create_directories(PfadAusUtf8(Ordner), Fehler);
    if (Fehler)
        throw TDateiFehler("Die Sicherung " + InAnfuehrung(Alt.Datei) +
                           " konnte nicht geschrieben werden: Der Ordner " + InAnfuehrung(Ordner) +
                           " lässt sich nicht anlegen: " + Fehler.message());
    // The old backup through the layer: what it refuses (a link of another user, a FIFO, a
    // file too large) stops the change.
    Alt.Inhalt = LiesDatei(Alt.Datei, Sicherungsart(), Alt.Vorhanden);
    const std::string_view Stuecke[] = {Alt.Inhalt, Text};
    SchreibeBeiseite(Alt.Datei, Stuecke, !Alt.Vorhanden, RechteVon(Dateipfad),
                     Sicherungsart().Bezeichnung);
    return Alt;
}

TAlteSicherung Sichere(const std::string& Ordner, const std::string& Dateipfad,
                       const std::string& Was, const std::vector<std::string>& Zeilen,
                       const std::tm& Jetzt) {
    // A ranking line ends at its carriage return.
    std::vector<std::string> Bis;
    Bis.reserve(Zeilen.size());
    for (const std::string& Zeile : Zeilen)
        Bis.push_back(Zeile.substr(0, Zeile.find(ZEILENENDE)));
    return SichereText(Ordner, Dateipfad, Abschnitt(Jetzt, Was, Dateipfad, Bis, ""), Jetzt);
}

// Takes a change's lines out of its backup again; the change's own error is what the teacher
// sees, so this one is only tried.
void NimmSicherungZurueck(const TAlteSicherung& Alt) {
    if (!Alt.Vorhanden) {
        Entferne(Alt.Datei);
        return;
    }
    const std::string_view Stueck = Alt.Inhalt;
    try {
        SchreibeDateiSicher(Alt.Datei, std::span(&Stueck, 1), Sicherungsart().Bezeichnung);
    } catch (const std::exception&) {
    }
}

// Whether the ranking file may hold Neu after a replace that reported a failure: the layer may
// have renamed the new file into place before a later step (syncing the folder) failed. What
// cannot be read counts as replaced, so that nothing kept for the change is dropped.
bool KoennteErsetztSein(const std::string& Dateipfad, std::string_view Neu) {
    try {
        bool Vorhanden = false;
        return LiesRanglistendatei(Dateipfad, Vorhanden) == Neu || !Vorhanden;
    } catch (const std::exception&) {
        return true;
    }
}

// The lines of a content that must be a ranking file with complete lines (or, with
// BeschaedigteErlaubt, a ranking file with some damaged lines). A content that is no ranking
// file at all is named as such rather than by its first damaged line.
std::vector<std::string_view> ZeilenEinerRangliste(std::string_view Inhalt,
                                                   const std::string& Dateipfad,
                                                   const std::string& Dezimaltrenner,
                                                   bool BeschaedigteErlaubt = false) {
    // The line check refuses any damaged line, but takes a NUL byte or text that is not UTF-8;
    // the whole file is judged only then, so a valid file is read once.
    if (Inhalt.find('\0') != std::string_view::npos ||
        !QByteArrayView(Inhalt.data(), static_cast<qsizetype>(Inhalt.size())).isValidUtf8())
        PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner, NICHT_GEMACHT);
    if (BeschaedigteErlaubt) {
        int Beschaedigte = 0;
        std::vector<std::string_view> Zeilen =
            VollstaendigeZeilen(Inhalt, Dateipfad, Dezimaltrenner, &Beschaedigte);
        if (Beschaedigte > 0)
            PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner, NICHT_GEMACHT);
        return Zeilen;
    }
    try {
        return VollstaendigeZeilen(Inhalt, Dateipfad, Dezimaltrenner);
    } catch (const TDateiFehler&) {
        PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner, NICHT_GEMACHT);
        throw;
    }
}

std::string_view OhneZeilenende(std::string_view Zeile) {
    return Zeile.substr(0, Zeile.find(ZEILENENDE));
}

constexpr std::size_t STICHPROBE = 16;

// The file as a change left it: its identity, read right after the replace, and some of the
// lines it wrote, spread evenly over them.
template <class Z> TDateistand StandNach(const std::string& Dateipfad, const Z& Zeilen) {
    TDateistand Stand;
    Stand.Bekannt = true;
    LiesKennung(Dateipfad, Stand.Kennung);
    const std::size_t Anzahl = std::min(Zeilen.size(), STICHPROBE);
    for (std::size_t i = 0; i < Anzahl; ++i)
        Stand.Stichprobe.emplace_back(OhneZeilenende(Zeilen[i * Zeilen.size() / Anzahl]));
    return Stand;
}

// Refuses an undo when the file (Zeilen: its lines, read under the lock) is not the one the
// change left: neither that very file nor one that still holds at least half of its sample
// lines (other changes since may have removed some; a new school year's file holds none).
template <class Z>
void PruefeStand(const std::string& Dateipfad, const TDateistand& Stand, const Z& Zeilen) {
    if (!Stand.Bekannt)
        return;
    TDateikennung Jetzt;
    if (LiesKennung(Dateipfad, Jetzt) && Jetzt == Stand.Kennung)
        return;
    if (!Stand.Stichprobe.empty()) {
        std::unordered_set<std::string_view> Offen(Stand.Stichprobe.begin(),
                                                   Stand.Stichprobe.end());
        const std::size_t Genug = (Offen.size() + 1) / 2;
        std::size_t Gefunden = 0;
        for (const auto& Zeile : Zeilen)
            if (Offen.erase(OhneZeilenende(Zeile)) > 0 && ++Gefunden == Genug)
                return;
    }
    throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                       " ist nicht mehr die Datei, die geändert wurde: Ein anderes Programm hat "
                       "sie seitdem ersetzt, etwa beim Abschluss des Schuljahrs. Es wurde nichts "
                       "zurückgenommen.");
}

// Replaces the file's lines by what Aendere makes of them, under the lock; no change when it
// returns false. The removed lines go to the backup first. Stand: refuse a file that is not
// the one a change left (an undo). Ergebnis.Stand tells how this change left the file.
// BeschaedigteErlaubt: damaged lines are taken as they stand (a delete).
template <class F>
void AendereZeilen(const std::string& Dateipfad, const std::string& Dezimaltrenner,
                   TPflegeergebnis& Ergebnis, const TSicherung& Sicherung,
                   const std::atomic<bool>* Abbruch, const TDateistand& Stand,
                   bool BeschaedigteErlaubt, F Aendere) {
    std::vector<std::string> Neu; // kept alive until the write is done
    bool Geschrieben = false;
    std::optional<TAlteSicherung> Gesichert;
    try {
        ErsetzeRanglisteGesperrt(
            Dateipfad,
            [&](std::string_view Inhalt, bool Vorhanden) {
                if (!Vorhanden)
                    throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                       " gibt es nicht.");
                std::vector<std::string> Zeilen;
                for (std::string_view Zeile :
                     ZeilenEinerRangliste(Inhalt, Dateipfad, Dezimaltrenner, BeschaedigteErlaubt))
                    Zeilen.push_back(MitZeilenende(Zeile));
                PruefeStand(Dateipfad, Stand, Zeilen);
                std::vector<std::string_view> Stuecke;
                if (!Aendere(Zeilen))
                    return Stuecke;
                Geschrieben = true;
                if (!Sicherung.Ordner.empty() && !Ergebnis.Entfernt.empty()) {
                    Gesichert = Sichere(Sicherung.Ordner, Dateipfad, Sicherung.Was,
                                        Ergebnis.Entfernt, Sicherung.Zeit);
                    Ergebnis.Sicherungsdatei = Gesichert->Datei;
                }
                Neu = std::move(Zeilen);
                for (const std::string& Zeile : Neu)
                    Stuecke.push_back(Zeile);
                Stuecke.push_back(std::string_view(ENDE, 1));
                return Stuecke;
            },
            Abbruch);
    } catch (...) {
        if (Gesichert) {
            std::string Zusammen;
            for (const std::string& Zeile : Neu)
                Zusammen += Zeile;
            Zusammen += ENDEMARKE;
            if (!KoennteErsetztSein(Dateipfad, Zusammen))
                NimmSicherungZurueck(*Gesichert);
        }
        throw;
    }
    if (Geschrieben)
        Ergebnis.Stand = StandNach(Dateipfad, Neu);
}

struct TEinzufuegen {
    TDatensatz Datensatz;
    std::string Zeile; // carriage return included
};

// Rangliste with the lines of Neu (best first, equal ones in their order) merged in, as
// FuegeEin of each in turn would make it, in one walk: each goes below every line that ranks
// at least as high; the lines above the lowest place are read, and empty lines among them
// vanish; a content not in form is completed. The pieces point into Rangliste, Ergaenzt and
// Neu.
std::vector<std::string_view> FuegeAlleEin(const std::vector<TEinzufuegen>& Neu,
                                           std::string_view Rangliste, std::string& Ergaenzt,
                                           const std::string& Dateipfad,
                                           const std::string& Dezimaltrenner) {
    static constexpr char Zeilenende[] = {ZEILENENDE};
    const std::string_view Zeilenendstueck(Zeilenende, 1);
    if (Rangliste.empty() || Rangliste.back() != ENDEMARKE ||
        (Rangliste.size() > 1 && Rangliste[Rangliste.size() - 2] != ZEILENENDE)) {
        Ergaenzt.assign(Rangliste);
        if (!Ergaenzt.empty() && Ergaenzt.back() == ENDEMARKE)
            Ergaenzt.pop_back();
        if (!Ergaenzt.empty() && Ergaenzt.back() != ZEILENENDE)
            Ergaenzt.push_back(ZEILENENDE);
        Ergaenzt.push_back(ENDEMARKE);
        Rangliste = Ergaenzt;
    }
    std::vector<std::string_view> Stuecke;
    std::size_t Naechste = 0;
    const std::size_t Letztes = Rangliste.size() - 1; // the end marker
    // Runs of lines that end with a carriage return go as one piece from Lauf on.
    std::size_t Lauf = 0;
    const auto SchliesseLauf = [&](std::size_t Bis) {
        if (Bis > Lauf)
            Stuecke.push_back(Rangliste.substr(Lauf, Bis - Lauf));
        Lauf = Bis;
    };
    std::size_t Anfang = 0;
    while (Naechste < Neu.size()) {
        // A line ends at a carriage return or at an end marker.
        std::size_t Ende = Anfang;
        while (Rangliste[Ende] != ZEILENENDE && Rangliste[Ende] != ENDEMARKE)
            ++Ende;
        const std::string_view Zeile = Rangliste.substr(Anfang, Ende - Anfang);
        if (!Zeile.empty()) {
            const TDatensatz Alt =
                DatensatzAus(LiesVollstaendigeZeile(Zeile, Dateipfad, Dezimaltrenner));
            if (RangiertDarueber(Neu[Naechste].Datensatz, Alt)) {
                SchliesseLauf(Anfang);
                while (Naechste < Neu.size() && RangiertDarueber(Neu[Naechste].Datensatz, Alt))
                    Stuecke.push_back(Neu[Naechste++].Zeile);
            }
            if (Rangliste[Ende] != ZEILENENDE) {
                // Ended by an end marker inside the content: copied with a carriage return.
                SchliesseLauf(Anfang);
                Stuecke.push_back(Zeile);
                Stuecke.push_back(Zeilenendstueck);
                Lauf = Ende + 1;
            }
        } else {
            SchliesseLauf(Anfang);
            Lauf = Ende + 1;
        }
        if (Ende == Letztes)
            break;
        Anfang = Ende + 1;
    }
    if (Naechste == Neu.size()) {
        // Everything below the lowest place is copied as it stands.
        Stuecke.push_back(Rangliste.substr(Lauf));
        return Stuecke;
    }
    SchliesseLauf(std::min(Anfang, Letztes));
    for (; Naechste < Neu.size(); ++Naechste)
        Stuecke.push_back(Neu[Naechste].Zeile);
    Stuecke.push_back(Rangliste.substr(Letztes));
    return Stuecke;
}

// The first field of a line, for example "Anna" from "Anna;12". Without a semicolon, find gives
// npos and the whole line is returned.
std::string Name(std::string_view Zeile) {
    return std::string(Zeile.substr(0, Zeile.find(';')));
}

// Whether a line (carriage return or not) reads as a complete result.
bool Lesbar(std::string_view Zeile, const std::string& Dezimaltrenner) {
    return LiesZeile(OhneZeilenende(Zeile), Dezimaltrenner).Vollstaendig();
}

// Whether Pfad is a folder itself, not a link to one.
bool EchterOrdner(const std::string& Pfad) {
    std::error_code Fehler;
    return std::filesystem::symlink_status(PfadAusUtf8(Pfad), Fehler).type() ==
           std::filesystem::file_type::directory;
}

// The change of one record file's content; Anzahl 0: nothing to change.
using TAufgabenschritt = std::function<TProtokollaenderung(std::string_view Inhalt)>;

// Applies Schritt to every file of the record of Dateipfad, after the ranking file has changed:
// each file is read once, the lines that go are kept in the backup in one write, then each
// changed file is replaced under its own lock on its content at that moment (a line the
// computer added since is kept in the backup before the replace). A file that cannot be
// changed is named in Ergebnis.Aufgabenfehler, and its lines leave the backup again.
void AendereAufgaben(const std::string& Dateipfad, const TSicherung& Sicherung,
                     const std::atomic<bool>* Abbruch, const TAufgabenschritt& Schritt,
                     TPflegeergebnis& Ergebnis) {
    struct TKandidat {
        std::string Datei;
        std::vector<std::string> Entfernt;
        bool Erledigt = false;
    };
    const auto Fehler = [&](const std::string& Datei, const std::string& Grund) {
        Ergebnis.Aufgabenfehler.push_back("Die Aufgaben in " + InAnfuehrung(Datei) +
                                          " wurden nicht geändert: " + Grund);
    };
    // A pupil may put a link to another folder in the record's place: nothing is written
    // through it, so nothing outside the class folder changes.
    const std::string Ordner = AufgabenordnerVon(Dateipfad);
    if (!EchterOrdner(Ordner)) {
        if (NameBelegt(Ordner))
            Ergebnis.Aufgabenfehler.push_back("Das Aufgabenprotokoll " + InAnfuehrung(Ordner) +
                                              " wurde nicht geändert: Es ist kein Ordner, "
                                              "sondern eine Verknüpfung oder eine Datei.");
        return;
    }
    std::vector<TKandidat> Kandidaten;
    for (const std::string& Datei : AufgabendateienVon(Dateipfad)) {
        try {
            bool Vorhanden = false;
            const std::string Inhalt = LiesDatei(Datei, Aufgabenart(), Vorhanden);
            if (!Vorhanden)
                continue;
            TProtokollaenderung Aenderung = Schritt(Inhalt);
            if (Aenderung.Anzahl > 0)
                Kandidaten.push_back({Datei, std::move(Aenderung.Entfernt)});
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& Grund) {
            Fehler(Datei, Grund.what());
        }
    }
    if (Kandidaten.empty())
        return;
    const auto Abschnitte = [&](bool NurErledigte) {
        std::string Text;
        for (const TKandidat& Kandidat : Kandidaten)
            if (!NurErledigte || Kandidat.Erledigt)
                Text += Abschnitt(Sicherung.Zeit, Sicherung.Was, Kandidat.Datei, Kandidat.Entfernt,
                                  "\r\n");
        return Text;
    };
    std::optional<TAlteSicherung> Gesichert;
    if (!Sicherung.Ordner.empty()) {
        try {
            Gesichert = SichereText(Sicherung.Ordner, Dateipfad, Abschnitte(false), Sicherung.Zeit);
        } catch (const std::exception& Grund) {
            for (const TKandidat& Kandidat : Kandidaten)
                Fehler(Kandidat.Datei, Grund.what());
            return;
        }
        Ergebnis.Sicherungsdatei = Gesichert->Datei;
    }
    bool Gescheitert = false;
    for (TKandidat& Kandidat : Kandidaten) {
        TAufgabenaenderung Aenderung{Kandidat.Datei, {}, {}};
        std::size_t Anzahl = 0;
        try {
            ErsetzeDateiGesperrt(
                Kandidat.Datei, Aufgabenart(),
                [&](std::string_view Inhalt, bool Vorhanden) {
                    std::vector<std::string_view> Stuecke;
                    if (!Vorhanden)
                        return Stuecke;
                    TProtokollaenderung Neu = Schritt(Inhalt);
                    if (Neu.Anzahl == 0)
                        return Stuecke;
                    if (Gesichert && Neu.Entfernt != Kandidat.Entfernt) {
                        // Lines added since the first reading: kept before the replace.
                        Kandidat.Entfernt = Neu.Entfernt;
                        SichereText(Sicherung.Ordner, Dateipfad,
                                    Abschnitt(Sicherung.Zeit, Sicherung.Was, Kandidat.Datei,
                                              Kandidat.Entfernt, "\r\n"),
                                    Sicherung.Zeit);
                    }
                    Aenderung.Vorher.assign(Inhalt);
                    Aenderung.Nachher = std::move(Neu.Inhalt);
                    Anzahl = Neu.Anzahl;
                    Stuecke.push_back(Aenderung.Nachher);
                    return Stuecke;
                },
                Abbruch);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& Grund) {
            Fehler(Kandidat.Datei, Grund.what());
            Gescheitert = true;
            continue;
        }
        if (Anzahl == 0)
            continue;
        Kandidat.Erledigt = true;
        Ergebnis.Aufgabenzeilen += Anzahl;
        Ergebnis.Aufgaben.push_back(std::move(Aenderung));
    }
    if (Gescheitert && Gesichert) {
        // Only the lines of the files that changed stay in the backup.
        const std::string Text = Gesichert->Inhalt + Abschnitte(true);
        const std::string_view Stueck = Text;
        try {
            SchreibeDateiSicher(Gesichert->Datei, std::span(&Stueck, 1),
                                Sicherungsart().Bezeichnung);
        } catch (const std::exception&) {
        }
    }
}

// The names of Entfernt (lines that read) of which Datei holds no line any more.
std::vector<std::string> Verschwunden(const std::vector<std::string>& Entfernt,
                                      const std::vector<std::string>& Datei,
                                      const std::string& Dezimaltrenner) {
    const auto NameIn = [](std::string_view Zeile) { return Zeile.substr(0, Zeile.find(';')); };
    std::unordered_set<std::string_view> Namen;
    for (const std::string& Zeile : Entfernt)
        if (Lesbar(Zeile, Dezimaltrenner))
            Namen.insert(NameIn(Zeile));
    for (std::size_t i = 0; i < Datei.size() && !Namen.empty(); ++i)
        Namen.erase(NameIn(Datei[i]));
    return {Namen.begin(), Namen.end()};
}

// Every task line of the names Namen removed, and of the exercises Uebungen (name and stamp of
// a deleted result whose pupil keeps others).
TAufgabenschritt
LoescheAufgabenAller(std::vector<std::string> Namen,
                     std::vector<std::pair<std::string, std::string>> Uebungen = {}) {
    return [Namen = std::move(Namen), Uebungen = std::move(Uebungen)](std::string_view Inhalt) {
        TProtokollaenderung Gesamt;
        Gesamt.Inhalt.assign(Inhalt);
        const auto Nimm = [&Gesamt](TProtokollaenderung Schritt) {
            if (Schritt.Anzahl == 0)
                return;
            Gesamt.Inhalt = std::move(Schritt.Inhalt);
            Gesamt.Anzahl += Schritt.Anzahl;
            for (std::string& Zeile : Schritt.Entfernt)
                Gesamt.Entfernt.push_back(std::move(Zeile));
        };
        for (const std::string& Name : Namen)
            Nimm(LoescheAufgabenVon(Gesamt.Inhalt, Name));
        if (!Uebungen.empty())
            Nimm(LoescheAufgabenDerUebungen(Gesamt.Inhalt, Uebungen));
        return Gesamt;
    };
}

// Moves the name Alt to Neu in the class folder (the record's folder at the school-year close).
// A folder has no atomic replace of its own: a rename in one step is what keeps every file of
// it together. Tried again for a few seconds while another computer has a file in it open.
void VerschiebeOrdner(const std::string& Alt, const std::string& Neu) {
    std::error_code Fehler;
    for (int Versuch = 0; Versuch < 20; ++Versuch) {
        if (NameBelegt(Neu))
            throw TDateiFehler("Der Ordner " + InAnfuehrung(Alt) + " kann nicht " +
                               InAnfuehrung(Neu) + " heißen: Den Namen gibt es schon.");
        std::filesystem::rename(PfadAusUtf8(Alt), PfadAusUtf8(Neu), Fehler);
        if (!Fehler)
            return;
        if (Fehler != std::errc::device_or_resource_busy && Fehler != std::errc::permission_denied)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    throw TDateiFehler("Der Ordner " + InAnfuehrung(Alt) + " ließ sich nicht in " +
                       InAnfuehrung(Neu) + " umbenennen: " + Fehler.message());
}

} // namespace

// Returns the reason for refusing the name, or an empty text when it is acceptable.
std::string PruefeName(const std::string& Name) {
    if (Name.empty())
        return "Der Name ist leer.";
    for (const char Zeichen : Name) {
        if (Zeichen == ';')
            return "Der Name darf kein \";\" enthalten: Es trennt die Felder der Rangliste.";
        // The cast matters where char is signed: the bytes of an umlaut in UTF-8 would be negative
        // there and count as control characters.
        if (static_cast<unsigned char>(Zeichen) < 0x20 || Zeichen == 0x7F)
            return "Der Name darf keinen Zeilenumbruch und kein Steuerzeichen enthalten.";
    }
    // Invalid UTF-8 does not survive the way through QString, since bad bytes become replacement
    // characters; a difference after converting back reveals it.
    const QString Text = QString::fromStdString(Name);
    if (Text.toStdString() != Name)
        return "Der Name ist kein gültiger UTF-8-Text.";
    // QString counts UTF-16 units, so an umlaut counts once although it has two bytes, and a
    // character beyond the basic plane, such as an emoji, counts twice.
    if (Text.size() > NAME_HOECHSTLAENGE)
        return "Der Name ist länger als " + std::to_string(NAME_HOECHSTLAENGE) +
               " Zeichen, die Fribo für einen Namen annimmt.";
    return {};
}

TPflegeergebnis LoescheZeilen(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                              const std::string& Dezimaltrenner, const TSicherung& Sicherung,
                              const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    std::vector<std::string> Weg; // pupils left without a result
    // The exercises of the deleted results whose pupils keep others: their tasks go too.
    std::vector<std::pair<std::string, std::string>> Uebungen;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch, {}, true,
                  [&](std::vector<std::string>& Datei) {
                      Ergebnis = {};
                      std::map<std::string, int> Gesucht;
                      for (const std::string& Zeile : Zeilen)
                          ++Gesucht[MitZeilenende(Zeile)];
                      std::erase_if(Datei, [&](const std::string& Zeile) {
                          const auto Eintrag = Gesucht.find(Zeile);
                          if (Eintrag == Gesucht.end() || Eintrag->second == 0)
                              return false;
                          --Eintrag->second;
                          Ergebnis.Entfernt.push_back(Zeile);
                          if (!Lesbar(Zeile, Dezimaltrenner))
                              Ergebnis.Beschaedigt.emplace_back(OhneZeilenende(Zeile));
                          return true;
                      });
                      for (const auto& [Zeile, Anzahl] : Gesucht)
                          for (int i = 0; i < Anzahl; ++i)
                              Ergebnis.Fehlend.push_back(Zeile.substr(0, Zeile.size() - 1));
                      Weg = Verschwunden(Ergebnis.Entfernt, Datei, Dezimaltrenner);
                      // An exercise whose result stands in the file once more (the same
                      // line twice) keeps its tasks.
                      const auto Uebung = [](const std::string& Zeile) {
                          return std::pair(
                              std::string(fribo::Name(Zeile)),
                              std::string(LiesStempelDerRanglistenzeile(OhneZeilenende(Zeile))));
                      };
                      std::set<std::pair<std::string, std::string>> Bleibt;
                      for (const std::string& Zeile : Datei)
                          Bleibt.insert(Uebung(Zeile));
                      Uebungen.clear();
                      for (const std::string& Zeile : Ergebnis.Entfernt) {
                          if (!Lesbar(Zeile, Dezimaltrenner))
                              continue;
                          auto Paar = Uebung(Zeile);
                          if (std::find(Weg.begin(), Weg.end(), Paar.first) == Weg.end() &&
                              !Bleibt.contains(Paar))
                              Uebungen.push_back(std::move(Paar));
                      }
                      return !Ergebnis.Entfernt.empty();
                  });
    if (!Weg.empty() || !Uebungen.empty())
        AendereAufgaben(Dateipfad, Sicherung, Abbruch,
                        LoescheAufgabenAller(std::move(Weg), std::move(Uebungen)), Ergebnis);
    return Ergebnis;
}

TPflegeergebnis LoescheSpieler(const std::string& Dateipfad, const std::string& Name,
                               const std::string& Dezimaltrenner, const TSicherung& Sicherung,
                               const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch, {}, true,
                  [&](std::vector<std::string>& Datei) {
                      Ergebnis = {};
                      std::erase_if(Datei, [&](const std::string& Zeile) {
                          if (fribo::Name(Zeile) != Name)
                              return false;
                          Ergebnis.Entfernt.push_back(Zeile);
                          if (!Lesbar(Zeile, Dezimaltrenner))
                              Ergebnis.Beschaedigt.emplace_back(OhneZeilenende(Zeile));
                          return true;
                      });
                      if (Ergebnis.Entfernt.empty())
                          throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                             " enthält kein Ergebnis von " + InAnfuehrung(Name) +
                                             ".");
                      return true;
                  });
    AendereAufgaben(Dateipfad, Sicherung, Abbruch, LoescheAufgabenAller({Name}), Ergebnis);
    return Ergebnis;
}

TPflegeergebnis BenenneUm(const std::string& Dateipfad, const std::string& Alt,
                          const std::string& Neu, const std::string& Dezimaltrenner,
                          const TSicherung& Sicherung, const std::atomic<bool>* Abbruch) {
    if (const std::string Grund = PruefeName(Neu); !Grund.empty())
        throw TDateiFehler(Grund + " Es wurde nichts umbenannt.");
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch, {}, false,
                  [&](std::vector<std::string>& Datei) {
                      Ergebnis = {};
                      for (std::string& Zeile : Datei) {
                          if (Name(Zeile) != Alt)
                              continue;
                          Ergebnis.Entfernt.push_back(Zeile);
                          Zeile = Neu + Zeile.substr(Alt.size());
                          Ergebnis.Neu.push_back(Zeile);
                      }
                      if (Ergebnis.Entfernt.empty())
                          throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                             " enthält kein Ergebnis von " + InAnfuehrung(Alt) +
                                             ".");
                      return Alt != Neu;
                  });
    if (Alt != Neu)
        AendereAufgaben(
            Dateipfad, Sicherung, Abbruch,
            [&](std::string_view Inhalt) { return BenenneAufgabenUm(Inhalt, Alt, Neu); }, Ergebnis);
    return Ergebnis;
}

std::vector<std::string> NimmAufgabenZurueck(const std::vector<TAufgabenaenderung>& Aenderungen,
                                             const std::atomic<bool>* Abbruch) {
    std::vector<std::string> Meldungen;
    for (const TAufgabenaenderung& Aenderung : Aenderungen) {
        const std::string Nicht =
            "Die Aufgaben in " + InAnfuehrung(Aenderung.Datei) + " wurden nicht zurückgenommen: ";
        try {
            if (!EchterOrdner(Utf8AusPfad(PfadAusUtf8(Aenderung.Datei).parent_path())))
                throw TDateiFehler(Nicht + "Ihr Ordner ist kein Ordner mehr, sondern eine "
                                           "Verknüpfung oder eine Datei.");
            ErsetzeDateiGesperrt(
                Aenderung.Datei, Aufgabenart(),
                [&](std::string_view Inhalt, bool Vorhanden) {
                    if (!Vorhanden)
                        throw TDateiFehler(Nicht + "Die Datei gibt es nicht mehr.");
                    if (!Inhalt.starts_with(Aenderung.Nachher))
                        throw TDateiFehler(Nicht + "Die Datei wurde seitdem anders geändert.");
                    return std::vector<std::string_view>{Aenderung.Vorher,
                                                         Inhalt.substr(Aenderung.Nachher.size())};
                },
                Abbruch);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& Fehler) {
            const std::string Text = Fehler.what();
            Meldungen.push_back(Text.starts_with(Nicht) ? Text : Nicht + Text);
        }
    }
    return Meldungen;
}

TPflegeergebnis FuegeZeilenEin(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                               const std::string& Dezimaltrenner, const TDateistand& Stand,
                               const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    // Read and put in ranking order once, before the lock.
    std::vector<TEinzufuegen> Neu;
    Neu.reserve(Zeilen.size());
    for (const std::string& Zeile : Zeilen) {
        std::string Mit = MitZeilenende(Zeile);
        if (!Lesbar(Mit, Dezimaltrenner)) {
            Ergebnis.Beschaedigt.emplace_back(OhneZeilenende(Mit));
            continue;
        }
        Neu.push_back({DatensatzAus(LiesVollstaendigeZeile(Mit, Dateipfad, Dezimaltrenner)), Mit});
        Ergebnis.Neu.push_back(std::move(Mit));
    }
    std::stable_sort(Neu.begin(), Neu.end(), [](const TEinzufuegen& A, const TEinzufuegen& B) {
        return RangiertDarueber(A.Datensatz, B.Datensatz);
    });
    std::string Ergaenzt; // kept alive until the write is done
    ErsetzeRanglisteGesperrt(
        Dateipfad,
        [&](std::string_view Inhalt, bool Vorhanden) {
            if (Vorhanden)
                PruefeStand(Dateipfad, Stand,
                            ZeilenEinerRangliste(Inhalt, Dateipfad, Dezimaltrenner));
            else
                PruefeStand(Dateipfad, Stand, std::vector<std::string_view>{});
            if (Neu.empty())
                return std::vector<std::string_view>{};
            return FuegeAlleEin(Neu, Vorhanden ? Inhalt : std::string_view(), Ergaenzt, Dateipfad,
                                Dezimaltrenner);
        },
        Abbruch);
    return Ergebnis;
}

TPflegeergebnis ErsetzeZeilen(const std::string& Dateipfad, const std::vector<std::string>& Von,
                              const std::vector<std::string>& Zu, const std::string& Dezimaltrenner,
                              const TSicherung& Sicherung, const TDateistand& Stand,
                              const std::atomic<bool>* Abbruch) {
    // Where each line of Von stands in Von, first index first (only those that have a Zu).
    std::vector<std::string> VonMit;
    VonMit.reserve(Von.size());
    for (const std::string& Zeile : Von)
        VonMit.push_back(MitZeilenende(Zeile));
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch, Stand, true,
                  [&](std::vector<std::string>& Datei) {
                      Ergebnis = {};
                      std::unordered_map<std::string_view, std::vector<std::size_t>> Stellen;
                      for (std::size_t i = std::min(Von.size(), Zu.size()); i-- > 0;)
                          Stellen[VonMit[i]].push_back(i); // the last index is taken first
                      std::vector<bool> Erledigt(Von.size(), false);
                      for (std::string& Zeile : Datei) {
                          const auto Eintrag = Stellen.find(Zeile);
                          if (Eintrag == Stellen.end() || Eintrag->second.empty())
                              continue;
                          const std::size_t i = Eintrag->second.back();
                          Eintrag->second.pop_back();
                          Erledigt[i] = true;
                          Ergebnis.Entfernt.push_back(Zeile);
                          Zeile = MitZeilenende(Zu[i]);
                          Ergebnis.Neu.push_back(Zeile);
                      }
                      for (std::size_t i = 0; i < Von.size(); ++i)
                          if (!Erledigt[i])
                              Ergebnis.Fehlend.push_back(VonMit[i].substr(0, VonMit[i].size() - 1));
                      return !Ergebnis.Entfernt.empty();
                  });
    return Ergebnis;
}

std::string SchuljahrArchiv(const std::string& Dateipfad, const std::tm& Heute) {
    const int Jahr = Heute.tm_year + 1900;
    const int Beginn = Heute.tm_mon >= 7 ? Jahr : Jahr - 1; // August on
    const std::filesystem::path Pfad = PfadAusUtf8(Dateipfad);
    std::string Stamm = Utf8AusPfad(Pfad.stem());
    Stamm += '-';
    Stamm += std::to_string(Beginn);
    Stamm += '-';
    Stamm += static_cast<char>('0' + (Beginn + 1) % 100 / 10);
    Stamm += static_cast<char>('0' + (Beginn + 1) % 10);
    for (int Nummer = 1;; ++Nummer) {
        std::string Name = Stamm;
        if (Nummer > 1) {
            Name += '-';
            Name += std::to_string(Nummer);
        }
        Name += Utf8AusPfad(Pfad.extension());
        const std::string Kandidat = Utf8AusPfad(Pfad.parent_path() / PfadAusUtf8(Name));
        if (!NameBelegt(Kandidat) && !NameBelegt(ArchivierterAufgabenordner(Dateipfad, Kandidat)))
            return Kandidat;
    }
}

std::string ArchivierterAufgabenordner(const std::string& Dateipfad, const std::string& Archiv) {
    const std::string Stamm = Utf8AusPfad(PfadAusUtf8(Dateipfad).stem());
    std::string Jahr = Utf8AusPfad(PfadAusUtf8(Archiv).stem());
    Jahr = Jahr.starts_with(Stamm) ? Jahr.substr(Stamm.size()) : "-" + Jahr;
    return AufgabenordnerVon(Dateipfad) + Jahr;
}

std::string SchliesseSchuljahr(const std::string& Dateipfad, const std::tm& Heute,
                               const std::string& Dezimaltrenner,
                               const std::atomic<bool>* Abbruch) {
    const std::string Aufgaben = AufgabenordnerVon(Dateipfad);
    std::string Archiv;
    std::string Archivordner; // where the record went; empty while it has not moved
    try {
        ErsetzeRanglisteGesperrt(
            Dateipfad,
            [&](std::string_view Inhalt, bool Vorhanden) {
                if (!Vorhanden)
                    throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                       " gibt es nicht.");
                PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner,
                                       "Das Schuljahr wurde nicht abgeschlossen.");
                // A copy first, then the record moved, then the file emptied: a failure on the
                // way leaves the file as it is.
                const std::string Name = SchuljahrArchiv(Dateipfad, Heute);
                SchreibeBeiseite(Name, std::span(&Inhalt, 1), true, RechteVon(Dateipfad),
                                 "Das Archiv des Schuljahrs");
                Archiv = Name;
                if (NameBelegt(Aufgaben)) {
                    const std::string Ziel = ArchivierterAufgabenordner(Dateipfad, Name);
                    try {
                        VerschiebeOrdner(Aufgaben, Ziel);
                    } catch (const TDateiFehler& Fehler) {
                        throw TDateiFehler(std::string(Fehler.what()) +
                                           " Das Schuljahr wurde nicht abgeschlossen.");
                    }
                    Archivordner = Ziel;
                }
                return std::vector<std::string_view>{std::string_view(ENDE, 1)};
            },
            Abbruch);
    } catch (...) {
        // The file was not emptied: no archive of a year that is not closed, and the record
        // where it was.
        if (!Archiv.empty() && !KoennteErsetztSein(Dateipfad, std::string_view(ENDE, 1))) {
            if (!Archivordner.empty()) {
                try {
                    VerschiebeOrdner(Archivordner, Aufgaben);
                } catch (const std::exception&) {
                }
            }
            Entferne(Archiv);
        }
        throw;
    }
    return Archiv;
}

void NimmSchuljahrZurueck(const std::string& Dateipfad, const std::string& Archiv,
                          const std::string& Dezimaltrenner, const std::atomic<bool>* Abbruch) {
    const std::string Aufgaben = AufgabenordnerVon(Dateipfad);
    const std::string Archivordner = ArchivierterAufgabenordner(Dateipfad, Archiv);
    const std::string Nicht = "Das Schuljahr lässt sich nicht mehr zurücknehmen: ";
    const std::string Nichts = " Es wurde nichts zurückgenommen.";
    std::string Alt; // the archive's content, kept alive until the write is done
    bool Verschoben = false;
    try {
        ErsetzeRanglisteGesperrt(
            Dateipfad,
            [&](std::string_view Inhalt, bool Vorhanden) {
                if (!Vorhanden)
                    throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                       " gibt es nicht mehr." + Nichts);
                int Ergebnisse = 0;
                FuerJedeZeile(Inhalt, [&](int, std::string_view) { ++Ergebnisse; });
                if (Ergebnisse > 0)
                    throw TDateiFehler(
                        Nicht + "Die Rangliste " + InAnfuehrung(Dateipfad) + " enthält schon " +
                        (Ergebnisse == 1 ? std::string("ein Ergebnis")
                                         : std::to_string(Ergebnisse) + " Ergebnisse") +
                        " des neuen Schuljahrs. Das Archiv " + InAnfuehrung(Archiv) +
                        " bleibt, wie es ist.");
                bool ArchivDa = false;
                Alt = LiesRanglistendatei(Archiv, ArchivDa);
                if (!ArchivDa)
                    throw TDateiFehler(Nicht + "Das Archiv " + InAnfuehrung(Archiv) +
                                       " gibt es nicht mehr." + Nichts);
                PruefeRanglisteninhalt(Alt, Archiv, Dezimaltrenner, Nicht + Nichts);
                if (NameBelegt(Archivordner)) {
                    // A folder of the new year's record with nothing in it yet may go.
                    std::error_code Fehler;
                    if (NameBelegt(Aufgaben) &&
                        !(std::filesystem::is_directory(PfadAusUtf8(Aufgaben), Fehler) &&
                          NamenImOrdner(Aufgaben).empty() &&
                          std::filesystem::remove(PfadAusUtf8(Aufgaben), Fehler)))
                        throw TDateiFehler(Nicht + "Im neuen Schuljahr wurden schon Aufgaben in " +
                                           InAnfuehrung(Aufgaben) + " gespeichert." + Nichts);
                    VerschiebeOrdner(Archivordner, Aufgaben);
                    Verschoben = true;
                }
                const std::string_view Stueck = Alt;
                return std::vector<std::string_view>{Stueck};
            },
            Abbruch);
    } catch (...) {
        if (Verschoben && !KoennteErsetztSein(Dateipfad, Alt)) {
            try {
                VerschiebeOrdner(Aufgaben, Archivordner);
            } catch (const std::exception&) {
            }
        }
        throw;
    }
    // The year is open again: its archive would only be a second copy.
    Entferne(Archiv);
}

std::string SichereZeilen(const std::string& Ordner, const std::string& Dateipfad,
                          const std::string& Was, const std::vector<std::string>& Zeilen,
                          const std::tm& Jetzt) {
    return Sichere(Ordner, Dateipfad, Was, Zeilen, Jetzt).Datei;
}

void PruefeRanglisteninhalt(std::string_view Inhalt, const std::string& Dateipfad,
                            const std::string& Dezimaltrenner, const std::string& Nachsatz) {
    const std::string Anfang =
        "Die Datei " + InAnfuehrung(Dateipfad) + " ist keine Rangliste von Fribo: ";
    if (Inhalt.find('\0') != std::string_view::npos)
        throw TDateiFehler(Anfang + "Sie enthält binäre Daten (Nullbytes). " + Nachsatz);
    int Zeilen = 0;
    int Beschaedigt = 0;
    int Erste = 0;
    std::string_view ErsteZeile;
    FuerJedeZeile(Inhalt, [&](int Nummer, std::string_view Zeile) {
        ++Zeilen;
        if (QByteArrayView(Zeile.data(), static_cast<qsizetype>(Zeile.size())).isValidUtf8() &&
            LiesZeile(Zeile, Dezimaltrenner).Vollstaendig())
            return;
        if (Beschaedigt++ == 0) {
            Erste = Nummer;
            ErsteZeile = Zeile;
        }
    });
    if (2 * Beschaedigt <= Zeilen)
        return;
    const std::string Zitat = ZitatFuerMeldung(ErsteZeile);
    throw TDateiFehler(Anfang +
                       (Zeilen == 1
                            ? "Ihre einzige Zeile ist beschädigt: " + Zitat
                            : std::to_string(Beschaedigt) + " von " + std::to_string(Zeilen) +
                                  " Zeilen sind beschädigt, zuerst Zeile " + std::to_string(Erste) +
                                  ": " + Zitat) +
                       ". " + Nachsatz);
}

} // namespace fribo
