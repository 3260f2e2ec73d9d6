#include "results/ranglistenpflege.h"

#include "ablage/datei.h"
#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace fribo {

namespace {

constexpr char ENDE[] = {ENDEMARKE};

// The lines of a content, carriage return included, after checking that each is complete.
std::vector<std::string_view> VollstaendigeZeilen(std::string_view Inhalt,
                                                  const std::string& Dateipfad,
                                                  const std::string& Dezimaltrenner) {
    std::vector<std::string_view> Zeilen;
    FuerJedeZeile(Inhalt, [&](int Nummer, std::string_view Zeile) {
        const std::string Mangel = BeschreibeMangel(LiesZeile(Zeile, Dezimaltrenner));
        if (!Mangel.empty())
            throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) + " enthält in Zeile " +
                               std::to_string(Nummer) +
                               " eine beschädigte Zeile: " + ZitatFuerMeldung(Zeile) + ". " +
                               Mangel + " Die Änderung wurde nicht gemacht.");
        // The carriage return follows the line (a last line without one gets one).
        const std::size_t Anfang = static_cast<std::size_t>(Zeile.data() - Inhalt.data());
        if (Anfang + Zeile.size() < Inhalt.size() && Inhalt[Anfang + Zeile.size()] == ZEILENENDE)
            Zeile = Inhalt.substr(Anfang, Zeile.size() + 1);
        Zeilen.push_back(Zeile);
    });
    return Zeilen;
}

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
    std::error_code Fehler;
    const auto Status = std::filesystem::status(PfadAusUtf8(Dateipfad), Fehler);
    if (Fehler)
        return 0600; // never wider than the ranking file could be
    return static_cast<unsigned>(Status.permissions()) & 0666;
}

void Entferne(const std::string& Datei) {
    std::error_code Fehler;
    std::filesystem::remove(PfadAusUtf8(Datei), Fehler); // the name itself, never a link's target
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

TAlteSicherung Sichere(const std::string& Ordner, const std::string& Dateipfad,
                       const std::string& Was, const std::vector<std::string>& Zeilen,
                       const std::tm& Jetzt) {
    char Tag[16] = {};
    char Zeit[32] = {};
    std::strftime(Tag, sizeof Tag, "%Y-%m-%d", &Jetzt);
    std::strftime(Zeit, sizeof Zeit, "%d.%m.%Y %H:%M:%S", &Jetzt);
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
    std::string Text = std::string("== ") + Zeit + " " + Was + " in " + Dateipfad + "\n";
    for (const std::string& Zeile : Zeilen)
        Text += Zeile.substr(0, Zeile.find(ZEILENENDE)) + "\n";
    const std::string_view Stuecke[] = {Alt.Inhalt, Text};
    SchreibeBeiseite(Alt.Datei, Stuecke, !Alt.Vorhanden, RechteVon(Dateipfad),
                     Sicherungsart().Bezeichnung);
    return Alt;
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

// The lines of a content that must be a ranking file with complete lines. A content that is
// no ranking file at all is named as such rather than by its first damaged line.
std::vector<std::string_view> ZeilenEinerRangliste(std::string_view Inhalt,
                                                   const std::string& Dateipfad,
                                                   const std::string& Dezimaltrenner) {
    // The line check refuses any damaged line, but takes a NUL byte or text that is not UTF-8;
    // the whole file is judged only then, so a valid file is read once.
    if (Inhalt.find('\0') != std::string_view::npos ||
        !QByteArrayView(Inhalt.data(), static_cast<qsizetype>(Inhalt.size())).isValidUtf8())
        PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner, NICHT_GEMACHT);
    try {
        return VollstaendigeZeilen(Inhalt, Dateipfad, Dezimaltrenner);
    } catch (const TDateiFehler&) {
        PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner, NICHT_GEMACHT);
        throw;
    }
}

// Replaces the file's lines by what Aendere makes of them, under the lock; no change when it
// returns false. The removed lines go to the backup first.
template <class F>
void AendereZeilen(const std::string& Dateipfad, const std::string& Dezimaltrenner,
                   TPflegeergebnis& Ergebnis, const TSicherung& Sicherung,
                   const std::atomic<bool>* Abbruch, F Aendere) {
    std::vector<std::string> Neu; // kept alive until the write is done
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
                     ZeilenEinerRangliste(Inhalt, Dateipfad, Dezimaltrenner))
                    Zeilen.push_back(MitZeilenende(Zeile));
                std::vector<std::string_view> Stuecke;
                if (!Aendere(Zeilen))
                    return Stuecke;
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
}

std::string Name(std::string_view Zeile) {
    return std::string(Zeile.substr(0, Zeile.find(';')));
}

} // namespace

std::string PruefeName(const std::string& Name) {
    if (Name.empty())
        return "Der Name ist leer.";
    for (const char Zeichen : Name) {
        if (Zeichen == ';')
            return "Der Name darf kein \";\" enthalten: Es trennt die Felder der Rangliste.";
        if (static_cast<unsigned char>(Zeichen) < 0x20 || Zeichen == 0x7F)
            return "Der Name darf keinen Zeilenumbruch und kein Steuerzeichen enthalten.";
    }
    const QString Text = QString::fromStdString(Name);
    if (Text.toStdString() != Name)
        return "Der Name ist kein gültiger UTF-8-Text.";
    if (Text.size() > NAME_HOECHSTLAENGE)
        return "Der Name ist länger als " + std::to_string(NAME_HOECHSTLAENGE) +
               " Zeichen, die Fribo für einen Namen annimmt.";
    return {};
}

