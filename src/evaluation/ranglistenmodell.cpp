#include "evaluation/ranglistenmodell.h"

#include "widgets/nebenarbeit.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QStyle>

#include <algorithm>
#include <exception>

namespace fribo {

namespace {

QString AusUtf8(std::string_view Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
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

} // namespace

TRanglistenModell::TRanglistenModell(QObject* Eltern) : QAbstractTableModel(Eltern) {}

// The watchers of running sorts are children: destroying them disconnects the sorts.
TRanglistenModell::~TRanglistenModell() = default;

void TRanglistenModell::SetzeDaten(std::shared_ptr<const TRanglistendaten> Daten) {
    beginResetModel();
    Aktuell = std::move(Daten);
    Angaben.reset();
    ++Datenstand;
    PruefeNamen();
    Wartet = false;
    Filtere();
    endResetModel();
    emit Geordnet();
}

void TRanglistenModell::SetzeErgebnisangaben(std::shared_ptr<const TErgebnisangaben> Neu) {
    if (!Aktuell || !Neu || !Neu->Gehoert(Aktuell.get()))
        return;
    Angaben = std::move(Neu);
    if (Spalte >= ANZAHL_SPALTEN)
        Ordne();
    else if (rowCount() > 0)
        emit dataChanged(index(0, SPALTE_SEKUNDEN), index(rowCount() - 1, SPALTE_KOMMAZAHLEN),
                         {Qt::DisplayRole});
    emit ErgebnisangabenGesetzt();
}

int TRanglistenModell::rowCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() ? 0 : static_cast<int>(Gezeigt.size());
}

int TRanglistenModell::columnCount(const QModelIndex& Eltern) const {
    return Eltern.isValid() ? 0 : ANZAHL_TABELLENSPALTEN;
}

QVariant TRanglistenModell::data(const QModelIndex& Index, int Rolle) const {
    if (!Aktuell || !Index.isValid() || Index.row() >= rowCount())
        return {};
    const std::size_t i = Quellzeile(Index.row());
    const int Spalte_ = Index.column();
    const TErgebniszeile& Zeile = Aktuell->Zeile(i);
    switch (Rolle) {
    case Qt::DisplayRole:
        if (Spalte_ >= ANZAHL_SPALTEN) {
            const std::int8_t Wert =
                Angaben ? Angaben->Wert(Spalte_ == SPALTE_SEKUNDEN ? TErgebnisangaben::SEKUNDEN
                                                                   : TErgebnisangaben::KOMMAZAHLEN,
                                        i)
                        : TErgebnisangaben::UNBEKANNT;
            if (Wert == TErgebnisangaben::UNBEKANNT)
                return QString();
            if (Spalte_ == SPALTE_SEKUNDEN)
                return QString::number(Wert);
            return Wert ? QStringLiteral("ja") : QStringLiteral("nein");
        }
        if (Spalte_ == RANG)
            return QString::number(Zeile.Nummer);
        if (Spalte_ == SPIELER)
            return Sichtbar(Aktuell->Spielername(Zeile.SpielerNr));
        // The fields as stored: Fribo's ranking window shows them so too.
        return Sichtbar(
            AusUtf8(Aktuell->Felder(i).Feld[static_cast<std::size_t>(Spalte_ - SPIELER)]));
    case Qt::TextAlignmentRole:
        if (Spalte_ == SPIELER || Spalte_ == DATUM)
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (Zeile.Beschaedigt())
            return QStringLiteral("Zeile %1 ist beschädigt: %2")
                .arg(Zeile.Nummer)
                .arg(AusUtf8(BeschreibeMangel(Aktuell->Felder(i))));
        if (Spalte_ == DATUM && Zeile.Zeitpunkt == KEIN_ZEITPUNKT)
            return QStringLiteral(
                "Das Datum lässt sich nicht lesen; es steht beim Sortieren vorn.");
        return {};
    case Qt::DecorationRole:
        if (Spalte_ == RANG && Zeile.Beschaedigt() && qobject_cast<QApplication*>(qApp))
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::BackgroundRole:
        if (Zeile.Beschaedigt())
            return QColor(255, 226, 178); // amber, readable in light and dark themes
        return {};
    case Qt::ForegroundRole:
        if (Zeile.Beschaedigt())
            return QColor(Qt::black);
        return {};
    case Qt::AccessibleDescriptionRole:
        if (Zeile.Beschaedigt())
            return QStringLiteral("beschädigte Zeile");
        return {};
    case BESCHAEDIGT_ROLLE:
        return Zeile.Beschaedigt();
    default:
        return {};
    }
}

QVariant TRanglistenModell::headerData(int Abschnitt, Qt::Orientation Richtung, int Rolle) const {
    static const char* const Titel[ANZAHL_TABELLENSPALTEN] = {
        "Rang",  "Spieler", "Stufe",    "Richtige",   "Erfolgszahl",
        "Quote", "Datum",   "Sekunden", "Kommazahlen"};
    if (Richtung != Qt::Horizontal || Abschnitt < 0 || Abschnitt >= ANZAHL_TABELLENSPALTEN)
        return QAbstractTableModel::headerData(Abschnitt, Richtung, Rolle);
    if (Rolle == Qt::DisplayRole)
        return QString::fromUtf8(Titel[Abschnitt]);
    // The first click on a number or the date shows the highest or newest first.
    if (Rolle == Qt::InitialSortOrderRole)
        return static_cast<int>(Abschnitt == RANG || Abschnitt == SPIELER ? Qt::AscendingOrder
                                                                          : Qt::DescendingOrder);
    if (Rolle == Qt::ToolTipRole && Abschnitt == RANG)
        return QStringLiteral("Die Nummer der Zeile in der Rangliste");
    if (Rolle == Qt::ToolTipRole && Abschnitt == SPALTE_SEKUNDEN)
        return QStringLiteral("Sekunden je Aufgabe, aus dem Aufgabenprotokoll; leer bei "
                              "Ergebnissen ohne gespeicherte Aufgaben");
    if (Rolle == Qt::ToolTipRole && Abschnitt == SPALTE_KOMMAZAHLEN)
        return QStringLiteral("Ob mit Kommazahlen gerechnet wurde, aus dem Aufgabenprotokoll; "
                              "leer bei Ergebnissen ohne gespeicherte Aufgaben");
    return {};
}

void TRanglistenModell::sort(int NeueSpalte, Qt::SortOrder NeueFolge) {
    // Called by the view from a click on the header: nothing may unwind into it.
    FuehreAbgesichertAus([&] {
        Spalte = NeueSpalte >= 0 && NeueSpalte < ANZAHL_TABELLENSPALTEN ? NeueSpalte : -1;
        Folge = NeueFolge;
        Ordne();
    });
}

void TRanglistenModell::SetzeNamensfilter(const QString& Text) {
    if (Text == Namenstext)
        return;
    Namenstext = Text;
    PruefeNamen();
    Ordne();
}

void TRanglistenModell::SetzeStufenfilter(int Neu) {
    if (Neu == Stufe)
        return;
    Stufe = Neu;
    Ordne();
}

void TRanglistenModell::PruefeNamen() {
    NamePasst.clear();
    if (!Aktuell)
        return;
    NamePasst.reserve(Aktuell->AnzahlSpieler());
    for (std::uint32_t Nr = 0; Nr < Aktuell->AnzahlSpieler(); ++Nr)
        NamePasst.push_back(Aktuell->Spielername(Nr).contains(Namenstext, Qt::CaseInsensitive) ? 1
                                                                                               : 0);
}

void TRanglistenModell::Ordne() {
    if (!Aktuell) {
        Wartet = false;
        emit Geordnet();
        return;
    }
    const bool Absteigend = Folge == Qt::DescendingOrder;
    const auto Gewaehlt = static_cast<TSpalte>(Spalte);
    if (Spalte >= 0 && Spalte < ANZAHL_SPALTEN && !Aktuell->HatReihenfolge(Gewaehlt, Absteigend)) {
        // Sorted beside the window; the table keeps its rows until the order is there. The
        // sort holds its own share of the data, which may be replaced meanwhile.
        Wartet = true;
        Nebenbei(
            this,
            [Daten = Aktuell, Gewaehlt, Absteigend] { Daten->Reihenfolge(Gewaehlt, Absteigend); },
            [this] { NimmSortierung(nullptr); },
            [this](const std::exception_ptr& Fehler) { NimmSortierung(Fehler); });
        emit SortierungBeginnt();
        return;
    }
    ZeigeReihenfolge();
}

void TRanglistenModell::NimmSortierung(const std::exception_ptr& Fehler) {
    if (Fehler) {
        // The rows stay as they are shown; the message says why.
        Wartet = false;
        emit Geordnet();
        std::rethrow_exception(Fehler);
    }
    // The data or the column may have changed meanwhile; then this is another look at the
    // current ones.
    if (Wartet)
        Ordne();
}

void TRanglistenModell::ZeigeReihenfolge() {
    Wartet = false;
    // The selected rows keep their data rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList Alt = persistentIndexList();
    std::vector<std::size_t> Quellen;
    Quellen.reserve(static_cast<std::size_t>(Alt.size()));
    for (const QModelIndex& Index : Alt)
        Quellen.push_back(Quellzeile(Index.row()));
    Filtere();
    QModelIndexList Neu;
    Neu.reserve(Alt.size());
    for (qsizetype k = 0; k < Alt.size(); ++k) {
        const int Zeile = Tabellenzeile(Quellen[static_cast<std::size_t>(k)]);
        Neu.push_back(Zeile < 0 ? QModelIndex() : index(Zeile, Alt[k].column()));
    }
    changePersistentIndexList(Alt, Neu);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit Geordnet();
}

void TRanglistenModell::Filtere() {
    Gezeigt = {};
    Gefiltert.clear();
    PlatzGueltig = false;
    Zaehlung = {};
    if (!Aktuell)
        return;
    // The data keeps every order it has sorted, file order among them.
    const std::vector<std::uint32_t>& Reihenfolge =
        Spalte >= ANZAHL_SPALTEN ? Zusatzordnung()
        : Spalte >= 0
            ? Aktuell->Reihenfolge(static_cast<TSpalte>(Spalte), Folge == Qt::DescendingOrder)
            : Aktuell->Reihenfolge(RANG, false);
    if (Stufe == 0 && Namenstext.isEmpty()) {
        // Everything shown, in the data's own order: counted once when the file was read.
        Gezeigt = Reihenfolge;
        Zaehlung.Ergebnisse = Reihenfolge.size();
        Zaehlung.Schueler = Aktuell->AnzahlSpieler();
        Zaehlung.Beschaedigt = Aktuell->AnzahlBeschaedigt();
        Zaehlung.EinzigerSpieler = Zaehlung.Schueler == 1 ? 0 : -1;
        return;
    }
    std::vector<std::uint8_t> Gesehen(Aktuell->AnzahlSpieler(), 0);
    for (const std::uint32_t i : Reihenfolge) {
        const TErgebniszeile& Zeile = Aktuell->Zeile(i);
        if (!NamePasst[Zeile.SpielerNr] ||
            (Stufe != 0 && !(Zeile.Hat(STUFE_GELESEN) && Zeile.Stufe == Stufe)))
            continue;
        Gefiltert.push_back(i);
        Zaehlung.Beschaedigt += Zeile.Beschaedigt() ? 1 : 0;
        if (!Gesehen[Zeile.SpielerNr]) {
            Gesehen[Zeile.SpielerNr] = 1;
            ++Zaehlung.Schueler;
            Zaehlung.EinzigerSpieler =
                Zaehlung.Schueler == 1 ? static_cast<std::int64_t>(Zeile.SpielerNr) : -1;
        }
    }
    Gezeigt = Gefiltert;
    Zaehlung.Ergebnisse = Gefiltert.size();
}

const std::vector<std::uint32_t>& TRanglistenModell::Zusatzordnung() {
    if (!Angaben)
        return Aktuell->Reihenfolge(RANG, false);
    // A counting sort of small values: a few milliseconds for a million rows.
    Zusatzreihe = Angaben->Reihenfolge(Spalte == SPALTE_SEKUNDEN ? TErgebnisangaben::SEKUNDEN
                                                                 : TErgebnisangaben::KOMMAZAHLEN,
                                       Folge == Qt::DescendingOrder);
    return Zusatzreihe;
}

int TRanglistenModell::Tabellenzeile(std::size_t Quelle) const {
    if (!Aktuell || Quelle >= Aktuell->AnzahlZeilen())
        return -1;
    if (!PlatzGueltig) {
        Platz.assign(Aktuell->AnzahlZeilen(), -1);
        for (std::size_t k = 0; k < Gezeigt.size(); ++k)
            Platz[Gezeigt[k]] = static_cast<std::int32_t>(k);
        PlatzGueltig = true;
    }
    return Platz[Quelle];
}

TSchuelerErgebnisse TRanglistenModell::ErgebnisseVon(const QString& Name) const {
    TSchuelerErgebnisse Ergebnisse;
    if (!Aktuell)
        return Ergebnisse;
    Ergebnisse.Daten = Aktuell;
    const TRanglistendaten& Daten = *Aktuell;
    // Through the index by the name's bytes; a name whose bytes are no valid UTF-8 reads as
    // another text, and is found among the texts.
    std::vector<std::uint32_t>& Zeilen = Ergebnisse.Zeilen;
    const std::int64_t Nr = Daten.SucheSpieler(Name.toStdString());
    if (Nr >= 0 && Daten.Spielername(static_cast<std::uint32_t>(Nr)) == Name) {
        const auto Eigene = Daten.ZeilenVon(static_cast<std::uint32_t>(Nr));
        Zeilen.assign(Eigene.begin(), Eigene.end());
    } else {
        for (std::uint32_t k = 0; k < Daten.AnzahlSpieler(); ++k)
            if (Daten.Spielername(k) == Name) {
                const auto Eigene = Daten.ZeilenVon(k);
                Zeilen.insert(Zeilen.end(), Eigene.begin(), Eigene.end());
            }
        std::sort(Zeilen.begin(), Zeilen.end());
    }
    return Ergebnisse;
}

} // namespace fribo
