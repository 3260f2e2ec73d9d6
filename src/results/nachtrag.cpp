#include "results/nachtrag.h"

#include "results/rangliste.h"
#include "results/ranglistendatei.h"
#include "support/fehler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace fribo {

namespace {

constexpr const char* SPERRDATEI = "nachtrag.lock";
// Marks the file as ours and its layout; a file without it is not read.
constexpr const char* FORMAT = "fribo-nachtrag 1";
// How long an attempt waits for another Fribo of the same user to finish with the outbox.
// Only worker threads and the command line wait here, never a window.
constexpr int SPERRE_WARTEZEIT_MS = 30'000;

const std::string BEZEICHNUNG = "Die Liste der noch nicht gespeicherten Ergebnisse";

std::string InAnfuehrung(const std::string& Text) {
    return '"' + Text + '"';
}

// The ranking file as the outbox names it: absolute, so that a later start in another working
// folder finds it.
std::string AbsoluterPfad(const std::string& Pfad) {
    std::error_code Fehler;
    const std::filesystem::path Absolut = std::filesystem::absolute(Pfad, Fehler);
    return Fehler ? Pfad : Absolut.lexically_normal().string();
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

// The outbox's lock file, held for one operation. A second Fribo of the same user waits for
// it; a lock left by a dead process is taken over.
class TNachtrag::TSperre {
public:
    explicit TSperre(const std::string& Ordner)
        : Pfad(Ordner + "/" + SPERRDATEI), Datei(QString::fromStdString(Pfad)) {
        if (!QDir().mkpath(QString::fromStdString(Ordner)))
            return;
        const auto Frist =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(SPERRE_WARTEZEIT_MS);
        while (!(Gesperrt = Datei.tryLock(100))) {
            if (Datei.error() != QLockFile::LockFailedError ||
                std::chrono::steady_clock::now() >= Frist)
                return;
            // QLockFile judges an empty lock file only by its age (half a minute).
            if (IstLeereVerwaisteSperre(Pfad))
                Datei.removeStaleLockFile();
        }
    }

    std::string Pfad;
    QLockFile Datei;
    bool Gesperrt = false;
};

TNachtrag::TNachtrag(std::string Ordner, std::string Dezimaltrenner)
    : Ordner(std::move(Ordner)), Dezimaltrenner(std::move(Dezimaltrenner)) {}

std::string TNachtrag::Datei() const {
    return Ordner + "/" + NACHTRAGSDATEI;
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

    std::vector<TEintrag> Eintraege;
    std::string Mangel;
    QJsonParseError Lesefehler{};
    const QJsonDocument Dokument = QJsonDocument::fromJson(Daten, &Lesefehler);
    const QJsonObject Wurzel = Dokument.object();
    if (Lesefehler.error != QJsonParseError::NoError) {
        Mangel = "Sie ist ab Byte " + std::to_string(Lesefehler.offset) + " unlesbar.";
    } else if (!Dokument.isObject() ||
               Wurzel.value(QStringLiteral("Format")).toString() != QLatin1String(FORMAT) ||
               !Wurzel.value(QStringLiteral("Ergebnisse")).isArray()) {
        Mangel = "Ihr Aufbau ist unbekannt.";
    } else {
        for (const QJsonValue Wert : Wurzel.value(QStringLiteral("Ergebnisse")).toArray()) {
            const QJsonObject Eintrag = Wert.toObject();
            TEintrag Gelesen{Eintrag.value(QStringLiteral("Rangliste")).toString().toStdString(),
                             Eintrag.value(QStringLiteral("Zeile")).toString().toStdString()};
            const bool Gueltig = std::filesystem::path(Gelesen.Rangliste).is_absolute() &&
                                 Gelesen.Zeile.find_first_of("\r\x01") == std::string::npos &&
                                 LiesZeile(Gelesen.Zeile, Dezimaltrenner).Vollstaendig();
            if (!Gueltig) {
                Mangel = "Ihr Eintrag " + std::to_string(Eintraege.size() + 1) +
                         " ist keine vollständige Zeile einer Rangliste.";
                break;
            }
            Gelesen.Zeile += ZEILENENDE;
            Eintraege.push_back(std::move(Gelesen));
        }
    }
    if (Mangel.empty())
        return Eintraege;

    // Never dropped silently: the damaged file is kept aside under a name of its own, and the
    // user is told where.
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
    std::error_code Fehler;
    std::filesystem::rename(this->Datei(), Beiseite.toStdString(), Fehler);
    if (Fehler)
        throw TDateiFehler(BEZEICHNUNG + " " + InAnfuehrung(this->Datei()) + " ist beschädigt. " +
                           Mangel + " Sie konnte nicht beiseitegelegt werden: " + Fehler.message() +
                           ".");
    Hinweis = BEZEICHNUNG + " " + InAnfuehrung(this->Datei()) + " ist beschädigt. " + Mangel +
              " Sie wurde als " + InAnfuehrung(Beiseite.toStdString()) +
              " beiseitegelegt; die Ergebnisse darin trägt Fribo nicht nach.";
    return {};
}

void TNachtrag::Schreibe(const std::vector<TEintrag>& Eintraege) const {
    if (Eintraege.empty()) {
        std::error_code Fehler;
        std::filesystem::remove(Datei(), Fehler);
        if (Fehler)
            throw TDateiFehler(BEZEICHNUNG + " " + InAnfuehrung(Datei()) +
                               " konnte nicht geleert werden: " + Fehler.message() + ".");
        return;
    }
    QJsonArray Ergebnisse;
    for (const TEintrag& Eintrag : Eintraege) {
        const std::string_view Zeile(Eintrag.Zeile.data(), Eintrag.Zeile.size() - 1);
        Ergebnisse.append(
            QJsonObject{{QStringLiteral("Rangliste"), QString::fromStdString(Eintrag.Rangliste)},
                        {QStringLiteral("Zeile"), QString::fromUtf8(Zeile.data(), Zeile.size())}});
    }
    const QByteArray Daten =
        QJsonDocument(QJsonObject{{QStringLiteral("Format"), QLatin1String(FORMAT)},
                                  {QStringLiteral("Ergebnisse"), Ergebnisse}})
            .toJson(QJsonDocument::Indented);
    const std::string_view Inhalt(Daten.constData(), static_cast<std::size_t>(Daten.size()));
    SchreibeDateiSicher(Datei(), std::span(&Inhalt, 1), BEZEICHNUNG);
}

// Removes the temporary files of an outbox write that was cut off (named like the outbox plus
// a dot and six letters or digits): the outbox itself still holds what it held before.
void TNachtrag::RaeumeAbgebrochenesSchreibenAuf() const {
    namespace fs = std::filesystem;
    std::error_code Fehler;
    for (fs::directory_iterator Eintrag(Ordner, Fehler), Ende; !Fehler && Eintrag != Ende;
         Eintrag.increment(Fehler)) {
        if (IstTemporaereDatei(Eintrag->path().filename().string(), NACHTRAGSDATEI)) {
            std::error_code Ignoriert;
            fs::remove(Eintrag->path(), Ignoriert);
        }
    }
}

void TNachtrag::TrageEin(const TEintrag& Eintrag) const {
    // Lies has checked that the line is complete.
    SpeichereZeile(Eintrag.Rangliste, DatensatzAus(LiesZeile(Eintrag.Zeile, Dezimaltrenner)),
                   Eintrag.Zeile, Dezimaltrenner, true);
}

TSpeicherergebnis TNachtrag::Speichere(const TDatensatz& Datensatz, const std::string& Zeile,
                                       const std::string& Dateipfad) {
    TSpeicherergebnis Ergebnis;
    const std::string Pfad = AbsoluterPfad(Dateipfad);
    TSperre Sperre(Ordner);
    bool Behaltbar = Sperre.Gesperrt;
    std::vector<TEintrag> Eintraege;
    if (!Sperre.Gesperrt) {
        Ergebnis.Hinweis = GesperrtHinweis();
    } else {
        try {
            RaeumeAbgebrochenesSchreibenAuf();
            Eintraege = Lies(Ergebnis.Hinweis);
        } catch (const std::exception& Fehler) {
            Ergebnis.Hinweis = Fehler.what();
            Behaltbar = false;
        }
    }

    // Results for this file that still wait go in first, so the file gets them in the order
    // they were made; one that fails holds this one back too.
    bool Geaendert = false;
    for (auto Eintrag = Eintraege.begin(); Eintrag != Eintraege.end() && Ergebnis.Grund.empty();) {
        if (Eintrag->Rangliste != Pfad) {
            ++Eintrag;
            continue;
        }
        try {
            TrageEin(*Eintrag);
            Eintrag = Eintraege.erase(Eintrag);
            Geaendert = true;
        } catch (const std::exception& Fehler) {
            Ergebnis.Grund = Fehler.what();
        }
    }
    if (Ergebnis.Grund.empty()) {
        try {
            // Under the name the caller knows it by, which the message then names.
            SpeichereZeile(Dateipfad, Datensatz, Zeile, Dezimaltrenner, false);
            Ergebnis.Gespeichert = true;
        } catch (const std::exception& Fehler) {
            Ergebnis.Grund = Fehler.what();
        }
    }
    if (!Ergebnis.Gespeichert && Behaltbar) {
        Eintraege.push_back({Pfad, Zeile});
        Geaendert = true;
    }
    if (Geaendert) {
        try {
            Schreibe(Eintraege);
            Ergebnis.Behalten = !Ergebnis.Gespeichert;
        } catch (const std::exception& Fehler) {
            // Results saved above stay listed; the next round finds them in their file.
            Ergebnis.Hinweis = Fehler.what();
            if (!Ergebnis.Gespeichert)
                Eintraege.pop_back();
        }
    }
    Ergebnis.Wartend = Behaltbar ? static_cast<int>(Eintraege.size()) : -1;
    return Ergebnis;
}

TNachtragsstand TNachtrag::TrageNach() {
    TNachtragsstand Stand;
    // Nothing kept: nothing to lock either (and no folder made).
    if (!QFile::exists(QString::fromStdString(Datei())))
        return Stand;
    TSperre Sperre(Ordner);
    if (!Sperre.Gesperrt) {
        Stand.Wartend = -1; // another Fribo of this user is at it
        return Stand;
    }
    std::vector<TEintrag> Eintraege;
    try {
        RaeumeAbgebrochenesSchreibenAuf();
        Eintraege = Lies(Stand.Hinweis);
    } catch (const std::exception& Fehler) {
        Stand.Hinweis = Fehler.what();
        return Stand;
    }
    std::set<std::string> Zurueckgehalten; // files where an earlier result failed this round
    for (auto Eintrag = Eintraege.begin(); Eintrag != Eintraege.end();) {
        if (Zurueckgehalten.contains(Eintrag->Rangliste)) {
            ++Eintrag;
            continue;
        }
        try {
            TrageEin(*Eintrag);
            Eintrag = Eintraege.erase(Eintrag);
            ++Stand.Gespeichert;
        } catch (const std::exception&) {
            Zurueckgehalten.insert(Eintrag->Rangliste);
            ++Eintrag;
        }
    }
    if (Stand.Gespeichert > 0) {
        try {
            Schreibe(Eintraege);
        } catch (const std::exception& Fehler) {
            Stand.Hinweis = Fehler.what();
        }
    }
    Stand.Wartend = static_cast<int>(Eintraege.size());
    return Stand;
}

TNachtragsstand TNachtrag::Wartende() {
    TNachtragsstand Stand;
    if (!QFile::exists(QString::fromStdString(Datei())))
        return Stand;
    TSperre Sperre(Ordner);
    if (!Sperre.Gesperrt) {
        Stand.Hinweis = GesperrtHinweis();
        Stand.Wartend = -1;
        return Stand;
    }
    try {
        Stand.Wartend = static_cast<int>(Lies(Stand.Hinweis).size());
    } catch (const std::exception& Fehler) {
        Stand.Hinweis = Fehler.what();
    }
    return Stand;
}

std::string TNachtrag::GesperrtHinweis() const {
    return BEZEICHNUNG + " " + InAnfuehrung(Datei()) +
           " ist nicht zugänglich: Ihre Sperrdatei lässt sich nicht anlegen, oder ein anderes "
           "Fribo hält sie.";
}

} // namespace fribo
