#include "evaluation/formauswertung.h"

#include "evaluation/csv.h"
#include "ui_formauswertung.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

#include <algorithm>

namespace fribo {

namespace {

// How long the change signals of one save are collected before the file is read again.
constexpr int NACHLADEN_MS = 300;
// A running load shows its progress from this moment on.
constexpr int FORTSCHRITT_MS = 100;
constexpr int NAMENSEINGABE_MS = 150;

} // namespace

TFormAuswertung::TFormAuswertung(const TRegionaleEinstellungen& Einstellungen, QWidget* Eltern)
    : QMainWindow(Eltern), ui(std::make_unique<::Ui::TFormAuswertung>()), Regional(Einstellungen),
      Ergebnisse(this), Sicht(Ergebnisse, this), Lader(Einstellungen, this),
      Melder([this](const QString& Meldung) {
          QMessageBox::warning(this, QStringLiteral("Fribo Auswertung"), Meldung);
      }) {
    ui->setupUi(this);
    const QList<QAction*> Menue = ui->MenueDatei->actions();
    TrennerAusgabe = Menue.at(Menue.indexOf(ui->AktionBeenden) - 1);

    ui->ComboStufe->addItem(QStringLiteral("Alle Stufen"), 0);
    for (int Stufe = 1; Stufe <= 10; ++Stufe)
        ui->ComboStufe->addItem(QString::number(Stufe), Stufe);

    // Rows of one height, so that a million of them cost nothing to lay out; the rank column
    // stands in for row numbers.
    QTableView* Tabelle = ui->Tabelle;
    Tabelle->setModel(&Sicht);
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
    Tabelle->setColumnWidth(TRanglistenModell::RANG, Breite("Rang 0000"));
    Tabelle->setColumnWidth(TRanglistenModell::SPIELER, Breite("Anna-Sophie Mustermann"));
    Tabelle->setColumnWidth(TRanglistenModell::STUFE, Breite("Stufe"));
    Tabelle->setColumnWidth(TRanglistenModell::RICHTIGE, Breite("Richtige"));
    Tabelle->setColumnWidth(TRanglistenModell::ERFOLGSZAHL, Breite("Erfolgszahl"));
    Tabelle->setColumnWidth(TRanglistenModell::QUOTE, Breite("Quote"));

    ui->ChartBereich->hide();

    Statustext = new QLabel(this);
    Statustext->setObjectName(QStringLiteral("Statustext"));
    statusBar()->addWidget(Statustext, 1);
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

    connect(ui->AktionOeffnen, &QAction::triggered, this, &TFormAuswertung::OeffneMitDialog);
    connect(ui->AktionExportieren, &QAction::triggered, this,
            &TFormAuswertung::ExportiereMitDialog);
    connect(ui->AktionBeenden, &QAction::triggered, this, &QWidget::close);
    connect(ui->EditName, &QLineEdit::textChanged, &Namenseingabe, qOverload<>(&QTimer::start));
    connect(&Namenseingabe, &QTimer::timeout, this, &TFormAuswertung::SetzeNamensfilter);
    connect(ui->ComboStufe, &QComboBox::currentIndexChanged, this,
            [this] { Sicht.SetzeStufenfilter(ui->ComboStufe->currentData().toInt()); });
    connect(&Lader, &TLadevorgang::Fertig, this, &TFormAuswertung::NimmErgebnis);
    connect(&Beobachter, &QFileSystemWatcher::fileChanged, &Nachladen, qOverload<>(&QTimer::start));
    connect(&Beobachter, &QFileSystemWatcher::directoryChanged, &Nachladen,
            qOverload<>(&QTimer::start));
    connect(&Nachladen, &QTimer::timeout, this, &TFormAuswertung::PruefeAenderung);
    connect(&Fortschritt, &QTimer::timeout, this, &TFormAuswertung::ZeigeFortschritt);
    for (const auto Signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&Sicht, Signal, &Statuspruefung, qOverload<>(&QTimer::start));
    connect(&Sicht, &QAbstractItemModel::modelReset, &Statuspruefung, qOverload<>(&QTimer::start));
    connect(&Sicht, &QAbstractItemModel::layoutChanged, &Statuspruefung,
            qOverload<>(&QTimer::start));
    connect(&Statuspruefung, &QTimer::timeout, this, &TFormAuswertung::AktualisiereStatus);
    // A selection that a filter takes away leaves the pupil the filter shows: one look at both
    // once the rows have settled.
    connect(Tabelle->selectionModel(), &QItemSelectionModel::selectionChanged, &Statuspruefung,
            qOverload<>(&QTimer::start));

    // The window fits the screen it opens on (a 1024 x 768 projector included).
    if (const QScreen* Bildschirm = screen()) {
        const QRect Frei = Bildschirm->availableGeometry();
        resize(std::min(width(), Frei.width() - 16), std::min(height(), Frei.height() - 48));
    }
    AktualisiereStatus();
}

TFormAuswertung::~TFormAuswertung() = default;

QMenu* TFormAuswertung::Dateimenue() const {
    return ui->MenueDatei;
}

void TFormAuswertung::Oeffne(const QString& Neu) {
    Pfad = QFileInfo(Neu).absoluteFilePath();
    setWindowTitle(QStringLiteral("Fribo Auswertung – %1").arg(QDir::toNativeSeparators(Pfad)));
    GeladeneDatei = TDateikennung{};
    BeobachteDatei();
    Lade(true);
}

void TFormAuswertung::BeobachteDatei() {
    // The folder too: a save renames a new file over the old one, which ends the watch on
    // the file itself, and a file that is missing now may appear later.
    const QFileInfo Datei(Pfad);
    const QString Ordner = Datei.absolutePath();
    const QStringList Alt = Beobachter.files() + Beobachter.directories();
    for (const QString& Eintrag : Alt)
        if (Eintrag != Pfad && Eintrag != Ordner)
            Beobachter.removePath(Eintrag);
    if (!Beobachter.directories().contains(Ordner) && QFileInfo(Ordner).isDir())
        Beobachter.addPath(Ordner);
    if (!Beobachter.files().contains(Pfad) && Datei.isFile())
        Beobachter.addPath(Pfad);
}

void TFormAuswertung::Lade(bool VomBenutzer) {
    MeldungImFenster = VomBenutzer;
    Lader.Starte(Pfad);
    Fortschrittsbalken->setValue(0);
    Fortschritt.start();
}

void TFormAuswertung::ZeigeFortschritt() {
    if (!Lader.Laeuft())
        return;
    Fortschrittsbalken->show();
    Fortschrittsbalken->setValue(static_cast<int>(Lader.Fortschritt() * 1000.0));
}

void TFormAuswertung::PruefeAenderung() {
    BeobachteDatei();
    // A load that runs now compares the file once more when it is done.
    if (Pfad.isEmpty() || Lader.Laeuft())
        return;
    if (TDateikennung::Von(Pfad) != GeladeneDatei)
        Lade(false);
}

void TFormAuswertung::NimmErgebnis(const TLadeergebnis& Ergebnis) {
    Fortschritt.stop();
    Fortschrittsbalken->hide();
    GeladeneDatei = Ergebnis.Kennung;
    BeobachteDatei();
    if (!Ergebnis.Daten) {
        Ladefehler = Ergebnis.Fehler;
        Ergebnisse.SetzeDaten(nullptr);
        if (MeldungImFenster)
            Melder(Ergebnis.Fehler);
    } else {
        Ladefehler.clear();
        const TMerkzeile Auswahl = MerkeAuswahl();
        Ergebnisse.SetzeDaten(Ergebnis.Daten);
        StelleAuswahlWiederHer(Auswahl);
    }
    AktualisiereStatus();
    emit Geladen();
    // The file may have changed again while it was read.
    if (TDateikennung::Von(Pfad) != GeladeneDatei)
        Nachladen.start();
}

TFormAuswertung::TMerkzeile TFormAuswertung::MerkeAuswahl() const {
    TMerkzeile Zeile;
    const QModelIndexList Gewaehlt = ui->Tabelle->selectionModel()->selectedRows();
    if (Gewaehlt.isEmpty() || !Ergebnisse.Daten())
        return Zeile;
    const int Quelle = Sicht.mapToSource(Gewaehlt.first()).row();
    if (Quelle < 0)
        return Zeile;
    const TRanglistendaten& Daten = Ergebnisse.Daten()->Daten;
    Zeile.Gueltig = true;
    Zeile.Text = std::string(Daten.Text(static_cast<std::size_t>(Quelle)));
    Zeile.Nummer = Daten.Nummer(static_cast<std::size_t>(Quelle));
    return Zeile;
}

void TFormAuswertung::StelleAuswahlWiederHer(const TMerkzeile& Zeile) {
    if (!Zeile.Gueltig || !Ergebnisse.Daten())
        return;
    // The same line, at its old number if it has several copies; new results above it move
    // it down.
    const TRanglistendaten& Daten = Ergebnisse.Daten()->Daten;
    int Gefunden = -1;
    for (std::size_t i = 0; i < Daten.AnzahlZeilen(); ++i) {
        if (Daten.Roh(i).Laenge != Zeile.Text.size() || Daten.Text(i) != Zeile.Text)
            continue;
        if (Gefunden < 0 || Daten.Nummer(i) == Zeile.Nummer)
            Gefunden = static_cast<int>(i);
        if (Daten.Nummer(i) == Zeile.Nummer)
            break;
    }
    if (Gefunden < 0)
        return;
    const QModelIndex Index = Sicht.mapFromSource(Ergebnisse.index(Gefunden, 0));
    if (!Index.isValid())
        return;
    ui->Tabelle->selectionModel()->setCurrentIndex(Index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    ui->Tabelle->scrollTo(Index);
}

void TFormAuswertung::SetzeNamensfilter() {
    Sicht.SetzeNamensfilter(ui->EditName->text());
}

void TFormAuswertung::AktualisiereStatus() {
    Statuspruefung.stop(); // counted now
    const TZaehlung Zaehlung = Sicht.Zaehle();
    EinzigerSpieler = Zaehlung.EinzigerSpieler;
    ui->AktionExportieren->setEnabled(Ergebnisse.Daten() != nullptr);
    if (!Ergebnisse.Daten()) {
        Statustext->setText(Pfad.isEmpty() ? QStringLiteral("Keine Rangliste geöffnet.")
                                           : Ladefehler);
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
    const QModelIndexList Gewaehlt = ui->Tabelle->selectionModel()->selectedRows();
    if (!Gewaehlt.isEmpty()) {
        const int Quelle = Sicht.mapToSource(Gewaehlt.first()).row();
        if (Quelle >= 0)
            Name = Ergebnisse.Spielername(Quelle);
    } else if (EinzigerSpieler >= 0 && Ergebnisse.Daten()) {
        Name = Ergebnisse.Daten()->Namen[static_cast<std::size_t>(EinzigerSpieler)];
    }
    if (Name == GewaehlterSchueler)
        return;
    GewaehlterSchueler = Name;
    emit SchuelerGewaehlt(Name);
}

bool TFormAuswertung::Exportiere(const QString& Ziel) {
    const TAuswertungsdaten* Daten = Ergebnisse.Daten();
    if (!Daten) {
        Melder(QStringLiteral("Es ist keine Rangliste geöffnet, die exportiert werden könnte."));
        return false;
    }
    std::string Text(CSV_KOPF);
    const int Anzahl = Sicht.rowCount();
    Text.reserve(Text.size() + static_cast<std::size_t>(Anzahl) * 56);
    for (int i = 0; i < Anzahl; ++i) {
        const auto Quelle = static_cast<std::size_t>(Sicht.mapToSource(Sicht.index(i, 0)).row());
        HaengeCsvZeileAn(Text, Daten->Daten.Nummer(Quelle), Daten->Daten.Text(Quelle));
    }
    QSaveFile Datei(Ziel);
    const auto Laenge = static_cast<qint64>(Text.size());
    if (!Datei.open(QIODevice::WriteOnly) || Datei.write(Text.data(), Laenge) != Laenge ||
        !Datei.commit()) {
        Melder(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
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
    QString Ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (Ordner.isEmpty() || !QFileInfo(Ordner).isDir())
        Ordner = QDir::homePath();
    const QString Name =
        (Pfad.isEmpty() ? QStringLiteral("sieger") : QFileInfo(Pfad).completeBaseName()) +
        QStringLiteral(".csv");
    QFileDialog Dialog(this, QStringLiteral("Exportieren"), QDir(Ordner).filePath(Name),
                       QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
        Exportiere(Dialog.selectedFiles().first());
}

void TFormAuswertung::SetzeDiagramm(QWidget* Diagramm) {
    ui->ChartLayout->addWidget(Diagramm);
    ui->ChartBereich->show();
    // The window is not laid out yet, so the share is given as stretch: half the height each
    // for the table and the chart, whose axes and legend take a fixed part of its own.
    ui->Splitter->setStretchFactor(0, 1);
    ui->Splitter->setStretchFactor(1, 1);
    ui->Splitter->setSizes({1000, 1000});
}

void TFormAuswertung::FuegeAusgabeaktionenEin(const QList<QAction*>& Aktionen) {
    ui->MenueDatei->insertActions(TrennerAusgabe, Aktionen);
}

} // namespace fribo
