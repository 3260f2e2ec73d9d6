#include "evaluation/tafel/tafelanbindung.h"

#include "evaluation/formauswertung.h"
#include "results/klassenvorgaben.h"
#include "widgets/nebenarbeit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <utility>

namespace fribo {

QString KlassennameBei(const QString& Ranglistenpfad) {
    if (Ranglistenpfad.isEmpty())
        return {};
    const TGeleseneVorgaben Gelesen =
        LiesKlassenvorgaben(VorgabendateiBei(Ranglistenpfad.toStdString()));
    if (Gelesen.Vorgaben.Klasse && !Gelesen.Vorgaben.Klasse->empty())
        return QString::fromStdString(*Gelesen.Vorgaben.Klasse);
    return QFileInfo(Ranglistenpfad).absoluteDir().dirName();
}

TTafelanbindung::TTafelanbindung(TFormAuswertung& Hauptfenster,
                                 const TRegionaleEinstellungen& Einstellungen,
                                 TFormTafel::TUhr NeueUhr)
    : QObject(&Hauptfenster), Fenster(Hauptfenster), Regional(Einstellungen),
      Uhr(std::move(NeueUhr)), Umschalten(new QAction(QStringLiteral("Klassentafel"), this)) {
    Umschalten->setObjectName(QStringLiteral("AktionKlassentafel"));
    Umschalten->setShortcut(QKeySequence(Qt::Key_F11));
    Umschalten->setShortcutContext(Qt::WindowShortcut);
    Fenster.BringeAktionenEin(TMenueplatz::Ansicht, {Umschalten});
    connect(Umschalten, &QAction::triggered, this, &TTafelanbindung::Zeige);
    connect(&Fenster, &TFormAuswertung::Geladen, this, &TTafelanbindung::NimmLadung);
    // The level filter: the table announces every new order or filter it shows.
    connect(&Fenster.Modell(), &TRanglistenModell::Geordnet, this, &TTafelanbindung::PruefeStufe);
    // The seconds and decimals come after the rows: the board shows them once they are there.
    connect(&Fenster.Modell(), &TRanglistenModell::ErgebnisangabenGesetzt, this, [this] {
        if (Form)
            Form->Aktualisiere(false);
    });
}

TTafelanbindung::~TTafelanbindung() = default;

TFormTafel& TTafelanbindung::Tafel() {
    if (!Form) {
        Form = std::make_unique<TFormTafel>(Regional, Uhr);
        connect(Form.get(), &TFormTafel::Verlassen, this, &TTafelanbindung::Verlasse);
        Datei = Fenster.Dateipfad();
        Form->SetzeStufe(Fenster.Modell().Stufenfilter());
        Form->SetzeErreichbar(Fenster.Ladefehlertext().isEmpty());
        Form->SetzeStand(Fenster.Stand());
        Form->SetzeQuelle([this] { return Fenster.Modell().Daten(); });
        Form->SetzeAngabenquelle([this] { return Fenster.Modell().Ergebnisangaben(); });
        LiesKlassenname();
    }
    return *Form;
}

void TTafelanbindung::Zeige() {
    TFormTafel& Form = Tafel();
    // Moves the board to the window's screen first, so that full screen takes effect there.
    if (const QScreen* Bildschirm = Fenster.screen())
        Form.setGeometry(Bildschirm->geometry());
    Form.showFullScreen();
    Form.raise();
    Form.activateWindow();
}

void TTafelanbindung::Verlasse() {
    if (Form)
        Form->hide();
    Fenster.show();
    Fenster.raise();
    Fenster.activateWindow();
}

void TTafelanbindung::NimmLadung() {
    if (!Form)
        return;
    // The window keeps its rows when a reload of its own fails, and says why; the time the
    // rows were read stays then.
    Form->SetzeErreichbar(Fenster.Ladefehlertext().isEmpty());
    Form->SetzeStand(Fenster.Stand());
    const bool AndereDatei = Fenster.Dateipfad() != Datei;
    Datei = Fenster.Dateipfad();
    Form->Aktualisiere(AndereDatei);
    // Read at every load: the teacher may have named the class meanwhile.
    LiesKlassenname();
}

void TTafelanbindung::LiesKlassenname() {
    Nebenbei(
        this, [Pfad = Datei] { return std::pair(Pfad, KlassennameBei(Pfad)); },
        [this](const std::pair<QString, QString>& Gelesen) {
            // An answer for a file shown before is no name of this one.
            if (Form && Gelesen.first == Datei)
                Form->SetzeKlasse(Gelesen.second);
        });
}

void TTafelanbindung::PruefeStufe() {
    // The signal also comes for a mere change of order; SetzeStufe returns early when the level is
    // the same.
    if (Form)
        Form->SetzeStufe(Fenster.Modell().Stufenfilter());
}

} // namespace fribo
