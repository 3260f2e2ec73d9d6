#include "evaluation/fortschritt/fortschrittsdaten.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace fribo {

namespace {

// About this many intervals between value ticks.
constexpr double WERTINTERVALLE = 5.0;
// Room below the lowest and above the highest value, as parts of the span. The top has more:
// the best result, always the highest point, carries its label above it.
constexpr double RAND_UNTEN = 0.08;
constexpr double RAND_OBEN = 0.15;
constexpr double RAND_QUOTE = 0.05;
// Room before the first and after the last result on the date axis, at least six hours.
constexpr double RAND_DATUM = 0.04;
constexpr qint64 RAND_DATUM_MINDESTENS_MS = 6LL * 60 * 60 * 1000;

// A tick step of 1, 2, 2.5 or 5 times a power of ten that divides Spanne into about five parts;
// 2.5 only from 25 up, so that every tick stays a whole number.
double GibMirSchrittweite(double Spanne, double Mindestens) {
    const double Roh = Spanne / WERTINTERVALLE;
    if (!(Roh > 0.0))
        return Mindestens;
    const double Groessenordnung = std::pow(10.0, std::floor(std::log10(Roh)));
    const double Anteil = Roh / Groessenordnung;
    double Faktor = 10.0;
    if (Anteil <= 1.0)
        Faktor = 1.0;
    else if (Anteil <= 2.0)
        Faktor = 2.0;
    else if (Anteil <= 2.5 && Groessenordnung >= 10.0)
        Faktor = 2.5;
    else if (Anteil <= 5.0)
        Faktor = 5.0;
    return std::max(Faktor * Groessenordnung, Mindestens);
}

TWertachse BerechneWertachse(double Kleinster, double Groesster, double RandUnten,
                             double RandOben) {
    double Unten = Kleinster;
    double Oben = Groesster;
    if (Unten == Oben) {
        // A flat line still needs a span: a fifth of the value, at least 10.
        const double Breite = std::max(std::abs(Unten) * 0.2, 10.0);
        Unten -= Breite / 2.0;
        Oben += Breite / 2.0;
    }
    if (Kleinster >= 0.0 && Unten < 0.0) {
        // Keep the span, but no negative ticks for values that cannot be negative.
        Oben -= Unten;
        Unten = 0.0;
    }
    const double Spanne = Oben - Unten;
    return {Unten - RandUnten * Spanne, Oben + RandOben * Spanne, GibMirSchrittweite(Spanne, 1.0)};
}

// Ranking keys of a result: the higher ranks above; the date plays no part.
auto Rangschluessel(const TErgebniszeile& Punkt) {
    return std::make_tuple(Punkt.Erfolgszahl, Punkt.Quote, Punkt.AnzahlRichtige);
}

} // namespace

double DatumsX(const TErgebniszeile& Zeile) {
    return static_cast<double>(AlsDatumZeit(Zeile.Zeitpunkt).toMSecsSinceEpoch());
}

QDateTime AchsenendeVon(const TFortschrittsdaten& Daten) {
    return Daten.Heute.isValid() ? QDateTime(Daten.Heute, QTime(12, 0)) : QDateTime();
}

TPunktangaben AngabenVon(const TSchuelerErgebnisse& Ergebnisse, std::size_t k,
                         const TErgebnisangaben* Angaben) {
    if (!Angaben || !Angaben->Gehoert(Ergebnisse.Daten.get()))
        return {};
    const std::size_t Zeile = Ergebnisse.Zeilen[k];
    return {Angaben->Wert(TErgebnisangaben::SEKUNDEN, Zeile),
            Angaben->Wert(TErgebnisangaben::KOMMAZAHLEN, Zeile)};
}

