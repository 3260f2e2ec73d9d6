#include "ablage/ausgang.h"

#include "ablage/datei.h"
#include "ablage/sperrdatei.h"
#include "support/fehler.h"
#include "support/pfad.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace fribo {

namespace {

constexpr const char* SPERRDATEI = "nachtrag.lock";
// Marks the file as ours and its layout; a file without it is not read. Fields added later
// (Dateisystem, Seit, Besitzer, Kennung) are optional, so files of earlier versions still read.
constexpr const char* FORMAT = "fribo-nachtrag 1";
// How long an attempt waits for another Fribo of the same user to finish with the outbox. It
// holds the outbox only to read or write it, never during a save into a ranking file.
constexpr std::chrono::milliseconds SPERRE_WARTEZEIT{10'000};

const std::string BEZEICHNUNG = "Die Liste der noch nicht gespeicherten Ergebnisse";

// The ranking file as the outbox names it: absolute, so that a later start in another working
// folder finds it. Empty when the working folder cannot be named (it was deleted meanwhile).
std::string AbsoluterPfad(const std::string& Pfad) {
    std::error_code Fehler;
    const std::filesystem::path Absolut = std::filesystem::absolute(PfadAusUtf8(Pfad), Fehler);
    return Fehler ? std::string() : Utf8AusPfad(Absolut.lexically_normal());
}

std::string NeueKennung() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

QString Text(const std::string& Wert) {
    return QString::fromStdString(Wert);
}

std::string Wert(const QJsonObject& Objekt, const char* Schluessel) {
    return Objekt.value(QLatin1String(Schluessel)).toString().toStdString();
}

bool Existiert(const std::string& Pfad) {
    std::error_code Fehler;
    return std::filesystem::exists(PfadAusUtf8(Pfad), Fehler);
}

} // namespace

// Reasons from the system or from Qt come without a full stop; one is put before the sentence.
std::string MeldungMitSatz(std::string Grund, std::string_view Satz) {
    if (!Grund.empty() && Grund.back() != '.')
        Grund += '.';
    Grund += ' ';
    Grund += Satz;
    return Grund;
}

void TErsteVersuche::Setze(const std::string& Kennung, bool Offen) {
    const std::lock_guard Gesperrt(Sperre);
    if (Offen)
        Kennungen.insert(Kennung);
    else
        Kennungen.erase(Kennung);
}

bool TErsteVersuche::Offen(const std::string& Kennung) const {
    const std::lock_guard Gesperrt(Sperre);
    return Kennungen.contains(Kennung);
}

std::string TAblageergebnis::Meldung() const {
    if (Gespeichert)
        return Hinweis;
    std::string Text = MeldungMitSatz(Grund, Behalten ? NOCH_NICHT_GESPEICHERT
                                                      : "Das Ergebnis wurde nicht gespeichert.");
    if (!Hinweis.empty())
        Text += "\n\n" + Hinweis;
    return Text;
}

// The outbox's lock file, held for one reading or writing of the outbox.
class TAusgang::TSperre {
public:
    TSperre(const std::string& Ordner, TSperrbeobachtung* Beobachtung)
        : Datei(Ordner + "/" + SPERRDATEI, TSperrdatei::VERALTET, TSperrdatei::ERNEUERUNG,
                Beobachtung) {
        if (!QDir().mkpath(QString::fromStdString(Ordner)))
            return;
        try {
            Gesperrt = Datei.Nimm(SPERRE_WARTEZEIT);
        } catch (const TDateiFehler&) {
            Gesperrt = false;
        }
    }

