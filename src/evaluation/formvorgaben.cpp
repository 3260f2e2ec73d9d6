/*
 * Edits the class's settings file without blocking the window. The constructor fills the controls'
 * choices and starts Lies, which reads the file through Nebenbei and then shows its state.
 * Speichere takes the controls' values with Eingaben and writes them, provided the file still
 * holds what was last read into Gezeigt; after a failure it reads the file again and keeps the
 * inputs. Lesend and Schreibend mark the two kinds of work, and while either is set the controls
 * are disabled.
 */
#include "evaluation/formvorgaben.h"

#include "support/fehler.h"
#include "ui_formvorgaben.h"
#include "widgets/nebenarbeit.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

namespace fribo {

namespace {

// Added without data, so currentData gives an invalid QVariant; that is how an unset setting is
// told from a chosen one.
const QString KEINE_VORGABE = QStringLiteral("keine Vorgabe");

void FuelleZahlen(QComboBox& Liste, int Von, int Bis) {
    Liste.addItem(KEINE_VORGABE);
    // Both ends belong to the range. The number is stored as an int beside its text, for Waehle to
    // find and Zahl to read.
    for (int Zahl = Von; Zahl <= Bis; ++Zahl)
        Liste.addItem(QString::number(Zahl), Zahl);
}

template <std::size_t N>
void FuelleWoerter(QComboBox& Liste, const std::array<const char*, N>& Woerter) {
    Liste.addItem(KEINE_VORGABE);
    for (const char* Wort : Woerter)
        Liste.addItem(QString::fromUtf8(Wort), QString::fromUtf8(Wort));
}

// Selects the entry holding Wert, or "keine Vorgabe" for none.
void Waehle(QComboBox& Liste, const QVariant& Wert) {
    // findData gives -1 for a value that is not on the list; max turns that into entry 0, "keine
    // Vorgabe".
    Liste.setCurrentIndex(Wert.isValid() ? std::max(0, Liste.findData(Wert)) : 0);
}

// Gives the value in the type the list entries store, so that findData can match it: text becomes
// a QString, numbers and bools stay what they are. An unset field becomes an invalid QVariant.
template <class T> QVariant AlsWert(const std::optional<T>& Feld) {
    if (!Feld)
        return {};
    if constexpr (std::is_same_v<T, std::string>)
        return QString::fromStdString(*Feld);
    else
        return QVariant::fromValue(*Feld);
}

std::optional<int> Zahl(const QComboBox& Liste) {
    const QVariant Wert = Liste.currentData();
    return Wert.isValid() ? std::optional<int>(Wert.toInt()) : std::nullopt;
}

std::optional<std::string> Wort(const QComboBox& Liste) {
    const QVariant Wert = Liste.currentData();
    return Wert.isValid() ? std::optional<std::string>(Wert.toString().toStdString())
                          : std::nullopt;
}

QString Genannt(const QString& Pfad) {
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(Pfad));
}

} // namespace

QString BeschreibeVorgaben(const TKlassenvorgaben& V) {
    QStringList Teile;
    if (V.Stufe)
        Teile << QStringLiteral("Stufe %1").arg(*V.Stufe);
    if (V.Sekunden)
        Teile << QStringLiteral("%1 Sekunden pro Rechnung").arg(*V.Sekunden);
    // The condition asks whether the setting exists, the dereference what it is: a stored false is
    // still named, as "ohne Kommazahlen".
    if (V.Kommazahlen)
        Teile << (*V.Kommazahlen ? QStringLiteral("mit Kommazahlen")
                                 : QStringLiteral("ohne Kommazahlen"));
    if (V.Modus)
        Teile << QString::fromStdString(*V.Modus);
    if (V.Minuten)
        Teile << (*V.Minuten == 1 ? QStringLiteral("1 Minute Training")
                                  : QStringLiteral("%1 Minuten Training").arg(*V.Minuten));
    if (V.Art)
        Teile << QString::fromStdString(*V.Art);
    if (V.Gesperrt)
        Teile << (*V.Gesperrt ? QStringLiteral("für Schüler gesperrt")
                              : QStringLiteral("für Schüler änderbar"));
    if (V.Klasse)
        Teile << QStringLiteral("Klasse \"%1\"").arg(QString::fromStdString(*V.Klasse));
    return Teile.join(QStringLiteral(", "));
}

