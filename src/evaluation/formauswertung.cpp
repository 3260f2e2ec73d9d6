#include "evaluation/formauswertung.h"

#include "evaluation/csv.h"
#include "evaluation/formauswertungshilfe.h"
#include "evaluation/formvorgaben.h"
#include "ui_formauswertung.h"
#include "widgets/abgesichert.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace fribo {

namespace {

// How long the change signals of one save are collected before the file is read again.
constexpr int NACHLADEN_MS = 300;
// A running load shows its progress from this moment on.
constexpr int FORTSCHRITT_MS = 100;
// Each keystroke starts this wait afresh, so the name filter runs once after a pause in typing and
// not for every letter.
constexpr int NAMENSEINGABE_MS = 150;

// The first selected row, or -1: from the selection's ranges, without the list of every
// selected row that a million rows chosen with Ctrl+A would make.
int ErsteGewaehlteZeile(const QItemSelectionModel* Auswahl) {
    return Auswahl->hasSelection() ? Auswahl->selection().first().top() : -1;
}

} // namespace

// Falls back to the home directory when the system names no documents folder or the named one does
// not exist as a directory.
QString Dokumentenordner() {
    const QString Ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return Ordner.isEmpty() || !QFileInfo(Ordner).isDir() ? QDir::homePath() : Ordner;
}

