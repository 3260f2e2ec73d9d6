/*
 * Shows the task record in a window: two coloured grids and a tree of difficult tasks, narrowed by
 * pupil, period and level. SetzeStatistik hands in a count; it and every change of a choice lead
 * to Rechne, which takes a snapshot of the filter and lets the numbers be worked out beside the
 * window. Zeige then fills grids and tree from one TErgebnis, which carries its own record, so
 * indices and names belong together. Angefragt numbers the requests, and a result whose number is
 * no longer the latest is dropped. Without a record the same path runs at once with an empty
 * result.
 */
#include "evaluation/aufgaben/formaufgaben.h"

#include "ui_formaufgaben.h"
#include "widgets/abgesichert.h"
#include "widgets/nebenarbeit.h"

#include <QCollator>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <numeric>

namespace fribo {

namespace {

// How many tasks each list of an operator shows.
constexpr std::size_t LISTENLAENGE = 10;
// How many pupils a task's entry names; the rest are counted.
constexpr std::size_t NAMEN_JE_AUFGABE = 6;

// The last return takes whatever is not plus, minus or times; the groups from ErmittleSchwierige
// carry one of four operators, which leaves ":".
QString NameDesOperators(const std::string& Operator) {
    if (Operator == "+")
        return QStringLiteral("Plus (+)");
    if (Operator == "-")
        return QStringLiteral("Minus (−)");
    if (Operator == "*")
        return QStringLiteral("Mal (·)");
    return QStringLiteral("Geteilt (:)");
}

// Text goes into rich text unescaped, so it must not hold markup characters of its own. The swatch
// takes its colour from the same function as the grid cells.
QString Legendeneintrag(TBewertung Bewertung, const QString& Text) {
    return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> "
                          "<b>%2</b>: %3")
        .arg(FarbeDerBewertung(Bewertung).name(), NameDerBewertung(Bewertung), Text);
}

} // namespace

// Both bounds are included, hence the odd-looking offsets: with today as day 20000, seven days run
// from 19994 to 20000. Schueler and Stufe are left as they are.
void SetzeZeitraum(TAufgabenfilter& Filter, TZeitraumwahl Wahl, const QDate& Heute) {
    const std::int64_t Tag = QDate(1970, 1, 1).daysTo(Heute);
    Filter.VonTag = TAufgabenfilter::OFFEN_UNTEN;
    Filter.BisTag = TAufgabenfilter::OFFEN_OBEN;
    switch (Wahl) {
    case TZeitraumwahl::Alle:
        // Returns before BisTag is set below. Both ends must stay open here, because a bounded
        // period leaves out lines whose stamp does not read.
        return;
    case TZeitraumwahl::Heute:
        Filter.VonTag = Tag;
        break;
    case TZeitraumwahl::SiebenTage:
        Filter.VonTag = Tag - 6;
        break;
    case TZeitraumwahl::DreissigTage:
        Filter.VonTag = Tag - 29;
        break;
    }
    Filter.BisTag = Tag;
}

