/*
 * Shows the class board as a title line, a table and a footer, sized from the widget's own
 * measurements. Changes of data, period, level or day end in Baue, which reads the source anew,
 * keeps the result in Letzte and hands it to the table, then renews title and footer. Auswahl says
 * what is wanted, Letzte.Auswahl what was built last; results are marked as new only when both
 * agree on a live reload. A hidden board just notes that it is outdated and catches up in
 * showEvent. A single-shot timer moves the day on and has to be planned again after each wake.
 */
#include "evaluation/tafel/formtafel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace fribo {

namespace {

const QString UNERREICHBAR = QStringLiteral("Die Rangliste ist gerade nicht erreichbar");

// Days since 1 January 1970 by the calendar date of Zeit, so 2 January 1970 is 1 at whatever time
// of day. DatumVon is the inverse; both must count from the same day.
TTag TagVon(const QDateTime& Zeit) {
    return QDate(1970, 1, 1).daysTo(Zeit.date());
}

QDate DatumVon(TTag Tag) {
    return QDate(1970, 1, 1).addDays(Tag);
}

// setPixelSize accepts only sizes above zero, hence the lower bound of 1.
void SetzeSchrift(QWidget* Ziel, int Pixel, bool Fett) {
    QFont Schrift = Ziel->font();
    Schrift.setPixelSize(std::max(1, Pixel));
    Schrift.setBold(Fett);
    Ziel->setFont(Schrift);
}

} // namespace

TFormTafel::TFormTafel(const TRegionaleEinstellungen& Einstellungen, TUhr NeueUhr, QWidget* Eltern)
    : QWidget(Eltern), Regional(Einstellungen),
      Uhr(NeueUhr ? std::move(NeueUhr) : TUhr([] { return QDateTime::currentDateTime(); })),
      Titel(new QLabel(this)), Zeitraumwahl(new QComboBox(this)),
      Initialenwahl(new QCheckBox(QStringLiteral("&Initialen"), this)),
      Tabelle(new TTafelansicht(Einstellungen, this)), Seitentext(new QLabel(this)),
      Hinweis(new QLabel(this)), Standtext(new QLabel(this)) {
    setObjectName(QStringLiteral("FormTafel"));
    setWindowTitle(QStringLiteral("Klassentafel – Fribo Auswertung"));
    setAccessibleName(QStringLiteral("Klassentafel"));
    setAutoFillBackground(true);

    Titel->setObjectName(QStringLiteral("Titel"));
    Zeitraumwahl->setObjectName(QStringLiteral("Zeitraum"));
    Zeitraumwahl->setAccessibleName(QStringLiteral("Zeitraum"));
    Zeitraumwahl->addItem(QStringLiteral("Heute"), static_cast<int>(TZeitraum::HEUTE));
    Zeitraumwahl->addItem(QStringLiteral("Diese Woche"), static_cast<int>(TZeitraum::WOCHE));
    Zeitraumwahl->addItem(QStringLiteral("Alle"), static_cast<int>(TZeitraum::ALLE));
    Zeitraumwahl->setFocusPolicy(Qt::StrongFocus);
    Initialenwahl->setObjectName(QStringLiteral("Initialen"));
    Initialenwahl->setAccessibleName(QStringLiteral("Namen als Initialen zeigen"));
    Initialenwahl->setToolTip(QStringLiteral("Namen als Initialen zeigen (Taste I)"));
    Initialenwahl->setFocusPolicy(Qt::StrongFocus);
    Seitentext->setObjectName(QStringLiteral("Seite"));
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    Standtext->setObjectName(QStringLiteral("Stand"));

    auto* Kopf = new QHBoxLayout;
    Kopf->addWidget(Titel, 1);
    Kopf->addWidget(Initialenwahl);
    Kopf->addWidget(Zeitraumwahl);
    auto* Fuss = new QHBoxLayout;
    Fuss->addWidget(Seitentext, 1);
    Fuss->addWidget(Hinweis);
    Fuss->addWidget(Standtext);
    auto* Spalte = new QVBoxLayout(this);
    Spalte->addLayout(Kopf);
    Spalte->addWidget(Tabelle, 1);
    Spalte->addLayout(Fuss);

    // Connected after the items are in: adding the first one already changes the current index and
    // would call SetzeZeitraum in the middle of construction.
    connect(Zeitraumwahl, &QComboBox::currentIndexChanged, this,
            [this] { SetzeZeitraum(static_cast<TZeitraum>(Zeitraumwahl->currentData().toInt())); });
    connect(Initialenwahl, &QCheckBox::toggled, this, &TFormTafel::SetzeInitialen);
    // The key toggles the box instead of calling SetzeInitialen, so that box and table cannot
    // disagree.
    connect(new QShortcut(QKeySequence(Qt::Key_I), this), &QShortcut::activated, Initialenwahl,
            &QCheckBox::toggle);
    connect(Tabelle, &TTafelansicht::ZeilenGeaendert, this, &TFormTafel::ZeigeFuss);
    for (const Qt::Key Taste : {Qt::Key_Escape, Qt::Key_F11})
        connect(new QShortcut(QKeySequence(Taste), this), &QShortcut::activated, this,
                &TFormTafel::Verlassen);

    // Wakes once, just after midnight; a timer this long may otherwise fire minutes early.
    Mitternacht.setSingleShot(true);
    Mitternacht.setTimerType(Qt::PreciseTimer);
    connect(&Mitternacht, &QTimer::timeout, this, &TFormTafel::PruefeTag);

    // Set before Skaliere, which writes the title and needs the day for it. No source is known
    // yet, so the Baue below makes an empty board.
    Auswahl.Heute = TagVon(Uhr());
    // An application filter sees the events of all objects, which is why eventFilter checks the
    // target too. Qt drops the filter when the board is destroyed.
    QCoreApplication::instance()->installEventFilter(this);
    WendeFarbenAn();
    Skaliere();
    Baue(false);
    PlaneMitternacht();
}