TFormAuswertung::TFormAuswertung(const TRegionaleEinstellungen& Einstellungen, QWidget* Eltern)
    : QMainWindow(Eltern), ui(std::make_unique<::Ui::TFormAuswertung>()), Regional(Einstellungen),
      Ergebnisse(this), Lader(Einstellungen, this) {
    ui->setupUi(this);
    const QList<QAction*> Menue = ui->MenueDatei->actions();
    TrennerAusgabe = Menue.at(Menue.indexOf(ui->AktionExportieren) + 1);

    ui->ComboStufe->addItem(QStringLiteral("Alle Stufen"), 0);
    for (int Stufe = 1; Stufe <= 10; ++Stufe)
        ui->ComboStufe->addItem(QString::number(Stufe), Stufe);

    // Rows of one height, so that a million of them cost nothing to lay out; the rank column
    // stands in for row numbers.
    QTableView* Tabelle = ui->Tabelle;
    // Several rows at once (Ctrl and Shift with a click or the arrows): the teacher deletes them
    // together.
    Tabelle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tabelle->setModel(&Ergebnisse);
    Tabelle->verticalHeader()->hide();
    Tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tabelle->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    QHeaderView* Kopf = Tabelle->horizontalHeader();
    Kopf->setStretchLastSection(true);
    Kopf->setSortIndicator(-1, Qt::AscendingOrder); // file order until a column is chosen
    Tabelle->setSortingEnabled(true);
    const auto Breite = [this](const char* Text) {
        return fontMetrics().horizontalAdvance(QString::fromUtf8(Text)) + 40;
    };
    Tabelle->setColumnWidth(RANG, Breite("Rang 0000"));
    Tabelle->setColumnWidth(SPIELER, Breite("Anna-Sophie Mustermann"));
    Tabelle->setColumnWidth(STUFE, Breite("Stufe"));
    Tabelle->setColumnWidth(RICHTIGE, Breite("Richtige"));
    Tabelle->setColumnWidth(ERFOLGSZAHL, Breite("Erfolgszahl"));
    Tabelle->setColumnWidth(QUOTE, Breite("Quote"));
    Tabelle->setColumnWidth(DATUM, Breite("00.00.0000 00:00:00"));
    Tabelle->setColumnWidth(TRanglistenModell::SPALTE_SEKUNDEN, Breite("Sekunden"));

    ui->ChartBereich->hide();

    Statustext = new QLabel(this);
    Statustext->setObjectName(QStringLiteral("Statustext"));
    statusBar()->addWidget(Statustext, 1);
    Standtext = new QLabel(this);
    Standtext->setObjectName(QStringLiteral("Standtext"));
    statusBar()->addPermanentWidget(Standtext);
    Fortschrittsbalken = new QProgressBar(this);
    Fortschrittsbalken->setObjectName(QStringLiteral("Fortschrittsbalken"));
    Fortschrittsbalken->setAccessibleName(QStringLiteral("Ladefortschritt"));
    Fortschrittsbalken->setRange(0, 1000);
    Fortschrittsbalken->setFormat(QStringLiteral("Lade … %p %"));
    Fortschrittsbalken->setMaximumWidth(220);
    Fortschrittsbalken->hide();
    statusBar()->addPermanentWidget(Fortschrittsbalken);

    Nachladen.setSingleShot(true);
    Nachladen.setInterval(NACHLADEN_MS);
    Fortschritt.setInterval(FORTSCHRITT_MS);
    Namenseingabe.setSingleShot(true);
    Namenseingabe.setInterval(NAMENSEINGABE_MS);
    Statuspruefung.setSingleShot(true);
    Statuspruefung.setInterval(0);

    // Every handler that does more than start a timer runs through Abgesichert: what it throws
    // is reported in the error boundary's message box instead of unwinding through Qt.
    const auto Sicher = [this](void (TFormAuswertung::*Handler)()) {
        return Abgesichert([this, Handler] { (this->*Handler)(); });
    };
    connect(ui->AktionOeffnen, &QAction::triggered, this,
            Sicher(&TFormAuswertung::OeffneMitDialog));
    connect(ui->AktionExportieren, &QAction::triggered, this,
            Sicher(&TFormAuswertung::ExportiereMitDialog));
    connect(ui->AktionVorgaben, &QAction::triggered, this, Sicher(&TFormAuswertung::ZeigeVorgaben));
    connect(ui->AktionBeenden, &QAction::triggered, this, &QWidget::close);
    connect(ui->AktionHilfe, &QAction::triggered, this, Sicher(&TFormAuswertung::ZeigeHilfe));
    connect(ui->AktionUeber, &QAction::triggered, this, Sicher(&TFormAuswertung::ZeigeUeber));
    // "Bearbeiten" and "Ansicht" show once a view brings its actions.
    ui->MenueBearbeiten->menuAction()->setVisible(false);
    ui->MenueAnsicht->menuAction()->setVisible(false);
    connect(ui->EditName, &QLineEdit::textChanged, &Namenseingabe, qOverload<>(&QTimer::start));
    connect(&Namenseingabe, &QTimer::timeout, this, Sicher(&TFormAuswertung::SetzeNamensfilter));
    connect(ui->ComboStufe, &QComboBox::currentIndexChanged, this, Abgesichert([this] {
                Ergebnisse.SetzeStufenfilter(ui->ComboStufe->currentData().toInt());
            }));
    connect(&Lader, &TLadevorgang::Fertig, this,
            Abgesichert([this](const TLadeergebnis& Ergebnis) { NimmErgebnis(Ergebnis); }));
    connect(&Waechter, &TDateiwaechter::Geaendert, &Nachladen, qOverload<>(&QTimer::start));
    connect(&Nachladen, &QTimer::timeout, this, Sicher(&TFormAuswertung::PruefeAenderung));
    connect(&Fortschritt, &QTimer::timeout, this, Sicher(&TFormAuswertung::ZeigeFortschritt));
    connect(&Ergebnisse, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { HatteAuswahl = ui->Tabelle->selectionModel()->hasSelection(); });
    connect(&Ergebnisse, &TRanglistenModell::Geordnet, this, Sicher(&TFormAuswertung::NimmOrdnung));
    connect(&Ergebnisse, &TRanglistenModell::SortierungBeginnt, this,
            Sicher(&TFormAuswertung::ZeigeSortierung));
    connect(&Statuspruefung, &QTimer::timeout, this, Sicher(&TFormAuswertung::AktualisiereStatus));
    // A selection that a filter takes away leaves the pupil the filter shows: one look at both
    // once the rows have settled.
    connect(Tabelle->selectionModel(), &QItemSelectionModel::selectionChanged, &Statuspruefung,
            qOverload<>(&QTimer::start));
    connect(Tabelle->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFormAuswertung::AuswahlGeaendert);

    // The window fits the screen it opens on (a 1024 x 768 projector included).
    if (const QScreen* Bildschirm = screen()) {
        const QRect Frei = Bildschirm->availableGeometry();
        resize(std::min(width(), Frei.width() - 16), std::min(height(), Frei.height() - 48));
    }
    AktualisiereStatus();
}