TFormVorgaben::TFormVorgaben(const QString& Ranglistenpfad, QWidget* Eltern)
    : QDialog(Eltern), ui(std::make_unique<::Ui::TFormVorgaben>()),
      Pfad(QString::fromStdString(VorgabendateiBei(Ranglistenpfad.toStdString()))) {
    ui->setupUi(this);
    ui->LabelDatei->setText(
        QStringLiteral("Die Vorgaben gelten für jeden, der Fribo mit der Rangliste %1 startet. "
                       "Sie stehen in %2.")
            .arg(Genannt(Ranglistenpfad), Genannt(Pfad)));
    // The lists must be filled before a read finishes, because SetzeEingaben can select just those
    // values that are already entries.
    FuelleZahlen(*ui->ComboStufe, VORGABE_STUFE_MIN, VORGABE_STUFE_MAX);
    FuelleZahlen(*ui->ComboSekunden, VORGABE_SEKUNDEN_MIN, VORGABE_SEKUNDEN_MAX);
    ui->ComboKommazahlen->addItem(KEINE_VORGABE);
    ui->ComboKommazahlen->addItem(QStringLiteral("ja"), true);
    ui->ComboKommazahlen->addItem(QStringLiteral("nein"), false);
    FuelleWoerter(*ui->ComboModus, VORGABE_MODI);
    FuelleZahlen(*ui->ComboMinuten, VORGABE_MINUTEN_MIN, VORGABE_MINUTEN_MAX);
    FuelleWoerter(*ui->ComboArt, VORGABE_ARTEN);
    // What the file can hold: no control characters, at most so many characters.
    ui->EditKlasse->setMaxLength(static_cast<int>(VORGABE_KLASSE_HOECHSTLAENGE));
    ui->EditKlasse->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\x{0}-\\x{1f}\\x{7f}]*")), ui->EditKlasse));
    ui->Knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Speichern"));
    ui->Knoepfe->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("Speichern"));
    ui->Knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    ui->Knoepfe->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Abbrechen"));

    // accept is virtual, so this connection arrives at the override below, which saves first and
    // does not close at once.
    connect(ui->Knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->Knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Clears the controls and leaves the file alone until "Speichern" is pressed.
    connect(ui->ButtonKeineVorgaben, &QPushButton::clicked, this,
            [this] { SetzeEingaben(TKlassenvorgaben{}); });
    Lies(true);
}

TFormVorgaben::~TFormVorgaben() = default;

TKlassenvorgaben TFormVorgaben::Eingaben() const {
    TKlassenvorgaben V;
    V.Stufe = Zahl(*ui->ComboStufe);
    V.Sekunden = Zahl(*ui->ComboSekunden);
    if (const QVariant Wert = ui->ComboKommazahlen->currentData(); Wert.isValid())
        V.Kommazahlen = Wert.toBool();
    V.Modus = Wort(*ui->ComboModus);
    V.Minuten = Zahl(*ui->ComboMinuten);
    V.Art = Wort(*ui->ComboArt);
    // An unticked box leaves Gesperrt unset instead of storing false; SetzeEingaben in turn shows
    // both unset and false as unticked.
    if (ui->CheckGesperrt->isChecked())
        V.Gesperrt = true;
    // The file's own rules for the name, with its message for one they refuse.
    if (const QString Klasse = ui->EditKlasse->text().trimmed(); !Klasse.isEmpty())
        WendeZuweisungenAn(V, {"klasse=" + Klasse.toStdString()});
    return V;
}

// Sets every control, including those whose setting is missing, so nothing of an earlier state
// remains.
void TFormVorgaben::SetzeEingaben(const TKlassenvorgaben& V) {
    Waehle(*ui->ComboStufe, AlsWert(V.Stufe));
    Waehle(*ui->ComboSekunden, AlsWert(V.Sekunden));
    Waehle(*ui->ComboKommazahlen, AlsWert(V.Kommazahlen));
    Waehle(*ui->ComboModus, AlsWert(V.Modus));
    Waehle(*ui->ComboMinuten, AlsWert(V.Minuten));
    Waehle(*ui->ComboArt, AlsWert(V.Art));
    ui->CheckGesperrt->setChecked(V.Gesperrt.value_or(false));
    ui->EditKlasse->setText(V.Klasse ? QString::fromStdString(*V.Klasse) : QString());
}

