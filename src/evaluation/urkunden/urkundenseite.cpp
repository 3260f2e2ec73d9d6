/*
 * Paints one page per certificate on a paged device, which may be a PDF writer or a printer. Both
 * ways out end in ZeichneUrkunden and so share one layout. On a page a position Y moves down from
 * the title, and each block of text adds the height it really took, while the frame and the
 * signature lines hang on the page's edges. Lengths are written in millimetres and converted with
 * the device's resolution. The certificates name rows, so Daten must be the data they were made
 * from.
 */
#include "evaluation/urkunden/urkundenseite.h"

#include "evaluation/pdfdatei.h"
#include "support/fehler.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace fribo {

namespace {

const QColor TINTE(0x1E, 0x3A, 0x5F); // the frame, the title and the place: a calm dark blue
const QColor GOLD(0xB0, 0x8D, 0x57);  // the inner frame and the ornaments
const QColor GRAU(0x50, 0x50, 0x50);
// A name is set at this size and made smaller down to the least one until it fits the line.
constexpr double NAME_PUNKTE = 38.0;
constexpr double NAME_PUNKTE_MINDESTENS = 16.0;

// The families are tried in order, so a system without the first takes the next. The size is in
// points and thus independent of the device's resolution.
QFont Serifen(double Punkte, bool Fett = false, bool Kursiv = false) {
    QFont Ergebnis;
    Ergebnis.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                          QStringLiteral("DejaVu Serif")});
    Ergebnis.setPointSizeF(Punkte);
    Ergebnis.setBold(Fett);
    Ergebnis.setItalic(Kursiv);
    return Ergebnis;
}

QString Richtige(int Anzahl) {
    return Anzahl == 1 ? QStringLiteral("1 richtige Rechnung")
                       : QStringLiteral("%1 richtige Rechnungen").arg(Anzahl);
}

// Without a class name the phrase ends after the contest, leaving no gap in the sentence.
QString Wettbewerb(const QString& Klasse) {
    return Klasse.isEmpty() ? QStringLiteral("Rechenwettbewerb")
                            : QStringLiteral("Rechenwettbewerb der Klasse %1").arg(Klasse);
}

// Used twice: by the drawing itself and, for a PDF, before the file is opened.
void PruefeAnzahl(const std::vector<TUrkunde>& Urkunden) {
    if (Urkunden.empty())
        throw TFehler("Im gewählten Zeitraum hat niemand an einem Wettbewerb teilgenommen: Es "
                      "gibt keine Urkunde.");
}

// One line of text below the name: its words, size and colour.
struct TZeile {
    QString Text;
    QFont Font;
    QColor Farbe;
    double AbstandDavor = 0.0; // millimetres
};

// What a certificate says below the name.
std::vector<TZeile> Zeilen(const TUrkunde& Urkunde, const TRanglistendaten& Daten,
                           const TUrkundenrahmen& Rahmen) {
    std::vector<TZeile> Ergebnis;
    // The main place fills the large lines; the other levels follow below in smaller type.
    const TStufenplatz& Haupt = Urkunde.Hauptplatz();
    const TErgebniszeile& Bestes = Daten.Zeile(Haupt.Zeile);
    if (Haupt.Platziert()) {
        // The distance is left out and stays 0, because ZeichneSeite has already moved down below
        // the ornament.
        Ergebnis.push_back(
            {QStringLiteral("%1. Platz").arg(Haupt.Platz), Serifen(34, true), TINTE});
        Ergebnis.push_back(
            {QStringLiteral("im %1").arg(Wettbewerb(Rahmen.Klasse)), Serifen(20), TINTE, 1});
        // The period comes as a finished phrase, giving for example "in Stufe 3 am 02.01.2027".
        Ergebnis.push_back({QStringLiteral("in Stufe %1 %2").arg(Haupt.Stufe).arg(Rahmen.Zeitraum),
                            Serifen(15), Qt::black, 7});
        Ergebnis.push_back({QStringLiteral("mit der Erfolgszahl %1 (%2)")
                                .arg(Bestes.Erfolgszahl)
                                .arg(Richtige(Bestes.AnzahlRichtige)),
                            Serifen(15), Qt::black, 1.5});
    } else {
        Ergebnis.push_back(
            {QStringLiteral("hat erfolgreich teilgenommen"), Serifen(26, true), TINTE});
        Ergebnis.push_back(
            {QStringLiteral("am %1").arg(Wettbewerb(Rahmen.Klasse)), Serifen(20), TINTE, 1});
        Ergebnis.push_back({Rahmen.Zeitraum, Serifen(15), Qt::black, 7});
        Ergebnis.push_back({QStringLiteral("bestes Ergebnis: Erfolgszahl %1 in Stufe %2")
                                .arg(Bestes.Erfolgszahl)
                                .arg(Haupt.Stufe),
                            Serifen(15), Qt::black, 1.5});
    }
    // Starts at 1 because entry 0 is the main place. The first further line stands 10 mm off to
    // separate the group, the following ones 1 mm.
    for (std::size_t k = 1; k < Urkunde.Stufen.size(); ++k) {
        const TStufenplatz& Weitere = Urkunde.Stufen[k];
        const int Erfolgszahl = Daten.Zeile(Weitere.Zeile).Erfolgszahl;
        Ergebnis.push_back(
            {Weitere.Platziert()
                 ? QStringLiteral("außerdem %1. Platz in Stufe %2 (Erfolgszahl %3)")
                       .arg(Weitere.Platz)
                       .arg(Weitere.Stufe)
                       .arg(Erfolgszahl)
                 : QStringLiteral("außerdem teilgenommen in Stufe %1 (Erfolgszahl %2)")
                       .arg(Weitere.Stufe)
                       .arg(Erfolgszahl),
             Serifen(13, false, true), GRAU, k == 1 ? 10.0 : 1.0});
    }
    return Ergebnis;
}