// Defined here because ui_formauswertung.h makes the Ui class complete, which deleting it through
// a smart pointer requires.
TFormAuswertung::~TFormAuswertung() = default;

QMenu* TFormAuswertung::Menue(TMenueplatz Platz) const {
    switch (Platz) {
    case TMenueplatz::Ausgabe:
        return ui->MenueDatei;
    case TMenueplatz::Bearbeiten:
        return ui->MenueBearbeiten;
    case TMenueplatz::Ansicht:
        return ui->MenueAnsicht;
    }
    return ui->MenueDatei;
}

void TFormAuswertung::BringeAktionenEin(TMenueplatz Platz, const QList<QAction*>& Aktionen) {
    QMenu* Ziel = Menue(Platz);
    if (Platz == TMenueplatz::Ausgabe)
        Ziel->insertActions(TrennerAusgabe, Aktionen);
    else
        Ziel->addActions(Aktionen);
    Ziel->menuAction()->setVisible(true);
}

// The path is made absolute, so a later change of the working directory does not affect reloads.
// It must be set before Lade, which reads Pfad.
void TFormAuswertung::Oeffne(const QString& Neu) {
    Pfad = QFileInfo(Neu).absoluteFilePath();
    setWindowTitle(QStringLiteral("Fribo Auswertung – %1").arg(QDir::toNativeSeparators(Pfad)));
    Waechter.Beobachte(Pfad);
    Lade(true);
}

// VomBenutzer is kept until the load finishes: NimmErgebnis uses it to decide whether a failure
// opens a message and clears the table.
void TFormAuswertung::Lade(bool VomBenutzer) {
    MeldungImFenster = VomBenutzer;
    Lader.Starte(Pfad, Ergebnisse.Sortierspalte(),
                 Ergebnisse.Sortierfolge() == Qt::DescendingOrder);
    // ZeigeSortierung may have left the range at 0 to 0, in which a share cannot be shown. The bar
    // itself appears with the first tick of Fortschritt.
    Fortschrittsbalken->setRange(0, 1000);
    Fortschrittsbalken->setValue(0);
    Fortschritt.start();
}

