/*
 * Holds the rows of a ranking board in a table model and paints them itself in a table view that
 * glides, fades and turns pages. ZeigeTafel is the way in for new rows: it compares them with the
 * model's, carries running highlights and marks over, replaces the rows and then settles page,
 * animation and timers. Highlights and marks are stored by pupil name, not by row, so they survive
 * a new order. The timers change that state and ask for a repaint; painting just reads it. Row
 * height, fonts and column widths derive from Schrift, and the paging follows from the row height
 * and the viewport.
 */
#include "evaluation/tafel/tafelansicht.h"

#include "evaluation/tafel/initialen.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace fribo {

namespace {

const QString BESTLEISTUNG = QStringLiteral("neue Bestleistung");

// A steady clock does not jump when the system time is set, so the ages of highlights and marks
// stay right. Its values mean something only as differences.
qint64 Stetig() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The space at the left and right of a cell's text.
int Rand(int Schrift) {
    // Half the type size: 32 pixels give 16 on either side. Column widths, cell rectangles and the
    // header's padding use the same value, which keeps headings in line with their values.
    return std::max(4, Schrift / 2);
}

// Works on a copy, so the widget's own font stays as it is. QFont refuses pixel sizes below 1,
// hence the lower bound for small fractions of the type size.
QFont MitPixeln(QFont Schrift, int Pixel, bool Fett) {
    Schrift.setPixelSize(std::max(1, Pixel));
    Schrift.setBold(Fett);
    return Schrift;
}

} // namespace

TTafelmodell::TTafelmodell(const TRegionaleEinstellungen& Einstellungen, QObject* Eltern)
    : QAbstractTableModel(Eltern), Regional(Einstellungen) {}

// MitZeiten decides the number of columns, so it changes together with the rows inside one model
// reset; a view must not see a column come or go without notice.
void TTafelmodell::SetzeZeilen(std::vector<TTafelzeile> Neu) {
    beginResetModel();
    Inhalt = std::move(Neu);
    MitZeiten = std::any_of(Inhalt.begin(), Inhalt.end(), [](const TTafelzeile& Zeile) {
        return Zeile.Sekunden != TErgebnisangaben::UNBEKANNT;
    });
    // Before endResetModel, because views may ask for texts as soon as the reset ends and Text
    // looks up the initials by row number.
    BildeAnzeigenamen();
    endResetModel();
}

void TTafelmodell::SetzeInitialen(bool Neu) {
    if (Neu == MitInitialen)
        return;
    MitInitialen = Neu;
    BildeAnzeigenamen();
    // An empty board has no last row: rowCount() - 1 would be -1 and give an invalid index.
    if (!Inhalt.empty())
        emit dataChanged(index(0, SPIELER), index(rowCount() - 1, SPIELER));
}

// The whole list goes to Initialen at once, since names can be told apart only when seen together.
// Text relies on entry i belonging to row i, so this must run whenever Inhalt or MitInitialen
// changes.
void TTafelmodell::BildeAnzeigenamen() {
    Anzeigenamen.clear();
    if (!MitInitialen)
        return;
    QStringList Namen;
    for (const TTafelzeile& Zeile : Inhalt)
        Namen.append(QString::fromStdString(Zeile.Spieler));
    Anzeigenamen = fribo::Initialen(Namen);
}

QString TTafelmodell::Name(int Zeile) const {
    return QString::fromStdString(Inhalt[static_cast<std::size_t>(Zeile)].Spieler);
}

// Changes the flag in the model alone; the time in the view's BestleistungBis is NimmMarkenAb's
// affair. The name cell is reported as changed because its accessible text contains the mark.
void TTafelmodell::EntferneBestleistung(int Zeile) {
    Inhalt[static_cast<std::size_t>(Zeile)].NeueBestleistung = false;
    emit dataChanged(index(Zeile, SPIELER), index(Zeile, SPIELER));
}