// Lays out and draws the pages. Lengths are pixels of the device; the painter's origin is the
// top left corner of the area inside the page margins.
class TUrkundenzeichner {
public:
    // Keeps references only, so the arguments must outlive the object. The size is read once here:
    // page format and margins have to be set on the device before.
    TUrkundenzeichner(QPagedPaintDevice& Geraet, const TRanglistendaten& Daten,
                      const TUrkundenrahmen& Rahmen)
        : Geraet(Geraet), Daten(Daten), Rahmen(Rahmen), Breite(Geraet.width()),
          Hoehe(Geraet.height()) {}

    int Zeichne(const std::vector<TUrkunde>& Urkunden) {
        PruefeAnzahl(Urkunden);
        // Fails when the device cannot be opened for painting; nothing has been drawn at that
        // point.
        if (!Maler.begin(&Geraet))
            throw TFehler("Die Urkunden lassen sich nicht ausgeben: Der Drucker oder die Datei "
                          "nimmt nichts an.");
        Maler.setRenderHint(QPainter::Antialiasing);
        for (std::size_t k = 0; k < Urkunden.size(); ++k) {
            // begin has already opened the first page, so three certificates need two new pages. A
            // call before the first or after the last would give a blank sheet.
            if (k > 0)
                Geraet.newPage();
            ZeichneSeite(Urkunden[k]);
        }
        Maler.end();
        return static_cast<int>(Urkunden.size());
    }

private:
    // An inch has 25.4 mm: at 1200 dots per inch, 10 mm are about 472 pixels. The vertical
    // resolution serves for widths as well.
    double Mm(double Millimeter) const { return Millimeter * Geraet.logicalDpiY() / 25.4; }

    // Text centred between the frame's sides, broken into lines where it is too wide; returns
    // its height.
    double Zentriert(double Y, const QString& Text, const QFont& Font, const QColor& Farbe) {
        // Leaves 22 mm free on each side; the height is merely ample room, as the text starts at
        // the top.
        const QRectF Flaeche(Mm(22), Y, Breite - 2 * Mm(22), Hoehe);
        Maler.setFont(Font);
        Maler.setPen(Farbe);
        QRectF Belegt;
        // Belegt receives the area really covered, so a long class name that wraps onto a second
        // line pushes everything below it down.
        Maler.drawText(Flaeche, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Text, &Belegt);
        return Belegt.height();
    }