TPflegeergebnis LoescheZeilen(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                              const std::string& Dezimaltrenner, const TSicherung& Sicherung,
                              const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch,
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
                          return true;
                      });
                      for (const auto& [Zeile, Anzahl] : Gesucht)
                          for (int i = 0; i < Anzahl; ++i)
                              Ergebnis.Fehlend.push_back(Zeile.substr(0, Zeile.size() - 1));
                      return !Ergebnis.Entfernt.empty();
                  });
    return Ergebnis;
}

TPflegeergebnis LoescheSpieler(const std::string& Dateipfad, const std::string& Name,
                               const std::string& Dezimaltrenner, const TSicherung& Sicherung,
                               const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch,
                  [&](std::vector<std::string>& Datei) {
                      Ergebnis = {};
                      std::erase_if(Datei, [&](const std::string& Zeile) {
                          if (fribo::Name(Zeile) != Name)
                              return false;
                          Ergebnis.Entfernt.push_back(Zeile);
                          return true;
                      });
                      if (Ergebnis.Entfernt.empty())
                          throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                             " enthält kein Ergebnis von " + InAnfuehrung(Name) +
                                             ".");
                      return true;
                  });
    return Ergebnis;
}

TPflegeergebnis BenenneUm(const std::string& Dateipfad, const std::string& Alt,
                          const std::string& Neu, const std::string& Dezimaltrenner,
                          const TSicherung& Sicherung, const std::atomic<bool>* Abbruch) {
    if (const std::string Grund = PruefeName(Neu); !Grund.empty())
        throw TDateiFehler(Grund + " Es wurde nichts umbenannt.");
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch,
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
    return Ergebnis;
}

TPflegeergebnis FuegeZeilenEin(const std::string& Dateipfad, const std::vector<std::string>& Zeilen,
                               const std::string& Dezimaltrenner,
                               const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    std::string Zusammen; // kept alive until the write is done
    ErsetzeRanglisteGesperrt(
        Dateipfad,
        [&](std::string_view Inhalt, bool Vorhanden) {
            Ergebnis = {};
            if (Vorhanden)
                ZeilenEinerRangliste(Inhalt, Dateipfad, Dezimaltrenner);
            Zusammen = Vorhanden ? std::string(Inhalt) : std::string(ENDE, 1);
            for (const std::string& Zeile : Zeilen) {
                const std::string Mit = MitZeilenende(Zeile);
                TZusammenfuehrung Teile;
                FuegeEin(DatensatzAus(LiesVollstaendigeZeile(Mit, Dateipfad, Dezimaltrenner)), Mit,
                         Zusammen, Dateipfad, Dezimaltrenner, Teile);
                Zusammen = Teile.Zusammen();
                Ergebnis.Neu.push_back(Mit);
            }
            return Zeilen.empty() ? std::vector<std::string_view>{}
                                  : std::vector<std::string_view>{Zusammen};
        },
        Abbruch);
    return Ergebnis;
}

TPflegeergebnis ErsetzeZeilen(const std::string& Dateipfad, const std::vector<std::string>& Von,
                              const std::vector<std::string>& Zu, const std::string& Dezimaltrenner,
                              const TSicherung& Sicherung, const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, Sicherung, Abbruch,
                  [&](std::vector<std::string>& Datei) {
                      Ergebnis = {};
                      std::vector<bool> Erledigt(Von.size(), false);
                      for (std::string& Zeile : Datei) {
                          for (std::size_t i = 0; i < Von.size() && i < Zu.size(); ++i) {
                              if (Erledigt[i] || Zeile != MitZeilenende(Von[i]))
                                  continue;
                              Erledigt[i] = true;
                              Ergebnis.Entfernt.push_back(Zeile);
                              Zeile = MitZeilenende(Zu[i]);
                              Ergebnis.Neu.push_back(Zeile);
                              break;
                          }
                      }
                      for (std::size_t i = 0; i < Von.size(); ++i)
                          if (!Erledigt[i])
                              Ergebnis.Fehlend.push_back(MitZeilenende(Von[i]).substr(
                                  0, MitZeilenende(Von[i]).size() - 1));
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
        const std::filesystem::path Kandidat = Pfad.parent_path() / PfadAusUtf8(Name);
        // The name itself, as lstat sees it: a link that leads nowhere takes it too.
        std::error_code Fehler;
        const auto Status = std::filesystem::symlink_status(Kandidat, Fehler);
        if (Status.type() == std::filesystem::file_type::not_found)
            return Utf8AusPfad(Kandidat);
    }
}

std::string SchliesseSchuljahr(const std::string& Dateipfad, const std::tm& Heute,
                               const std::string& Dezimaltrenner,
                               const std::atomic<bool>* Abbruch) {
    std::string Archiv;
    try {
        ErsetzeRanglisteGesperrt(
            Dateipfad,
            [&](std::string_view Inhalt, bool Vorhanden) {
                if (!Vorhanden)
                    throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) +
                                       " gibt es nicht.");
                PruefeRanglisteninhalt(Inhalt, Dateipfad, Dezimaltrenner,
                                       "Das Schuljahr wurde nicht abgeschlossen.");
                // A copy first, then the file emptied: a failure on the way leaves the file as
                // it is.
                const std::string Name = SchuljahrArchiv(Dateipfad, Heute);
                SchreibeBeiseite(Name, std::span(&Inhalt, 1), true, RechteVon(Dateipfad),
                                 "Das Archiv des Schuljahrs");
                Archiv = Name;
                return std::vector<std::string_view>{std::string_view(ENDE, 1)};
            },
            Abbruch);
    } catch (...) {
        // The file was not emptied: no archive of a year that is not closed.
        if (!Archiv.empty() && !KoennteErsetztSein(Dateipfad, std::string_view(ENDE, 1)))
            Entferne(Archiv);
        throw;
    }
    return Archiv;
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
