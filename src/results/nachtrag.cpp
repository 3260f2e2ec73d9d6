#include "results/nachtrag.h"

#include "results/rangliste.h"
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
#include <mutex>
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

std::string InAnfuehrung(const std::string& Text) {
    return '"' + Text + '"';
}

// The ranking file as the outbox names it: absolute, so that a later start in another working
// folder finds it. Empty when the working folder cannot be named (it was deleted meanwhile).
std::string AbsoluterPfad(const std::string& Pfad) {
    std::error_code Fehler;
    const std::filesystem::path Absolut = std::filesystem::absolute(PfadAusUtf8(Pfad), Fehler);
    return Fehler ? std::string() : Utf8AusPfad(Absolut.lexically_normal());
}

QString Text(const std::string& Wert) {
    return QString::fromStdString(Wert);
}

std::string Wert(const QJsonObject& Objekt, const char* Schluessel) {
    return Objekt.value(QLatin1String(Schluessel)).toString().toStdString();
}

// New results of this process that are kept and whose first save has not ended yet. That save
// merges the result as it is; a retry in between would bring it in too, twice then.
std::mutex ErsterVersuchSperre;
std::set<std::string> ErsterVersuchOffen;

void SetzeErstenVersuch(const std::string& Kennung, bool Offen) {
    const std::lock_guard Gesperrt(ErsterVersuchSperre);
    if (Offen)
        ErsterVersuchOffen.insert(Kennung);
    else
        ErsterVersuchOffen.erase(Kennung);
}

// Whether a retry of this process may take Eintrag: not while another running Fribo of this
// computer has it, nor while its own first save is still to come.
bool Nachtragbar(const TNachtragseintrag& Eintrag) {
    if (Eintrag.Besitzer != DieserProzess())
        return !ProzessLebt(Eintrag.Besitzer);
    const std::lock_guard Gesperrt(ErsterVersuchSperre);
    return !ErsterVersuchOffen.contains(Eintrag.Kennung);
}

bool Existiert(const std::string& Pfad) {
    std::error_code Fehler;
    return std::filesystem::exists(PfadAusUtf8(Pfad), Fehler);
}

} // namespace

std::string TSpeicherergebnis::Meldung() const {
    if (Gespeichert)
        return Hinweis;
    std::string Text = MeldungMitSatz(Grund, Behalten ? NOCH_NICHT_GESPEICHERT
                                                      : "Das Ergebnis wurde nicht gespeichert.");
    if (!Hinweis.empty())
        Text += "\n\n" + Hinweis;
    return Text;
}