// Expects an existing row, as Inhalt is indexed unchecked; data() tests the row before it calls.
// An unknown column gives an empty text.
QString TTafelmodell::Text(int Zeile, int Spalte) const {
    const TTafelzeile& Eintrag = Inhalt[static_cast<std::size_t>(Zeile)];
    switch (Spalte) {
    case PLATZ:
        // The place is the position in the sorted rows, so two pupils with equal figures still get
        // different places.
        return QString::number(Zeile + 1);
    case SPIELER:
        return MitInitialen ? Anzeigenamen.at(Zeile) : QString::fromStdString(Eintrag.Spieler);
    case STUFE:
        return QString::number(Eintrag.Stufe);
    case ZEIT:
        // A row without seconds leaves its cell empty even when other rows brought the column in.
        // With 12 seconds and Kommazahlen 1 the text is "12 s, Komma", with another value "12 s".
        if (Eintrag.Sekunden == TErgebnisangaben::UNBEKANNT)
            return {};
        return Eintrag.Kommazahlen == 1 ? QStringLiteral("%1 s, Komma").arg(Eintrag.Sekunden)
                                        : QStringLiteral("%1 s").arg(Eintrag.Sekunden);
    case ERFOLGSZAHL:
        return QString::number(Eintrag.Erfolgszahl);
    case QUOTE:
        return QString::fromStdString(FormatiereZahl(Eintrag.Quote, Regional)) +
               QStringLiteral(" %");
    default:
        return {};
    }
}

int TTafelmodell::rowCount(const QModelIndex& Eltern) const {
    // A valid parent is a cell, and cells of a table have no children; Qt expects 0 for them.
    return Eltern.isValid() ? 0 : static_cast<int>(Inhalt.size());
}

int TTafelmodell::columnCount(const QModelIndex& Eltern) const {
    // ZEIT is the last column, so leaving one off drops exactly that one: 5 instead of 6. A column
    // added after it in TSpalte would break this.
    return Eltern.isValid() ? 0 : MitZeiten ? ANZAHL_SPALTEN : ANZAHL_SPALTEN - 1;
}

QVariant TTafelmodell::data(const QModelIndex& Index, int Rolle) const {
    if (!Index.isValid() || Index.row() >= rowCount())
        return {};
    switch (Rolle) {
    case Qt::DisplayRole:
        return Text(Index.row(), Index.column());
    case Qt::AccessibleTextRole:
        // The mark is painted as a shape beside the name and is not part of the cell's text, so a
        // screen reader learns of it here.
        if (Index.column() == SPIELER &&
            Inhalt[static_cast<std::size_t>(Index.row())].NeueBestleistung)
            return Text(Index.row(), SPIELER) + QStringLiteral(", ") + BESTLEISTUNG;
        return Text(Index.row(), Index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Index.column() == SPIELER ? Qt::AlignLeft | Qt::AlignVCenter
                                                             : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TTafelmodell::headerData(int Abschnitt, Qt::Orientation Richtung, int Rolle) const {
    if (Richtung != Qt::Horizontal)
        return {};
    if (Rolle == Qt::TextAlignmentRole) // over the column's values
        return QVariant::fromValue(Abschnitt == SPIELER ? Qt::AlignLeft | Qt::AlignVCenter
                                                        : Qt::AlignRight | Qt::AlignVCenter);
    if (Rolle != Qt::DisplayRole)
        return {};
    // In the order of TSpalte, which supplies the index; a change there needs the same change
    // here.
    static const char* const KOEPFE[ANZAHL_SPALTEN] = {"Platz",       "Spieler", "Stufe",
                                                       "Erfolgszahl", "Quote",   "Zeit"};
    if (Abschnitt < 0 || Abschnitt >= ANZAHL_SPALTEN)
        return {};
    return QString::fromUtf8(KOEPFE[Abschnitt]);
}

// The colours are listed by position in the order of the struct's fields: background, text,
// stripe, header, header text, highlight, mark, warning.
TTafelfarben TTafelfarben::Fuer(bool Dunkel) {
    if (Dunkel)
        return {QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF), QColor(0x1B, 0x24, 0x30),
                QColor(0x2B, 0x4C, 0x7E), QColor(0xFF, 0xFF, 0xFF), QColor(0x80, 0x62, 0x00),
                QColor(0x4C, 0xE0, 0x8A), QColor(0xFF, 0x80, 0x80)};
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00), QColor(0xE6, 0xEC, 0xF5),
            QColor(0x1A, 0x3A, 0x6B), QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xD5, 0x4F),
            QColor(0x00, 0x6B, 0x2D), QColor(0xB0, 0x00, 0x20)};
}