    TSperrdatei Datei;
    bool Gesperrt = false;
};

TAusgang::TAusgang(std::string Ordner, TAusgangsregeln Regeln,
                   std::shared_ptr<TErsteVersuche> Versuche,
                   std::shared_ptr<TSperrbeobachtung> Beobachtung)
    : Ordner(std::move(Ordner)), Regeln(std::move(Regeln)),
      Versuche(Versuche ? std::move(Versuche) : std::make_shared<TErsteVersuche>()),
      Beobachtung(Beobachtung ? std::move(Beobachtung) : std::make_shared<TSperrbeobachtung>()) {}

bool TAusgang::Nachtragbar(const TEintrag& Eintrag) const {
    if (Eintrag.Besitzer != DieserProzess())
        return !ProzessLebt(Eintrag.Besitzer);
    return !Versuche->Offen(Eintrag.Kennung);
}

std::string TAusgang::Datei() const {
    return Ordner + "/" + AUSGANGSDATEI;
}

// Never dropped silently: what cannot be read is kept aside under a name of its own, and the
// user is told where. Ganz: the whole outbox is moved aside; else Inhalt is written there.
void TAusgang::SetzeBeiseite(const std::string& Inhalt, const std::string& Mangel, bool Ganz,
                             std::string& Hinweis) const {
    const QString Zeitpunkt =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString Beiseite;
    for (int Nummer = 1;; ++Nummer) {
        Beiseite = QString::fromStdString(Ordner) + QStringLiteral("/nachtrag-beschaedigt-") +
                   Zeitpunkt + (Nummer > 1 ? QStringLiteral("-%1").arg(Nummer) : QString()) +
                   QStringLiteral(".json");
        if (!QFile::exists(Beiseite))
            break;
    }
    const std::string Ziel = Beiseite.toStdString();
    std::error_code Fehler;
    if (Ganz) {
        std::filesystem::rename(PfadAusUtf8(Datei()), PfadAusUtf8(Ziel), Fehler);
    } else {
        try {
            const std::string_view Stueck(Inhalt);
            SchreibeDateiSicher(Ziel, std::span(&Stueck, 1), BEZEICHNUNG);
        } catch (const TDateiFehler&) {
            Fehler = std::make_error_code(std::errc::io_error);
        }
    }
    if (Fehler)
        throw TDateiFehler(BEZEICHNUNG + " " + InAnfuehrung(Datei()) + " ist beschädigt. " +
                           Mangel + " Sie konnte nicht beiseitegelegt werden: " + Fehler.message() +
                           ".");
    Hinweis = BEZEICHNUNG + " " + InAnfuehrung(Datei()) + " ist beschädigt. " + Mangel +
              (Ganz ? " Sie wurde als " + InAnfuehrung(Ziel) +
                          " beiseitegelegt; die Ergebnisse darin trägt Fribo nicht nach."
                    : " Er wurde als " + InAnfuehrung(Ziel) +
                          " beiseitegelegt; die übrigen Ergebnisse trägt Fribo nach.");
}

std::vector<TAusgang::TEintrag> TAusgang::Lies(std::string& Hinweis) const {
    QFile Datei(QString::fromStdString(this->Datei()));
    if (!Datei.exists())
        return {};
    if (!Datei.open(QIODevice::ReadOnly))
        throw TDateiFehler(BEZEICHNUNG + " " + InAnfuehrung(this->Datei()) +
                           " konnte nicht gelesen werden: " + Datei.errorString().toStdString());
    const QByteArray Daten = Datei.readAll();
    Datei.close();

    QJsonParseError Lesefehler{};
    const QJsonDocument Dokument = QJsonDocument::fromJson(Daten, &Lesefehler);
    const QJsonObject Wurzel = Dokument.object();
    if (Lesefehler.error != QJsonParseError::NoError) {
        SetzeBeiseite({}, "Sie ist ab Byte " + std::to_string(Lesefehler.offset) + " unlesbar.",
                      true, Hinweis);
        return {};
    }
    if (!Dokument.isObject() ||
        Wurzel.value(QStringLiteral("Format")).toString() != QLatin1String(FORMAT) ||
        !Wurzel.value(QStringLiteral("Ergebnisse")).isArray()) {
        SetzeBeiseite({}, "Ihr Aufbau ist unbekannt.", true, Hinweis);
        return {};
    }

    std::vector<TEintrag> Eintraege;
    QJsonArray Unlesbar;
    std::string Mangel;
    std::set<std::string> Kennungen;
    bool Benannt = false;
    int Nummer = 0;
    for (const QJsonValue Wert : Wurzel.value(QStringLiteral("Ergebnisse")).toArray()) {
        ++Nummer;
        const QJsonObject Eintrag = Wert.toObject();
        TEintrag Gelesen{fribo::Wert(Eintrag, "Rangliste"),   fribo::Wert(Eintrag, "Zeile"),
                         fribo::Wert(Eintrag, "Dateisystem"), fribo::Wert(Eintrag, "Seit"),
                         fribo::Wert(Eintrag, "Besitzer"),    fribo::Wert(Eintrag, "Kennung")};
        const bool Gueltig = PfadAusUtf8(Gelesen.Rangliste).is_absolute() &&
                             Gelesen.Zeile.find(Regeln.Art->Zeilenende) == std::string::npos &&
                             Regeln.IstGueltig(Gelesen.Zeile);
        if (!Gueltig) {
            if (Mangel.empty())
                Mangel = "Ihr Eintrag " + std::to_string(Nummer) +
                         " ist keine vollständige Zeile einer Rangliste mit vollständigem Pfad.";
            Unlesbar.append(Wert);
            continue;
        }
        // Entries of earlier versions have no identifier: they get one now, written back
        // below, so the next read knows the same entry by the same name.
        if (Gelesen.Kennung.empty() || !Kennungen.insert(Gelesen.Kennung).second) {
            Gelesen.Kennung = NeueKennung();
            Kennungen.insert(Gelesen.Kennung);
            Benannt = true;
        }
        Gelesen.Zeile += Regeln.Art->Zeilenende;
        Eintraege.push_back(std::move(Gelesen));
    }
    if (Unlesbar.isEmpty()) {
        if (Benannt)
            Schreibe(Eintraege);
        return Eintraege;
    }
    // Only the unreadable entries go aside; the others stay and are saved.
    const QByteArray Beiseite =
        QJsonDocument(QJsonObject{{QStringLiteral("Format"), QLatin1String(FORMAT)},
                                  {QStringLiteral("Ergebnisse"), Unlesbar}})
            .toJson(QJsonDocument::Indented);
    SetzeBeiseite(Beiseite.toStdString(), Mangel, false, Hinweis);
    Schreibe(Eintraege);
    return Eintraege;
}

void TAusgang::Schreibe(const std::vector<TEintrag>& Eintraege) const {
    if (Eintraege.empty()) {
        std::error_code Fehler;
        std::filesystem::remove(PfadAusUtf8(Datei()), Fehler);
        if (Fehler)
            throw TDateiFehler(BEZEICHNUNG + " " + InAnfuehrung(Datei()) +
                               " konnte nicht geleert werden: " + Fehler.message() + ".");
        return;
    }
    QJsonArray Ergebnisse;
    for (const TEintrag& Eintrag : Eintraege) {
        const std::string_view Zeile(Eintrag.Zeile.data(), Eintrag.Zeile.size() - 1);
        Ergebnisse.append(
            QJsonObject{{QStringLiteral("Rangliste"), Text(Eintrag.Rangliste)},
                        {QStringLiteral("Zeile"), QString::fromUtf8(Zeile.data(), Zeile.size())},
                        {QStringLiteral("Dateisystem"), Text(Eintrag.Dateisystem)},
                        {QStringLiteral("Seit"), Text(Eintrag.Seit)},
                        {QStringLiteral("Besitzer"), Text(Eintrag.Besitzer)},
                        {QStringLiteral("Kennung"), Text(Eintrag.Kennung)}});
    }
    const QByteArray Daten =
        QJsonDocument(QJsonObject{{QStringLiteral("Format"), QLatin1String(FORMAT)},
                                  {QStringLiteral("Ergebnisse"), Ergebnisse}})
            .toJson(QJsonDocument::Indented);
    const std::string_view Inhalt(Daten.constData(), static_cast<std::size_t>(Daten.size()));
    SchreibeDateiSicher(Datei(), std::span(&Inhalt, 1), BEZEICHNUNG);
}

template <class F>
std::vector<TAusgang::TEintrag> TAusgang::Bearbeite(std::string& Hinweis, F Aendere) const {
    TSperre Sperre(Ordner, Beobachtung.get());
    if (!Sperre.Gesperrt)
        throw TDateiFehler(GesperrtHinweis());
    RaeumeAbgebrochenesSchreibenAuf();
    std::vector<TEintrag> Eintraege = Lies(Hinweis);
    if (Aendere(Eintraege))
        Schreibe(Eintraege);
    return Eintraege;
}

// Removes the temporary files of an outbox write that was cut off (named like the outbox plus
// a dot and six letters or digits): the outbox itself still holds what it held before.
void TAusgang::RaeumeAbgebrochenesSchreibenAuf() const {
    namespace fs = std::filesystem;
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(PfadAusUtf8(Ordner), Fehler), Ende;
         !Fehler && Eintrag != Ende; Eintrag.increment(Fehler)) {
        if (IstTemporaereDatei(Utf8AusPfad(Eintrag->path().filename()), AUSGANGSDATEI)) {
            std::error_code Ignoriert;
            fs::remove(Eintrag->path(), Ignoriert);
        }
    }
}

