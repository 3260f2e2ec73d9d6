/*
 * Follows the task record of the ranking file open in the main window and passes its count on to
 * the view, the table and the pupil's page. Opening another file resets the state in NimmLadung
 * and reads at once, while a change on disk reaches the same Lies through the watcher and the
 * Nachlesen timer. Lies works on copies beside the window, and NimmLesung takes the result over if
 * its path is still the one in Datei. Liest and NochEinmal keep reads from overlapping, and
 * Gezaehlt stays null until a read of the current file has finished.
 */
#include "evaluation/aufgaben/aufgabenanbindung.h"

#include "evaluation/formauswertung.h"
#include "results/aufgabenordner.h"
#include "widgets/abgesichert.h"
#include "widgets/nebenarbeit.h"

#include <QAction>
#include <QDir>
#include <QLocale>
#include <QThread>

#include <algorithm>

#include <ctime>

namespace fribo {

namespace {

// How long the change signals of a burst of saves are collected before the record is read.
constexpr int NACHLESEN_MS = 300;

} // namespace

TAufgabenanbindung::TAufgabenanbindung(TFormAuswertung& Hauptfenster,
                                       const TRegionaleEinstellungen& Einstellungen,
                                       TFormAufgaben::TUhr NeueUhr, int WaechterMs)
    : QObject(&Hauptfenster), Fenster(Hauptfenster), Regional(Einstellungen),
      Uhr(std::move(NeueUhr)), Oeffnen(new QAction(QStringLiteral("Aufgaben"), this)),
      Waechter(WaechterMs, true, this) {
    // An empty clock is replaced here, so UebtNoch and the view can call Uhr without a check.
    if (!Uhr)
        Uhr = [] { return QDate::currentDate(); };
    Oeffnen->setObjectName(QStringLiteral("AktionAufgaben"));
    Oeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    Fenster.BringeAktionenEin(TMenueplatz::Ansicht, {Oeffnen});
    Nachlesen.setSingleShot(true);
    Nachlesen.setInterval(NACHLESEN_MS);
    connect(Oeffnen, &QAction::triggered, this, Abgesichert([this] { Zeige(); }));
    // NimmLadung has to come first: for another file it drops the old count, so the new rows get
    // no figures from the previous record. When the same file is loaded again the count stays and
    // is applied to the fresh rows.
    connect(&Fenster, &TFormAuswertung::Geladen, this, Abgesichert([this] {
        NimmLadung();
        BerechneErgebnisangaben();
    }));
    // Starting a running timer restarts it, so the read begins 300 ms after the last signal of a
    // burst, not after the first.
    connect(&Waechter, &TDateiwaechter::Geaendert, &Nachlesen, qOverload<>(&QTimer::start));
    connect(&Nachlesen, &QTimer::timeout, this, Abgesichert([this] { Lies(); }));
}

TAufgabenanbindung::~TAufgabenanbindung() = default;

TFormAufgaben& TAufgabenanbindung::Ansicht() {
    if (!Form) {
        Form = std::make_unique<TFormAufgaben>(Uhr, &Fenster);
        // A read may have finished before the view existed; its count is handed over here.
        // Otherwise NimmLesung delivers it later.
        if (Gezaehlt)
            Form->SetzeStatistik(Gezaehlt, Standtext());
        BenenneAnsicht();
    }
    return *Form;
}

void TAufgabenanbindung::BenenneAnsicht() {
    Form->setWindowTitle(
        Datei.isEmpty() ? QStringLiteral("Aufgaben")
                        : QStringLiteral("Aufgaben – %1").arg(QDir::toNativeSeparators(Datei)));
}

void TAufgabenanbindung::Zeige() {
    TFormAufgaben& Ansicht = this->Ansicht();
    Ansicht.show();
    Ansicht.raise();
    Ansicht.activateWindow();
}

void TAufgabenanbindung::NimmLadung() {
    // Only another file: the record of the same one is followed by its own watch.
    if (Fenster.Dateipfad() == Datei)
        return;
    Datei = Fenster.Dateipfad();
    Gezaehlt.reset();
    Dateien = 0;
    Meldungen.clear();
    if (Form) {
        Form->SetzeStatistik(nullptr, QStringLiteral("Das Aufgabenprotokoll wird gelesen …"));
        BenenneAnsicht();
    }
    // Without an open file the watcher gets an empty path, and Lies returns at once for the same
    // reason.
    Waechter.Beobachte(Datei.isEmpty()
                           ? QString()
                           : QString::fromStdString(AufgabenordnerVon(Datei.toStdString())));
    Lies();
}

// Runs at most one read at a time. Several requests during a read merge into one further read,
// which NimmLesung starts.
void TAufgabenanbindung::Lies() {
    if (Datei.isEmpty())
        return;
    if (Liest) {
        NochEinmal = true; // once the running read is done
        return;
    }
    Liest = true;
    NochEinmal = false;
    Nebenbei(
        this,
        [Pfad = Datei, Regional = Regional] {
            TLesung Lesung;
            Lesung.Pfad = Pfad;
            const std::string Ranglistenpfad = Pfad.toStdString();
            // The folder's state before its files are read: a save meanwhile is read again.
            LiesKennung(AufgabenordnerVon(Ranglistenpfad), Lesung.Kennung);
            // Every file of the record through the storage layer, counted side by side.
            TDateizaehlung Zaehlung = TAufgabenstatistik::ZaehleDateien(
                AufgabendateienVon(Ranglistenpfad),
                [](const std::string& Datei) -> std::optional<std::string> {
                    bool Vorhanden = false;
                    std::string Inhalt = LiesDatei(Datei, Aufgabenart(), Vorhanden);
                    // A file that is gone by now yields nothing and is skipped without a message,
                    // whereas an exception from the read becomes one of the Meldungen.
                    if (!Vorhanden)
                        return std::nullopt;
                    return Inhalt;
                },
                TDatumsformate(Regional), std::max(1, QThread::idealThreadCount()));
            Lesung.Dateien = Zaehlung.Dateien;
            for (const std::string& Meldung : Zaehlung.Meldungen)
                Lesung.Meldungen << QString::fromStdString(Meldung);
            Lesung.Statistik =
                std::make_shared<const TAufgabenstatistik>(std::move(Zaehlung.Statistik));
            return Lesung;
        },
        [this](const TLesung& Lesung) { NimmLesung(Lesung); },
        [this](const std::exception_ptr& Fehler) {
            // A failed read must release the flag too, or each later call of Lies would just set
            // NochEinmal and return.
            Liest = false;
            std::rethrow_exception(Fehler);
        });
}

// Takes over a finished read. If B was opened while A was being read, A's result fails the path
// test and is dropped, and the last condition starts the read of B.
void TAufgabenanbindung::NimmLesung(const TLesung& Lesung) {
    Liest = false;
    if (Lesung.Pfad == Datei) {
        Gezaehlt = Lesung.Statistik;
        Dateien = Lesung.Dateien;
        Meldungen = Lesung.Meldungen;
        Waechter.Geladen(Lesung.Kennung);
        if (Form)
            Form->SetzeStatistik(Gezaehlt, Standtext());
        BerechneErgebnisangaben();
        emit Gelesen();
    }
    if (NochEinmal || Lesung.Pfad != Datei)
        Lies();
}

// Needs both the rows and the count, which arrive in either order; it is therefore called after a
// load and after a read, and returns while one of them is missing.
void TAufgabenanbindung::BerechneErgebnisangaben() {
    std::shared_ptr<const TRanglistendaten> Daten = Fenster.Modell().GeteilteDaten();
    if (!Daten || !Gezaehlt)
        return;
    // The captured shared pointers keep rows and count alive even if the window replaces both
    // before the work is done.
    Nebenbei(
        this,
        [Daten = std::move(Daten), Statistik = Gezaehlt] {
            return std::make_shared<const TErgebnisangaben>(
                Daten, [&Statistik](const TErgebnisangaben::TBesuch& Besuch) {
                    Statistik->FuerJedeUebung(Besuch);
                });
        },
        // Figures for rows replaced meanwhile are dropped by the table.
        [this](std::shared_ptr<const TErgebnisangaben> Angaben) {
            Fenster.SetzeErgebnisangaben(std::move(Angaben));
        });
}

QString TAufgabenanbindung::Standtext() const {
    const QString Ordner =
        QDir::toNativeSeparators(QString::fromStdString(AufgabenordnerVon(Datei.toStdString())));
    // No files but some messages means that reading failed, so that case goes on to the full text,
    // where the messages are listed.
    if (!Gezaehlt || (Dateien == 0 && Meldungen.isEmpty()))
        return QStringLiteral("Zu dieser Rangliste gibt es noch kein Aufgabenprotokoll (\"%1\").")
            .arg(Ordner);
    const QLocale Sprache;
    // The four values go in with one arg call, so a "%1" within the folder's name is not taken for
    // a placeholder.
    QString Text = QStringLiteral("%1 Aufgaben von %2 Schülern aus %3 Dateien in \"%4\"")
                       .arg(Sprache.toString(static_cast<qulonglong>(Gezaehlt->Zeilen())),
                            Sprache.toString(static_cast<qulonglong>(Gezaehlt->Namen().size())),
                            Sprache.toString(static_cast<qulonglong>(Dateien)), Ordner);
    if (Gezaehlt->Beschaedigt() > 0)
        Text += QStringLiteral(", %1 beschädigte Zeilen übergangen")
                    .arg(Sprache.toString(static_cast<qulonglong>(Gezaehlt->Beschaedigt())));
    Text += QStringLiteral(".");
    for (const QString& Meldung : Meldungen)
        Text += QLatin1Char('\n') + Meldung;
    return Text;
}

// An empty list differs from nothing: the pupil is in the record, but no task is in the box.
std::optional<QStringList> TAufgabenanbindung::UebtNoch(const QString& Name) const {
    if (!Gezaehlt)
        return std::nullopt;
    const int Schueler = Gezaehlt->FindeSchueler(Name.toStdString());
    if (Schueler < 0)
        return std::nullopt;
    const QDate Heute = Uhr();
    // std::tm counts years from 1900 and months from 0, so 5 March 2024 becomes 124, 2, 5. Noon
    // lies far from both ends of the day, so a shift of an hour would not change the date.
    std::tm Zeit{};
    Zeit.tm_year = Heute.year() - 1900;
    Zeit.tm_mon = Heute.month() - 1;
    Zeit.tm_mday = Heute.day();
    Zeit.tm_hour = 12;
    const std::int64_t Jetzt = WandleInSekunden(Zeit);
    QStringList Liste;
    for (const TUebungsaufgabe& Aufgabe :
         Gezaehlt->Fehlerbox(Schueler, Jetzt, TDatumsformate(Regional)))
        Liste << QString::fromStdString(
            SchreibeAufgabe({Aufgabe.Operator, Aufgabe.Zahl1, Aufgabe.Zahl2}));
    return Liste;
}

} // namespace fribo