TTafelansicht::TTafelansicht(const TRegionaleEinstellungen& Regional, QWidget* Eltern)
    : QTableView(Eltern), Zeilen(Regional, this), Uhr(Stetig) {
    setObjectName(QStringLiteral("Tafelansicht"));
    setAccessibleName(QStringLiteral("Rangliste"));
    // The header gets its sections from the model, so this comes before the stretch mode of the
    // name column and before SetzeSchrift, which sets column widths.
    setModel(&Zeilen);
    // Nothing to select, edit or scroll: the board always shows its top rows.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Lifts the style's own minimum, which could otherwise make the rows taller than the
    // Zeilenhoehe used in painting.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* Kopf = horizontalHeader();
    Kopf->setSectionsClickable(false);
    Kopf->setHighlightSections(false);
    Kopf->setMinimumSectionSize(1);
    Kopf->setSectionResizeMode(QHeaderView::Fixed);
    Kopf->setSectionResizeMode(TTafelmodell::SPIELER, QHeaderView::Stretch);

    Bewegung.setDuration(BEWEGUNG_MS);
    Bewegung.setStartValue(0.0);
    Bewegung.setEndValue(1.0);
    Bewegung.setEasingCurve(QEasingCurve::OutCubic);
    // Each step of the animation repaints the viewport; paintEvent reads the current value from
    // Bewegung itself.
    connect(&Bewegung, &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));
    // Emitted when the animation reaches its end, not when stop() cuts it short, which is why
    // ZeigeTafel clears AltePosition itself.
    connect(&Bewegung, &QVariantAnimation::finished, this, [this] {
        AltePosition.clear();
        viewport()->update();
    });
    // Twenty steps a second, so a highlight of 10 seconds fades in about 200 steps of half a
    // percent.
    Verblassen.setInterval(50);
    connect(&Verblassen, &QTimer::timeout, this, &TTafelansicht::Verblasse);
    // Fires once for the mark that ends next; PlaneMarkenende then sets it for the following one.
    Markenende.setSingleShot(true);
    connect(&Markenende, &QTimer::timeout, this, &TTafelansicht::NimmMarkenAb);
    Blaettern.setInterval(SEITE_MS);
    connect(&Blaettern, &QTimer::timeout, this, &TTafelansicht::Blaettere);
    SetzeSchrift(Schrift);
    SetzeFarben(Farben);
}

