/*
 * Lets the teacher delete results, rename a pupil, close the school year and undo these steps from
 * the window's menus. Each change asks first where needed, copies what it needs and goes through
 * Fuehreaus, which runs it beside the window and allows only one at a time. Back on the window's
 * side, a successful change pushes a step onto Verlauf and a successful undo pops one, then the
 * actions are updated and the file is loaded again. Arbeit is non-null exactly while a change is
 * under way, and both the methods and the enabled state of the actions depend on it.
 */
#include "evaluation/pflege.h"

#include "evaluation/formauswertung.h"
#include "evaluation/formumbenennen.h"
#include "results/ranglistenzeile.h"
#include "support/fehler.h"
#include "widgets/nebenarbeit.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>
#include <map>

namespace fribo {

namespace {

QString Ergebnisse(int Anzahl) {
    // Only 1 takes the singular, so zero reads "0 Ergebnisse".
    return Anzahl == 1 ? QStringLiteral("1 Ergebnis") : QStringLiteral("%1 Ergebnisse").arg(Anzahl);
}

QString Name(const std::string& Zeile) {
    // The name is the text before the first semicolon. Without a semicolon find returns npos and
    // substr yields the whole line, so a damaged line still gets a name.
    return QString::fromStdString(Zeile.substr(0, Zeile.find(';')));
}

// At most this many pupils are named in a question or message; the rest are counted.
constexpr std::size_t GENANNTE_SCHUELER = 8;

// "Lena (2), Tim (1)": the pupils of some lines and how many of each, in the order of the
// lines; beyond GENANNTE_SCHUELER pupils "… und 5 weitere Schüler".
QString Namensliste(const std::vector<std::string>& Zeilen) {
    // The map counts but sorts by name, so Reihe separately keeps the order in which the names
    // first appear.
    std::map<QString, int> Anzahl;
    std::vector<QString> Reihe;
    for (const std::string& Zeile : Zeilen)
        if (Anzahl[Name(Zeile)]++ == 0)
            Reihe.push_back(Name(Zeile));
    QStringList Teile;
    for (std::size_t i = 0; i < Reihe.size() && i < GENANNTE_SCHUELER; ++i)
        Teile << QStringLiteral("%1 (%2)").arg(Reihe[i]).arg(Anzahl[Reihe[i]]);
    QString Text = Teile.join(QStringLiteral(", "));
    // With 10 pupils, 8 are named and the text ends in "und 2 weitere Schüler".
    if (Reihe.size() > GENANNTE_SCHUELER)
        Text += QStringLiteral(" und %1 weitere Schüler").arg(Reihe.size() - GENANNTE_SCHUELER);
    return Text;
}

// The lines all belong to one pupil (a rename takes one name).
bool EinSchueler(const std::vector<std::string>& Zeilen) {
    // For an empty list all_of is true without calling the lambda, so front() is not touched; the
    // caller rules out the empty list itself.
    return std::all_of(Zeilen.begin(), Zeilen.end(), [&](const std::string& Zeile) {
        return Name(Zeile) == Name(Zeilen.front());
    });
}

std::tm Jetzt() {
    return JetztLokal();
}

// The question before a delete of Zeilen: whose results go, each damaged line quoted once, and
// what "Rückgängig" brings back (not a damaged line: it would stop every pupil's save again).
// Weg: the pupils left without any result afterwards; their task lines go too.
QString FrageZumLoeschen(const std::vector<std::string>& Zeilen, const std::string& Dezimal,
                         const QString& Ordner, const QStringList& Weg) {
    QStringList Zitate;
    for (const std::string& Zeile : Zeilen)
        if (!LiesZeile(Zeile, Dezimal).Vollstaendig())
            Zitate << QString::fromStdString(ZitatFuerMeldung(Zeile));
    // The two-argument form of arg fills both places in one pass, so a "%1" inside a pupil's name
    // is not replaced in turn.
    QString Frage = QStringLiteral("%1 löschen: %2?")
                        .arg(Ergebnisse(static_cast<int>(Zeilen.size())), Namensliste(Zeilen));
    if (!Zitate.isEmpty())
        Frage +=
            (Zitate.size() == 1 ? QStringLiteral("\n\nDie beschädigte Zeile %1 wird gelöscht.")
                                : QStringLiteral("\n\nDie beschädigten Zeilen %1 werden gelöscht."))
                .arg(Zitate.join(QStringLiteral(", ")));
    if (!Weg.isEmpty()) {
        // The same limit as in Namensliste, but without counts, as these pupils lose everything.
        QStringList Genannt = Weg.mid(0, static_cast<qsizetype>(GENANNTE_SCHUELER));
        QString Namen = Genannt.join(QStringLiteral(", "));
        if (Weg.size() > Genannt.size())
            Namen += QStringLiteral(" und %1 weitere").arg(Weg.size() - Genannt.size());
        Frage += QStringLiteral("\n\nOhne Ergebnis bleiben danach: %1. Ihre Aufgaben im "
                                "Aufgabenprotokoll werden mit gelöscht.")
                     .arg(Namen);
    }
    Frage += QStringLiteral("\n\nDie Zeilen werden auch in „%1“ gesichert").arg(Ordner);
    // Three endings, by how many lines are damaged: with none, undo restores all; with all of them
    // damaged, undo is not mentioned; with 1 of 3 damaged, it promises only the readable ones.
    if (Zitate.isEmpty())
        return Frage + QStringLiteral("; „Rückgängig“ holt sie zurück.");
    if (Zitate.size() == static_cast<qsizetype>(Zeilen.size()))
        return Frage + QStringLiteral(".");
    return Frage + QStringLiteral("; „Rückgängig“ holt die lesbaren zurück.");
}

} // namespace

QString StandardSicherungsordner() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// A change under way: its cancel flag, shared with the work, and what the teacher sees.
struct TPflege::TArbeit {
    // Shared rather than owned, because the work keeps reading the flag after this TArbeit is
    // gone, for instance when the window closes during a change.
    std::shared_ptr<std::atomic<bool>> Abbruch = std::make_shared<std::atomic<bool>>(false);
    QProgressDialog* Warten = nullptr;
};

// The window is the QObject parent and so deletes this object. The lambdas write this->Fenster
// because the parameter of the same name hides the member.
TPflege::TPflege(TFormAuswertung& Fenster, const TRegionaleEinstellungen& Regional, QString Ordner)
    : QObject(&Fenster), Fenster(Fenster), Regional(Regional), Ordner(std::move(Ordner)) {
    // Found by object name, so it is null if no such table exists; AktualisiereAktionen then
    // treats nothing as selected.
    Tabelle = Fenster.findChild<QTableView*>(QStringLiteral("Tabelle"));
    // Asked before a delete and before closing the school year. Closing the box without an answer
    // counts as no, since only Yes lets the change start.
    Bestaetige = [this](const QString& Frage) {
        return QMessageBox::question(&this->Fenster, QStringLiteral("Fribo Auswertung"), Frage) ==
               QMessageBox::Yes;
    };
    FrageNeuenNamen = [this](const TNamensanzahl& Alt, const std::vector<TNamensanzahl>& Namen) {
        return TFormUmbenennen::Frage(&this->Fenster, Alt, Namen);
    };

    AktionRueckgaengig = new QAction(QStringLiteral("&Rückgängig"), this);
    AktionRueckgaengig->setShortcut(QKeySequence::Undo);
    QAction* Trenner = new QAction(this);
    Trenner->setSeparator(true);
    AktionLoeschen = new QAction(QStringLiteral("Ergebnisse &löschen…"), this);
    AktionLoeschen->setShortcut(QKeySequence::Delete);
    AktionUmbenennen = new QAction(QStringLiteral("Spieler &umbenennen…"), this);
    AktionUmbenennen->setShortcut(QKeySequence(Qt::Key_F2));
    Fenster.BringeAktionenEin(TMenueplatz::Bearbeiten,
                              {AktionRueckgaengig, Trenner, AktionLoeschen, AktionUmbenennen});
    AktionSchuljahr = new QAction(QStringLiteral("Schuljahr &abschließen…"), this);
    Fenster.BringeAktionenEin(TMenueplatz::Ausgabe, {AktionSchuljahr});

    connect(AktionLoeschen, &QAction::triggered, this, Abgesichert([this] { LoescheGewaehlte(); }));
    connect(AktionUmbenennen, &QAction::triggered, this,
            Abgesichert([this] { BenenneGewaehltenUm(); }));
    connect(AktionRueckgaengig, &QAction::triggered, this, Abgesichert([this] { NimmZurueck(); }));
    connect(AktionSchuljahr, &QAction::triggered, this,
            Abgesichert([this] { SchliesseSchuljahr(); }));
    // The enabled state depends on the loaded file and the selection, so both signals refresh it;
    // the call below sets the state before either has fired.
    connect(&Fenster, &TFormAuswertung::Geladen, this, [this] { AktualisiereAktionen(); });
    connect(&Fenster, &TFormAuswertung::AuswahlGeaendert, this, [this] { AktualisiereAktionen(); });
    AktualisiereAktionen();
}

TPflege::~TPflege() {
    // Only raises the flag and does not wait, so closing the window is not held up by a change
    // stuck on a share.
    BrichAb();
}

void TPflege::BrichAb() {
    // A request, not a stop: Arbeit stays set until the work has ended and Schliesse clears it, so
    // no second change can start in between.
    if (Arbeit)
        *Arbeit->Abbruch = true;
}

void TPflege::AktualisiereAktionen() {
    // No change may start while another runs or while no file is open; all four actions depend on
    // this.
    const bool Frei = !Arbeit && !Fenster.Dateipfad().isEmpty();
    // From the selection's ranges and the rows' names, not from copies of the lines: this runs
    // on every change of the selection, a million rows selected with Ctrl+A included.
    const QItemSelectionModel* Auswahl = Tabelle ? Tabelle->selectionModel() : nullptr;
    // Checking Daten() as well keeps the loop below from asking a model without data for names.
    const bool Gewaehlt = Auswahl && Auswahl->hasSelection() && Fenster.Modell().Daten();
    bool Einer = Gewaehlt;
    if (Gewaehlt) {
        const TRanglistenModell& Modell = Fenster.Modell();
        const QItemSelection Bereiche = Auswahl->selection();
        // A rename takes a single name, so every selected row is compared with the first one. Once
        // a row differs, Einer turns false and the inner loop is skipped for all remaining ranges,
        // which keeps a large mixed selection cheap.
        const QString& Erster = Modell.Spielername(Bereiche.first().top());
        for (const QItemSelectionRange& Bereich : Bereiche)
            for (int Zeile = Bereich.top(); Einer && Zeile <= Bereich.bottom(); ++Zeile)
                Einer = Modell.Spielername(Zeile) == Erster;
    }
    AktionLoeschen->setEnabled(Frei && Gewaehlt);
    AktionUmbenennen->setEnabled(Frei && Einer);
    AktionRueckgaengig->setEnabled(Frei && !Verlauf.empty());
    // Names the step that would be undone next, for example "Rückgängig: 2 Ergebnisse löschen".
    AktionRueckgaengig->setText(
        Verlauf.empty() ? QStringLiteral("&Rückgängig")
                        : QStringLiteral("&Rückgängig: %1").arg(Verlauf.back().Beschreibung));
    // Needs no selection, but a file that loaded without an error.
    AktionSchuljahr->setEnabled(Frei && Fenster.Ladefehlertext().isEmpty());
}

void TPflege::Melde(const QString& Text) {
    // The time is in milliseconds, so the message stays for 15 seconds.
    Fenster.statusBar()->showMessage(Text, 15'000);
}

// Adds the number of task lines changed to Text and shows it in the status bar. Failures in the
// task record also go into a notice that repeats the whole text, because the ranking file has
// changed even though the record did not fully follow.
void TPflege::MeldeMitAufgaben(QString Text, const TPflegeergebnis& Ergebnis) {
    if (Ergebnis.Aufgabenzeilen > 0)
        Text += QStringLiteral(" Im Aufgabenprotokoll: %1 %2.")
                    .arg(Ergebnis.Aufgabenzeilen)
                    .arg(Ergebnis.Aufgabenzeilen == 1 ? QStringLiteral("Aufgabe")
                                                      : QStringLiteral("Aufgaben"));
    Melde(Text);
    if (!Ergebnis.Aufgabenfehler.empty()) {
        QStringList Fehler;
        for (const std::string& Grund : Ergebnis.Aufgabenfehler)
            Fehler << QString::fromStdString(Grund);
        Fenster.MeldeHinweis(Text + QStringLiteral("\n\n") + Fehler.join(QStringLiteral("\n")));
    }
}

TSicherung TPflege::Sicherung(const std::string& Was) const {
    // The time is taken when the change is put together on the window's side, not when the work
    // gets to run.
    return {Ordner.toStdString(), Was, Jetzt()};
}

// The common path of every change. Aenderung runs beside the window, so it must hold copies and
// touch neither the window nor members of this object; Danach runs afterwards, only on success,
// and may use both. A call while another change is under way is dropped without a message.
void TPflege::Fuehreaus(const QString& Was,
                        std::function<TPflegeergebnis(const std::atomic<bool>& Abbruch)> Aenderung,
                        std::function<void(const TPflegeergebnis&)> Danach) {
    if (Arbeit)
        return;
    // Set before the work is handed over, since it marks this object as busy and supplies the
    // cancel flag captured below.
    Arbeit = std::make_unique<TArbeit>();
    // The bar shows only when the change takes a moment (another computer holds the lock).
    Arbeit->Warten = new QProgressDialog(Was + QStringLiteral(" …"), QStringLiteral("Abbrechen"), 0,
                                         0, &Fenster);
    Arbeit->Warten->setWindowTitle(QStringLiteral("Fribo Auswertung"));
    Arbeit->Warten->setMinimumDuration(500);
    // With both off, the dialog does not reset or close itself by its value; Schliesse removes it
    // when the work has ended.
    Arbeit->Warten->setAutoReset(false);
    Arbeit->Warten->setAutoClose(false);
    connect(Arbeit->Warten, &QProgressDialog::canceled, this, [this] { BrichAb(); });
    // Whether the change succeeded or failed: its outcome, then the window follows the file.
    auto Schliesse = [this](const std::function<void()>& Ausgang) {
        // Moved out first, which leaves Arbeit null: otherwise AktualisiereAktionen would keep the
        // actions disabled, and a receiver of Fertig that starts the next change would be turned
        // away. The local pointer keeps the dialog reachable until the end.
        const std::unique_ptr<TArbeit> Fertige = std::move(Arbeit);
        Fertige->Warten->deleteLater();
        // Comes before the actions are updated, because Ausgang may push to or pop from Verlauf,
        // which decides the state and text of the undo action.
        FuehreAbgesichertAus(Ausgang);
        AktualisiereAktionen();
        Fenster.LadeNeu();
        emit Fertig();
    };
    Nebenbei(
        this,
        [Aenderung = std::move(Aenderung), Abbruch = Arbeit->Abbruch] {
            return Aenderung(*Abbruch);
        },
        [Schliesse, Danach = std::move(Danach)](const TPflegeergebnis& Ergebnis) {
            Schliesse([&] { Danach(Ergebnis); });
        },
        [Schliesse](const std::exception_ptr& Fehler) {
            Schliesse([&] { std::rethrow_exception(Fehler); }); // shown by the error boundary
        });
    // Arbeit is set now, so this disables all four actions until Schliesse enables them again.
    AktualisiereAktionen();
}

void TPflege::LoescheGewaehlte() {
    LoescheErgebnisse(Fenster.GewaehlteZeilen());
}

// Deletes the given lines after a question and records the step for undo. The lines are passed as
// text, not as row numbers, so the work finds them by content even if the file has changed since
// it was loaded.
void TPflege::LoescheErgebnisse(const std::vector<std::string>& Zeilen) {
    if (Zeilen.empty() || Arbeit)
        return;
    // Fixed here and copied into both the work and the undo step, so that they stay with this file
    // even if the window opens another one later.
    const std::string Datei = Fenster.Dateipfad().toStdString();
    // The pupils whose every result is chosen (damaged lines do not count, as for the record).
    std::map<QString, int> Gewaehlt;
    for (const std::string& Zeile : Zeilen)
        if (LiesZeile(Zeile, Regional.Dezimaltrenner).Vollstaendig())
            ++Gewaehlt[Name(Zeile)];
    QStringList Weg;
    // Compares the chosen complete lines with the pupil's total: with 3 results, choosing 3 puts
    // the name into Weg, choosing 2 does not.
    for (const TNamensanzahl& Schueler : Fenster.Namen())
        if (const auto Eintrag = Gewaehlt.find(Schueler.Name);
            Eintrag != Gewaehlt.end() && Eintrag->second >= Schueler.Anzahl)
            Weg << Schueler.Name;
    if (!Bestaetige(FrageZumLoeschen(Zeilen, Regional.Dezimaltrenner, Ordner, Weg)))
        return;
    // Counts the chosen lines, whereas the closing message counts those actually removed; the two
    // can differ when lines have meanwhile gone from the file.
    const QString Beschreibung =
        QStringLiteral("%1 löschen").arg(Ergebnisse(static_cast<int>(Zeilen.size())));
    Fuehreaus(
        QStringLiteral("Ergebnisse werden gelöscht"),
        [Datei, Zeilen, Dezimal = Regional.Dezimaltrenner,
         Sichern = Sicherung("gelöscht")](const std::atomic<bool>& Abbruch) {
            return LoescheZeilen(Datei, Zeilen, Dezimal, Sichern, &Abbruch);
        },
        [this, Datei, Beschreibung](const TPflegeergebnis& Ergebnis) {
            // Something to bring back: a line that reads (a damaged one stays in the backup
            // only), or the task record.
            if (Ergebnis.Entfernt.size() > Ergebnis.Beschaedigt.size() ||
                !Ergebnis.Aufgaben.empty())
                Verlauf.push_back({TSchritt::GELOESCHT, Datei, Ergebnis, Beschreibung, {}});
            // Built from what the work reports, with a sentence each for damaged and for missing
            // lines only if there are some.
            QString Text = QStringLiteral("%1 gelöscht.")
                               .arg(Ergebnisse(static_cast<int>(Ergebnis.Entfernt.size())));
            if (!Ergebnis.Beschaedigt.empty())
                Text += QStringLiteral(" Davon beschädigt: %1; gesichert in „%2“.")
                            .arg(Ergebnis.Beschaedigt.size())
                            .arg(QString::fromStdString(Ergebnis.Sicherungsdatei));
            if (!Ergebnis.Fehlend.empty())
                Text += QStringLiteral(" Nicht mehr in der Datei und daher nicht gelöscht: %1")
                            .arg(Namensliste(Ergebnis.Fehlend));
            MeldeMitAufgaben(Text, Ergebnis);
            // Missing lines deserve more than the status bar. When the task record failed too,
            // MeldeMitAufgaben has already shown a notice containing this text, so a second one is
            // avoided.
            if (!Ergebnis.Fehlend.empty() && Ergebnis.Aufgabenfehler.empty())
                Fenster.MeldeHinweis(Text);
        });
}

void TPflege::BenenneGewaehltenUm() {
    const std::vector<std::string> Zeilen = Fenster.GewaehlteZeilen();
    // The test for empty comes first because front() below needs at least one line; a selection of
    // several pupils is ignored.
    if (Zeilen.empty() || !EinSchueler(Zeilen) || Arbeit)
        return;
    BenenneSchuelerUm(Name(Zeilen.front()));
}

// Renames all of a pupil's results by name, whichever rows are selected. An empty name is refused.
void TPflege::BenenneSchuelerUm(const QString& AlterName) {
    if (AlterName.isEmpty() || Arbeit)
        return;
    const std::vector<TNamensanzahl> Namen = Fenster.Namen();
    const auto Gefunden = std::find_if(Namen.begin(), Namen.end(),
                                       [&](const TNamensanzahl& E) { return E.Name == AlterName; });
    // A name missing from the window's list is still offered for renaming, with a count of 0.
    const TNamensanzahl Alt = Gefunden != Namen.end() ? *Gefunden : TNamensanzahl{AlterName, 0};
    const std::optional<QString> Neu = FrageNeuenNamen(Alt, Namen);
    // No value means the dialog gave no new name, and an unchanged name would only write the file
    // and add an undo step for nothing.
    if (!Neu || *Neu == AlterName)
        return;
    const std::string Datei = Fenster.Dateipfad().toStdString();
    const QString Beschreibung = QStringLiteral("„%1“ umbenennen").arg(AlterName);
    // Inside the capture Alt is the old name as a string, hiding the TNamensanzahl above; the
    // strings are converted here so that the work owns plain copies.
    Fuehreaus(
        QStringLiteral("„%1“ wird umbenannt").arg(AlterName),
        [Datei, Alt = AlterName.toStdString(), NeuerName = Neu->toStdString(),
         Dezimal = Regional.Dezimaltrenner,
         Sichern = Sicherung("umbenannt")](const std::atomic<bool>& Abbruch) {
            return BenenneUm(Datei, Alt, NeuerName, Dezimal, Sichern, &Abbruch);
        },
        [this, Datei, Beschreibung, AlterName, Neu = *Neu](const TPflegeergebnis& Ergebnis) {
            // The whole result is kept, as undo needs both the new lines and the removed ones to
            // swap them back.
            Verlauf.push_back({TSchritt::UMBENANNT, Datei, Ergebnis, Beschreibung, {}});
            MeldeMitAufgaben(
                QStringLiteral("„%1“ heißt jetzt „%2“ (%3).")
                    .arg(AlterName, Neu, Ergebnisse(static_cast<int>(Ergebnis.Entfernt.size()))),
                Ergebnis);
        });
}

// Takes back the latest step only; earlier ones follow in reverse order, one per call.
void TPflege::NimmZurueck() {
    if (Verlauf.empty() || Arbeit)
        return;
    // A copy, while the original stays on Verlauf until the undo has succeeded. If the work
    // throws, Danach does not run and the same step can be tried again.
    const TSchritt Schritt = Verlauf.back();
    Fuehreaus(
        QStringLiteral("%1 wird zurückgenommen").arg(Schritt.Beschreibung),
        [Schritt, Dezimal = Regional.Dezimaltrenner](const std::atomic<bool>& Abbruch) {
            TPflegeergebnis Ergebnis;
            switch (Schritt.Art) {
            case TSchritt::GELOESCHT:
                // Puts the removed lines back, with the Stand that the delete returned.
                Ergebnis = FuegeZeilenEin(Schritt.Datei, Schritt.Ergebnis.Entfernt, Dezimal,
                                          Schritt.Ergebnis.Stand, &Abbruch);
                break;
            case TSchritt::UMBENANNT:
                // The rename the other way round: its new lines are replaced by the ones it
                // removed. After "Tim" became "Tom", the lines of "Tom" give way to those of
                // "Tim". The empty argument stands where the rename itself passed its Sicherung.
                Ergebnis =
                    ErsetzeZeilen(Schritt.Datei, Schritt.Ergebnis.Neu, Schritt.Ergebnis.Entfernt,
                                  Dezimal, {}, Schritt.Ergebnis.Stand, &Abbruch);
                break;
            case TSchritt::SCHULJAHR:
                // Returns early because a school-year step is stored with an empty result and
                // therefore has no task record to hand to NimmAufgabenZurueck.
                NimmSchuljahrZurueck(Schritt.Datei, Schritt.Archiv, Dezimal, &Abbruch);
                return Ergebnis;
            }
            // The ranking file is back: then the record files that changed with it.
            Ergebnis.Aufgabenfehler = NimmAufgabenZurueck(Schritt.Ergebnis.Aufgaben, &Abbruch);
            return Ergebnis;
        },
        [this, Schritt](const TPflegeergebnis& Ergebnis) {
            // Still the step copied above: no other change can have pushed or popped one while
            // Arbeit was set.
            Verlauf.pop_back();
            QString Text = QStringLiteral("Zurückgenommen: %1.").arg(Schritt.Beschreibung);
            if (!Ergebnis.Fehlend.empty())
                Text += QStringLiteral(" Nicht mehr in der Datei und daher nicht zurückbenannt: %1")
                            .arg(Namensliste(Ergebnis.Fehlend));
            // Looks at the original step's result, not at that of the undo, since the damaged
            // lines were noted when they were deleted.
            if (!Schritt.Ergebnis.Beschaedigt.empty())
                Text += QStringLiteral(" Beschädigte Zeilen kommen nicht zurück; sie stehen in "
                                       "„%1“.")
                            .arg(QString::fromStdString(Schritt.Ergebnis.Sicherungsdatei));
            Melde(Text);
            QStringList Hinweise;
            // Missing lines and record failures open one combined notice; damaged lines alone stay
            // in the status bar, as the question before the delete already announced them.
            if (!Ergebnis.Fehlend.empty())
                Hinweise << Text;
            for (const std::string& Grund : Ergebnis.Aufgabenfehler)
                Hinweise << QString::fromStdString(Grund);
            if (!Hinweise.isEmpty())
                Fenster.MeldeHinweis(Hinweise.join(QStringLiteral("\n\n")));
        });
}

// Moves all results into an archive after a question, so the ranking file starts empty. It works
// on the whole file and ignores the selection.
void TPflege::SchliesseSchuljahr() {
    if (Arbeit || Fenster.Dateipfad().isEmpty())
        return;
    const std::string Datei = Fenster.Dateipfad().toStdString();
    // Worked out in advance only to name the archive in the question; the work takes the time anew
    // and reports the path it really used.
    const QString Archiv = QString::fromStdString(SchuljahrArchiv(Datei, Jetzt()));
    const QString Aufgaben =
        QString::fromStdString(ArchivierterAufgabenordner(Datei, Archiv.toStdString()));
    if (!Bestaetige(QStringLiteral("Das Schuljahr abschließen? Alle Ergebnisse kommen in das "
                                   "Archiv „%1“, das Aufgabenprotokoll in den Ordner „%3“, und "
                                   "„%2“ beginnt leer. Das Archiv lässt sich wie jede Rangliste "
                                   "öffnen. „Rückgängig“ nimmt den Abschluss zurück, solange im "
                                   "neuen Schuljahr noch nichts gespeichert wurde.")
                        .arg(Archiv, Fenster.Dateipfad(), Aufgaben)))
        return;
    // Carries the archive's path from the work to the lambda that runs after it, beside the empty
    // TPflegeergebnis. The work writes it before it ends and it is read only then, so it needs no
    // lock.
    auto Ziel = std::make_shared<std::string>();
    Fuehreaus(
        QStringLiteral("Das Schuljahr wird abgeschlossen"),
        [Datei, Ziel, Dezimal = Regional.Dezimaltrenner](const std::atomic<bool>& Abbruch) {
            *Ziel = fribo::SchliesseSchuljahr(Datei, Jetzt(), Dezimal, &Abbruch);
            return TPflegeergebnis{};
        },
        [this, Datei, Ziel](const TPflegeergebnis&) {
            // Taken back from the archive while the new year is empty; the steps before it
            // apply to the old file again after that.
            Verlauf.push_back(
                {TSchritt::SCHULJAHR, Datei, {}, QStringLiteral("Schuljahr abschließen"), *Ziel});
            Melde(QStringLiteral("Das Schuljahr ist abgeschlossen: Die Ergebnisse liegen in „%1“.")
                      .arg(QString::fromStdString(*Ziel)));
        });
}

} // namespace fribo
