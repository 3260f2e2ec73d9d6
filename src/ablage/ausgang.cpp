#include "ablage/ausgang.h"

#include "ablage/datei.h"
#include "ablage/sperrdatei.h"
#include "ablage/system.h"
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

// Whether an entry's file is the ranking file itself, or a file in a folder beside it: nothing
// is ever written elsewhere.
bool LiegtBeiDerRangliste(const std::string& Datei, const std::string& Rangliste) {
    const std::filesystem::path Pfad = PfadAusUtf8(Datei).lexically_normal();
    const std::filesystem::path Bezug = PfadAusUtf8(Rangliste).lexically_normal();
    if (Pfad == Bezug)
        return true;
    const std::filesystem::path Ordner = Pfad.parent_path();
    return Pfad.is_absolute() && Ordner.parent_path() == Bezug.parent_path() &&
           Ordner.filename() != ".." && Ordner.filename() != "." && !Ordner.filename().empty() &&
           Pfad.filename() != ".." && Pfad.filename() != ".";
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
    : TAusgang(std::move(Ordner), std::vector<TAusgangsregeln>{std::move(Regeln)},
               std::move(Versuche), std::move(Beobachtung)) {}

TAusgang::TAusgang(std::string Ordner, std::vector<TAusgangsregeln> Regeln,
                   std::shared_ptr<TErsteVersuche> Versuche,
                   std::shared_ptr<TSperrbeobachtung> Beobachtung)
    : Ordner(std::move(Ordner)), Regeln(std::move(Regeln)),
      Versuche(Versuche ? std::move(Versuche) : std::make_shared<TErsteVersuche>()),
      Beobachtung(Beobachtung ? std::move(Beobachtung) : std::make_shared<TSperrbeobachtung>()) {
    if (this->Regeln.empty())
        this->Regeln.emplace_back();
}

const TAusgangsregeln* TAusgang::RegelnFuer(const TEintrag& Eintrag) const {
    for (const TAusgangsregeln& Art : Regeln)
        if (Art.Name == Eintrag.Art)
            return &Art;
    return nullptr;
}

bool TAusgang::IstErgebnis(const TEintrag& Eintrag) const {
    return Eintrag.Art == Regeln.front().Name;
}

int TAusgang::ZaehleErgebnisse(const std::vector<TEintrag>& Eintraege) const {
    return static_cast<int>(std::count_if(Eintraege.begin(), Eintraege.end(),
                                          [this](const TEintrag& E) { return IstErgebnis(E); }));
}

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
                         fribo::Wert(Eintrag, "Besitzer"),    fribo::Wert(Eintrag, "Kennung"),
                         fribo::Wert(Eintrag, "Art"),         fribo::Wert(Eintrag, "Datei"),
                         fribo::Wert(Eintrag, "Gruppe")};
        // Entries of earlier versions: a result, into its ranking file.
        if (!Eintrag.contains(QStringLiteral("Art")))
            Gelesen.Art = Regeln.front().Name;
        if (Gelesen.Datei.empty())
            Gelesen.Datei = Gelesen.Rangliste;
        const TAusgangsregeln* Art = RegelnFuer(Gelesen);
        // A result goes into its ranking file, every other kind into a file beside it.
        const bool Gueltig = Art && PfadAusUtf8(Gelesen.Rangliste).is_absolute() &&
                             LiegtBeiDerRangliste(Gelesen.Datei, Gelesen.Rangliste) &&
                             IstErgebnis(Gelesen) == (Gelesen.Datei == Gelesen.Rangliste) &&
                             Art->IstGueltig(Gelesen.Zeile);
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
        Gelesen.Zeile += Art->Art->Zeilenende;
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
        QJsonObject Objekt{{QStringLiteral("Rangliste"), Text(Eintrag.Rangliste)},
                           {QStringLiteral("Zeile"), QString::fromUtf8(Zeile.data(), Zeile.size())},
                           {QStringLiteral("Dateisystem"), Text(Eintrag.Dateisystem)},
                           {QStringLiteral("Seit"), Text(Eintrag.Seit)},
                           {QStringLiteral("Besitzer"), Text(Eintrag.Besitzer)},
                           {QStringLiteral("Kennung"), Text(Eintrag.Kennung)}};
        // A result is written as earlier versions wrote it, which they still read.
        if (!IstErgebnis(Eintrag))
            Objekt.insert(QStringLiteral("Art"), Text(Eintrag.Art));
        if (Eintrag.Datei != Eintrag.Rangliste)
            Objekt.insert(QStringLiteral("Datei"), Text(Eintrag.Datei));
        if (!Eintrag.Gruppe.empty())
            Objekt.insert(QStringLiteral("Gruppe"), Text(Eintrag.Gruppe));
        Ergebnisse.append(Objekt);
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