void TTafelansicht::ZeigeTafel(const TTafel& Tafel, bool Lebendig) {
    // A reference into the model, not a copy: after SetzeZeilen it would show the new rows, so
    // whatever needs the old ones stands above that call.
    const std::vector<TTafelzeile>& Alt = Zeilen.Zeilen();
    // A pupil may save a further result that does not beat their best. The row then looks the same
    // but is marked Neu, and must get past the comparison below to be highlighted.
    const bool Neues = std::any_of(Tafel.Zeilen.begin(), Tafel.Zeilen.end(),
                                   [](const TTafelzeile& Zeile) { return Zeile.Neu; });
    if (!Neues && std::equal(Alt.begin(), Alt.end(), Tafel.Zeilen.begin(), Tafel.Zeilen.end(),
                             [](const TTafelzeile& Links, const TTafelzeile& Rechts) {
                                 // GleichesErgebnis leaves out seconds and decimals, yet both are
                                 // shown in the ZEIT column, so they are compared here as well.
                                 return Links.GleichesErgebnis(Rechts) &&
                                        Links.Sekunden == Rechts.Sekunden &&
                                        Links.Kommazahlen == Rechts.Kommazahlen;
                             }))
        return; // nothing changed: nothing drawn, nothing moves

    // Read once, so that rows arriving together fade in step and lose their marks together.
    const qint64 Jetzt = Uhr();
    QHash<QString, int> AlterPlatz;
    for (std::size_t i = 0; i < Alt.size(); ++i)
        AlterPlatz.insert(QString::fromStdString(Alt[i].Spieler), static_cast<int>(i));
    // Pupils who join the board come in from below the rows shown.
    const int VonUnten = std::max(ErsteZeile() + SichtbareZeilen(), static_cast<int>(Alt.size()));
    // A copy, because the flags of the marks are adjusted below before the rows go to the model.
    std::vector<TTafelzeile> Neu = Tafel.Zeilen;
    std::vector<int> Positionen(Neu.size());
    QHash<QString, qint64> NochNeu;
    QHash<QString, qint64> NochBestleistung;
    bool Verschoben = false;
    for (std::size_t i = 0; i < Neu.size(); ++i) {
        const QString Name = QString::fromStdString(Neu[i].Spieler);
        // A pupil not on the old board starts at VonUnten. With 4 old rows and room for 10 on the
        // first page that is row 10, just under the visible ones.
        Positionen[i] = AlterPlatz.value(Name, VonUnten);
        Verschoben = Verschoben || Positionen[i] != static_cast<int>(i);
        // A new result starts the highlight afresh; otherwise a running one keeps its start time.
        // Pupils who left the board are not carried over, since the new maps are filled from the
        // incoming rows alone.
        if (Neu[i].Neu)
            NochNeu.insert(Name, Jetzt);
        else if (NeuSeit.contains(Name))
            NochNeu.insert(Name, NeuSeit.value(Name));
        if (Neu[i].NeueBestleistung)
            NochBestleistung.insert(Name, Jetzt + BESTLEISTUNG_MS);
        else if (BestleistungBis.contains(Name))
            NochBestleistung.insert(Name, BestleistungBis.value(Name));
        // The incoming flag says that the result has just improved. The model's flag says that the
        // mark is showing, so a mark still running is put back on.
        Neu[i].NeueBestleistung = NochBestleistung.contains(Name);
    }
    if (!Lebendig) {
        NochNeu.clear();
        NochBestleistung.clear();
        for (TTafelzeile& Zeile : Neu)
            Zeile.NeueBestleistung = false;
    }
    NeuSeit = std::move(NochNeu);
    BestleistungBis = std::move(NochBestleistung);
    Zeilen.SetzeZeilen(std::move(Neu));
    SetzeSpalten(); // the column of the seconds may have come or gone

    // The page of the best new row, for a whole turn; else the first page.
    const auto Erste = std::find_if(Tafel.Zeilen.begin(), Tafel.Zeilen.end(),
                                    [](const TTafelzeile& Zeile) { return Zeile.Neu; });
    // The rows come sorted, so the first new one is the best. At index 23 with 10 rows to a page
    // it is on page 23 / 10 = 2, counted from 0. The lower bound of 1 avoids dividing by zero in a
    // very low viewport.
    const int Seite =
        Lebendig && Erste != Tafel.Zeilen.end()
            ? static_cast<int>(Erste - Tafel.Zeilen.begin()) / std::max(1, SichtbareZeilen())
        : Lebendig ? Aktuelle
                   : 0;
    // Rows glide only on the page they were on; another page simply appears.
    const bool Gleiche = Seite == Aktuelle;
    // A live update without new rows leaves the timer alone, so repeated updates do not keep
    // putting off the next page.
    if (!Gleiche || !Lebendig || Erste != Tafel.Zeilen.end())
        Blaettern.stop(); // starts again below with a whole turn
    Aktuelle = Seite;
    // After SetzeZeilen, since it needs the new row count: a shorter board may no longer have the
    // page chosen.
    PruefeSeiten();

    // An earlier glide may still be running, and its positions belong to rows that have been
    // replaced.
    Bewegung.stop();
    AltePosition.clear();
    // A hidden board takes over the new rows without animation. AltePosition then stays empty, and
    // painting puts the rows at their final places.
    if (Lebendig && Verschoben && Gleiche && isVisible()) {
        AltePosition = std::move(Positionen);
        Bewegung.start();
    }
    if (NeuSeit.isEmpty())
        Verblassen.stop();
    else if (!Verblassen.isActive())
        Verblassen.start();
    PlaneMarkenende();
    viewport()->update();
    emit ZeilenGeaendert();
}