// After a failed write this runs with Uebernehmen false: the state line and Gezeigt are renewed,
// but what the teacher entered stays in the controls.
void TFormVorgaben::Lies(bool Uebernehmen) {
    Lesend = true;
    if (Uebernehmen)
        ui->LabelStand->setText(QStringLiteral("Die Vorgaben werden gelesen …"));
    AktualisiereKnoepfe();
    // The work gets its own copy of the path and touches no member; the members change in the
    // function that receives the result.
    Nebenbei(
        this, [Datei = Pfad.toStdString()] { return LiesKlassenvorgaben(Datei); },
        [this, Uebernehmen](const TGeleseneVorgaben& Stand) {
            Lesend = false;
            // Renewed whether or not the controls take the settings over, since the next write
            // compares the file with this.
            Gezeigt = Stand.Vorgaben;
            if (Uebernehmen)
                SetzeEingaben(Stand.Vorgaben);
            ZeigeStand(Stand);
            AktualisiereKnoepfe();
            emit Gelesen();
        });
}

void TFormVorgaben::ZeigeStand(const TGeleseneVorgaben& Stand) {
    QString Text;
    // When the file's content was discarded, the line must not claim that there are no settings;
    // then just the problems are shown.
    if (!Stand.Verworfen) {
        const QString Gesetzt = BeschreibeVorgaben(Stand.Vorgaben);
        Text = Gesetzt.isEmpty()
                   ? QStringLiteral("Die Klasse hat jetzt keine Vorgaben: jeder Schüler wählt "
                                    "selbst.")
                   : QStringLiteral("Jetzt vorgegeben: %1.").arg(Gesetzt);
    }
    if (!Stand.Probleme.empty()) {
        if (!Text.isEmpty())
            Text += QLatin1Char('\n');
        Text += QString::fromStdString(Stand.Meldung());
    }
    ui->LabelStand->setText(Text);
    ui->LabelStand->setAccessibleDescription(Text);
}

// Has to follow a change of Lesend or Schreibend while the dialog stays open, as the controls do
// not watch the flags.
void TFormVorgaben::AktualisiereKnoepfe() {
    ui->Felder->setEnabled(!Beschaeftigt());
    ui->ButtonKeineVorgaben->setEnabled(!Beschaeftigt());
    ui->Knoepfe->button(QDialogButtonBox::Ok)->setEnabled(!Beschaeftigt());
}

void TFormVorgaben::accept() {
    FuehreAbgesichertAus([this] { Speichere(); });
}

void TFormVorgaben::Speichere() {
    // Stops a second save, or one during a read, when accept is called by other means than the
    // disabled button.
    if (Beschaeftigt())
        return;
    const TKlassenvorgaben Neu = Eingaben(); // a name the file refuses is shown; nothing runs
    // Set after Eingaben has returned: if that throws, no work is started that would clear the
    // flag again, and the dialog would stay disabled.
    Schreibend = true;
    AktualisiereKnoepfe();
    // Applied to what the file holds at that moment: when that is no longer what the dialog
    // showed (another teacher, the command line), nothing is written and the dialog shows the
    // new state, so a second "Speichern" writes over it knowingly.
    Nebenbei(
        this,
        [Datei = Pfad.toStdString(), Gezeigt = Gezeigt, Neu] {
            // The comparison and the change happen in the same call, on the settings it passes in.
            // If the dialog showed level 2 and the file now says level 3, this throws before
            // assigning.
            AendereKlassenvorgaben(Datei, [&](TKlassenvorgaben& Vorgaben) {
                if (Vorgaben != Gezeigt)
                    throw TFehler("Die Vorgaben der Klasse " + InAnfuehrung(Datei) +
                                  " wurden geändert, während dieses Fenster offen war, und sind "
                                  "nicht gespeichert. Oben steht jetzt, was die Datei enthält; "
                                  "\"Speichern\" schreibt Ihre Eingaben darüber.");
                // Replaces the settings as a whole, so whatever is unset in the controls is unset
                // afterwards.
                Vorgaben = Neu;
            });
        },
        [this] {
            Schreibend = false;
            // Calls the base class by name; a plain accept() would start another save instead of
            // closing.
            QDialog::accept();
        },
        [this](const std::exception_ptr& Fehler) {
            Schreibend = false;
            // Sets Lesend at once, so the controls stay disabled until the new state is read. A
            // second save then compares against that state.
            Lies(false);
            TAnwendung::MeldeFehler(MeldungVon(Fehler));
        });
}

} // namespace fribo
