#include "evaluation/ranglistenmodell.h"

#include <QApplication>
#include <QCollator>
#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QStyle>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace fribo {

namespace {

QString AusUtf8(std::string_view Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

template <class T> int Vergleich(T Links, T Rechts) {
    return Links < Rechts ? -1 : Rechts < Links ? 1 : 0;
}

// A value that did not read comes before every value that did.
template <class T> int VergleichGelesen(bool LinksGelesen, T Links, bool RechtsGelesen, T Rechts) {
    if (LinksGelesen != RechtsGelesen)
        return LinksGelesen ? 1 : -1;
    return LinksGelesen ? Vergleich(Links, Rechts) : 0;
}

// Control characters (a line feed from a file edited on Windows, a tab) as visible signs, so
// that a cell shows one line with every character of the field: a line feed as "↵", a tab as
// "→", any other as "·". These are in the fonts every desktop has.
QString Sichtbar(QString Text) {
    for (QChar& Zeichen : Text) {
        const char16_t Code = Zeichen.unicode();
        if (Code < 0x20)
            Zeichen = QChar(Code == u'\n' || Code == u'\r' ? u'\u21B5'
                            : Code == u'\t'                ? u'\u2192'
                                                           : u'\u00B7');
    }
    return Text;
}

// Moments as QDateTime of the local wall-clock time. Qt looks at the time zone file for every
// local time it makes; the results of one lesson share their hour, so the offset from UTC of
// each hour is looked up once and the moments carry it (no time zone changes its offset
// within an hour). The instant and the date and time shown are those of local time.
class TZeitpunkte {
public:
    QDateTime Von(TZeitschluessel Schluessel) {
        if (Schluessel == KEIN_ZEITPUNKT)
            return {};
        const TZeitpunkt Z = EntpackeZeitpunkt(Schluessel);
        const QDate Tag(Z.Jahr, Z.Monat, Z.Tag);
        auto [Eintrag, Neu] = Versatz.try_emplace(Schluessel / (64 * 64));
        if (Neu)
            Eintrag->second = QDateTime(Tag, QTime(Z.Stunde, 0)).offsetFromUtc();
        return QDateTime(Tag, QTime(Z.Stunde, Z.Minute, Z.Sekunde), Qt::OffsetFromUTC,
                         Eintrag->second);
    }

private:
    std::unordered_map<TZeitschluessel, int> Versatz; // seconds, by hour
};

} // namespace

std::shared_ptr<const TAuswertungsdaten>
TAuswertungsdaten::Lade(std::string Inhalt, const TRegionaleEinstellungen& Regional,
                        std::atomic<std::size_t>* Fortschritt, const std::atomic<bool>* Abbruch) {
    auto Ergebnis = std::make_shared<TAuswertungsdaten>();
    Ergebnis->Daten = TRanglistendaten(std::move(Inhalt), Regional, Fortschritt, Abbruch);
    const TRanglistendaten& Daten = Ergebnis->Daten;
    const std::size_t Anzahl = Daten.AnzahlSpieler();
    Ergebnis->Namen.reserve(Anzahl);
    for (std::uint32_t Nr = 0; Nr < Anzahl; ++Nr)
        Ergebnis->Namen.push_back(AusUtf8(Daten.Spieler(Nr)));
    // Alphabetical as the user's language sorts, equal texts by their bytes, so that the
    // order is total.
    QCollator Sortierung;
    Sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    Sortierung.setNumericMode(true);
    std::vector<std::uint32_t> Reihenfolge(Anzahl);
    std::iota(Reihenfolge.begin(), Reihenfolge.end(), 0u);
    std::sort(Reihenfolge.begin(), Reihenfolge.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int Ergebnis_ = Sortierung.compare(Ergebnis->Namen[a], Ergebnis->Namen[b]);
        return Ergebnis_ != 0 ? Ergebnis_ < 0 : Daten.Spieler(a) < Daten.Spieler(b);
    });
    Ergebnis->NamensRang.resize(Anzahl);
    for (std::uint32_t Platz = 0; Platz < Anzahl; ++Platz)
        Ergebnis->NamensRang[Reihenfolge[Platz]] = Platz;
    return Ergebnis;
}