void TTafelansicht::SetzeSchrift(int Pixel) {
    Schrift = std::max(8, Pixel);
    // 32 pixels give 46.4, rounded to 46. The least size of 8 gives 12, so the division in
    // SichtbareZeilen never meets a zero.
    Zeilenhoehe = static_cast<int>(std::lround(Schrift * 1.45));
    setFont(MitPixeln(font(), Schrift, false));
    horizontalHeader()->setFont(MitPixeln(font(), Schrift * 5 / 8, true));
    verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    // Columns and pages follow only after font and row height are set, as both are computed from
    // them.
    SetzeSpalten();
    PruefeSeiten();
    viewport()->update();
    emit ZeilenGeaendert();
}

// Widths come from sample texts, not from the rows, so columns keep their width when values
// change. The name column stretches over whatever is left.
void TTafelansicht::SetzeSpalten() {
    const QFontMetrics Zeile(MitPixeln(font(), Schrift, true));
    const QFontMetrics Kopf(horizontalHeader()->font());
    const int Raender = 2 * Rand(Schrift);
    const auto Breite = [&](const char* Muster, const char* Kopftext) {
        // The wider of sample and heading decides. The sample is measured in bold, as PLATZ and
        // ERFOLGSZAHL are drawn.
        return std::max(Zeile.horizontalAdvance(QString::fromUtf8(Muster)),
                        Kopf.horizontalAdvance(QString::fromUtf8(Kopftext))) +
               Raender;
    };
    // Without seconds the model has no ZEIT column; QHeaderView ignores a resize of a section it
    // does not have.
    QHeaderView* Spalten = horizontalHeader();
    Spalten->setSectionResizeMode(TTafelmodell::SPIELER, QHeaderView::Stretch);
    Spalten->resizeSection(TTafelmodell::PLATZ, Breite("888", "Platz"));
    Spalten->resizeSection(TTafelmodell::STUFE, Breite("10", "Stufe"));
    // The seconds are a side note: in the smaller type, so the names keep their room.
    Spalten->resizeSection(TTafelmodell::ZEIT,
                           std::max(QFontMetrics(MitPixeln(font(), Schrift * 5 / 8, false))
                                        .horizontalAdvance(QStringLiteral("30 s, Komma")),
                                    Kopf.horizontalAdvance(QStringLiteral("Zeit"))) +
                               Raender);
    Spalten->resizeSection(TTafelmodell::ERFOLGSZAHL, Breite("88888", "Erfolgszahl"));
    Spalten->resizeSection(TTafelmodell::QUOTE, Breite("100,00 %", "Quote"));
}

void TTafelansicht::SetzeFarben(const TTafelfarben& Neu) {
    Farben = Neu;
    // The first arg call fills %1 and %2 together, the next two %3 and %4 in turn. At 32 pixels
    // the padding is 5 pixels above and below and 16 at the sides.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView { background: %1; border: none; }"
                       "QHeaderView::section { background: %1; color: %2; border: none; "
                       "padding: %3px %4px; }")
            .arg(Farben.Kopf.name(), Farben.KopfText.name())
            .arg(std::max(2, Schrift / 6))
            .arg(Rand(Schrift)));
    viewport()->update();
}

void TTafelansicht::SetzeLeertext(const QString& Text) {
    Leer = Text;
    viewport()->update();
}

void TTafelansicht::SetzeInitialen(bool Neu) {
    Zeilen.SetzeInitialen(Neu);
    viewport()->update();
}

int TTafelansicht::SichtbareZeilen() const {
    // Whole rows only: 500 pixels at 46 each give 10, and the remaining 40 stay empty. The result
    // can be 0, so callers that divide by it raise it to 1.
    return std::max(0, viewport()->height() / Zeilenhoehe);
}