// The outbox's lock file, held for one reading or writing of the outbox.
class TNachtrag::TSperre {
public:
    explicit TSperre(const std::string& Ordner) : Datei(Ordner + "/" + SPERRDATEI) {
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

TNachtrag::TNachtrag(std::string Ordner, std::string Dezimaltrenner)
    : Ordner(std::move(Ordner)), Dezimaltrenner(std::move(Dezimaltrenner)) {}

std::string TNachtrag::Datei() const {
    return Ordner + "/" + NACHTRAGSDATEI;
}

// Never dropped silently: what cannot be read is kept aside under a name of its own, and the
// user is told where. Ganz: the whole outbox is moved aside; else Inhalt is written there.
void TNachtrag::SetzeBeiseite(const std::string& Inhalt, const std::string& Mangel, bool Ganz,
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

std::vector<TNachtrag::TEintrag> TNachtrag::Lies(std::string& Hinweis) const {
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
    int Nummer = 0;
    for (const QJsonValue Wert : Wurzel.value(QStringLiteral("Ergebnisse")).toArray()) {
        ++Nummer;
        const QJsonObject Eintrag = Wert.toObject();
        TEintrag Gelesen{fribo::Wert(Eintrag, "Rangliste"),   fribo::Wert(Eintrag, "Zeile"),
                         fribo::Wert(Eintrag, "Dateisystem"), fribo::Wert(Eintrag, "Seit"),
                         fribo::Wert(Eintrag, "Besitzer"),    fribo::Wert(Eintrag, "Kennung")};
        const bool Gueltig = PfadAusUtf8(Gelesen.Rangliste).is_absolute() &&
                             Gelesen.Zeile.find_first_of("\r\x01") == std::string::npos &&
                             LiesZeile(Gelesen.Zeile, Dezimaltrenner).Vollstaendig();
        if (!Gueltig) {
            if (Mangel.empty())
                Mangel = "Ihr Eintrag " + std::to_string(Nummer) +
                         " ist keine vollständige Zeile einer Rangliste mit vollständigem Pfad.";
            Unlesbar.append(Wert);
            continue;
        }
        // Entries of earlier versions have no identifier: they get one now.
        if (Gelesen.Kennung.empty() || !Kennungen.insert(Gelesen.Kennung).second) {
            Gelesen.Kennung = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            Kennungen.insert(Gelesen.Kennung);
        }
        Gelesen.Zeile += ZEILENENDE;
        Eintraege.push_back(std::move(Gelesen));
    }
    if (Unlesbar.isEmpty())
        return Eintraege;
    // Only the unreadable entries go aside; the others stay and are saved.
    const QByteArray Beiseite =
        QJsonDocument(QJsonObject{{QStringLiteral("Format"), QLatin1String(FORMAT)},
                                  {QStringLiteral("Ergebnisse"), Unlesbar}})
            .toJson(QJsonDocument::Indented);
    SetzeBeiseite(Beiseite.toStdString(), Mangel, false, Hinweis);
    Schreibe(Eintraege);
    return Eintraege;
}

void TNachtrag::Schreibe(const std::vector<TEintrag>& Eintraege) const {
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
std::vector<TNachtrag::TEintrag> TNachtrag::Bearbeite(std::string& Hinweis, F Aendere) const {
    TSperre Sperre(Ordner);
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
void TNachtrag::RaeumeAbgebrochenesSchreibenAuf() const {
    namespace fs = std::filesystem;
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(PfadAusUtf8(Ordner), Fehler), Ende;
         !Fehler && Eintrag != Ende; Eintrag.increment(Fehler)) {
        if (IstTemporaereDatei(Utf8AusPfad(Eintrag->path().filename()), NACHTRAGSDATEI)) {
            std::error_code Ignoriert;
            fs::remove(Eintrag->path(), Ignoriert);
        }
    }
}

void TNachtrag::TrageEin(const TEintrag& Eintrag, const TDatensatz* Neu) const {
    // Nothing is written into a folder that is no longer the drive the result was made for:
    // not even the lock file.
    if (!Eintrag.Dateisystem.empty() && DateisystemVon(Eintrag.Rangliste) != Eintrag.Dateisystem)
        throw TDateiFehler("Der Ordner der Rangliste " + InAnfuehrung(Eintrag.Rangliste) +
                           " ist nicht erreichbar oder liegt nicht mehr auf dem Laufwerk, auf "
                           "dem Fribo gestartet wurde (ist das Netzlaufwerk getrennt?).");
    // A kept result never makes a new file; a new result may (a teacher removed the old one).
    if (!Neu && !Existiert(Eintrag.Rangliste))
        throw TDateiFehler(RanglisteFehlt(Eintrag.Rangliste));
    // Lies has checked that a kept line is complete.
    SpeichereZeile(Eintrag.Rangliste,
                   Neu ? *Neu : DatensatzAus(LiesZeile(Eintrag.Zeile, Dezimaltrenner)),
                   Eintrag.Zeile, Dezimaltrenner, !Neu, !Neu);
}

TBehaltenes TNachtrag::Behalte(const std::string& Zeile, const std::string& Dateipfad,
                               const std::string& Dateisystem) {
    TBehaltenes Neu;
    Neu.Eintrag = {
        AbsoluterPfad(Dateipfad),
        Zeile,
        Dateisystem,
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString(),
        DieserProzess(),
        QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()};
    Neu.Dateipfad = Dateipfad;
    TEintrag& Eintrag = Neu.Eintrag;
    if (Eintrag.Rangliste.empty()) {
        Neu.Hinweis = BEZEICHNUNG +
                      " kann das Ergebnis nicht aufnehmen: Der Ordner der Rangliste " +
                      InAnfuehrung(Dateipfad) + " lässt sich nicht mehr benennen.";
        Eintrag.Rangliste = Dateipfad;
        return Neu;
    }
    SetzeErstenVersuch(Eintrag.Kennung, true);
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

TSpeicherergebnis TNachtrag::SpeichereBehaltenes(const TBehaltenes& Neu,
                                                 const TDatensatz& Datensatz) {
    TSpeicherergebnis Ergebnis;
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
                TrageEin(Wie, &Datensatz);
                Ergebnis.Gespeichert = true;
            } else {
                TrageEin(Eintrag, nullptr);
            }
            Eingetragen.insert(Eintrag.Kennung);
        } catch (const std::exception& Fehler) {
            // One that fails holds back the later ones, the new result too.
            Ergebnis.Grund = Fehler.what();
            break;
        }
    }

    // From here on a retry may take it: it is in the file or failed its first save.
    SetzeErstenVersuch(Neu.Eintrag.Kennung, false);
    if (!Neu.Behalten) {
        Ergebnis.Wartend = -1;
        return Ergebnis;
    }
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

TSpeicherergebnis TNachtrag::Speichere(const TDatensatz& Datensatz, const std::string& Zeile,
                                       const std::string& Dateipfad,
                                       const std::string& Dateisystem) {
    const std::string Absolut = AbsoluterPfad(Dateipfad);
    return SpeichereBehaltenes(
        Behalte(Zeile, Dateipfad, Dateisystem.empty() ? DateisystemVon(Absolut) : Dateisystem),
        Datensatz);
}

TNachtragsstand TNachtrag::TrageNach() {
    TNachtragsstand Stand;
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
            TrageEin(Eintrag, nullptr);
            Eingetragen.insert(Eintrag.Kennung);
        } catch (const std::exception&) {
            Zurueckgehalten.insert(Eintrag.Rangliste);
        }
    }
    Stand.Gespeichert = static_cast<int>(Eingetragen.size());
    Stand.Wartend = static_cast<int>(Eintraege.size()) - Stand.Gespeichert;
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

TNachtragsstand TNachtrag::Wartende() {
    TNachtragsstand Stand;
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

std::vector<TWartendesErgebnis> TNachtrag::Liste() {
    std::vector<TWartendesErgebnis> Liste;
    if (!QFile::exists(QString::fromStdString(Datei())))
        return Liste;
    std::string Hinweis;
    for (const TEintrag& Eintrag : Bearbeite(Hinweis, [](std::vector<TEintrag>&) { return false; }))
        Liste.push_back({Eintrag.Kennung, Eintrag.Rangliste,
                         Eintrag.Zeile.substr(0, Eintrag.Zeile.size() - 1), Eintrag.Seit});
    return Liste;
}

void TNachtrag::LassLos(const std::string& Kennung) {
    std::string Hinweis;
    Bearbeite(Hinweis, [&](std::vector<TEintrag>& Eintraege) {
        return std::erase_if(Eintraege, [&](const TEintrag& Eintrag) {
                   return Eintrag.Kennung == Kennung;
               }) > 0;
    });
}

void TNachtrag::SpeichereAnderswo(const std::string& Kennung, const std::string& Dateipfad) {
    std::string Hinweis;
    const std::vector<TEintrag> Eintraege =
        Bearbeite(Hinweis, [](std::vector<TEintrag>&) { return false; });
    const auto Gefunden = std::find_if(Eintraege.begin(), Eintraege.end(),
                                       [&](const TEintrag& E) { return E.Kennung == Kennung; });
    if (Gefunden == Eintraege.end())
        return; // saved or let go meanwhile
    SpeichereZeile(Dateipfad, DatensatzAus(LiesZeile(Gefunden->Zeile, Dezimaltrenner)),
                   Gefunden->Zeile, Dezimaltrenner, true);
    LassLos(Kennung);
}

std::string TNachtrag::GesperrtHinweis() const {
    return BEZEICHNUNG + " " + InAnfuehrung(Datei()) +
           " ist nicht zugänglich: Ihre Sperrdatei lässt sich nicht anlegen, oder ein anderes "
           "Fribo hält sie.";
}

} // namespace fribo