// The folder beside the ranking file that holds an entry's file: made where missing, with the
// ranking file's permission bits and the right to enter it wherever it may be read. Only a
// folder (or the user's own link to one) is written into; another user's link, a file or a
// FIFO in its place is refused.
void StelleOrdnerBereit(const std::string& Datei, const std::string& Rangliste,
                        const std::string& Bezeichnung) {
    namespace fs = std::filesystem;
    const std::string Ordner = Utf8AusPfad(PfadAusUtf8(Datei).parent_path());
    const auto Refuse = [&](const std::string& Warum) {
        return TDateiFehler(Bezeichnung + " " + InAnfuehrung(Datei) +
                            " konnte nicht geschrieben werden: Der Ordner " + InAnfuehrung(Ordner) +
                            " " + Warum);
    };
    for (int Versuch = 0; Versuch < 2; ++Versuch) {
        std::string Echt;
        std::uint32_t Rechte = 0;
        std::string Grund;
        switch (ablagesystem::PruefeZiel(Ordner, Echt, Rechte, Grund)) {
        case ablagesystem::TArt::Verzeichnis:
            return;
        case ablagesystem::TArt::FremdeVerknuepfung:
            throw Refuse("ist eine Verknüpfung eines anderen Benutzers; Fribo folgt ihr nicht.");
        case ablagesystem::TArt::Fehlt:
            break;
        case ablagesystem::TArt::Fehler:
            throw Refuse("ist nicht zugänglich: " + Grund);
        default:
            throw Refuse("ist kein Ordner; Fribo schreibt nicht hinein.");
        }
        std::error_code Fehler;
        if (fs::create_directory(PfadAusUtf8(Ordner), Fehler)) {
            // Exactly these bits, whatever the umask; a folder that inherits the set-group-ID
            // bit from the class folder keeps it, so its files stay the class's group's.
            const unsigned Dateirechte = RechteDerDatei(Rangliste, 0600);
            const unsigned Bits = Dateirechte | ((Dateirechte & 0444u) >> 2);
            const fs::perms Vorher = fs::symlink_status(PfadAusUtf8(Ordner), Fehler).permissions();
            fs::permissions(PfadAusUtf8(Ordner),
                            static_cast<fs::perms>(Bits) | (Vorher & fs::perms::set_gid),
                            fs::perm_options::replace | fs::perm_options::nofollow, Fehler);
            continue; // looked at once more, as anything found there would be
        }
        if (Fehler)
            throw Refuse("lässt sich nicht anlegen: " + Fehler.message() + ".");
    }
}

// Makes an entry's missing file empty, with the ranking file's permission bits, so that no
// moment shows it wider; the merge then writes it whole. Made by another copy meanwhile: fine.
void LegeLeerAn(const std::string& Datei, const std::string& Rangliste,
                const std::string& Bezeichnung) {
    bool Vorhanden = false;
    std::string Grund;
    const ablagesystem::TDatei Neu =
        ablagesystem::LegeNeuAn(Datei, RechteDerDatei(Rangliste, 0600), Vorhanden, Grund);
    if (Neu == ablagesystem::KEINE) {
        if (Vorhanden)
            return;
        throw TDateiFehler(Bezeichnung + " " + InAnfuehrung(Datei) +
                           " konnte nicht angelegt werden: " + Grund);
    }
    if (!ablagesystem::SchliesseGeschrieben(Neu, Grund))
        throw TDateiFehler(Bezeichnung + " " + InAnfuehrung(Datei) +
                           " konnte nicht angelegt werden: " + Grund);
}

} // namespace