    void ZeichneRahmen() {
        const double Dick = Mm(1.6);
        Maler.setPen(QPen(TINTE, Dick));
        Maler.setBrush(Qt::NoBrush);
        // A pen paints half its width to each side of the line. Moving the rectangle in by 0.8 mm
        // keeps the 1.6 mm stroke inside the page area.
        Maler.drawRect(QRectF(Dick / 2, Dick / 2, Breite - Dick, Hoehe - Dick));
        const double Innen = Mm(4.5);
        const QRectF Innenrahmen(Innen, Innen, Breite - 2 * Innen, Hoehe - 2 * Innen);
        Maler.setPen(QPen(GOLD, Mm(0.5)));
        Maler.drawRect(Innenrahmen);
        // A small square turned on its corner in each corner of the inner frame.
        Maler.setBrush(GOLD);
        // Without an outline the diamonds keep exactly the size given.
        Maler.setPen(Qt::NoPen);
        for (const QPointF& Ecke : {Innenrahmen.topLeft(), Innenrahmen.topRight(),
                                    Innenrahmen.bottomLeft(), Innenrahmen.bottomRight()})
            ZeichneRaute(Ecke, Mm(2.2));
        Maler.setBrush(Qt::NoBrush);
    }

    // Halb is half the diagonal, so 2.2 mm gives a diamond 4.4 mm wide. Pen and brush are those
    // the caller has set.
    void ZeichneRaute(const QPointF& Mitte, double Halb) {
        QPainterPath Pfad;
        Pfad.moveTo(Mitte.x(), Mitte.y() - Halb);
        Pfad.lineTo(Mitte.x() + Halb, Mitte.y());
        Pfad.lineTo(Mitte.x(), Mitte.y() + Halb);
        Pfad.lineTo(Mitte.x() - Halb, Mitte.y());
        Pfad.closeSubpath();
        Maler.drawPath(Pfad);
    }

    // Two thin lines with a diamond between them, centred at Y.
    void ZeichneZierlinie(double Y, double Halbbreite) {
        // The lines stop 4 mm from the middle and the diamond reaches 1.8 mm, which leaves a gap
        // of 2.2 mm on either side. Halbbreite must therefore be more than 4 mm.
        const double Mitte = Breite / 2;
        Maler.setPen(QPen(GOLD, Mm(0.4)));
        Maler.drawLine(QPointF(Mitte - Halbbreite, Y), QPointF(Mitte - Mm(4), Y));
        Maler.drawLine(QPointF(Mitte + Mm(4), Y), QPointF(Mitte + Halbbreite, Y));
        Maler.setPen(Qt::NoPen);
        Maler.setBrush(GOLD);
        ZeichneRaute(QPointF(Mitte, Y), Mm(1.8));
        Maler.setBrush(Qt::NoBrush);
    }

    // The name on one line: smaller where it is long, cut with "…" where even that is too wide.
    double ZeichneName(double Y, const QString& Name) {
        const double Weite = Breite - 2 * Mm(24);
        QFont Font = Serifen(NAME_PUNKTE, true);
        // Tries 38, 36 and so on down to 16 points and stops at the first size that fits. If none
        // does, the font is left at 16 and the shortening below takes effect.
        for (double Punkte = NAME_PUNKTE; Punkte >= NAME_PUNKTE_MINDESTENS; Punkte -= 2) {
            Font.setPointSizeF(Punkte);
            // Measured for the device: metrics without it would use the screen's resolution, and
            // the result would not match the page.
            if (QFontMetricsF(Font, &Geraet).horizontalAdvance(Name) <= Weite)
                break;
        }
        const QFontMetricsF Masse(Font, &Geraet);
        Maler.setFont(Font);
        Maler.setPen(Qt::black);
        // elidedText returns a name that fits unchanged.
        Maler.drawText(QRectF(Mm(24), Y, Weite, Masse.height()), Qt::AlignCenter,
                       Masse.elidedText(Name, Qt::ElideRight, Weite));
        return Masse.height();
    }