namespace {

// Puts Zeile into the file at Dateipfad under its lock. NurWennNeu: a file that holds exactly
// this line already stays as it is. NurInVorhandene: a missing file is not made.
void FuegeZeileEin(const TAusgangsregeln& Regeln, TSperrbeobachtung& Beobachtung,
                   const std::string& Dateipfad, const std::string& Zeile, bool NurWennNeu,
                   bool NurInVorhandene) {
    const TNeuerInhalt Einfuegen = Regeln.FuegeEin(Dateipfad, Zeile);
    ErsetzeDateiGesperrt(
        Dateipfad, *Regeln.Art,
        [&](std::string_view Inhalt, bool Vorhanden) -> std::vector<std::string_view> {
            if (NurWennNeu && Regeln.Enthaelt(Inhalt, Zeile))
                return {};
            if (!Vorhanden && NurInVorhandene)
                throw TDateiFehler(Regeln.Fehlt(Dateipfad));
            return Einfuegen(Inhalt, Vorhanden);
        },
        nullptr, &Beobachtung);
}

} // namespace

void TAusgang::TrageEin(const TEintrag& Eintrag, bool Neu) const {
    // Nothing is written into a folder that is no longer the drive the result was made for:
    // not even the lock file.
    if (!Eintrag.Dateisystem.empty() && DateisystemVon(Eintrag.Rangliste) != Eintrag.Dateisystem)
        throw TDateiFehler("Der Ordner der Rangliste " + InAnfuehrung(Eintrag.Rangliste) +
                           " ist nicht erreichbar oder liegt nicht mehr auf dem Laufwerk, auf "
                           "dem Fribo gestartet wurde (ist das Netzlaufwerk getrennt?).");
    // A kept result never makes a new file; a new result may (a teacher removed the old one).
    if (!Neu && !Existiert(Eintrag.Rangliste))
        throw TDateiFehler(Regeln.Fehlt(Eintrag.Rangliste));
    // A new result is merged as it is; a kept one only when its file does not hold it yet.
    FuegeZeileEin(Regeln, *Beobachtung, Eintrag.Rangliste, Eintrag.Zeile, !Neu, !Neu);
}