int TFormTafel::Schriftgroesse(QSize Groesse) {
    // A 1024 x 768 projector gets 32 pixels; taller screens grow more slowly, so that they
    // show more rows rather than only larger ones.
    const int Hoehe = Groesse.height();
    // Both branches give 32 at a height of 768, so the size does not jump there. At 1920 x 1080
    // the height gives 32 + 312 / 80 = 35 and the width allows 60, so it is 35; at 800 x 768 the
    // width decides with 25.
    const int NachHoehe = Hoehe <= 768 ? Hoehe / 24 : 32 + (Hoehe - 768) / 80;
    return std::max(12, std::min(NachHoehe, Groesse.width() / 32));
}

void TFormTafel::SetzeQuelle(TQuelle Neu) {
    Quelle = std::move(Neu);
    VergissTafel();
}

void TFormTafel::Aktualisiere(bool AndereDatei) {
    // Cleared before the visibility check; for a visible board it makes Baue(true) build without
    // comparing, so rows of another file are not marked.
    if (AndereDatei)
        HatTafel = false;
    if (!isVisible()) {
        // Worked out when the board is shown again; what arrived meanwhile is not new then.
        Veraltet = true;
        return;
    }
    Baue(true);
}

void TFormTafel::VergissTafel() {
    // Baue sets this again, so the next reload is compared with the board built here.
    HatTafel = false;
    Baue(false);
}

void TFormTafel::SetzeStufe(int Stufe) {
    if (Stufe == Auswahl.Stufe)
        return;
    Auswahl.Stufe = Stufe;
    Baue(false);
}

void TFormTafel::SetzeZeitraum(TZeitraum Zeitraum) {
    const int Index = Zeitraumwahl->findData(static_cast<int>(Zeitraum));
    // The nested call already stores the period and builds; back here the comparison below finds
    // it equal and returns, so the board is built once.
    if (Index != Zeitraumwahl->currentIndex())
        Zeitraumwahl->setCurrentIndex(Index); // comes back here
    if (Zeitraum == Auswahl.Zeitraum)
        return;
    Auswahl.Zeitraum = Zeitraum;
    Baue(false);
}

void TFormTafel::SetzeErreichbar(bool Neu) {
    Erreichbar = Neu;
    ZeigeFuss();
}

void TFormTafel::SetzeStand(QTime Gelesen) {
    Stand = Gelesen;
    ZeigeFuss();
}

void TFormTafel::PruefeTag() {
    if (TagVon(Uhr()) != Auswahl.Heute)
        Baue(false);
    // Planned again even when the day is unchanged: the timer is single-shot, and after an early
    // wake nothing else would call this at midnight.
    PlaneMitternacht();
}

void TFormTafel::SetzeKlasse(const QString& Name) {
    Klasse = Name;
    ZeigeKopf();
}

void TFormTafel::SetzeInitialen(bool Neu) {
    // The state itself lives in the table's model, where Initialen() reads it; the box merely
    // mirrors it.
    if (Initialenwahl->isChecked() != Neu)
        Initialenwahl->setChecked(Neu); // comes back here
    Tabelle->SetzeInitialen(Neu);
}