// The order matters: the choices are filled before their signals are connected, so filling them
// starts no count. The closing SetzeStatistik then brings the window into its empty state. An
// empty NeueUhr means the system date; another clock lets the caller decide what today is.
TFormAufgaben::TFormAufgaben(TUhr NeueUhr, QWidget* Eltern)
    : QWidget(Eltern, Qt::Window), ui(std::make_unique<::Ui::TFormAufgaben>()),
      Uhr(std::move(NeueUhr)), ModellMal(new TEinmaleinsmodell(QStringLiteral("*"), this)),
      ModellGeteilt(new TEinmaleinsmodell(QStringLiteral(":"), this)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormAufgaben"));
    if (!Uhr)
        Uhr = [] { return QDate::currentDate(); };

    // The item data holds the enum as an int, and Filter() casts it back, so the order and wording
    // of the entries can change freely. The first entry added becomes the current one.
    ui->ComboZeitraum->addItem(QStringLiteral("Alle"), static_cast<int>(TZeitraumwahl::Alle));
    ui->ComboZeitraum->addItem(QStringLiteral("Heute"), static_cast<int>(TZeitraumwahl::Heute));
    ui->ComboZeitraum->addItem(QStringLiteral("Letzte 7 Tage"),
                               static_cast<int>(TZeitraumwahl::SiebenTage));
    ui->ComboZeitraum->addItem(QStringLiteral("Letzte 30 Tage"),
                               static_cast<int>(TZeitraumwahl::DreissigTage));
    ui->ComboStufe->addItem(QStringLiteral("Alle Stufen"), 0);
    for (int Stufe = 1; Stufe <= 10; ++Stufe)
        ui->ComboStufe->addItem(QString::number(Stufe), Stufe);
    FuelleSchueler();

    for (auto [Tabelle, Modell] :
         {std::pair{ui->TabelleMal, ModellMal}, std::pair{ui->TabelleGeteilt, ModellGeteilt}}) {
        Tabelle->setModel(Modell);
        Tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
        Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Tabelle->setWordWrap(false);
        Tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        Tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Room for eight rows of three text lines each: a font height of 16 gives 8 * (48 + 6) =
        // 432 pixels.
        Tabelle->setMinimumHeight(EINMALEINS_GROESSE * (3 * fontMetrics().height() + 6));
    }
    // The limits in these texts are written out and not derived from the constants. Whoever
    // changes FLUESSIG_MS, LANGSAM_MS or the percentages behind Bewerte must change them here, and
    // "keine über 3 s" in FuelleBaum.
    ui->Legende->setText(
        QStringLiteral(
            "<table cellspacing=\"0\" cellpadding=\"2\"><tr><td>%1</td><td>&nbsp; %2</td>"
            "</tr><tr><td>%3</td><td>&nbsp; %4</td></tr></table>"
            "Jede Zelle: die Aufgabe, der Anteil der Antworten, die falsch, unlesbar "
            "oder zu spät waren, und der Median der Antwortzeit.")
            .arg(
                Legendeneintrag(TBewertung::Sicher,
                                QStringLiteral("höchstens 10 % nicht richtig, Median bis 3 s")),
                Legendeneintrag(TBewertung::Unsicher, QStringLiteral("dazwischen")),
                Legendeneintrag(TBewertung::Ueben,
                                QStringLiteral("mehr als 30 % nicht richtig oder Median über 6 s")),
                Legendeneintrag(TBewertung::Keine, QStringLiteral("im Zeitraum nicht gestellt"))));
    // The first column is set once to its longest heading plus room for the indentation; the last
    // one takes the remaining width. FuelleBaum fits the two between them to their content.
    ui->BaumSchwierige->header()->setStretchLastSection(true);
    ui->BaumSchwierige->setColumnWidth(
        0, fontMetrics().horizontalAdvance(QStringLiteral("Am häufigsten nicht richtig")) + 60);

    const auto Neu = Abgesichert([this] { Rechne(); });
    connect(ui->ComboSchueler, &QComboBox::currentIndexChanged, this, Neu);
    connect(ui->ComboZeitraum, &QComboBox::currentIndexChanged, this, Neu);
    connect(ui->ComboStufe, &QComboBox::currentIndexChanged, this, Neu);

    // Fits a 1024 x 768 projector.
    if (const QScreen* Bildschirm = screen()) {
        const QRect Frei = Bildschirm->availableGeometry();
        // The window is shrunk, never enlarged: with 1024 x 768 free it gets at most 1008 x 720.
        resize(std::min(width(), Frei.width() - 16), std::min(height(), Frei.height() - 48));
    }
    SetzeStatistik(nullptr, QStringLiteral("Das Aufgabenprotokoll wird gelesen …"));
}

TFormAufgaben::~TFormAufgaben() = default;

// Neu may be null: the view is then emptied and Stand tells why. The record must be in place
// before the pupils are filled, and the pupils before Rechne reads the choice. As the filling is
// silent, one call leads to one count.
void TFormAufgaben::SetzeStatistik(std::shared_ptr<const TAufgabenstatistik> Neu,
                                   const QString& Stand) {
    Statistik = std::move(Neu);
    ui->Statustext->setText(Stand);
    FuelleSchueler();
    Rechne();
}