void TAusgang::TrageEin(const TEintrag& Eintrag, bool Neu) const {
    const TAusgangsregeln* Art = RegelnFuer(Eintrag);
    if (!Art)
        throw TDateiFehler(BEZEICHNUNG + " enthält einen Eintrag unbekannter Art.");
    // Nothing is written into a folder that is no longer the drive the result was made for:
    // not even the lock file.
    if (!Eintrag.Dateisystem.empty() && DateisystemVon(Eintrag.Rangliste) != Eintrag.Dateisystem)
        throw TDateiFehler("Der Ordner der Rangliste " + InAnfuehrung(Eintrag.Rangliste) +
                           " ist nicht erreichbar oder liegt nicht mehr auf dem Laufwerk, auf "
                           "dem Fribo gestartet wurde (ist das Netzlaufwerk getrennt?).");
    if (Eintrag.Datei == Eintrag.Rangliste) {
        // A kept result never makes a new file; a new result may (a teacher removed the old
        // one).
        if (!Neu && !Existiert(Eintrag.Rangliste))
            throw TDateiFehler(Art->Fehlt(Eintrag.Rangliste));
        // A new result is merged as it is; a kept one only when its file does not hold it yet.
        FuegeZeileEin(*Art, *Beobachtung, Eintrag.Rangliste, Eintrag.Zeile, !Neu, !Neu);
        return;
    }
    // A file beside the ranking file is made only while the ranking file is there: then the
    // folder is the class's, not a bare mount folder. Its text goes in once, new or kept.
    if (!Existiert(Eintrag.Rangliste))
        throw TDateiFehler(Art->Fehlt(Eintrag.Rangliste));
    StelleOrdnerBereit(Eintrag.Datei, Eintrag.Rangliste, Art->Art->Bezeichnung);
    if (!NameBelegt(Eintrag.Datei))
        LegeLeerAn(Eintrag.Datei, Eintrag.Rangliste, Art->Art->Bezeichnung);
    FuegeZeileEin(*Art, *Beobachtung, Eintrag.Datei, Eintrag.Zeile, true, false);
}

TBehaltenes TAusgang::Behalte(const std::string& Zeile, const std::string& Dateipfad,
                              const std::string& Dateisystem) {
    return Behalte(std::vector<TNeuerEintrag>{{Regeln.front().Name, Zeile, {}}}, Dateipfad,
                   Dateisystem);
}