int TTafelansicht::Seiten() const {
    const int Sichtbar = std::max(1, SichtbareZeilen());
    // Division rounded up: 25 rows at 10 to a page give (25 + 9) / 10 = 3. An empty board still
    // counts as one page.
    return std::max(1, (Zeilen.rowCount() + Sichtbar - 1) / Sichtbar);
}

void TTafelansicht::Blaettere() {
    Aktuelle = (Aktuelle + 1) % Seiten();
    PruefeSeiten();
    viewport()->update();
    emit ZeilenGeaendert();
}

// Needed after whatever changes the row count or the rows that fit. A running timer is not
// restarted, so resizing the window does not lengthen a page's turn.
void TTafelansicht::PruefeSeiten() {
    Aktuelle = std::min(Aktuelle, Seiten() - 1);
    if (Seiten() < 2)
        Blaettern.stop();
    else if (!Blaettern.isActive())
        Blaettern.start();
}

bool TTafelansicht::Bewegt() const {
    // The page timer is left out on purpose of the count: a board that merely turns its pages is
    // at rest here.
    return Gleitet() || Verblassen.isActive() || Markenende.isActive();
}

// Falls evenly with time: 2500 ms after the result arrived the strength is 0.75. The clamp covers
// rows whose time is up but which Verblasse has not yet removed.
double TTafelansicht::Hervorhebung(int Zeile) const {
    const auto Gefunden = NeuSeit.constFind(Zeilen.Name(Zeile));
    if (Gefunden == NeuSeit.constEnd())
        return 0.0;
    const double Vergangen = static_cast<double>(Uhr() - *Gefunden) / HERVORHEBUNG_MS;
    return std::clamp(1.0 - Vergangen, 0.0, 1.0);
}

void TTafelansicht::Verblasse() {
    const qint64 Jetzt = Uhr();
    // The rows whose highlight changes: those still fading and those whose highlight has
    // just gone.
    const QHash<QString, qint64> Vorher = NeuSeit;
    // Uses the same limit at which Hervorhebung reaches 0. Names removed here are still in Vorher,
    // so their rows get one last repaint without colour.
    for (auto i = NeuSeit.begin(); i != NeuSeit.end();)
        i = Jetzt - *i >= HERVORHEBUNG_MS ? NeuSeit.erase(i) : std::next(i);
    if (NeuSeit.isEmpty())
        Verblassen.stop();
    if (Gleitet()) // the gliding draws every row anyway
        return;
    const int Erste = ErsteZeile();
    // Repaints just the strips concerned. On the second page of 10 rows, row 12 lies at (12 - 10)
    // * 46 = 92 pixels.
    for (int i = Erste; i < std::min(Zeilen.rowCount(), Erste + SichtbareZeilen()); ++i)
        if (Vorher.contains(Zeilen.Name(i)))
            viewport()->update(0, (i - Erste) * Zeilenhoehe, viewport()->width(), Zeilenhoehe);
}

// First drops the times that are up, then clears the flag of rows that no longer have one. Should
// the timer fire a little early, nothing has expired and PlaneMarkenende sets it again.
void TTafelansicht::NimmMarkenAb() {
    const qint64 Jetzt = Uhr();
    for (auto i = BestleistungBis.begin(); i != BestleistungBis.end();)
        i = *i <= Jetzt ? BestleistungBis.erase(i) : std::next(i);
    for (int i = 0; i < Zeilen.rowCount(); ++i)
        if (Zeilen.Zeilen()[static_cast<std::size_t>(i)].NeueBestleistung &&
            !BestleistungBis.contains(Zeilen.Name(i)))
            Zeilen.EntferneBestleistung(i);
    PlaneMarkenende();
    viewport()->update();
}

void TTafelansicht::PlaneMarkenende() {
    if (BestleistungBis.isEmpty()) {
        Markenende.stop();
        return;
    }
    const qint64 Naechstes = *std::min_element(BestleistungBis.cbegin(), BestleistungBis.cend());
    // A mark already overdue gives 0, which fires on the next pass of the event loop. The bounds
    // also keep the value within an int.
    Markenende.start(static_cast<int>(std::clamp<qint64>(Naechstes - Uhr(), 0, BESTLEISTUNG_MS)));
}