// Rebuilds the list and keeps the chosen pupil by name, since the same pupil may have another
// index in a new record. With a null record the choice falls back to the whole class.
void TFormAufgaben::FuelleSchueler() {
    const QString Gewaehlt =
        ui->ComboSchueler->currentIndex() > 0 ? ui->ComboSchueler->currentText() : QString();
    // clear() and addItem() change the current index; without the blocker each such change would
    // start a count on a half-filled list.
    const QSignalBlocker Still(ui->ComboSchueler);
    ui->ComboSchueler->clear();
    ui->ComboSchueler->addItem(QStringLiteral("Ganze Klasse"), -1);
    if (!Statistik)
        return;
    const std::vector<std::string>& Namen = Statistik->Namen();
    std::vector<int> Folge(Namen.size());
    std::iota(Folge.begin(), Folge.end(), 0);
    QCollator Vergleich;
    Vergleich.setNumericMode(true);
    std::vector<QString> Texte;
    for (const std::string& Name : Namen)
        Texte.push_back(QString::fromStdString(Name));
    // Sorts indices, not names, so each entry keeps its index into Namen() as item data. With
    // "Kind 10" and "Kind 2" in the record, numeric mode gives the order 1, 0.
    std::sort(Folge.begin(), Folge.end(), [&](int a, int b) {
        return Vergleich.compare(Texte[static_cast<std::size_t>(a)],
                                 Texte[static_cast<std::size_t>(b)]) < 0;
    });
    for (const int i : Folge)
        ui->ComboSchueler->addItem(Texte[static_cast<std::size_t>(i)], i);
    // findText gives -1 when the pupil does not occur in the new record; max turns that into entry
    // 0, the whole class.
    const int Wieder = Gewaehlt.isEmpty() ? 0 : ui->ComboSchueler->findText(Gewaehlt);
    ui->ComboSchueler->setCurrentIndex(std::max(Wieder, 0));
}

// An empty or unknown name chooses the whole class. The signal is not blocked here, so a changed
// choice starts a count by itself.
void TFormAufgaben::WaehleSchueler(const QString& Name) {
    const int Index = Name.isEmpty() ? 0 : ui->ComboSchueler->findText(Name);
    ui->ComboSchueler->setCurrentIndex(std::max(Index, 0));
}

TAufgabenfilter TFormAufgaben::Filter() const {
    TAufgabenfilter Filter;
    Filter.Schueler = ui->ComboSchueler->currentData().toInt();
    Filter.Stufe = ui->ComboStufe->currentData().toInt();
    // The clock is asked for each count, so after midnight "Heute" means the new day from the next
    // count on.
    SetzeZeitraum(Filter, static_cast<TZeitraumwahl>(ui->ComboZeitraum->currentData().toInt()),
                  Uhr());
    return Filter;
}

void TFormAufgaben::Rechne() {
    // Raised even without a record, so a count still running for an earlier one cannot overwrite
    // the empty view. If request 5 follows while 4 is running, the result of 4 fails the
    // comparison below.
    const unsigned Nummer = ++Angefragt;
    const TAufgabenfilter Gefiltert = Filter();
    if (!Statistik) {
        TErgebnis Leer;
        Leer.Nummer = Nummer;
        Zeige(Leer);
        return;
    }
    // Beside the window: over millions of answers a count takes a moment, and the window
    // answers meanwhile. Only the count asked for last is shown.
    Nebenbei(
        this,
        [Nummer, Gefiltert, Statistik = Statistik] {
            TErgebnis Ergebnis;
            Ergebnis.Nummer = Nummer;
            Ergebnis.Statistik = Statistik;
            Ergebnis.Filter = Gefiltert;
            Ergebnis.Werte = Statistik->Werte(
                Gefiltert, static_cast<unsigned>(std::max(1, QThread::idealThreadCount())));
            Ergebnis.Schwierige =
                ErmittleSchwierige(*Statistik, Ergebnis.Werte, Gefiltert, LISTENLAENGE);
            return Ergebnis;
        },
        [this](const TErgebnis& Ergebnis) {
            if (Ergebnis.Nummer == Angefragt)
                Zeige(Ergebnis);
        });
}

void TFormAufgaben::Zeige(const TErgebnis& Ergebnis) {
    // Stands in for a missing record: it knows no task, so SetzeWerte resets every cell.
    static const TAufgabenstatistik Leer;
    const TAufgabenstatistik& Gezaehlt = Ergebnis.Statistik ? *Ergebnis.Statistik : Leer;
    ModellMal->SetzeWerte(Gezaehlt, Ergebnis.Werte);
    ModellGeteilt->SetzeWerte(Gezaehlt, Ergebnis.Werte);
    FuelleBaum(Ergebnis);
    // Set and announced last, so whoever reacts to Aktualisiert finds grids and tree already
    // filled.
    Gezeigt = Ergebnis.Nummer;
    emit Aktualisiert();
}

