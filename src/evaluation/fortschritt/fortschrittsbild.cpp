/*
 * Puts the chart's data into German sentences and lets mouse and keyboard pick single points of
 * it. Zeige hands the data to Inhalt and keeps the description of the whole chart; painting, hit
 * test and tooltips then read from Inhalt. Keys that move the choice go through Waehle, which
 * changes the ring, the accessible description and the tooltip together, whereas hovering only
 * looks up a text and leaves the choice alone.
 */
#include "evaluation/fortschritt/fortschrittsbild.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include <algorithm>

namespace fribo {

namespace {

QString Tag(const TErgebniszeile& Ergebnis) {
    return AlsDatumZeit(Ergebnis.Zeitpunkt).toString(QStringLiteral("dd.MM.yyyy"));
}

// "Stufe 3", "den Stufen 2 und 4", "den Stufen 1, 2 und 3".
QString Stufentext(const std::vector<int>& Stufen) {
    if (Stufen.size() == 1)
        return QStringLiteral("Stufe %1").arg(Stufen.front());
    QStringList Zahlen;
    for (const int Stufe : Stufen)
        Zahlen << QString::number(Stufe);
    // Levels 1, 2 and 3 leave "1, 2" in Zahlen and "3" here. Stufen must not be empty;
    // BerechneFortschritt adds a level for each point, and the caller returns early when there are
    // no points.
    const QString Letzte = Zahlen.takeLast();
    return QStringLiteral("den Stufen %1 und %2").arg(Zahlen.join(QStringLiteral(", ")), Letzte);
}

} // namespace

QString BeschreibeFortschritt(const QString& Name, const TFortschrittsdaten& Daten) {
    // Past this check front(), back() and the index Bester can be used; a negative Bester would
    // become a huge index in the cast below.
    if (Daten.Punkte.empty() || Daten.Bester < 0)
        return QStringLiteral("Kein Ergebnis von %1 ist eingezeichnet.").arg(Name);
    const TErgebniszeile& Erstes = Daten.Punkte.front();
    const TErgebniszeile& Letztes = Daten.Punkte.back();
    const TErgebniszeile& Bestes = Daten.Punkte[static_cast<std::size_t>(Daten.Bester)];
    // The points are in order of time, so the first and last give the period. The number fills %1
    // first, then both dates take %2 and %3 in one call.
    const QString Zeitraum = Daten.Punkte.size() == 1
                                 ? QStringLiteral("1 Ergebnis am %1").arg(Tag(Erstes))
                                 : QStringLiteral("%1 Ergebnisse vom %2 bis %3")
                                       .arg(Daten.Punkte.size())
                                       .arg(Tag(Erstes), Tag(Letztes));
    // Angaben runs parallel to Punkte, so its last entry belongs to Letztes.
    const TPunktangaben Angabe = Daten.Angaben.empty() ? TPunktangaben{} : Daten.Angaben.back();
    // Joined to the level at the end of the sentence: "Stufe 3" becomes "Stufe 3, 5 s je Aufgabe,
    // ohne Kommazahlen". Unknown figures add nothing.
    const QString Uebung =
        Angabe.Bekannt() ? QStringLiteral(", %1 s je Aufgabe, %2")
                               .arg(QString::number(Angabe.Sekunden),
                                    Angabe.MitKommazahlen() ? QStringLiteral("mit Kommazahlen")
                                                            : QStringLiteral("ohne Kommazahlen"))
                         : QString();
    // One call of arg for all parts: a name with "%1" in it stays as it is.
    return QStringLiteral("Diagramm der Erfolgszahl und der Quote von %1: %2 in %3. "
                          "Beste Erfolgszahl %4 am %5. "
                          "Letztes Ergebnis am %6: Erfolgszahl %7, Quote %8 %, Stufe %9.")
        .arg(Name, Zeitraum, Stufentext(Daten.Stufen), QString::number(Bestes.Erfolgszahl),
             Tag(Bestes), Tag(Letztes), QString::number(Letztes.Erfolgszahl),
             FormatiereQuote(Letztes.Quote), QString::number(Letztes.Stufe) + Uebung);
}

TFortschrittsbild::TFortschrittsbild(QWidget* Eltern) : QWidget(Eltern) {
    setObjectName(QStringLiteral("Diagramm"));
    setAccessibleName(QStringLiteral("Fortschritt"));
    // Reached with the tab key, so that a screen reader reads the description.
    setFocusPolicy(Qt::TabFocus);
    // The font the widget starts with; later ones come through changeEvent.
    Inhalt.SetzeSchrift(font());
}

void TFortschrittsbild::Zeige(const QString& NeuerName, const TFortschrittsdaten& Daten) {
    Name = NeuerName;
    Inhalt.Zeige(Daten, QStringLiteral("Fortschritt von %1").arg(Name));
    // Kept in a member because Waehle replaces the accessible description while a point is chosen
    // and puts this one back afterwards.
    Beschreibung = BeschreibeFortschritt(Name, Daten);
    // Without points keyPressEvent passes the arrow keys on, so the hint would promise something
    // that does not happen.
    if (!Daten.Punkte.empty())
        Beschreibung += QStringLiteral(" Die Pfeiltasten wählen ein Ergebnis.");
    setAccessibleDescription(Beschreibung);
    // A tooltip still open would describe a point of the former data.
    QToolTip::hideText();
    update();
}

QString TFortschrittsbild::TextBei(QPointF Ort) const {
    // The layout is worked out anew from the present size, as in paintEvent, so the hit test
    // matches the drawn points after a resize.
    const int Punkt = GibMirPunktBei(Inhalt.TeileAuf(QRectF(rect())), Ort);
    return Punkt < 0 ? QString()
                     : BeschreibePunkt(Inhalt.GibMirDaten(), static_cast<std::size_t>(Punkt));
}

bool TFortschrittsbild::event(QEvent* Ereignis) {
    if (Ereignis->type() == QEvent::ToolTip) {
        const auto* Hilfe = static_cast<QHelpEvent*>(Ereignis);
        const QString Text = TextBei(Hilfe->pos());
        // Between the points the tooltip of the last one has to be closed, or it would seem to
        // belong to the new position.
        if (Text.isEmpty()) {
            QToolTip::hideText();
            Ereignis->ignore();
        } else {
            QToolTip::showText(Hilfe->globalPos(), Text, this);
        }
        return true;
    }
    return QWidget::event(Ereignis);
}

void TFortschrittsbild::keyPressEvent(QKeyEvent* Ereignis) {
    const int Anzahl = static_cast<int>(Inhalt.GibMirDaten().Punkte.size());
    const int Jetzt = Inhalt.GibMirAuswahl();
    int Neu = Jetzt;
    switch (Ereignis->key()) {
    case Qt::Key_Right:
        // With five points the index stops at 4 instead of wrapping round; without a choice the
        // first point is taken.
        Neu = Jetzt < 0 ? 0 : std::min(Jetzt + 1, Anzahl - 1);
        break;
    case Qt::Key_Left:
        // Without a choice Left begins at the latest point, then moves back and stops at 0.
        Neu = Jetzt < 0 ? Anzahl - 1 : std::max(Jetzt - 1, 0);
        break;
    case Qt::Key_Home:
        Neu = 0;
        break;
    case Qt::Key_End:
        Neu = Anzahl - 1;
        break;
    case Qt::Key_Escape:
        // With nothing to undo, Escape goes to the base class, so that a surrounding window can
        // still react to it.
        if (Jetzt < 0) {
            QWidget::keyPressEvent(Ereignis);
            return;
        }
        Neu = -1;
        break;
    default:
        QWidget::keyPressEvent(Ereignis);
        return;
    }
    // An empty chart has no use for these keys. The 0 or -1 worked out above is dropped here and
    // does not reach Waehle.
    if (Anzahl == 0) {
        QWidget::keyPressEvent(Ereignis);
        return;
    }
    Waehle(Neu);
}

void TFortschrittsbild::Waehle(int Index) {
    Inhalt.SetzeAuswahl(Index, palette().color(QPalette::Highlight));
    // Read back from Inhalt, so that the description and tooltip follow the choice it really
    // holds.
    const int Punkt = Inhalt.GibMirAuswahl();
    if (Punkt < 0) {
        setAccessibleDescription(Beschreibung);
        QToolTip::hideText();
    } else {
        const TFortschrittsdaten& Daten = Inhalt.GibMirDaten();
        const QString Text =
            QStringLiteral("Ergebnis %1 von %2: %3")
                .arg(QString::number(Punkt + 1), QString::number(Daten.Punkte.size()),
                     BeschreibePunkt(Daten, static_cast<std::size_t>(Punkt)));
        setAccessibleDescription(Text);
        const TDiagrammaufteilung Aufteilung = Inhalt.TeileAuf(QRectF(rect()));
        // Marken is indexed like Punkte. The tooltip opens 8 pixels right of and below the point,
        // leaving its ring visible, and showText expects global coordinates.
        const QPointF Ort = Aufteilung.Marken[static_cast<std::size_t>(Punkt)].Ort;
        QToolTip::showText(mapToGlobal(Ort.toPoint() + QPoint(8, 8)), Text, this);
    }
    update();
}

void TFortschrittsbild::paintEvent(QPaintEvent* /*Ereignis*/) {
    QPainter Maler(this);
    Maler.fillRect(rect(), Qt::white);
    Inhalt.Zeichne(Maler, QRectF(rect()));
    if (hasFocus()) {
        Maler.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        // Half a pixel inwards keeps the one-pixel line inside the widget: at a width of 400 the
        // sides run at 0.5 and 399.5.
        Maler.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void TFortschrittsbild::focusInEvent(QFocusEvent* Ereignis) {
    update();
    QWidget::focusInEvent(Ereignis);
}

void TFortschrittsbild::focusOutEvent(QFocusEvent* Ereignis) {
    // The choice is the keyboard's: it goes with the focus.
    if (Inhalt.GibMirAuswahl() >= 0)
        Waehle(-1);
    // Needed even when no point was chosen, since Waehle was not called then and the dotted frame
    // must still go.
    update();
    QWidget::focusOutEvent(Ereignis);
}

void TFortschrittsbild::changeEvent(QEvent* Ereignis) {
    if (Ereignis->type() == QEvent::FontChange) {
        // Inhalt holds a font of its own, so the new one must be passed on before the repaint.
        Inhalt.SetzeSchrift(font());
        update();
    }
    QWidget::changeEvent(Ereignis);
}

} // namespace fribo