TBehaltenes TAusgang::Behalte(const std::vector<TNeuerEintrag>& Neue, const std::string& Dateipfad,
                              const std::string& Dateisystem) {
    TBehaltenes Neu;
    Neu.Dateipfad = Dateipfad;
    const std::string Rangliste = AbsoluterPfad(Dateipfad);
    const std::string Seit =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString();
    for (const TNeuerEintrag& Stueck : Neue) {
        TEintrag Eintrag{Rangliste,
                         Stueck.Zeile,
                         Dateisystem,
                         Seit,
                         DieserProzess(),
                         NeueKennung(),
                         Stueck.Art,
                         Stueck.Datei.empty() ? Rangliste : AbsoluterPfad(Stueck.Datei),
                         {}};
        if (!Neu.Eintraege.empty() && IstErgebnis(Neu.Eintraege.front()))
            Eintrag.Gruppe = Neu.Eintraege.front().Kennung;
        Neu.Eintraege.push_back(std::move(Eintrag));
        Neu.Dateinamen.push_back(Stueck.Datei.empty() ? Dateipfad : Stueck.Datei);
    }
    if (Rangliste.empty()) {
        Neu.Hinweis = BEZEICHNUNG +
                      " kann das Ergebnis nicht aufnehmen: Der Ordner der Rangliste " +
                      InAnfuehrung(Dateipfad) + " lässt sich nicht mehr benennen.";
        for (TEintrag& Eintrag : Neu.Eintraege) {
            Eintrag.Rangliste = Dateipfad;
            if (Eintrag.Datei.empty())
                Eintrag.Datei = Dateipfad;
        }
        return Neu;
    }
    for (const TEintrag& Eintrag : Neu.Eintraege)
        Versuche->Setze(Eintrag.Kennung, true);
    try {
        Bearbeite(Neu.Hinweis, [&](std::vector<TEintrag>& Eintraege) {
            Eintraege.insert(Eintraege.end(), Neu.Eintraege.begin(), Neu.Eintraege.end());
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
    std::set<std::string> NeueKennungen;
    std::set<std::string> Dateien; // the files the new entries go into
    for (const TEintrag& Eintrag : Neu.Eintraege) {
        NeueKennungen.insert(Eintrag.Kennung);
        Dateien.insert(Eintrag.Datei);
    }
    // Entries for these files that wait from before go in first, unless another running Fribo
    // of this computer is at them.
    std::vector<TEintrag> Reihe;
    if (Neu.Behalten) {
        try {
            std::string Hinweis;
            for (const TEintrag& Eintrag :
                 Bearbeite(Hinweis, [](std::vector<TEintrag>&) { return false; })) {
                if (NeueKennungen.contains(Eintrag.Kennung))
                    break;
                if (Dateien.contains(Eintrag.Datei) && Nachtragbar(Eintrag))
                    Reihe.push_back(Eintrag);
            }
            if (!Hinweis.empty())
                Ergebnis.Hinweis = Hinweis;
        } catch (const std::exception&) {
            Reihe.clear(); // they wait for the next round
        }
    }
    const std::size_t Alte = Reihe.size();
    Reihe.insert(Reihe.end(), Neu.Eintraege.begin(), Neu.Eintraege.end());
    // A missing ranking file is made by the new result, and the kept entries follow it.
    const auto NeuesErgebnis =
        std::find_if(Reihe.begin() + static_cast<std::ptrdiff_t>(Alte), Reihe.end(),
                     [](const TEintrag& E) { return E.Datei == E.Rangliste; });
    if (NeuesErgebnis != Reihe.end() && !Existiert(NeuesErgebnis->Rangliste))
        std::rotate(Reihe.begin(), NeuesErgebnis, NeuesErgebnis + 1);

    std::set<std::string> Eingetragen;
    std::set<std::string> Zurueckgehalten; // files where an entry failed
    for (const TEintrag& Eintrag : Reihe) {
        if (Zurueckgehalten.contains(Eintrag.Datei))
            continue; // one that fails holds back the later ones of its file
        try {
            if (NeueKennungen.contains(Eintrag.Kennung)) {
                // Under the name the caller knows it by, which a message then names.
                TEintrag Wie = Eintrag;
                for (std::size_t i = 0; i < Neu.Eintraege.size(); ++i)
                    if (Neu.Eintraege[i].Kennung == Eintrag.Kennung && i < Neu.Dateinamen.size())
                        Wie.Datei = Neu.Dateinamen[i];
                Wie.Rangliste = Neu.Dateipfad;
                TrageEin(Wie, true);
            } else {
                TrageEin(Eintrag, false);
            }
            Eingetragen.insert(Eintrag.Kennung);
        } catch (const std::exception& Fehler) {
            if (Ergebnis.Grund.empty())
                Ergebnis.Grund = Fehler.what();
            Zurueckgehalten.insert(Eintrag.Datei);
        }
    }
    Ergebnis.Gespeichert = true;
    int NeueErgebnisse = 0;
    for (const TEintrag& Eintrag : Neu.Eintraege) {
        const bool Drin = Eingetragen.contains(Eintrag.Kennung);
        Ergebnis.Eingetragen.push_back(Drin);
        Ergebnis.Gespeichert = Ergebnis.Gespeichert && Drin;
        if (Drin && IstErgebnis(Eintrag))
            ++NeueErgebnisse;
    }
    if (Ergebnis.Gespeichert)
        Ergebnis.Grund.clear();

    // From here on a retry may take them: they are in their files or failed their first save.
    for (const TEintrag& Eintrag : Neu.Eintraege)
        Versuche->Setze(Eintrag.Kennung, false);
    if (!Neu.Behalten) {
        Ergebnis.Wartend = -1;
        return Ergebnis;
    }
    int Ergebnisse = 0;
    for (const TEintrag& Eintrag : Reihe)
        if (Eingetragen.contains(Eintrag.Kennung) && IstErgebnis(Eintrag))
            ++Ergebnisse;
    Ergebnis.Nachgetragen = Ergebnisse - NeueErgebnisse;
    Ergebnis.Behalten = !Ergebnis.Gespeichert;
    try {
        std::string Hinweis;
        const std::vector<TEintrag> Danach =
            Bearbeite(Hinweis, [&](std::vector<TEintrag>& Eintraege) {
                return std::erase_if(Eintraege, [&](const TEintrag& Eintrag) {
                           return Eingetragen.contains(Eintrag.Kennung);
                       }) > 0;
            });
        Ergebnis.Wartend = ZaehleErgebnisse(Danach);
        Ergebnis.WartendSonst = static_cast<int>(Danach.size()) - Ergebnis.Wartend;
        if (!Hinweis.empty())
            Ergebnis.Hinweis = Hinweis;
    } catch (const std::exception& Fehler) {
        // The saved entries stay listed; the next round finds them in their files.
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
    std::vector<TEintrag> Uebrig;
    for (const TEintrag& Eintrag : Eintraege) {
        if (Zurueckgehalten.contains(Eintrag.Datei) || !Nachtragbar(Eintrag)) {
            Uebrig.push_back(Eintrag);
            continue;
        }
        try {
            TrageEin(Eintrag, false);
            Eingetragen.insert(Eintrag.Kennung);
            if (IstErgebnis(Eintrag))
                ++Stand.Nachgetragen;
        } catch (const std::exception&) {
            Zurueckgehalten.insert(Eintrag.Datei);
            Uebrig.push_back(Eintrag);
        }
    }
    Stand.Wartend = ZaehleErgebnisse(Uebrig);
    Stand.WartendSonst = static_cast<int>(Uebrig.size()) - Stand.Wartend;
    if (Eingetragen.empty())
        return Stand;
    try {
        const std::vector<TEintrag> Danach =
            Bearbeite(Stand.Hinweis, [&](std::vector<TEintrag>& Aktuell) {
                return std::erase_if(Aktuell, [&](const TEintrag& Eintrag) {
                           return Eingetragen.contains(Eintrag.Kennung);
                       }) > 0;
            });
        Stand.Wartend = ZaehleErgebnisse(Danach);
        Stand.WartendSonst = static_cast<int>(Danach.size()) - Stand.Wartend;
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
        const std::vector<TEintrag> Eintraege =
            Bearbeite(Stand.Hinweis, [](std::vector<TEintrag>&) { return false; });
        Stand.Wartend = ZaehleErgebnisse(Eintraege);
        Stand.WartendSonst = static_cast<int>(Eintraege.size()) - Stand.Wartend;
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
        if (IstErgebnis(Eintrag))
            Liste.push_back({Eintrag.Kennung, Eintrag.Rangliste,
                             Eintrag.Zeile.substr(0, Eintrag.Zeile.size() - 1), Eintrag.Seit});
    return Liste;
}

void TAusgang::LassLos(const std::string& Kennung) {
    std::string Hinweis;
    Bearbeite(Hinweis, [&](std::vector<TEintrag>& Eintraege) {
        return std::erase_if(Eintraege, [&](const TEintrag& Eintrag) {
                   return Eintrag.Kennung == Kennung || Eintrag.Gruppe == Kennung;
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
    const TAusgangsregeln* Art = RegelnFuer(*Gefunden);
    if (!Art || Gefunden->Datei != Gefunden->Rangliste)
        return; // only results are listed, and saved elsewhere
    FuegeZeileEin(*Art, *Beobachtung, Dateipfad, Gefunden->Zeile, true, false);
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