bool TFormTafel::Initialen() const {
    return Tabelle->Modell().Initialen();
}

void TFormTafel::PlaneMitternacht() {
    const QDateTime Jetzt = Uhr();
    // One second past midnight, so that the date has surely changed on waking.
    const QDateTime Naechster(Jetzt.date().addDays(1), QTime(0, 0, 1));
    // From 23:59:30 this gives 31 seconds. The lower bound keeps the timer from firing in a tight
    // loop. The upper one matters on a 25-hour day: planned just after midnight, it wakes an hour
    // early, PruefeTag finds the same date and plans the rest.
    const qint64 Bis = std::clamp<qint64>(Jetzt.msecsTo(Naechster), 1000, 24LL * 3600 * 1000);
    Mitternacht.start(static_cast<int>(Bis));
}

void TFormTafel::Baue(bool Lebendig) {
    // Renewed before the comparison below, so a reload that is the first after midnight does not
    // match Letzte.Auswahl and marks nothing.
    Auswahl.Heute = TagVon(Uhr());
    const TRanglistendaten* Daten = Quelle ? Quelle() : nullptr;
    // Marks only against a board of the same data source, period, level and day.
    const bool Vergleichbar = Lebendig && HatTafel && Letzte.Auswahl == Auswahl;
    TTafel Neu;
    // Without data the board has no rows but still carries its selection, which the next
    // comparison needs.
    Neu.Auswahl = Auswahl;
    if (Daten)
        Neu = BaueTafel(*Daten, Auswahl, Vergleichbar ? &Letzte : nullptr,
                        Angabenquelle ? Angabenquelle() : nullptr);
    // Replaced only now, because BaueTafel may have read the previous board through the pointer.
    Letzte = std::move(Neu);
    HatTafel = true;
    Veraltet = false;
    Tabelle->ZeigeTafel(Letzte, Vergleichbar);
    ZeigeKopf();
    ZeigeFuss();
}

void TFormTafel::ZeigeKopf() {
    const QDate Heute = DatumVon(Auswahl.Heute);
    QString Text;
    QString Leer;
    switch (Auswahl.Zeitraum) {
    case TZeitraum::HEUTE:
        Text = QStringLiteral("Rechenwettbewerb – heute, %1")
                   .arg(Heute.toString(QStringLiteral("dd.MM.yyyy")));
        Leer = QStringLiteral("Heute gibt es noch kein Ergebnis");
        break;
    case TZeitraum::WOCHE: {
        // Bis is the day after the last one, hence the - 1 in the title: a range with Von on the
        // 20th and Bis on the 27th is shown as 20 to 26.
        const TTagesbereich Woche = BereichVon(TZeitraum::WOCHE, Auswahl.Heute);
        Text = QStringLiteral("Rechenwettbewerb – diese Woche, %1–%2")
                   .arg(DatumVon(Woche.Von).toString(QStringLiteral("dd.MM.")),
                        DatumVon(Woche.Bis - 1).toString(QStringLiteral("dd.MM.yyyy")));
        Leer = QStringLiteral("In dieser Woche gibt es noch kein Ergebnis");
        break;
    }
    case TZeitraum::ALLE:
        Text = QStringLiteral("Rechenwettbewerb – alle Ergebnisse");
        Leer = QStringLiteral("Es gibt noch kein Ergebnis");
        break;
    }
    if (Auswahl.Stufe != 0)
        Leer += QStringLiteral(" auf Stufe %1").arg(Auswahl.Stufe);
    // Relies on each text above starting with this word: "Rechenwettbewerb – alle Ergebnisse"
    // becomes "Rechenwettbewerb der Klasse 4a – alle Ergebnisse". The dates are filled in by then,
    // so a percent sign in the class name is not taken for a placeholder.
    if (!Klasse.isEmpty())
        Text.replace(0, QStringLiteral("Rechenwettbewerb").size(),
                     QStringLiteral("Rechenwettbewerb der Klasse %1").arg(Klasse));
    Titel->setText(Text);
    // The full stop is added first, so the comparison is with the finished sentence and an
    // unchanged text is not set again.
    if (Leer += QLatin1Char('.'); Leer != Tabelle->Leertext())
        Tabelle->SetzeLeertext(Leer);
    // The title shrinks rather than push the period's choice off the screen.
    const int Platz =
        std::max(1, width() - Zeitraumwahl->sizeHint().width() - Initialenwahl->sizeHint().width() -
                        4 * layout()->contentsMargins().left());
    // Starts from the full size each time, 36 for rows of 32, so the title grows back when there
    // is room. It is measured in bold, as it is drawn; if nothing fits, it stays at 10.
    int Pixel = Schriftgroesse(size()) * 9 / 8;
    QFont Schrift = Titel->font();
    Schrift.setBold(true);
    for (; Pixel > 10; --Pixel) {
        Schrift.setPixelSize(Pixel);
        if (QFontMetrics(Schrift).horizontalAdvance(Text) <= Platz)
            break;
    }
    SetzeSchrift(Titel, Pixel, true);
}