TBehaltenes TAusgang::Behalte(const std::string& Zeile, const std::string& Dateipfad,
                              const std::string& Dateisystem) {
    TBehaltenes Neu;
    Neu.Eintrag = {
        AbsoluterPfad(Dateipfad),
        Zeile,
        Dateisystem,
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString(),
        DieserProzess(),
        NeueKennung()};
    Neu.Dateipfad = Dateipfad;
    TEintrag& Eintrag = Neu.Eintrag;
    if (Eintrag.Rangliste.empty()) {
        Neu.Hinweis = BEZEICHNUNG +
                      " kann das Ergebnis nicht aufnehmen: Der Ordner der Rangliste " +
                      InAnfuehrung(Dateipfad) + " lässt sich nicht mehr benennen.";
        Eintrag.Rangliste = Dateipfad;
        return Neu;
    }
    Versuche->Setze(Eintrag.Kennung, true);
    try {
        Bearbeite(Neu.Hinweis, [&](std::vector<TEintrag>& Eintraege) {
            Eintraege.push_back(Eintrag);
            return true;
        });
        Neu.Behalten = true;
    } catch (const std::exception& Fehler) {
        Neu.Hinweis = Fehler.what();
    }
    return Neu;
}

TAblageergebnis TAusgang::SpeichereBehaltenes(const TBehaltenes& Neu) {
    TAblageergebnis Ergebnis;
    Ergebnis.Hinweis = Neu.Hinweis;
    // Results for this file that wait from before go in first, unless another running Fribo
    // of this computer is at them.
    std::vector<TEintrag> Reihe;
    if (Neu.Behalten) {
        try {
            std::string Hinweis;
            for (const TEintrag& Eintrag :
                 Bearbeite(Hinweis, [](std::vector<TEintrag>&) { return false; })) {
                if (Eintrag.Kennung == Neu.Eintrag.Kennung)
                    break;
                if (Eintrag.Rangliste == Neu.Eintrag.Rangliste && Nachtragbar(Eintrag))
                    Reihe.push_back(Eintrag);
            }
            if (!Hinweis.empty())
                Ergebnis.Hinweis = Hinweis;
        } catch (const std::exception&) {
            Reihe.clear(); // they wait for the next round
        }
    }
    Reihe.push_back(Neu.Eintrag);
    // A missing file is made by the new result, and the kept ones follow it.
    if (Reihe.size() > 1 && !Existiert(Neu.Eintrag.Rangliste))
        std::rotate(Reihe.begin(), Reihe.end() - 1, Reihe.end());

    std::set<std::string> Eingetragen;
    for (const TEintrag& Eintrag : Reihe) {
        try {
            if (Eintrag.Kennung == Neu.Eintrag.Kennung) {
                // Under the name the caller knows it by, which a message then names.
                TEintrag Wie = Eintrag;
                Wie.Rangliste = Neu.Dateipfad;
                TrageEin(Wie, true);
                Ergebnis.Gespeichert = true;
            } else {
                TrageEin(Eintrag, false);
            }
            Eingetragen.insert(Eintrag.Kennung);
        } catch (const std::exception& Fehler) {
            // One that fails holds back the later ones, the new result too.
            Ergebnis.Grund = Fehler.what();
            break;
        }
    }

    // From here on a retry may take it: it is in the file or failed its first save.
    Versuche->Setze(Neu.Eintrag.Kennung, false);
    if (!Neu.Behalten) {
        Ergebnis.Wartend = -1;
        return Ergebnis;
    }
    Ergebnis.Nachgetragen = static_cast<int>(Eingetragen.size()) - (Ergebnis.Gespeichert ? 1 : 0);
    Ergebnis.Behalten = !Ergebnis.Gespeichert;
    try {
        std::string Hinweis;
        const std::vector<TEintrag> Danach =
            Bearbeite(Hinweis, [&](std::vector<TEintrag>& Eintraege) {
                return std::erase_if(Eintraege, [&](const TEintrag& Eintrag) {
                           return Eingetragen.contains(Eintrag.Kennung);
                       }) > 0;
            });
        Ergebnis.Wartend = static_cast<int>(Danach.size());
        if (!Hinweis.empty())
            Ergebnis.Hinweis = Hinweis;
    } catch (const std::exception& Fehler) {
        // The saved results stay listed; the next round finds them in their file.
        if (Ergebnis.Hinweis.empty())
            Ergebnis.Hinweis = Fehler.what();
        Ergebnis.Wartend = -1;
    }
    return Ergebnis;
}