    void ZeichneUnterschriften() {
        const QFont Font = Serifen(12);
        const QFontMetricsF Masse(Font, &Geraet);
        // Counted from the lower edge and not from Y, so the signatures stand at the same height
        // on every page, however much text is above.
        const double Linie = Hoehe - Mm(34);
        const double Weite = Mm(62);
        const double Links = Mm(26);
        // Mirrors the left line: on an area 186 mm wide the left one runs from 26 to 88 mm and the
        // right one from 98 to 160 mm, again 26 mm from the edge.
        const double Rechts = Breite - Mm(26) - Weite;
        Maler.setFont(Font);
        Maler.setPen(Qt::black);
        // The date sits 1.5 mm above the left line; the right one stays empty for signing by hand.
        Maler.drawText(QRectF(Links, Linie - Masse.height() - Mm(1.5), Weite, Masse.height()),
                       Qt::AlignHCenter | Qt::AlignBottom,
                       Rahmen.Datum.toString(QStringLiteral("dd.MM.yyyy")));
        Maler.setPen(QPen(Qt::black, Mm(0.3)));
        Maler.drawLine(QPointF(Links, Linie), QPointF(Links + Weite, Linie));
        Maler.drawLine(QPointF(Rechts, Linie), QPointF(Rechts + Weite, Linie));
        const QFont Beschriftung = Serifen(10, false, true);
        Maler.setFont(Beschriftung);
        Maler.setPen(GRAU);
        // The captions hang 1.5 mm below the lines, in smaller grey italics.
        const double Unter = Linie + Mm(1.5);
        const double Zeile = QFontMetricsF(Beschriftung, &Geraet).height();
        Maler.drawText(QRectF(Links, Unter, Weite, Zeile), Qt::AlignHCenter,
                       QStringLiteral("Datum"));
        Maler.drawText(QRectF(Rechts, Unter, Weite, Zeile), Qt::AlignHCenter,
                       QStringLiteral("Unterschrift der Lehrkraft"));
    }

    // Every block is drawn at Y and then adds its own height, with fixed gaps between, so the
    // order of the calls is the order on the page. A block moved or left out shifts all that
    // follow, except the frame and the signatures.
    void ZeichneSeite(const TUrkunde& Urkunde) {
        ZeichneRahmen();
        double Y = Mm(36);
        QFont Titel = Serifen(48, true);
        // Letters are set at 118 percent of their normal advance, and the capitalization below
        // prints the word in capitals.
        Titel.setLetterSpacing(QFont::PercentageSpacing, 118);
        Titel.setCapitalization(QFont::AllUppercase);
        Y += Zentriert(Y, QStringLiteral("Urkunde"), Titel, TINTE);
        Y += Mm(7);
        ZeichneZierlinie(Y, Mm(48));
        Y += Mm(36);
        Y += ZeichneName(Y, Urkunde.Name);
        Y += Mm(5);
        ZeichneZierlinie(Y, Mm(30));
        Y += Mm(16);
        for (const TZeile& Zeile : Zeilen(Urkunde, Daten, Rahmen)) {
            Y += Mm(Zeile.AbstandDavor);
            Y += Zentriert(Y, Zeile.Text, Zeile.Font, Zeile.Farbe);
        }
        ZeichneUnterschriften();
    }

    QPagedPaintDevice& Geraet;
    const TRanglistendaten& Daten;
    const TUrkundenrahmen& Rahmen;
    QPainter Maler;
    const double Breite;
    const double Hoehe;
};

// Names both the PDF and the print job, so the two are called the same.
QString Dokumentname(const TUrkundenrahmen& Rahmen) {
    return Rahmen.Klasse.isEmpty()
               ? QStringLiteral("Fribo – Urkunden")
               : QStringLiteral("Fribo – Urkunden der Klasse %1").arg(Rahmen.Klasse);
}

} // namespace

// The drawer lives for this one call, which keeps its references valid; the result is the number
// of pages.
int ZeichneUrkunden(QPagedPaintDevice& Geraet, const std::vector<TUrkunde>& Urkunden,
                    const TRanglistendaten& Daten, const TUrkundenrahmen& Rahmen) {
    return TUrkundenzeichner(Geraet, Daten, Rahmen).Zeichne(Urkunden);
}

void SchreibeUrkundenPdf(const QString& Pfad, const std::vector<TUrkunde>& Urkunden,
                         const TRanglistendaten& Daten, const TUrkundenrahmen& Rahmen) {
    PruefeAnzahl(Urkunden); // before an old file is replaced by nothing
    SchreibeA4Pdf(
        Pfad, QMarginsF(12, 12, 12, 12), Dokumentname(Rahmen),
        [&](QPdfWriter& Schreiber) { ZeichneUrkunden(Schreiber, Urkunden, Daten, Rahmen); });
}

void DruckeUrkunden(QPrinter& Drucker, const std::vector<TUrkunde>& Urkunden,
                    const TRanglistendaten& Daten, const TUrkundenrahmen& Rahmen) {
    // Must come before the painter begins, since the job takes its name when it starts.
    Drucker.setDocName(Dokumentname(Rahmen));
    ZeichneUrkunden(Drucker, Urkunden, Daten, Rahmen);
}

} // namespace fribo
