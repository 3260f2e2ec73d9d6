#include "evaluation/tafel/tafelanbindung.h"

#include "evaluation/formauswertung.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace fribo {

TTafelanbindung::TTafelanbindung(TFormAuswertung& Hauptfenster,
                                 const TRegionaleEinstellungen& Regional, TFormTafel::TUhr Uhr)
    : QObject(&Hauptfenster), Fenster(Hauptfenster),
      Form(std::make_unique<TFormTafel>(Regional, std::move(Uhr))),
      Umschalten(new QAction(QStringLiteral("Klassentafel"), this)) {
    Umschalten->setObjectName(QStringLiteral("AktionKlassentafel"));
    Umschalten->setShortcut(QKeySequence(Qt::Key_F11));
    Umschalten->setShortcutContext(Qt::WindowShortcut);
    QMenu* Ansicht = Fenster.findChild<QMenu*>(QStringLiteral("MenueAnsicht"));
    if (!Ansicht) {
        Ansicht = Fenster.menuBar()->addMenu(QStringLiteral("&Ansicht"));
        Ansicht->setObjectName(QStringLiteral("MenueAnsicht"));
    }
    Ansicht->addAction(Umschalten);
    connect(Umschalten, &QAction::triggered, this, &TTafelanbindung::Zeige);
    connect(Form.get(), &TFormTafel::Verlassen, this, &TTafelanbindung::Verlasse);

    Form->SetzeQuelle([this] { return Fenster.Modell().Daten(); });
    connect(&Fenster, &TFormAuswertung::Geladen, this, &TTafelanbindung::NimmLadung);
    // The level filter: the table announces every new order or filter it shows.
    connect(&Fenster.Modell(), &TRanglistenModell::Geordnet, this, &TTafelanbindung::PruefeStufe);
    PruefeStufe();
}

TTafelanbindung::~TTafelanbindung() = default;

void TTafelanbindung::Zeige() {
    if (const QScreen* Bildschirm = Fenster.screen())
        Form->setGeometry(Bildschirm->geometry());
    Form->showFullScreen();
    Form->raise();
    Form->activateWindow();
}

void TTafelanbindung::Verlasse() {
    Form->hide();
    Fenster.show();
    Fenster.raise();
    Fenster.activateWindow();
}

void TTafelanbindung::NimmLadung() {
    // The window keeps its rows when a reload of its own fails, and says why.
    Form->SetzeErreichbar(Fenster.Ladefehlertext().isEmpty());
    const bool AndereDatei = Fenster.Dateipfad() != Datei;
    Datei = Fenster.Dateipfad();
    Form->Aktualisiere(AndereDatei);
}

void TTafelanbindung::PruefeStufe() {
    Form->SetzeStufe(Fenster.Modell().Stufenfilter());
}

} // namespace fribo