TAblageergebnis TAusgang::Speichere(const std::string& Zeile, const std::string& Dateipfad,
                                    const std::string& Dateisystem) {
    const std::string Absolut = AbsoluterPfad(Dateipfad);
    return SpeichereBehaltenes(
        Behalte(Zeile, Dateipfad, Dateisystem.empty() ? DateisystemVon(Absolut) : Dateisystem));
}

TAblageergebnis TAusgang::TrageNach() {
    TAblageergebnis Stand;
    // Nothing kept: nothing to lock either (and no folder made).
    if (!QFile::exists(QString::fromStdString(Datei())))
        return Stand;
    std::vector<TEintrag> Eintraege;
    try {
        Eintraege = Bearbeite(Stand.Hinweis, [](std::vector<TEintrag>&) { return false; });
    } catch (const TDateiFehler& Fehler) {
        if (Stand.Hinweis.empty())
            Stand.Hinweis = Fehler.what();
        Stand.Wartend = -1;
        return Stand;
    }
    // The saves run without the outbox's lock: another Fribo of this user may keep its
    // results meanwhile.
    std::set<std::string> Zurueckgehalten; // files where an earlier result failed this round
    std::set<std::string> Eingetragen;
    for (const TEintrag& Eintrag : Eintraege) {
        if (Zurueckgehalten.contains(Eintrag.Rangliste) || !Nachtragbar(Eintrag))
            continue;
        try {
            TrageEin(Eintrag, false);
            Eingetragen.insert(Eintrag.Kennung);
        } catch (const std::exception&) {
            Zurueckgehalten.insert(Eintrag.Rangliste);
        }
    }
    Stand.Nachgetragen = static_cast<int>(Eingetragen.size());
    Stand.Wartend = static_cast<int>(Eintraege.size()) - Stand.Nachgetragen;
    if (Eingetragen.empty())
        return Stand;
    try {
        Stand.Wartend =
            static_cast<int>(Bearbeite(Stand.Hinweis, [&](std::vector<TEintrag>& Aktuell) {
                                 return std::erase_if(Aktuell, [&](const TEintrag& Eintrag) {
                                            return Eingetragen.contains(Eintrag.Kennung);
                                        }) > 0;
                             }).size());
    } catch (const TDateiFehler& Fehler) {
        Stand.Hinweis = Fehler.what();
    }
    return Stand;
}