void TFormAuswertung::NimmOrdnung() {
    // A filter that hides the selected row selects the first row shown instead, as a list
    // does when its current entry goes.
    QItemSelectionModel* Auswahl = ui->Tabelle->selectionModel();
    // Without a selection beforehand none is made now, so filtering alone never picks a row in an
    // untouched table.
    if (HatteAuswahl && !Auswahl->hasSelection() && Ergebnisse.rowCount() > 0)
        Auswahl->setCurrentIndex(Ergebnisse.index(0, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Used up, so that a later Geordnet without a layout change before it does not select a row on
    // the strength of an old note.
    HatteAuswahl = false;
    ZeigeSortierung();
    Statuspruefung.start();
}

// Runs when a sort begins and again when the order is in place. With no sort running, it hides the
// bar and restores the range that a load expects.
void TFormAuswertung::ZeigeSortierung() {
    if (Lader.Laeuft())
        return; // the bar shows the load
    if (Ergebnisse.SortiertGerade()) {
        Fortschrittsbalken->setRange(0, 0); // moving, without a share done
        Fortschrittsbalken->show();
    } else {
        Fortschrittsbalken->hide();
        Fortschrittsbalken->setRange(0, 1000);
    }
}

void TFormAuswertung::ZeigeFortschritt() {
    // A tick that arrives after the load has ended must not bring the hidden bar back.
    if (!Lader.Laeuft())
        return;
    Fortschrittsbalken->show();
    // A share of 0.25 becomes 250, shown as 25 %.
    Fortschrittsbalken->setValue(static_cast<int>(Lader.Fortschritt() * 1000.0));
}

void TFormAuswertung::PruefeAenderung() {
    // A load that runs now is compared with the file once more when it is done.
    if (Pfad.isEmpty() || Lader.Laeuft())
        return;
    // No user asked for this load, so a failure goes to the status bar and not into a message.
    Lade(false);
}

void TFormAuswertung::NimmErgebnis(const TLadeergebnis& Ergebnis) {
    Fortschritt.stop();
    Fortschrittsbalken->hide();
    Fortschrittsbalken->setRange(0, 1000);
    // The file may have changed again while it was read: the watch compares it with this.
    Waechter.Geladen(Ergebnis.Kennung);
    if (!Ergebnis.Daten) {
        Ladefehler = Ergebnis.Fehler;
        // A reload of its own that fails (the share has gone away, the file is being replaced
        // by hand) keeps the rows shown; the status bar says why they are not current.
        if (MeldungImFenster || !Ergebnisse.Daten()) {
            Ergebnisse.SetzeDaten(nullptr);
            Gelesen = QTime();
        }
        if (MeldungImFenster)
            TAnwendung::MeldeFehler(Ergebnis.Fehler);
    } else {
        Ladefehler.clear();
        Gelesen = QTime::currentTime();
        const TMerkauswahl Auswahl = MerkeAuswahl();
        Ergebnisse.SetzeDaten(Ergebnis.Daten);
        StelleAuswahlWiederHer(Auswahl);
    }
    AktualisiereStatus();
    emit Geladen();
}

TFormAuswertung::TMerkauswahl TFormAuswertung::MerkeAuswahl() const {
    TMerkauswahl Auswahl;
    const QItemSelectionModel* Modell = ui->Tabelle->selectionModel();
    if (!Modell->hasSelection() || !Ergebnisse.Daten())
        return Auswahl;
    Auswahl.Daten = Ergebnisse.GeteilteDaten();
    // From the ranges, row by row: no list of model indexes, even for a million rows.
    for (const QItemSelectionRange& Bereich : Modell->selection())
        for (int Zeile = Bereich.top(); Zeile <= Bereich.bottom(); ++Zeile)
            Auswahl.Quellen.push_back(static_cast<std::uint32_t>(Ergebnisse.Quellzeile(Zeile)));
    return Auswahl;
}

void TFormAuswertung::StelleAuswahlWiederHer(const TMerkauswahl& Auswahl) {
    if (Auswahl.Quellen.empty() || !Ergebnisse.Daten())
        return;
    const TRanglistendaten& Alt = *Auswahl.Daten;
    const TRanglistendaten& Neu = *Ergebnisse.Daten();
    const std::size_t n = Alt.AnzahlZeilen();
    const std::size_t m = Neu.AnzahlZeilen();
    std::vector<bool> AltGewaehlt(n, false);
    for (const std::uint32_t Quelle : Auswahl.Quellen)
        AltGewaehlt[Quelle] = true;
    // A save changes the file in one place: the lines before and after it are row for row the
    // same and keep their selection as they are.
    std::size_t Vorn = 0;
    while (Vorn < n && Vorn < m && Alt.Text(Vorn) == Neu.Text(Vorn))
        ++Vorn;
    std::size_t Hinten = 0;
    while (Hinten < n - Vorn && Hinten < m - Vorn &&
           Alt.Text(n - 1 - Hinten) == Neu.Text(m - 1 - Hinten))
        ++Hinten;
    std::vector<bool> Gefunden(m, false);
    std::optional<std::size_t> Erste; // the row the selection began with, now
    const auto Entspricht = [&](std::size_t Quelle) -> std::optional<std::size_t> {
        if (Quelle < Vorn)
            return Quelle;
        if (Quelle >= n - Hinten)
            return Quelle - (n - Hinten) + (m - Hinten);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < Vorn; ++i)
        Gefunden[i] = AltGewaehlt[i];
    for (std::size_t h = 0; h < Hinten; ++h)
        Gefunden[m - 1 - h] = AltGewaehlt[n - 1 - h];
    Erste = Entspricht(Auswahl.Quellen.front());

    // In between, the same lines by their text; of a line the file holds several times, the
    // copy at its old number (new results above it move it down, so rather the first copy
    // then). Lines no longer there drop out of the selection.
    struct TGesucht {
        std::int32_t Nummer = 0;    // of the first copy selected
        std::uint32_t Anzahl = 0;   // copies selected
        std::uint32_t Genommen = 0; // copies taken (Anzahl above 1)
        std::int64_t Kandidat = -1; // the row taken (Anzahl 1)
        bool Genau = false;         // Kandidat is at the old number
    };
    std::unordered_map<std::string_view, TGesucht> Gesucht;
    for (std::size_t i = Vorn; i < n - Hinten; ++i) {
        if (!AltGewaehlt[i])
            continue;
        TGesucht& Eintrag = Gesucht[Alt.Text(i)];
        if (Eintrag.Anzahl++ == 0)
            Eintrag.Nummer = Alt.Zeile(i).Nummer;
    }
    for (std::size_t i = Vorn; !Gesucht.empty() && i < m - Hinten; ++i) {
        const auto Eintrag = Gesucht.find(Neu.Text(i));
        if (Eintrag == Gesucht.end())
            continue;
        TGesucht& G = Eintrag->second;
        if (G.Anzahl > 1) {
            if (G.Genommen < G.Anzahl) {
                ++G.Genommen;
                Gefunden[i] = true;
            }
        } else if (!G.Genau) {
            G.Genau = Neu.Zeile(i).Nummer == G.Nummer;
            if (G.Kandidat < 0 || G.Genau)
                G.Kandidat = static_cast<std::int64_t>(i);
        }
    }
    for (const auto& Eintrag : Gesucht)
        if (Eintrag.second.Kandidat >= 0)
            Gefunden[static_cast<std::size_t>(Eintrag.second.Kandidat)] = true;
    if (!Erste) {
        const auto Eintrag = Gesucht.find(Alt.Text(Auswahl.Quellen.front()));
        if (Eintrag != Gesucht.end() && Eintrag->second.Kandidat >= 0)
            Erste = static_cast<std::size_t>(Eintrag->second.Kandidat);
    }

    std::vector<int> Tabellenzeilen;
    Tabellenzeilen.reserve(Auswahl.Quellen.size());
    for (std::size_t Quelle = 0; Quelle < m; ++Quelle)
        if (Gefunden[Quelle])
            if (const int Zeile = Ergebnisse.Tabellenzeile(Quelle); Zeile >= 0)
                Tabellenzeilen.push_back(Zeile);
    if (Tabellenzeilen.empty())
        return;
    if (!std::is_sorted(Tabellenzeilen.begin(), Tabellenzeilen.end()))
        std::sort(Tabellenzeilen.begin(), Tabellenzeilen.end());
    // Neighbouring rows as one range: a selection of every row stays one range.
    QItemSelection Auswahlbereiche;
    const int Letzte = Ergebnisse.columnCount() - 1;
    for (std::size_t k = 0; k < Tabellenzeilen.size();) {
        std::size_t Ende = k + 1;
        while (Ende < Tabellenzeilen.size() && Tabellenzeilen[Ende] == Tabellenzeilen[Ende - 1] + 1)
            ++Ende;
        Auswahlbereiche.append(
            QItemSelectionRange(Ergebnisse.index(Tabellenzeilen[k], 0),
                                Ergebnisse.index(Tabellenzeilen[Ende - 1], Letzte)));
        k = Ende;
    }
    const int Aktuell = Erste && Gefunden[*Erste] ? Ergebnisse.Tabellenzeile(*Erste) : -1;
    const QModelIndex Index = Ergebnisse.index(Aktuell >= 0 ? Aktuell : Tabellenzeilen.front(), 0);
    QItemSelectionModel* Modell = ui->Tabelle->selectionModel();
    Modell->setCurrentIndex(Index, QItemSelectionModel::NoUpdate);
    Modell->select(Auswahlbereiche, QItemSelectionModel::ClearAndSelect);
    ui->Tabelle->scrollTo(Index);
}

void TFormAuswertung::SetzeNamensfilter() {
    Ergebnisse.SetzeNamensfilter(ui->EditName->text());
}

void TFormAuswertung::AktualisiereStatus() {
    Statuspruefung.stop(); // counted now
    const TZaehlung Zaehlung = Ergebnisse.Zaehle();
    EinzigerSpieler = Zaehlung.EinzigerSpieler;
    ui->AktionExportieren->setEnabled(Ergebnisse.Daten() != nullptr);
    ui->AktionVorgaben->setEnabled(!Pfad.isEmpty()); // also beside a file not made yet
    Standtext->setText(Gelesen.isValid()
                           ? QStringLiteral("Stand: %1").arg(Gelesen.toString(u"HH:mm:ss"))
                           : QString());
    if (!Ergebnisse.Daten()) {
        Statustext->setText(Pfad.isEmpty() ? QStringLiteral("Keine Rangliste geöffnet.")
                                           : Ladefehler);
    } else if (!Ladefehler.isEmpty()) {
        Statustext->setText(
            QStringLiteral("Nicht neu gelesen: %1 Die Tabelle zeigt den Stand von %2.")
                .arg(Ladefehler, Gelesen.toString(u"HH:mm:ss")));
    } else {
        const QLocale Sprache;
        QString Text = QStringLiteral("%1 %2, %3 Schüler")
                           .arg(Sprache.toString(static_cast<qulonglong>(Zaehlung.Ergebnisse)),
                                Zaehlung.Ergebnisse == 1 ? QStringLiteral("Ergebnis")
                                                         : QStringLiteral("Ergebnisse"),
                                Sprache.toString(static_cast<qulonglong>(Zaehlung.Schueler)));
        if (Zaehlung.Beschaedigt > 0)
            Text += QStringLiteral(", davon %1 beschädigt")
                        .arg(Sprache.toString(static_cast<qulonglong>(Zaehlung.Beschaedigt)));
        Statustext->setText(Text);
    }
    PruefeSchueler();
}

void TFormAuswertung::PruefeSchueler() {
    QString Name;
    const int Gewaehlt = ErsteGewaehlteZeile(ui->Tabelle->selectionModel());
    if (Gewaehlt >= 0) {
        Name = Ergebnisse.Spielername(Gewaehlt);
    } else if (EinzigerSpieler >= 0 && Ergebnisse.Daten()) {
        Name = Ergebnisse.Daten()->Spielername(static_cast<std::uint32_t>(EinzigerSpieler));
    }
    if (Name == GewaehlterSchueler)
        return;
    GewaehlterSchueler = Name;
    emit SchuelerGewaehlt(Name);
}

bool TFormAuswertung::Exportiere(const QString& Ziel) {
    const TRanglistendaten* Daten = Ergebnisse.Daten();
    if (!Daten) {
        TAnwendung::MeldeFehler(
            QStringLiteral("Es ist keine Rangliste geöffnet, die exportiert werden könnte."));
        return false;
    }
    std::string Text(CSV_KOPF);
    const int Anzahl = Ergebnisse.rowCount();
    Text.reserve(Text.size() + static_cast<std::size_t>(Anzahl) * 56);
    for (int i = 0; i < Anzahl; ++i) {
        const std::size_t Quelle = Ergebnisse.Quellzeile(i);
        HaengeCsvZeileAn(Text, Daten->Zeile(Quelle).Nummer, Daten->Felder(Quelle));
    }
    QSaveFile Datei(Ziel);
    const auto Laenge = static_cast<qint64>(Text.size());
    if (!Datei.open(QIODevice::WriteOnly) || Datei.write(Text.data(), Laenge) != Laenge ||
        !Datei.commit()) {
        TAnwendung::MeldeFehler(
            QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
                .arg(QDir::toNativeSeparators(Ziel), Datei.errorString()));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("%1 Zeilen nach \"%2\" exportiert.")
                                 .arg(QLocale().toString(Anzahl), QDir::toNativeSeparators(Ziel)),
                             8000);
    return true;
}

void TFormAuswertung::OeffneMitDialog() {
    const QString Ordner = Pfad.isEmpty() ? QDir::currentPath() : QFileInfo(Pfad).absolutePath();
    QFileDialog Dialog(this, QStringLiteral("Rangliste öffnen"), Ordner,
                       QStringLiteral("Ranglisten (sieger.txt *.txt);;Alle Dateien (*)"));
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
        Oeffne(Dialog.selectedFiles().first());
}

void TFormAuswertung::ExportiereMitDialog() {
    // Into the user's documents, not beside the class's shared list.
    const QString Ordner = Dokumentenordner();
    // Only the last suffix is replaced: "klasse.3b.txt" is offered as "klasse.3b.csv".
    const QString Name =
        (Pfad.isEmpty() ? QStringLiteral("sieger") : QFileInfo(Pfad).completeBaseName()) +
        QStringLiteral(".csv");
    QFileDialog Dialog(this, QStringLiteral("Exportieren"), QDir(Ordner).filePath(Name),
                       QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without a suffix.
    Dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
        Exportiere(Dialog.selectedFiles().first());
}

void TFormAuswertung::ZeigeVorgaben() {
    if (Pfad.isEmpty())
        return;
    if (auto* Offen = findChild<TFormVorgaben*>(QString(), Qt::FindDirectChildrenOnly)) {
        Offen->raise();
        Offen->activateWindow();
        return;
    }
    auto* Dialog = new TFormVorgaben(Pfad, this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(Dialog, &QDialog::accepted, this, [this, Datei = Dialog->Vorgabenpfad()] {
        statusBar()->showMessage(
            QStringLiteral("Die Vorgaben der Klasse sind gespeichert (\"%1\").")
                .arg(QDir::toNativeSeparators(Datei)),
            8000);
    });
    Dialog->open();
}

// Adding the widget to the layout makes it a child of the widget that holds the layout, which then
// deletes it.
void TFormAuswertung::SetzeDiagramm(QWidget* Diagramm) {
    ui->ChartLayout->addWidget(Diagramm);
    ui->ChartBereich->show();
    // The window is not laid out yet, so the share is given as stretch: half the height each
    // for the table and the chart, whose axes and legend take a fixed part of its own.
    ui->Splitter->setStretchFactor(0, 1);
    ui->Splitter->setStretchFactor(1, 1);
    // Shares rather than pixels: the splitter scales both values to the height it has, and equal
    // values give equal halves.
    ui->Splitter->setSizes({1000, 1000});
}

std::vector<std::string> TFormAuswertung::GewaehlteZeilen() const {
    std::vector<std::string> Zeilen;
    const TRanglistendaten* Daten = Ergebnisse.Daten();
    if (!Daten)
        return Zeilen;
    QModelIndexList Gewaehlt = ui->Tabelle->selectionModel()->selectedRows();
    // selectedRows() need not follow the table's order, so the rows are sorted to return the lines
    // as they appear on screen.
    std::sort(Gewaehlt.begin(), Gewaehlt.end(),
              [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
    for (const QModelIndex& Zeile : Gewaehlt)
        Zeilen.emplace_back(Daten->Text(Ergebnisse.Quellzeile(Zeile.row())));
    return Zeilen;
}

// Counts all rows of a pupil in the loaded data, including those that a filter hides at the
// moment.
std::vector<TNamensanzahl> TFormAuswertung::Namen() const {
    std::vector<TNamensanzahl> Liste;
    const TRanglistendaten* Daten = Ergebnisse.Daten();
    if (!Daten)
        return Liste;
    for (std::uint32_t Nr = 0; Nr < Daten->AnzahlSpieler(); ++Nr)
        Liste.push_back({Daten->Spielername(Nr), static_cast<int>(Daten->ZeilenVon(Nr).size())});
    return Liste;
}

// Reads the same file again as a reload of its own: a failure leaves the rows in place and shows
// in the status bar.
void TFormAuswertung::LadeNeu() {
    Lade(false);
}

void TFormAuswertung::MeldeHinweis(const QString& Text) {
    TAnwendung::MeldeFehler(Text);
}

QString TFormAuswertung::Hilfeabschnitt() const {
    // The board is a window of its own, on the whole screen.
    const QWidget* Aktiv = QApplication::activeWindow();
    if (Aktiv && Aktiv->objectName() == QLatin1String("FormTafel"))
        return QString::fromLatin1(HILFE_TAFEL);
    if (Aktiv && Aktiv->objectName() == QLatin1String("TFormUrkunden"))
        return QString::fromLatin1(HILFE_URKUNDEN);
    // So is the pupil overview.
    if (Aktiv && Aktiv->objectName() == QLatin1String("FormSchueler"))
        return QString::fromLatin1(HILFE_SCHUELER);
    if (Aktiv && Aktiv->objectName() == QLatin1String("FormAufgaben"))
        return QString::fromLatin1(HILFE_AUFGABEN);
    const QWidget* Fokus = focusWidget();
    if (Aktiv != this || !Fokus)
        return {};
    if (ui->ChartBereich->isAncestorOf(Fokus))
        return QString::fromLatin1(HILFE_VERLAUF);
    if (Fokus == ui->Tabelle || Fokus == ui->EditName || Fokus == ui->ComboStufe)
        return QString::fromLatin1(HILFE_TABELLE);
    return {};
}

void TFormAuswertung::ZeigeHilfe() {
    if (!Hilfe)
        Hilfe = new TFormAuswertungshilfe(this);
    else if (Hilfe->isVisible() && Hilfe->isActiveWindow())
        return; // F1 in the help itself keeps its place
    Hilfe->Zeige(Hilfeabschnitt());
}

void TFormAuswertung::ZeigeUeber() {
    QMessageBox::about(
        this, QStringLiteral("Über Fribo Auswertung"),
        QStringLiteral("<p><b>Fribo Auswertung %1</b></p>"
                       "<p>Zeigt die Wettbewerbsergebnisse einer Klasse aus der Rangliste von "
                       "Fribo, dem Rechentrainer, und hilft der Lehrkraft, sie zu pflegen.</p>"
                       "<p>Fribo Auswertung baut keine Netzwerkverbindung auf: Namen und "
                       "Ergebnisse der Schüler bleiben auf den Rechnern und Laufwerken der "
                       "Schule.</p>"
                       "<p>Freie Software unter der GNU General Public License, Version 3 oder "
                       "später (GPL-3.0-or-later).</p>")
            .arg(QStringLiteral(FRIBO_VERSION)));
}

} // namespace fribo