TRanglistenModell::TRanglistenModell(QObject* Eltern) : QAbstractTableModel(Eltern) {}

void TRanglistenModell::SetzeDaten(std::shared_ptr<const TAuswertungsdaten> Daten) {
    beginResetModel();
    Aktuell = std::move(Daten);
    ++Datenstand;
    endResetModel();
}

int TRanglistenModell::rowCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() || !Aktuell ? 0 : static_cast<int>(Aktuell->Daten.AnzahlZeilen());
}

int TRanglistenModell::columnCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() ? 0 : ANZAHL_SPALTEN;
}

QString TRanglistenModell::Feldtext(int Zeile, int Spalte) const {
    const auto i = static_cast<std::size_t>(Zeile);
    if (Spalte == RANG)
        return QString::number(Aktuell->Daten.Nummer(i));
    if (Spalte == SPIELER)
        return Aktuell->Namen[Aktuell->Daten.SpielerNr(i)];
    // The fields as stored: Fribo's ranking window shows them so too.
    const TGespeicherteZeile Felder = Aktuell->Daten.Felder(static_cast<std::size_t>(Zeile));
    return AusUtf8(Felder.Feld[static_cast<std::size_t>(Spalte - SPIELER)]);
}

QVariant TRanglistenModell::data(const QModelIndex& Index, int Rolle) const {
    if (!Aktuell || !Index.isValid())
        return {};
    const int Zeile = Index.row();
    const int Spalte = Index.column();
    const TZeilenkern& Werte = Aktuell->Daten.Roh(static_cast<std::size_t>(Zeile));
    switch (Rolle) {
    case Qt::DisplayRole:
        return Sichtbar(Feldtext(Zeile, Spalte));
    case Qt::TextAlignmentRole:
        if (Spalte == SPIELER || Spalte == DATUM)
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (Werte.Beschaedigt())
            return QStringLiteral("Zeile %1 ist beschädigt: %2")
                .arg(Aktuell->Daten.Nummer(static_cast<std::size_t>(Zeile)))
                .arg(AusUtf8(
                    BeschreibeMangel(Aktuell->Daten.Felder(static_cast<std::size_t>(Zeile)))));
        if (Spalte == DATUM &&
            Aktuell->Daten.Zeitpunkt(static_cast<std::size_t>(Zeile)) == KEIN_ZEITPUNKT)
            return QStringLiteral(
                "Das Datum lässt sich nicht lesen; es steht beim Sortieren vorn.");
        return {};
    case Qt::DecorationRole:
        if (Spalte == RANG && Werte.Beschaedigt() && qobject_cast<QApplication*>(qApp))
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::BackgroundRole:
        if (Werte.Beschaedigt())
            return QColor(255, 226, 178); // amber, readable in light and dark themes
        return {};
    case Qt::ForegroundRole:
        if (Werte.Beschaedigt())
            return QColor(Qt::black);
        return {};
    case Qt::AccessibleDescriptionRole:
        if (Werte.Beschaedigt())
            return QStringLiteral("beschädigte Zeile");
        return {};
    case BESCHAEDIGT_ROLLE:
        return Werte.Beschaedigt();
    default:
        return {};
    }
}