// Builds three levels: operator, one heading for each of its two lists, and the tasks. Items
// belong to their parent, so clear() also deletes those of the previous result.
void TFormAufgaben::FuelleBaum(const TErgebnis& Ergebnis) {
    QTreeWidget* Baum = ui->BaumSchwierige;
    Baum->clear();
    if (!Ergebnis.Statistik || Ergebnis.Schwierige.empty()) {
        auto* Hinweis = new QTreeWidgetItem(Baum);
        Hinweis->setText(0, QStringLiteral("Keine Antworten im gewählten Zeitraum."));
        return;
    }
    // The indices in Schwierige and Verfehlt count within this record, so tasks and names must be
    // read from it.
    const TAufgabenstatistik& S = *Ergebnis.Statistik;
    const QLocale Sprache;
    for (const TSchwierigeAufgaben& Gruppe : Ergebnis.Schwierige) {
        auto* Oben = new QTreeWidgetItem(Baum);
        Oben->setText(0, NameDesOperators(Gruppe.Operator));
        QFont Fett = Oben->font(0);
        Fett.setBold(true);
        Oben->setFont(0, Fett);
        for (const auto& [Titel, Liste] :
             {std::pair{QStringLiteral("Am häufigsten nicht richtig"), &Gruppe.Falsch},
              std::pair{QStringLiteral("Am langsamsten"), &Gruppe.Langsam}}) {
            auto* Teil = new QTreeWidgetItem(Oben);
            Teil->setText(0, Titel);
            if (Liste->empty()) {
                auto* Keine = new QTreeWidgetItem(Teil);
                // The list's address tells which of the two headings is being filled.
                Keine->setText(0, Liste == &Gruppe.Falsch ? QStringLiteral("keine – alles richtig")
                                                          : QStringLiteral("keine über 3 s"));
            }
            for (const TSchwierigeAufgabe& Eintrag : *Liste) {
                auto* Zeile = new QTreeWidgetItem(Teil);
                Zeile->setText(0, QString::fromStdString(SchreibeAufgabe(
                                      S.Aufgaben()[static_cast<std::size_t>(Eintrag.Aufgabe)])));
                Zeile->setText(1, QStringLiteral("%1 von %2 (%3)")
                                      .arg(Sprache.toString(Eintrag.Wert.Falsch),
                                           Sprache.toString(Eintrag.Wert.Antworten),
                                           SchreibeAnteil(Eintrag.Wert)));
                Zeile->setText(2, SchreibeSekunden(Eintrag.Wert.MedianMs));
                QStringList Namen;
                // Verfehlt is ordered by misses, so the pupils named are those who missed the task
                // most often. With eight pupils the entry shows six names and "2 weitere"; a name
                // with three misses reads "Kind 2 (3×)".
                for (std::size_t i = 0; i < Eintrag.Verfehlt.size() && i < NAMEN_JE_AUFGABE; ++i) {
                    const auto& [Schueler, Anzahl] = Eintrag.Verfehlt[i];
                    const QString Name =
                        QString::fromStdString(S.Namen()[static_cast<std::size_t>(Schueler)]);
                    Namen << (Anzahl > 1 ? QStringLiteral("%1 (%2×)").arg(Name).arg(Anzahl) : Name);
                }
                if (Eintrag.Verfehlt.size() > NAMEN_JE_AUFGABE)
                    Namen << QStringLiteral("%1 weitere")
                                 .arg(Eintrag.Verfehlt.size() - NAMEN_JE_AUFGABE);
                Zeile->setText(3, Namen.join(QStringLiteral(", ")));
                Zeile->setBackground(0, FarbeDerBewertung(Bewerte(Eintrag.Wert)));
            }
        }
    }
    // Expanded first, so that the task rows count when the columns are fitted to their content.
    Baum->expandAll();
    for (int Spalte = 1; Spalte < 3; ++Spalte)
        Baum->resizeColumnToContents(Spalte);
}

} // namespace fribo
