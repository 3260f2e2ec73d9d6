#include "results/ranglistenpflege.h"

#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <map>
#include <string_view>

namespace fribo {

namespace {

constexpr char ENDE[] = {ENDEMARKE};

std::string InAnfuehrung(std::string_view Text) {
    return "\"" + std::string(Text) + "\"";
}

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
                               " eine beschädigte Zeile: " + InAnfuehrung(ZitatFuerMeldung(Zeile)) +
                               ". " + Mangel + " Die Änderung wurde nicht gemacht.");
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

// Replaces the file's lines by what Aendere makes of them, under the lock; no change when it
// returns false.
template <class F>
void AendereZeilen(const std::string& Dateipfad, const std::string& Dezimaltrenner,
                   const TPflegeergebnis& Ergebnis, const TVorDemErsetzen& VorDemErsetzen,
                   const std::atomic<bool>* Abbruch, F Aendere) {
    std::vector<std::string> Neu; // kept alive until the write is done
    ErsetzeRanglisteGesperrt(
        Dateipfad,
        [&](std::string_view Inhalt, bool Vorhanden) {
            if (!Vorhanden)
                throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) + " gibt es nicht.");
            std::vector<std::string> Zeilen;
            for (std::string_view Zeile : VollstaendigeZeilen(Inhalt, Dateipfad, Dezimaltrenner))
                Zeilen.push_back(MitZeilenende(Zeile));
            std::vector<std::string_view> Stuecke;
            if (!Aendere(Zeilen))
                return Stuecke;
            if (VorDemErsetzen)
                VorDemErsetzen(Ergebnis);
            Neu = std::move(Zeilen);
            for (const std::string& Zeile : Neu)
                Stuecke.push_back(Zeile);
            Stuecke.push_back(std::string_view(ENDE, 1));
            return Stuecke;
        },
        Abbruch);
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
                              const std::string& Dezimaltrenner,
                              const TVorDemErsetzen& VorDemErsetzen,
                              const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, VorDemErsetzen, Abbruch,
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
                               const std::string& Dezimaltrenner,
                               const TVorDemErsetzen& VorDemErsetzen,
                               const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, VorDemErsetzen, Abbruch,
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
                          const TVorDemErsetzen& VorDemErsetzen, const std::atomic<bool>* Abbruch) {
    if (const std::string Grund = PruefeName(Neu); !Grund.empty())
        throw TDateiFehler(Grund + " Es wurde nichts umbenannt.");
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, VorDemErsetzen, Abbruch,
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
                VollstaendigeZeilen(Inhalt, Dateipfad, Dezimaltrenner);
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
                              const TVorDemErsetzen& VorDemErsetzen,
                              const std::atomic<bool>* Abbruch) {
    TPflegeergebnis Ergebnis;
    AendereZeilen(Dateipfad, Dezimaltrenner, Ergebnis, VorDemErsetzen, Abbruch,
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
    const std::string Stamm = Utf8AusPfad(Pfad.stem()) + "-" + std::to_string(Beginn) + "-" +
                              std::to_string((Beginn + 1) % 100 / 10) +
                              std::to_string((Beginn + 1) % 10);
    for (int Nummer = 1;; ++Nummer) {
        const std::filesystem::path Kandidat =
            Pfad.parent_path() /
            PfadAusUtf8(Stamm + (Nummer > 1 ? "-" + std::to_string(Nummer) : "") +
                        Utf8AusPfad(Pfad.extension()));
        std::error_code Fehler;
        if (!std::filesystem::exists(std::filesystem::symlink_status(Kandidat, Fehler)))
            return Utf8AusPfad(Kandidat);
    }
}

std::string SchliesseSchuljahr(const std::string& Dateipfad, const std::tm& Heute,
                               const std::atomic<bool>* Abbruch) {
    std::string Archiv;
    ErsetzeRanglisteGesperrt(
        Dateipfad,
        [&](std::string_view Inhalt, bool Vorhanden) {
            if (!Vorhanden)
                throw TDateiFehler("Die Rangliste " + InAnfuehrung(Dateipfad) + " gibt es nicht.");
            // A copy first, then the file emptied: a failure on the way leaves the file as it is.
            Archiv = SchuljahrArchiv(Dateipfad, Heute);
            SchreibeDateiSicher(Archiv, std::span(&Inhalt, 1), "Das Archiv des Schuljahrs");
            return std::vector<std::string_view>{std::string_view(ENDE, 1)};
        },
        Abbruch);
    return Archiv;
}

std::string SichereZeilen(const std::string& Ordner, const std::string& Dateipfad,
                          const std::string& Was, const std::vector<std::string>& Zeilen,
                          const std::tm& Jetzt) {
    char Tag[16] = {};
    char Zeit[32] = {};
    std::strftime(Tag, sizeof Tag, "%Y-%m-%d", &Jetzt);
    std::strftime(Zeit, sizeof Zeit, "%d.%m.%Y %H:%M:%S", &Jetzt);
    const QString Datei = QString::fromStdString(Ordner + "/entfernt-" + Tag + ".txt");
    QFile Sicherung(Datei);
    std::string Text = std::string("== ") + Zeit + " " + Was + " in " + Dateipfad + "\n";
    for (const std::string& Zeile : Zeilen)
        Text += Zeile.substr(0, Zeile.find(ZEILENENDE)) + "\n";
    if (!QDir().mkpath(QString::fromStdString(Ordner)) || !Sicherung.open(QIODevice::Append) ||
        Sicherung.write(Text.data(), static_cast<qint64>(Text.size())) !=
            static_cast<qint64>(Text.size()) ||
        !Sicherung.flush())
        throw TDateiFehler(
            "Die Sicherung " + InAnfuehrung(Datei.toStdString()) +
            " konnte nicht geschrieben werden: " + Sicherung.errorString().toStdString());
    return Datei.toStdString();
}

} // namespace fribo