void TFormTafel::ZeigeFuss() {
    const int Seiten = Tabelle->Seiten();
    // Seite() counts from 0, the text from 1; a single page needs no number.
    Seitentext->setText(
        Seiten > 1 ? QStringLiteral("Seite %1 von %2").arg(Tabelle->Seite() + 1).arg(Seiten)
                   : QString());
    Hinweis->setText(Erreichbar ? QString() : UNERREICHBAR);
    QString Text;
    if (Auswahl.Stufe != 0)
        Text = QStringLiteral("Stufe %1").arg(Auswahl.Stufe);
    if (Stand.isValid()) {
        if (!Text.isEmpty())
            Text += QStringLiteral(" · ");
        Text += QStringLiteral("Stand: %1").arg(Stand.toString(QStringLiteral("HH:mm:ss")));
    }
    Standtext->setText(Text);
}

// The order counts: ZeigeKopf works out the title's room from the margins and from the size hints
// of period box and initials box, so their fonts must be set before it. Rows of 32 pixels give
// side margins of 16, a spacing of 8 and small texts of 20.
void TFormTafel::Skaliere() {
    const int Pixel = Schriftgroesse(size());
    const int Rand = std::max(4, Pixel / 2);
    layout()->setContentsMargins(Rand, Rand / 2, Rand, Rand / 2);
    layout()->setSpacing(Rand / 2);
    Tabelle->SetzeSchrift(Pixel);
    SetzeSchrift(Zeitraumwahl, Pixel * 5 / 8, false);
    SetzeSchrift(Initialenwahl, Pixel * 5 / 8, false);
    for (QLabel* Zeile : {Seitentext, Hinweis, Standtext})
        SetzeSchrift(Zeile, Pixel * 5 / 8, Zeile == Hinweis || Zeile == Seitentext);
    Tabelle->SetzeFarben(TTafelfarben::Fuer(palette().color(QPalette::Window).lightness() < 128));
    ZeigeKopf();
    ZeigeFuss();
}

void TFormTafel::WendeFarbenAn() {
    // Asks the application's palette, not the board's own: that one is overwritten below and would
    // no longer tell when the desktop changes.
    const bool Dunkel = QApplication::palette().color(QPalette::Window).lightness() < 128;
    const TTafelfarben Farben = TTafelfarben::Fuer(Dunkel);
    QPalette Palette = QApplication::palette();
    Palette.setColor(QPalette::Window, Farben.Hintergrund);
    Palette.setColor(QPalette::WindowText, Farben.Text);
    setPalette(Palette);
    // The notice gets a palette of its own, because its text colour differs from the one the other
    // labels inherit.
    QPalette Warnung = Palette;
    Warnung.setColor(QPalette::WindowText, Farben.Warnung);
    Hinweis->setPalette(Warnung);
    Tabelle->SetzeFarben(Farben);
}

void TFormTafel::resizeEvent(QResizeEvent* Ereignis) {
    QWidget::resizeEvent(Ereignis);
    Skaliere();
}

void TFormTafel::showEvent(QShowEvent* Ereignis) {
    QWidget::showEvent(Ereignis);
    // Also catches a day that passed without the timer having run yet. Built without comparison,
    // so nothing is marked on return.
    if (Veraltet || TagVon(Uhr()) != Auswahl.Heute)
        VergissTafel();
}

bool TFormTafel::eventFilter(QObject* Ziel, QEvent* Ereignis) {
    // The desktop switched between light and dark: the application hears of it first.
    if (Ereignis->type() == QEvent::ApplicationPaletteChange &&
        Ziel == QCoreApplication::instance())
        WendeFarbenAn();
    // The base class returns false, so the event still reaches the object it was meant for.
    return QWidget::eventFilter(Ziel, Ereignis);
}

} // namespace fribo