// Replaces the table view's own painting entirely: no delegate draws a cell, so changes in looks
// belong in ZeichneZeile.
void TTafelansicht::paintEvent(QPaintEvent*) {
    QPainter Maler(viewport());
    Maler.fillRect(viewport()->rect(), Farben.Hintergrund);
    const int Anzahl = Zeilen.rowCount();
    if (Anzahl == 0) {
        Maler.setPen(Farben.Text);
        Maler.setFont(MitPixeln(font(), Schrift * 3 / 4, false));
        Maler.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, Leer);
        return;
    }
    // Only whole rows of the page shown: the footer says which page it is.
    const int Sichtbar = SichtbareZeilen();
    const int Erste = ErsteZeile();
    // Keeps gliding rows out of the strip below the last whole row.
    Maler.setClipRect(0, 0, viewport()->width(), Sichtbar * Zeilenhoehe);
    // Old positions are used only if there is one for each row; otherwise the rows are drawn in
    // place.
    const bool Mitten = Gleitet() && AltePosition.size() == Zeilen.Zeilen().size();
    const double Anteil = Mitten ? Bewegung.currentValue().toDouble() : 1.0;
    // Rows in place first, gliding ones above them.
    for (int Durchgang = 0; Durchgang < 2; ++Durchgang) {
        for (int i = 0; i < Anzahl; ++i) {
            const int Alt = Mitten ? AltePosition[static_cast<std::size_t>(i)] : i;
            const auto Draussen = [&](int Zeile) {
                return Zeile < Erste || Zeile >= Erste + Sichtbar;
            };
            // The first pass takes rows that stay, the second those that move. A row is skipped
            // when both its old and its new place are off the page; one entering or leaving is
            // still drawn.
            if ((Alt != i) != (Durchgang == 1) || (Draussen(i) && Draussen(Alt)))
                continue;
            // On the first page, a row moving from 5 to 2 is halfway at 5 + (2 - 5) * 0.5 = 3.5,
            // that is 161 pixels down at a row height of 46.
            const double Platz = Alt + (i - Alt) * Anteil - Erste;
            ZeichneZeile(Maler, i, static_cast<int>(std::lround(Platz * Zeilenhoehe)));
        }
    }
}

TTafelansicht::TNamenszelle TTafelansicht::Namenszelle(int Zeile) const {
    // The mark follows the name; a long name gives way to it, unless that would leave the
    // name hardly any room.
    const int Abstand = Rand(Schrift);
    const int Breite = columnWidth(TTafelmodell::SPIELER) - 2 * Abstand;
    const QFontMetrics Klein(MitPixeln(font(), Schrift * 9 / 16, true));
    // Must match the width of Marke in ZeichneZeile, or the shortened name and the mark would
    // overlap or drift apart.
    const int Markenbreite = Klein.horizontalAdvance(BESTLEISTUNG) + 2 * std::max(2, Schrift / 5);
    TNamenszelle Zelle;
    // The name must keep more than three type sizes. At 32 pixels with a mark 200 wide, the cell
    // needs more than 200 + 16 + 96 = 312 pixels; at 400 the name gets 184.
    Zelle.MitMarke = Zeilen.Zeilen()[static_cast<std::size_t>(Zeile)].NeueBestleistung &&
                     Breite > Markenbreite + Abstand + Schrift * 3;
    Zelle.Text = QFontMetrics(MitPixeln(font(), Schrift, false))
                     .elidedText(Zeilen.Text(Zeile, TTafelmodell::SPIELER), Qt::ElideRight,
                                 Breite - (Zelle.MitMarke ? Markenbreite + Abstand : 0));
    return Zelle;
}

