/*
 * Keeps a sortable table of pupils, a status line, a progress chart and the delete and rename
 * actions in step with the rows loaded in the main window. Showing the window, a new load or
 * midnight leads to Aktualisiere, which has the rows worked out by BerechneSchuelerliste and hands
 * them to NimmZeilen, the one place that fills the table. Stand numbers tie this together: Gezeigt
 * is what the table holds, Unterwegs what is being computed, and a result whose Stand has passed
 * is dropped. Changes to the file go through Pflege and are open only while Gezeigt matches the
 * main window.
 */
#include "evaluation/schueler/formschueler.h"

#include "evaluation/formauswertung.h"
#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "evaluation/pflege.h"
#include "ui_formschueler.h"
#include "widgets/abgesichert.h"
#include "widgets/nebenarbeit.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>

#include <algorithm>

namespace fribo {

TFormSchueler::TFormSchueler(TFormAuswertung& Hauptfenster, TPflege& Aenderungen, TUhr NeueUhr)
    : QWidget(&Hauptfenster, Qt::Window), ui(std::make_unique<::Ui::TFormSchueler>()),
      Fenster(Hauptfenster), Pflege(Aenderungen), Uhr(std::move(NeueUhr)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSchueler"));

    // The proxy compares the model's numeric keys instead of the displayed text, which would put
    // "10" before "9". Row numbers from the view are therefore proxy rows and need mapToSource
    // before they reach Schuelermodell.
    Sortiert.setSourceModel(&Schuelermodell);
    Sortiert.setSortRole(TSchuelermodell::SORTIER_ROLLE);
    QTableView* Tabelle = ui->TabelleSchueler;
    Tabelle->setModel(&Sortiert);
    Tabelle->verticalHeader()->hide();
    Tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tabelle->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    Tabelle->horizontalHeader()->setStretchLastSection(true);
    // Switching sorting on sorts at once by the indicator's column. With -1 set first, the table
    // starts in the model's own order until a header is clicked.
    Tabelle->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Tabelle->setSortingEnabled(true);
    // Every column fits a 1024 pixel wide screen.
    const auto Breite = [this](const char* Text) {
        return fontMetrics().horizontalAdvance(QString::fromUtf8(Text)) + 14;
    };
    // The widths come from sample texts in the current font plus 14 pixels, so no row has to be
    // measured and they do not jump when other data arrives.
    Tabelle->setColumnWidth(TSchuelermodell::NAME, Breite("Maximilian Muster"));
    Tabelle->setColumnWidth(TSchuelermodell::WETTBEWERBE, Breite("Wettbewerbe"));
    Tabelle->setColumnWidth(TSchuelermodell::ERSTER, Breite("00.00.0000 (vor 000 Tagen)"));
    Tabelle->setColumnWidth(TSchuelermodell::LETZTER, Breite("00.00.0000 (vor 000 Tagen)"));
    Tabelle->setColumnWidth(TSchuelermodell::BESTE, Breite("00000"));
    Tabelle->setColumnWidth(TSchuelermodell::LETZTE, Breite("Letzte"));
    Tabelle->setColumnWidth(TSchuelermodell::TREND, Breite("↗ +00,0"));
    Tabelle->setColumnWidth(TSchuelermodell::STUFEN, Breite("1–3, 5"));

    Diagramm = new TFortschrittsansicht;
    Diagramm->setObjectName(QStringLiteral("Fortschrittsansicht"));
    Diagramm->FolgeAngaben(Fenster.Modell());
    ui->ChartLayout->addWidget(Diagramm);
    ui->Splitter->setStretchFactor(0, 3);
    ui->Splitter->setStretchFactor(1, 2);

    AktionLoeschen = new QAction(ui->ButtonLoeschen->text(), this);
    AktionLoeschen->setShortcut(QKeySequence::Delete);
    AktionUmbenennen = new QAction(ui->ButtonUmbenennen->text(), this);
    AktionUmbenennen->setShortcut(QKeySequence(Qt::Key_F2));
    // A shortcut works only through a widget that owns the action, so Delete and F2 need the
    // actions added to the window itself; the buttons merely trigger them.
    addAction(AktionLoeschen);
    addAction(AktionUmbenennen);
    // The housekeeping's own undo, Ctrl+Z included, also in this window. The button keeps a
    // short text (the action's names the change, which may be long) and says the rest in its
    // tooltip.
    QAction* Rueckgaengig = Pflege.AktionRueckgaengig;
    addAction(Rueckgaengig);
    const auto FolgeRueckgaengig = [this, Rueckgaengig] {
        ui->ButtonRueckgaengig->setEnabled(Rueckgaengig->isEnabled());
        // The ampersand in an action's text marks its mnemonic and would show up literally in a
        // tooltip.
        ui->ButtonRueckgaengig->setToolTip(QString(Rueckgaengig->text()).remove(QLatin1Char('&')));
    };
    connect(Rueckgaengig, &QAction::changed, this, FolgeRueckgaengig);
    connect(ui->ButtonRueckgaengig, &QToolButton::clicked, Rueckgaengig, &QAction::trigger);
    // The changed signal reports later changes only, so the button takes its first state from this
    // call.
    FolgeRueckgaengig();

    connect(ui->ButtonLoeschen, &QPushButton::clicked, AktionLoeschen, &QAction::trigger);
    connect(ui->ButtonUmbenennen, &QPushButton::clicked, AktionUmbenennen, &QAction::trigger);
    connect(AktionLoeschen, &QAction::triggered, this, Abgesichert([this] { LoescheGewaehlte(); }));
    connect(AktionUmbenennen, &QAction::triggered, this,
            Abgesichert([this] { BenenneGewaehltenUm(); }));
    connect(ui->SpinGrenze, &QSpinBox::valueChanged, this, Abgesichert([this](int Tage) {
                Schuelermodell.SetzeGrenze(Tage);
                ZeigeStand();
            }));
    // The selection model comes into being with setModel above, so this connection has to follow
    // it. A model reset clears the selection without this signal, which is why NimmZeilen calls
    // both methods itself.
    connect(Tabelle->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Abgesichert([this] {
                ZeigeGewaehlten();
                PruefeAktionen();
            }));
    connect(&Fenster, &TFormAuswertung::Geladen, this, Abgesichert([this] { Aktualisiere(); }));
    Mitternacht.setParent(this); // a member, which its destructor takes out again
    Mitternacht.setObjectName(QStringLiteral("Mitternacht"));
    Mitternacht.setSingleShot(true);
    connect(&Mitternacht, &QTimer::timeout, this, Abgesichert([this] {
        Aktualisiere();
        GewaehlterName.clear(); // the chart's axis runs to the new day
        ZeigeGewaehlten();
    }));
    // PruefeAktionen keeps the actions off while Pflege is running; this turns them on again at
    // its end.
    connect(&Pflege, &TPflege::Fertig, this, Abgesichert([this] { PruefeAktionen(); }));

    // The spin box got its starting value in setupUi, before valueChanged was connected, so the
    // model is given it here.
    Schuelermodell.SetzeGrenze(ui->SpinGrenze->value());
    if (const QScreen* Bildschirm = Fenster.screen()) {
        const QRect Frei = Bildschirm->availableGeometry();
        // The window only ever shrinks here: with 1024 by 768 pixels free it becomes at most 1008
        // by 720, which leaves room for the frame.
        resize(std::min(width(), Frei.width() - 16), std::min(height(), Frei.height() - 48));
    }
    ZeigeStand();
    PruefeAktionen();
}

TFormSchueler::~TFormSchueler() = default;

QDate TFormSchueler::Heute() const {
    return Uhr ? Uhr() : QDate::currentDate();
}

bool TFormSchueler::Aktuell() const {
    return Gezeigt == Fenster.Modell().Stand();
}

void TFormSchueler::hideEvent(QHideEvent* Ereignis) {
    Mitternacht.stop(); // a hidden window is brought up to date when it is shown
    QWidget::hideEvent(Ereignis);
}

void TFormSchueler::showEvent(QShowEvent* Ereignis) {
    QWidget::showEvent(Ereignis);
    // The base class has handled the event and the window counts as visible by now, so the
    // visibility check in Aktualisiere lets this call through.
    FuehreAbgesichertAus([this] { Aktualisiere(); });
}

void TFormSchueler::Aktualisiere() {
    if (!isVisible())
        return; // worked out when the window is shown
    // The days move on at midnight: looked at again a second after the next one.
    Schuelermodell.SetzeHeute(Heute());
    // The day may have changed although the rows have not, so the count of marked pupils is
    // written before the early return below.
    ZeigeStand();
    const QDateTime Jetzt = QDateTime::currentDateTime();
    // Starting the timer again replaces a pending run. At 23:59:00 it gets 61000 ms. The cap of 24
    // hours keeps the value within int; on a day of 25 hours the timer fires early and this method
    // simply sets it anew.
    Mitternacht.start(static_cast<int>(std::min<qint64>(
        Jetzt.msecsTo(QDateTime(Jetzt.date().addDays(1), QTime(0, 0, 1))), 24LL * 3600 * 1000)));
    const std::uint64_t Stand = Fenster.Modell().Stand();
    // Showing the window repeatedly costs nothing: figures already shown or already under way are
    // not worked out a second time.
    if (Stand == Gezeigt || Stand == Unterwegs)
        return;
    Unterwegs = Stand;
    // The shared pointer is held by both lambdas below, so the rows stay alive during the work
    // even if the main window loads another file meanwhile.
    std::shared_ptr<const TRanglistendaten> Daten = Fenster.Modell().GeteilteDaten();
    // Without data there is nothing to compute. The empty list still goes through NimmZeilen, so
    // that Gezeigt, Unterwegs, the chart and the actions are all brought up to date.
    if (!Daten) {
        NimmZeilen(Stand, nullptr, {});
        return;
    }
    Nebenbei(
        this, [Daten] { return BerechneSchuelerliste(*Daten); },
        [this, Stand, Daten](std::vector<TSchuelerzeile> Zeilen) {
            NimmZeilen(Stand, Daten, std::move(Zeilen));
        });
}

void TFormSchueler::NimmZeilen(std::uint64_t Stand, std::shared_ptr<const TRanglistendaten> Daten,
                               std::vector<TSchuelerzeile> Zeilen) {
    // Unterwegs stays untouched for an outdated result, because it may already name the newer
    // Stand.
    if (Stand != Fenster.Modell().Stand())
        return; // a newer load is being worked out
    Unterwegs = 0;
    // The names have to be read before SetzeDaten: the reset drops the selection, and row numbers
    // mean nothing in the new list. Names are what survives a load.
    const QStringList Gewaehlt = GewaehlteNamen();
    Schuelermodell.SetzeDaten(std::move(Daten), std::move(Zeilen));
    // Set before the selection is restored, because each select below runs PruefeAktionen, which
    // asks Aktuell.
    Gezeigt = Stand;
    QItemSelectionModel* Auswahl = ui->TabelleSchueler->selectionModel();
    for (const QString& Name : Gewaehlt) {
        // A pupil deleted or renamed in the meantime is not found (-1) and just drops out of the
        // selection.
        const int Zeile = Schuelermodell.ZeileVon(Name);
        if (Zeile >= 0)
            Auswahl->select(Sortiert.mapFromSource(Schuelermodell.index(Zeile, 0)),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    GewaehlterName.clear(); // the chart follows the new rows
    ZeigeGewaehlten();
    ZeigeStand();
    PruefeAktionen();
    emit Berechnet();
}

QStringList TFormSchueler::GewaehlteNamen() const {
    QStringList Namen;
    if (!Schuelermodell.rowCount())
        return Namen;
    QModelIndexList Zeilen = ui->TabelleSchueler->selectionModel()->selectedRows();
    // selectedRows promises no order, so the proxy rows are sorted to follow the table from top to
    // bottom.
    std::sort(Zeilen.begin(), Zeilen.end(),
              [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
    for (const QModelIndex& Zeile : Zeilen)
        Namen << Schuelermodell.Name(Sortiert.mapToSource(Zeile).row());
    return Namen;
}

void TFormSchueler::Waehle(const QString& Name) {
    const int Zeile = Schuelermodell.ZeileVon(Name);
    QItemSelectionModel* Auswahl = ui->TabelleSchueler->selectionModel();
    if (Zeile < 0) {
        Auswahl->clearSelection();
        return;
    }
    const QModelIndex Index = Sortiert.mapFromSource(Schuelermodell.index(Zeile, 0));
    // ClearAndSelect replaces an earlier selection, and making the row current lets the keyboard
    // continue from there.
    Auswahl->setCurrentIndex(Index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->TabelleSchueler->scrollTo(Index);
}

void TFormSchueler::ZeigeStand() {
    const int Schueler = Schuelermodell.rowCount();
    const int Markiert = Schuelermodell.AnzahlMarkiert();
    QString Text =
        Schueler == 1 ? QStringLiteral("1 Schüler") : QStringLiteral("%1 Schüler").arg(Schueler);
    // The limit and the day are read back from the model, so the sentence names the same values
    // that decided the marking. An empty table gets the bare count.
    if (Schueler > 0)
        Text += QStringLiteral(", davon %1 seit %2 Tagen oder länger ohne Wettbewerb (Stand: %3).")
                    .arg(Markiert)
                    .arg(Schuelermodell.Grenze())
                    .arg(Schuelermodell.Heute().toString(QStringLiteral("dd.MM.yyyy")));
    else
        Text += QLatin1Char('.');
    ui->LabelStand->setText(Text);
}

void TFormSchueler::ZeigeGewaehlten() {
    const QStringList Namen = GewaehlteNamen();
    // The chart is for exactly one pupil; with none or several selected the name stays empty and
    // the hint is shown.
    const QString Name = Namen.size() == 1 ? Namen.front() : QString();
    // Saves drawing the same chart again. Whoever needs it redrawn for the same pupil, after a
    // load or at midnight, has to clear GewaehlterName first.
    if (Name == GewaehlterName && !Name.isEmpty())
        return;
    GewaehlterName = Name;
    if (Name.isEmpty())
        Diagramm->ZeigeHinweis();
    else
        Diagramm->ZeigeSchueler(Name, Fenster.Modell().ErgebnisseVon(Name), Heute());
}

void TFormSchueler::PruefeAktionen() {
    const int Gewaehlt = static_cast<int>(GewaehlteNamen().size());
    // While newer rows are being worked out the table still lists the old ones, and an action
    // would work on results the main window no longer holds. Aktuell closes that gap.
    const bool Frei = !Pflege.Laeuft() && Aktuell() && Schuelermodell.rowCount() > 0;
    AktionLoeschen->setEnabled(Frei && Gewaehlt > 0);
    AktionUmbenennen->setEnabled(Frei && Gewaehlt == 1);
    ui->ButtonLoeschen->setEnabled(AktionLoeschen->isEnabled());
    ui->ButtonUmbenennen->setEnabled(AktionUmbenennen->isEnabled());
}

void TFormSchueler::LoescheGewaehlte() {
    // Also callable from outside, without the action, so the same conditions are checked here.
    if (!AktionLoeschen->isEnabled())
        return;
    std::vector<std::string> Zeilen;
    QModelIndexList Gewaehlt = ui->TabelleSchueler->selectionModel()->selectedRows();
    std::sort(Gewaehlt.begin(), Gewaehlt.end(),
              [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
    for (const QModelIndex& Zeile : Gewaehlt) {
        // Each selected pupil contributes the text of every result line, and Pflege gets them all
        // in one call, so several pupils make one deletion.
        const std::vector<std::string> Von =
            Schuelermodell.Ergebniszeilen(Sortiert.mapToSource(Zeile).row());
        Zeilen.insert(Zeilen.end(), Von.begin(), Von.end());
    }
    Pflege.LoescheErgebnisse(Zeilen);
    PruefeAktionen();
}

void TFormSchueler::BenenneGewaehltenUm() {
    const QStringList Namen = GewaehlteNamen();
    if (!AktionUmbenennen->isEnabled() || Namen.size() != 1)
        return;
    Pflege.BenenneSchuelerUm(Namen.front());
    // Pflege may be at work now; the actions are then switched off until Fertig arrives.
    PruefeAktionen();
}

} // namespace fribo