QVariant TRanglistenModell::headerData(int Abschnitt, Qt::Orientation Richtung, int Rolle) const {
    static const char* const Titel[ANZAHL_SPALTEN] = {"Rang",        "Spieler", "Stufe", "Richtige",
                                                      "Erfolgszahl", "Quote",   "Datum"};
    if (Richtung != Qt::Horizontal || Abschnitt < 0 || Abschnitt >= ANZAHL_SPALTEN)
        return QAbstractTableModel::headerData(Abschnitt, Richtung, Rolle);
    if (Rolle == Qt::DisplayRole)
        return QString::fromUtf8(Titel[Abschnitt]);
    // The first click on a number or the date shows the highest or newest first.
    if (Rolle == Qt::InitialSortOrderRole)
        return static_cast<int>(Abschnitt == RANG || Abschnitt == SPIELER ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
    if (Rolle == Qt::ToolTipRole && Abschnitt == RANG)
        return QStringLiteral("Die Nummer der Zeile in der Rangliste");
    return {};
}

int TRanglistenModell::Vergleiche(int Spalte, int Links, int Rechts) const {
    // Called for every comparison of a sort: the rows as stored, no copies.
    const TRanglistendaten& Daten = Aktuell->Daten;
    const auto a = static_cast<std::size_t>(Links);
    const auto b = static_cast<std::size_t>(Rechts);
    const TZeilenkern& L = Daten.Roh(a);
    const TZeilenkern& R = Daten.Roh(b);
    switch (Spalte) {
    case RANG: // the rows are in file order
        return Vergleich(a, b);
    case SPIELER:
        return Vergleich(Aktuell->NamensRang[Daten.SpielerNr(a)],
                         Aktuell->NamensRang[Daten.SpielerNr(b)]);
    case STUFE:
        return VergleichGelesen(L.Hat(STUFE_GELESEN), L.Stufe, R.Hat(STUFE_GELESEN), R.Stufe);
    case RICHTIGE:
        return VergleichGelesen(L.Hat(RICHTIGE_GELESEN), L.AnzahlRichtige, R.Hat(RICHTIGE_GELESEN),
                                R.AnzahlRichtige);
    case ERFOLGSZAHL:
        return VergleichGelesen(L.Hat(ERFOLGSZAHL_GELESEN), L.Erfolgszahl,
                                R.Hat(ERFOLGSZAHL_GELESEN), R.Erfolgszahl);
    case QUOTE:
        return VergleichGelesen(L.Hat(QUOTE_GELESEN), L.Quote, R.Hat(QUOTE_GELESEN), R.Quote);
    case DATUM:
        // KEIN_ZEITPUNKT is the smallest; the moments are read at the first sort by date.
        return Vergleich(Daten.Zeitpunkte()[a], Daten.Zeitpunkte()[b]);
    default:
        return 0;
    }
}

TSchuelerErgebnisse TRanglistenModell::ErgebnisseVon(const QString& Name) const {
    TSchuelerErgebnisse Ergebnisse;
    if (!Aktuell)
        return Ergebnisse;
    const TRanglistendaten& Daten = Aktuell->Daten;
    // Through the index by the name's bytes; a name whose bytes are no valid UTF-8 reads as
    // another text, and is found among the texts.
    std::vector<std::uint32_t> Zeilen;
    const std::int64_t Nr = Daten.SucheSpieler(Name.toStdString());
    if (Nr >= 0 && Aktuell->Namen[static_cast<std::size_t>(Nr)] == Name) {
        const auto Eigene = Daten.ZeilenVon(static_cast<std::uint32_t>(Nr));
        Zeilen.assign(Eigene.begin(), Eigene.end());
    } else {
        for (std::uint32_t k = 0; k < Aktuell->Namen.size(); ++k)
            if (Aktuell->Namen[k] == Name) {
                const auto Eigene = Daten.ZeilenVon(k);
                Zeilen.insert(Zeilen.end(), Eigene.begin(), Eigene.end());
            }
        std::sort(Zeilen.begin(), Zeilen.end());
    }
    Ergebnisse.reserve(Zeilen.size());
    TZeitpunkte Zeitpunkte;
    for (const std::uint32_t i : Zeilen) {
        const TErgebniszeile& Zeile = Daten.Zeile(i);
        const TGespeicherteZeile Felder = Daten.Felder(i);
        TSchuelerErgebnis& Ergebnis = Ergebnisse.emplace_back();
        Ergebnis.Rang = Zeile.Nummer;
        Ergebnis.Spieler = Aktuell->Namen[Zeile.SpielerNr];
        Ergebnis.Stufe = Zeile.Stufe;
        Ergebnis.AnzahlRichtige = Zeile.AnzahlRichtige;
        Ergebnis.Erfolgszahl = Zeile.Erfolgszahl;
        Ergebnis.Quote = Zeile.Quote;
        Ergebnis.ZahlenGelesen = !Zeile.Beschaedigt();
        Ergebnis.QuoteText = AusUtf8(Felder.Feld[4]);
        Ergebnis.DatumText = AusUtf8(Felder.Feld[5]);
        Ergebnis.Zeitpunkt = Zeitpunkte.Von(Zeile.Zeitpunkt);
    }
    return Ergebnisse;
}

TRanglistenFilter::TRanglistenFilter(TRanglistenModell& Quelle, QObject* Eltern)
    : QSortFilterProxyModel(Eltern), Modell(Quelle) {
    setSourceModel(&Modell);
}

void TRanglistenFilter::SetzeNamensfilter(const QString& Text) {
    if (Text == Namenstext)
        return;
    Namenstext = Text;
    NamePasstStand = ~std::uint64_t{0};
    invalidateRowsFilter();
}

void TRanglistenFilter::SetzeStufenfilter(int Neu) {
    if (Neu == Stufe)
        return;
    Stufe = Neu;
    invalidateRowsFilter();
}

void TRanglistenFilter::PruefeNamen() const {
    if (NamePasstStand == Modell.Stand())
        return;
    NamePasstStand = Modell.Stand();
    NamePasst.clear();
    if (const TAuswertungsdaten* Daten = Modell.Daten())
        for (const QString& Name : Daten->Namen)
            NamePasst.push_back(Name.contains(Namenstext, Qt::CaseInsensitive) ? 1 : 0);
}

bool TRanglistenFilter::LaesstDurch(int Quellzeile) const {
    if (Stufe == 0 && Namenstext.isEmpty())
        return true;
    PruefeNamen();
    const TRanglistendaten& Daten = Modell.Daten()->Daten;
    const auto i = static_cast<std::size_t>(Quellzeile);
    const TZeilenkern& Zeile = Daten.Roh(i);
    if (Stufe != 0 && !(Zeile.Hat(STUFE_GELESEN) && Zeile.Stufe == Stufe))
        return false;
    return NamePasst[Daten.SpielerNr(i)] != 0;
}

bool TRanglistenFilter::filterAcceptsRow(int Quellzeile, const QModelIndex& Eltern) const {
    return !Eltern.isValid() && LaesstDurch(Quellzeile);
}

bool TRanglistenFilter::lessThan(const QModelIndex& Links, const QModelIndex& Rechts) const {
    const int Ergebnis = Modell.Vergleiche(Links.column(), Links.row(), Rechts.row());
    if (Ergebnis != 0)
        return Ergebnis < 0;
    // Equal values stay in file order in both directions; a descending sort asks with the
    // two rows swapped.
    const bool Frueher = Links.row() < Rechts.row();
    return sortOrder() == Qt::AscendingOrder ? Frueher : !Frueher && Links.row() != Rechts.row();
}

TZaehlung TRanglistenFilter::Zaehle() const {
    TZaehlung Zaehlung;
    const TAuswertungsdaten* Daten = Modell.Daten();
    if (!Daten)
        return Zaehlung;
    if (Stufe == 0 && Namenstext.isEmpty()) {
        // Everything shown: counted once when the file was read.
        Zaehlung.Ergebnisse = Daten->Daten.AnzahlZeilen();
        Zaehlung.Schueler = Daten->Namen.size();
        Zaehlung.Beschaedigt = Daten->Daten.AnzahlBeschaedigt();
        Zaehlung.EinzigerSpieler = Zaehlung.Schueler == 1 ? 0 : -1;
        return Zaehlung;
    }
    std::vector<std::uint8_t> Gesehen(Daten->Namen.size(), 0);
    const int Anzahl = Modell.rowCount();
    for (int i = 0; i < Anzahl; ++i) {
        if (!LaesstDurch(i))
            continue;
        const auto k = static_cast<std::size_t>(i);
        const std::uint32_t SpielerNr = Daten->Daten.SpielerNr(k);
        ++Zaehlung.Ergebnisse;
        Zaehlung.Beschaedigt += Daten->Daten.Roh(k).Beschaedigt() ? 1 : 0;
        if (!Gesehen[SpielerNr]) {
            Gesehen[SpielerNr] = 1;
            ++Zaehlung.Schueler;
            Zaehlung.EinzigerSpieler =
                Zaehlung.Schueler == 1 ? static_cast<std::int64_t>(SpielerNr) : -1;
        }
    }
    return Zaehlung;
}

} // namespace fribo