TFortschrittsdaten BerechneFortschritt(const TSchuelerErgebnisse& Ergebnisse, const QDate& Heute,
                                       const TErgebnisangaben* Angaben) {
    TFortschrittsdaten Daten;
    Daten.Heute = Heute;
    // The drawable results with their figures, sorted together below.
    std::vector<std::pair<TErgebniszeile, TPunktangaben>> Gezeichnet;
    Gezeichnet.reserve(Ergebnisse.size());
    for (std::size_t k = 0; k < Ergebnisse.size(); ++k) {
        const TErgebniszeile& Ergebnis = Ergebnisse[k];
        if (Ergebnis.Beschaedigt()) {
            ++Daten.Beschaedigt;
            continue;
        }
        if (Ergebnis.Zeitpunkt == KEIN_ZEITPUNKT) {
            ++Daten.OhneDatum;
            continue;
        }
        Gezeichnet.emplace_back(Ergebnis, AngabenVon(Ergebnisse, k, Angaben));
    }
    if (Gezeichnet.empty())
        return Daten;

    std::stable_sort(Gezeichnet.begin(), Gezeichnet.end(), [](const auto& A, const auto& B) {
        return A.first.Zeitpunkt < B.first.Zeitpunkt;
    });
    Daten.Punkte.reserve(Gezeichnet.size());
    Daten.Angaben.reserve(Gezeichnet.size());
    for (const auto& [Punkt, Angabe] : Gezeichnet) {
        Daten.Punkte.push_back(Punkt);
        Daten.Angaben.push_back(Angabe);
        Daten.MitKommazahlen = Daten.MitKommazahlen || Angabe.MitKommazahlen();
    }

    double KleinsteErfolgszahl = Daten.Punkte.front().Erfolgszahl;
    double GroessteErfolgszahl = KleinsteErfolgszahl;
    double KleinsteQuote = 0.0;
    double GroessteQuote = 100.0;
    Daten.Bester = 0;
    for (std::size_t Index = 0; Index < Daten.Punkte.size(); ++Index) {
        const TErgebniszeile& Punkt = Daten.Punkte[Index];
        KleinsteErfolgszahl = std::min<double>(KleinsteErfolgszahl, Punkt.Erfolgszahl);
        GroessteErfolgszahl = std::max<double>(GroessteErfolgszahl, Punkt.Erfolgszahl);
        KleinsteQuote = std::min(KleinsteQuote, Punkt.Quote);
        GroessteQuote = std::max(GroessteQuote, Punkt.Quote);
        // Strictly better only: among equal results the earliest stays the best.
        if (Rangschluessel(Punkt) > Rangschluessel(Daten.Punkte[Daten.Bester]))
            Daten.Bester = static_cast<int>(Index);
        Daten.Stufen.push_back(Punkt.Stufe);
    }
    std::sort(Daten.Stufen.begin(), Daten.Stufen.end());
    Daten.Stufen.erase(std::unique(Daten.Stufen.begin(), Daten.Stufen.end()), Daten.Stufen.end());

    Daten.Datumsachse = BerechneDatumsachse(AlsDatumZeit(Daten.Punkte.front().Zeitpunkt),
                                            AlsDatumZeit(Daten.Punkte.back().Zeitpunkt),
                                            HOECHSTENS_DATUMSINTERVALLE, AchsenendeVon(Daten));
    Daten.Erfolgsachse =
        BerechneWertachse(KleinsteErfolgszahl, GroessteErfolgszahl, RAND_UNTEN, RAND_OBEN);
    Daten.Quotenachse = BerechneWertachse(KleinsteQuote, GroessteQuote, RAND_QUOTE, RAND_QUOTE);
    return Daten;
}

// From noon to noon around the first and last result, with as many days between them that the
// ticks fall on noons.
TDatumsachse BerechneDatumsachse(const QDateTime& Erster, const QDateTime& Letzter,
                                 int HoechstensIntervalle, const QDateTime& Mindestens) {
    HoechstensIntervalle = std::max(HoechstensIntervalle, 1);
    const QTime Mittag(12, 0);
    // A later end (today) widens the span the margin is a part of; it needs no margin itself.
    const bool BisMindestens = Mindestens.isValid() && Mindestens > Letzter;
    const QDateTime Spannenende = BisMindestens ? Mindestens : Letzter;
    const qint64 Rand =
        std::max(static_cast<qint64>(static_cast<double>(Erster.msecsTo(Spannenende)) * RAND_DATUM),
                 RAND_DATUM_MINDESTENS_MS);
    const QDateTime Anfang = Erster.addMSecs(-Rand);
    QDateTime Ende = Letzter.addMSecs(Rand);
    if (BisMindestens && Mindestens > Ende)
        Ende = Mindestens;
    QDate VonTag = Anfang.date();
    if (Anfang.time() < Mittag)
        VonTag = VonTag.addDays(-1);
    QDate BisTag = Ende.date();
    if (Ende.time() > Mittag)
        BisTag = BisTag.addDays(1);
    const qint64 Tage = std::max<qint64>(VonTag.daysTo(BisTag), 1);
    const qint64 Schritt = (Tage + HoechstensIntervalle - 1) / HoechstensIntervalle;
    const qint64 Intervalle = (Tage + Schritt - 1) / Schritt;
    // The days added to make whole steps go half before, half after.
    const qint64 Mehr = Intervalle * Schritt - Tage;
    VonTag = VonTag.addDays(-(Mehr / 2));
    BisTag = VonTag.addDays(Intervalle * Schritt);
    return {QDateTime(VonTag, Mittag), QDateTime(BisTag, Mittag), static_cast<int>(Intervalle) + 1};
}

