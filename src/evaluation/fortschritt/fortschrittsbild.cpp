/*
 * Puts the progress chart into a widget and builds the sentences a screen reader gets for it.
 * Zeige gives the same data to the diagram and to the description and asks for a repaint;
 * paintEvent then has the chart laid out and drawn for the widget's current size. The diagram
 * keeps a font of its own, so the constructor and changeEvent have to pass the widget's font on.
 */
#include "evaluation/fortschritt/fortschrittsbild.h"

#include <QEvent>
#include <QPainter>
#include <QStringList>

namespace fribo {

namespace {

QString Tag(const TErgebniszeile& Ergebnis) {
    return AlsDatumZeit(Ergebnis.Zeitpunkt).toString(QStringLiteral("dd.MM.yyyy"));
}

// "Stufe 3", "den Stufen 2 und 4", "den Stufen 1, 2 und 3".
QString Stufentext(const std::vector<int>& Stufen) {
    // Stufen must not be empty, because takeLast needs an entry. BerechneFortschritt enters the
    // level of every point, and the caller stops before this when there are no points.
    if (Stufen.size() == 1)
        return QStringLiteral("Stufe %1").arg(Stufen.front());
    QStringList Zahlen;
    for (const int Stufe : Stufen)
        Zahlen << QString::number(Stufe);
    const QString Letzte = Zahlen.takeLast();
    return QStringLiteral("den Stufen %1 und %2").arg(Zahlen.join(QStringLiteral(", ")), Letzte);
}

} // namespace

QString BeschreibeFortschritt(const QString& Name, const TFortschrittsdaten& Daten) {
    if (Daten.Punkte.empty() || Daten.Bester < 0)
        return QStringLiteral("Kein Ergebnis von %1 ist eingezeichnet.").arg(Name);
    // BerechneFortschritt sorts the points by time, so the first and last entries are the ends of
    // the period.
    const TErgebniszeile& Erstes = Daten.Punkte.front();
    const TErgebniszeile& Letztes = Daten.Punkte.back();
    const TErgebniszeile& Bestes = Daten.Punkte[static_cast<std::size_t>(Daten.Bester)];
    const QString Zeitraum = Daten.Punkte.size() == 1
                                 ? QStringLiteral("1 Ergebnis am %1").arg(Tag(Erstes))
                                 : QStringLiteral("%1 Ergebnisse vom %2 bis %3")
                                       .arg(Daten.Punkte.size())
                                       .arg(Tag(Erstes), Tag(Letztes));
    // One call of arg for all parts: a name with "%1" in it stays as it is.
    return QStringLiteral("Diagramm der Erfolgszahl und der Quote von %1: %2 in %3. "
                          "Beste Erfolgszahl %4 am %5. "
                          "Letztes Ergebnis am %6: Erfolgszahl %7, Quote %8 %, Stufe %9.")
        .arg(Name, Zeitraum, Stufentext(Daten.Stufen), QString::number(Bestes.Erfolgszahl),
             Tag(Bestes), Tag(Letztes), QString::number(Letztes.Erfolgszahl),
             FormatiereQuote(Letztes.Quote), QString::number(Letztes.Stufe));
}

TFortschrittsbild::TFortschrittsbild(QWidget* Eltern) : QWidget(Eltern) {
    setObjectName(QStringLiteral("Diagramm"));
    setAccessibleName(QStringLiteral("Fortschritt"));
    // Reached with the tab key, so that a screen reader reads the description.
    setFocusPolicy(Qt::TabFocus);
    Inhalt.SetzeSchrift(font());
}

void TFortschrittsbild::Zeige(const QString& Name, const TFortschrittsdaten& Daten) {
    Inhalt.Zeige(Daten, QStringLiteral("Fortschritt von %1").arg(Name));
    setAccessibleDescription(BeschreibeFortschritt(Name, Daten));
    update();
}

void TFortschrittsbild::paintEvent(QPaintEvent* /*Ereignis*/) {
    QPainter Maler(this);
    // White whatever the palette, since the chart's colours are fixed and its markers have white
    // rims.
    Maler.fillRect(rect(), Qt::white);
    Inhalt.Zeichne(Maler, QRectF(rect()));
    if (hasFocus()) {
        Maler.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        // The pen reaches half a pixel to either side of its line, so the inset of 0.5 keeps the
        // whole frame inside the widget.
        Maler.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void TFortschrittsbild::focusInEvent(QFocusEvent* Ereignis) {
    update();
    QWidget::focusInEvent(Ereignis);
}

void TFortschrittsbild::focusOutEvent(QFocusEvent* Ereignis) {
    update();
    QWidget::focusOutEvent(Ereignis);
}

void TFortschrittsbild::changeEvent(QEvent* Ereignis) {
    // The layout is measured from the font, so a new one changes the size of every label and of
    // the plot area.
    if (Ereignis->type() == QEvent::FontChange) {
        Inhalt.SetzeSchrift(font());
        update();
    }
    QWidget::changeEvent(Ereignis);
}

} // namespace fribo