void TTafelansicht::ZeichneZeile(QPainter& Maler, int Zeile, int Oben) {
    const QRect Streifen(0, Oben, viewport()->width(), Zeilenhoehe);
    // The opaque strip comes first, so a gliding row covers what lies beneath it. Its shade
    // follows the new place and does not switch on the way.
    Maler.fillRect(Streifen, Zeile % 2 == 1 ? Farben.Streifen : Farben.Hintergrund);
    if (const double Staerke = Hervorhebung(Zeile); Staerke > 0.0) {
        QColor Farbe = Farben.Hervorhebung;
        // The strength serves as opacity, letting the stripe show through more and more as the
        // highlight fades.
        Farbe.setAlphaF(static_cast<float>(Staerke));
        Maler.fillRect(Streifen, Farbe);
    }
    const int Abstand = Rand(Schrift);
    const QFont Normal = MitPixeln(font(), Schrift, false);
    const QFont Fett = MitPixeln(font(), Schrift, true);
    Maler.setPen(Farben.Text);
    // Asks the model for the count, because the ZEIT column is there only at times.
    for (int Spalte = 0; Spalte < Zeilen.columnCount(); ++Spalte) {
        const QRect Zelle(columnViewportPosition(Spalte) + Abstand, Oben,
                          columnWidth(Spalte) - 2 * Abstand, Zeilenhoehe);
        const QString Text = Zeilen.Text(Zeile, Spalte);
        if (Spalte != TTafelmodell::SPIELER) {
            const bool Hervor =
                Spalte == TTafelmodell::ERFOLGSZAHL || Spalte == TTafelmodell::PLATZ;
            Maler.setFont(Spalte == TTafelmodell::ZEIT ? MitPixeln(font(), Schrift * 5 / 8, false)
                          : Hervor                     ? Fett
                                                       : Normal);
            Maler.drawText(Zelle, Qt::AlignRight | Qt::AlignVCenter, Text);
            continue;
        }
        const TNamenszelle Name = Namenszelle(Zeile);
        const QString& Gekuerzt = Name.Text;
        Maler.setFont(Normal);
        Maler.drawText(Zelle, Qt::AlignLeft | Qt::AlignVCenter, Gekuerzt);
        if (!Name.MitMarke)
            continue;
        const QFont Klein = MitPixeln(font(), Schrift * 9 / 16, true);
        const QFontMetrics KleinMasse(Klein);
        const int Innen = std::max(2, Schrift / 5);
        // Starts one margin after the shortened name. With a font height of 20 and an inner space
        // of 6 the mark is 26 high and, in a row of 46, sits 10 pixels down.
        const QRect Marke(Zelle.left() + QFontMetrics(Normal).horizontalAdvance(Gekuerzt) + Abstand,
                          Oben + (Zeilenhoehe - KleinMasse.height() - Innen) / 2,
                          KleinMasse.horizontalAdvance(BESTLEISTUNG) + 2 * Innen,
                          KleinMasse.height() + Innen);
        Maler.setRenderHint(QPainter::Antialiasing);
        QPainterPath Form;
        // A radius of half the height rounds the ends into semicircles.
        Form.addRoundedRect(Marke, Marke.height() / 2.0, Marke.height() / 2.0);
        Maler.fillPath(Form, Farben.Bestleistung);
        Maler.setFont(Klein);
        Maler.setPen(Farben.Hintergrund);
        Maler.drawText(Marke, Qt::AlignCenter, BESTLEISTUNG);
        // The pen is set once before the loop, so the columns to the right need the text colour
        // back.
        Maler.setPen(Farben.Text);
    }
}

void TTafelansicht::resizeEvent(QResizeEvent* Ereignis) {
    // The base class comes first, so that the header has adjusted to the new size before listeners
    // of ZeilenGeaendert ask about the rows.
    QTableView::resizeEvent(Ereignis);
    PruefeSeiten();
    emit ZeilenGeaendert();
}

void TTafelansicht::scrollTo(const QModelIndex&, ScrollHint) {
    // The board never scrolls: it keeps its top rows in view.
}

void TTafelansicht::wheelEvent(QWheelEvent* Ereignis) {
    // An ignored event passes on to the parent widget instead of scrolling the table.
    Ereignis->ignore();
}

} // namespace fribo