TAblageergebnis TAusgang::Wartende() {
    TAblageergebnis Stand;
    if (!QFile::exists(QString::fromStdString(Datei())))
        return Stand;
    try {
        Stand.Wartend = static_cast<int>(
            Bearbeite(Stand.Hinweis, [](std::vector<TEintrag>&) { return false; }).size());
    } catch (const TDateiFehler& Fehler) {
        if (Stand.Hinweis.empty())
            Stand.Hinweis = Fehler.what();
        Stand.Wartend = -1;
    }
    return Stand;
}

std::vector<TWartendesErgebnis> TAusgang::Liste() {
    std::vector<TWartendesErgebnis> Liste;
    if (!QFile::exists(QString::fromStdString(Datei())))
        return Liste;
    std::string Hinweis;
    for (const TEintrag& Eintrag : Bearbeite(Hinweis, [](std::vector<TEintrag>&) { return false; }))
        Liste.push_back({Eintrag.Kennung, Eintrag.Rangliste,
                         Eintrag.Zeile.substr(0, Eintrag.Zeile.size() - 1), Eintrag.Seit});
    return Liste;
}

void TAusgang::LassLos(const std::string& Kennung) {
    std::string Hinweis;
    Bearbeite(Hinweis, [&](std::vector<TEintrag>& Eintraege) {
        return std::erase_if(Eintraege, [&](const TEintrag& Eintrag) {
                   return Eintrag.Kennung == Kennung;
               }) > 0;
    });
}

void TAusgang::SpeichereAnderswo(const std::string& Kennung, const std::string& Dateipfad) {
    std::string Hinweis;
    const std::vector<TEintrag> Eintraege =
        Bearbeite(Hinweis, [](std::vector<TEintrag>&) { return false; });
    const auto Gefunden = std::find_if(Eintraege.begin(), Eintraege.end(),
                                       [&](const TEintrag& E) { return E.Kennung == Kennung; });
    if (Gefunden == Eintraege.end())
        return; // saved or let go meanwhile
    FuegeZeileEin(Regeln, *Beobachtung, Dateipfad, Gefunden->Zeile, true, false);
    LassLos(Kennung);
}

TAblageergebnis TAusgang::UebernimmAus(const std::string& AlterOrdner) {
    TAblageergebnis Ergebnis;
    namespace fs = std::filesystem;
    std::error_code Fehler;
    if (fs::equivalent(PfadAusUtf8(AlterOrdner), PfadAusUtf8(Ordner), Fehler) ||
        AbsoluterPfad(AlterOrdner) == AbsoluterPfad(Ordner))
        return Ergebnis;
    const TAusgang Alt(AlterOrdner, Regeln, Versuche, Beobachtung);
    if (!Existiert(Alt.Datei()))
        return Ergebnis;
    try {
        // Always the old outbox's lock first, then this one's: two copies starting at once
        // cannot wait for each other.
        TSperre AlteSperre(AlterOrdner, Beobachtung.get());
        if (!AlteSperre.Gesperrt)
            throw TDateiFehler(Alt.GesperrtHinweis());
        TSperre Sperre(Ordner, Beobachtung.get());
        if (!Sperre.Gesperrt)
            throw TDateiFehler(GesperrtHinweis());
        // Reading the old outbox names its entries and writes the names back into it, so
        // a run cut off after the new outbox was written finds them here the next time.
        Alt.RaeumeAbgebrochenesSchreibenAuf();
        const std::vector<TEintrag> Alte = Alt.Lies(Ergebnis.Hinweis);
        RaeumeAbgebrochenesSchreibenAuf();
        std::vector<TEintrag> Eintraege = Lies(Ergebnis.Hinweis);
        std::set<std::string> Kennungen;
        for (const TEintrag& Eintrag : Eintraege)
            Kennungen.insert(Eintrag.Kennung);
        for (const TEintrag& Eintrag : Alte) {
            if (Kennungen.insert(Eintrag.Kennung).second) {
                Eintraege.push_back(Eintrag);
                ++Ergebnis.Nachgetragen;
            }
        }
        if (Ergebnis.Nachgetragen > 0)
            Schreibe(Eintraege);
        Alt.Schreibe({});
        Ergebnis.Wartend = static_cast<int>(Eintraege.size());
    } catch (const std::exception& Fehler) {
        Ergebnis.Hinweis = Fehler.what();
        Ergebnis.Wartend = -1;
    }
    return Ergebnis;
}

std::string TAusgang::GesperrtHinweis() const {
    return BEZEICHNUNG + " " + InAnfuehrung(Datei()) +
           " ist nicht zugänglich: Ihre Sperrdatei lässt sich nicht anlegen, oder ein anderes "
           "Fribo hält sie.";
}

} // namespace fribo