QString BeschreibePunkt(const TFortschrittsdaten& Daten, std::size_t Index) {
    const TErgebniszeile& Punkt = Daten.Punkte[Index];
    const QDateTime Zeitpunkt = AlsDatumZeit(Punkt.Zeitpunkt);
    const QString Datum =
        Zeitpunkt.toString(Zeitpunkt.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy")
                                                           : QStringLiteral("dd.MM.yyyy hh:mm"));
    QString Uebung = QStringLiteral("Stufe %1").arg(Punkt.Stufe);
    const TPunktangaben Angabe =
        Index < Daten.Angaben.size() ? Daten.Angaben[Index] : TPunktangaben{};
    if (Angabe.Bekannt())
        Uebung += QStringLiteral(", %1 s je Aufgabe, %2")
                      .arg(QString::number(Angabe.Sekunden),
                           Angabe.MitKommazahlen() ? QStringLiteral("mit Kommazahlen")
                                                   : QStringLiteral("ohne Kommazahlen"));
    return QStringLiteral("%1 – %2: Erfolgszahl %3, Quote %4 %")
        .arg(Datum, Uebung, QString::number(Punkt.Erfolgszahl), FormatiereQuote(Punkt.Quote));
}

QString FormatiereAuslassungen(const TFortschrittsdaten& Daten) {
    QStringList Teile;
    if (Daten.OhneDatum == 1)
        Teile << QStringLiteral("1 Ergebnis ohne lesbares Datum");
    else if (Daten.OhneDatum > 1)
        Teile << QStringLiteral("%1 Ergebnisse ohne lesbares Datum").arg(Daten.OhneDatum);
    if (Daten.Beschaedigt == 1)
        Teile << QStringLiteral("1 beschädigtes Ergebnis");
    else if (Daten.Beschaedigt > 1)
        Teile << QStringLiteral("%1 beschädigte Ergebnisse").arg(Daten.Beschaedigt);
    if (Teile.isEmpty())
        return {};
    const bool Einzahl = Daten.OhneDatum + Daten.Beschaedigt == 1;
    return Teile.join(QStringLiteral(" und ")) +
           (Einzahl ? QStringLiteral(" ist nicht eingezeichnet.")
                    : QStringLiteral(" sind nicht eingezeichnet."));
}

TZusammenfassung BerechneZusammenfassung(const TSchuelerErgebnisse& Ergebnisse) {
    TZusammenfassung Zusammenfassung;
    Zusammenfassung.Wettbewerbe = static_cast<int>(Ergebnisse.size());
    double QuotenSumme = 0.0;
    int Gelesen = 0;
    std::int64_t Letzter = KEIN_ZEITPUNKT;
    for (std::size_t k = 0; k < Ergebnisse.size(); ++k) {
        const TErgebniszeile& Ergebnis = Ergebnisse[k];
        if (Ergebnis.Beschaedigt()) {
            ++Zusammenfassung.Beschaedigt;
            continue;
        }
        ++Gelesen;
        QuotenSumme += Ergebnis.Quote;
        if (!Zusammenfassung.BesteErfolgszahl ||
            Ergebnis.Erfolgszahl > *Zusammenfassung.BesteErfolgszahl)
            Zusammenfassung.BesteErfolgszahl = Ergebnis.Erfolgszahl;
        if (Ergebnis.Zeitpunkt != KEIN_ZEITPUNKT &&
            (!Zusammenfassung.LetzteErfolgszahl || Ergebnis.Zeitpunkt > Letzter)) {
            Zusammenfassung.LetzteErfolgszahl = Ergebnis.Erfolgszahl;
            Letzter = Ergebnis.Zeitpunkt;
        }
    }
    Zusammenfassung.LetzterZeitpunkt = AlsDatumZeit(Letzter);
    if (Gelesen > 0)
        Zusammenfassung.DurchschnittlicheQuote = QuotenSumme / Gelesen;
    return Zusammenfassung;
}

QString FormatiereQuote(double Quote) {
    QLocale Deutsch(QLocale::German, QLocale::Germany);
    Deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return Deutsch.toString(Quote, 'f', 2);
}

} // namespace fribo
