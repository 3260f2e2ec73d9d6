/*
 * Lays out a pupil's results as pages for a printer or a PDF: title, chart, summary, open tasks
 * and a table of the results. TSeitenzeichner computes the data once, then works in two passes.
 * TeileSeiten measures the first page and the rows and decides where pages begin; Zeichne then
 * draws them with the page total known for the footers. Both passes must use the same fonts,
 * widths and gaps, or rows would run into the footer. Text is measured and drawn through TUmbruch,
 * except for the footer's single line.
 */
#include "evaluation/fortschritt/ergebnisseite.h"

#include "evaluation/fortschritt/fortschrittsdaten.h"
#include "evaluation/fortschritt/fortschrittsdiagramm.h"
#include "evaluation/pdfdatei.h"
#include "support/fehler.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <numeric>

namespace fribo {

namespace {

// The chart is laid out at this width in pixels of a screen, then scaled onto the page: its
// fonts then keep the size they have in relation to the chart on screen.
constexpr double DIAGRAMM_BREITE_PX = 700.0;
constexpr int DIAGRAMM_SCHRIFT_PX = 12; // the chart's labels, in pixels of that width
constexpr double DIAGRAMM_HOEHE_MM = 88.0;
// A name longer than this many characters is shortened in the title and the footer.
constexpr int HOECHSTENS_NAMENSZEICHEN = 120;
// A cell of a damaged line shows at most this many characters of what the file holds.
constexpr int HOECHSTENS_ZELLENZEICHEN = 40;

// The file's five columns, then seconds per task and decimals from the task record, shown only
// when the record has them for one of the pupil's results.
constexpr int SPALTEN = 7;
// The columns dropped without a task record are the last two, so counting up to this number is
// enough to leave them out.
constexpr int SPALTEN_OHNE_ANGABEN = 5;
// Shares of the page width, in the order of SPALTENTITEL. Each set adds up to 1, and a changed
// share has to be taken from another: 0.38 + 0.11 + 0.14 + 0.19 + 0.18 = 1.
constexpr std::array<double, SPALTEN> SPALTENANTEILE = {0.38, 0.11, 0.14, 0.19, 0.18, 0.0, 0.0};
constexpr std::array<double, SPALTEN> SPALTENANTEILE_MIT_ANGABEN = {0.24, 0.08, 0.11, 0.14,
                                                                    0.10, 0.15, 0.18};
// The order here, in the two sets of shares and in the result of Zellen must agree, as they are
// matched by index alone.
const std::array<QString, SPALTEN> SPALTENTITEL = {
    QStringLiteral("Datum"),       QStringLiteral("Stufe"), QStringLiteral("Richtige"),
    QStringLiteral("Erfolgszahl"), QStringLiteral("Quote"), QStringLiteral("Sekunden je Aufgabe"),
    QStringLiteral("Kommazahlen")};

QString Gekuerzt(const QString& Text, int Hoechstens) {
    if (Text.size() <= Hoechstens)
        return Text;
    // The ellipsis comes on top of the limit: with 120 allowed, a name of 130 characters becomes
    // 121 long.
    return Text.left(Hoechstens) + QStringLiteral("…");
}

// The results newest first, as indices into Ergebnisse; results whose date does not read
// follow in the file's order.
std::vector<std::size_t> Reihenfolge(const TSchuelerErgebnisse& Ergebnisse) {
    // Indices are sorted and not the results, because Felder and AngabenVon want the position in
    // Ergebnisse.
    std::vector<std::size_t> Indizes(Ergebnisse.size());
    std::iota(Indizes.begin(), Indizes.end(), std::size_t{0});
    std::stable_sort(Indizes.begin(), Indizes.end(), [&](std::size_t A, std::size_t B) {
        const std::int64_t ZeitA = Ergebnisse[A].Zeitpunkt;
        const std::int64_t ZeitB = Ergebnisse[B].Zeitpunkt;
        // With exactly one date missing, the dated result goes first. With both missing the times
        // are equal, neither goes before the other, and the stable sort keeps the file's order;
        // the same holds for two results of the same time.
        if ((ZeitA == KEIN_ZEITPUNKT) != (ZeitB == KEIN_ZEITPUNKT))
            return ZeitA != KEIN_ZEITPUNKT;
        return ZeitA > ZeitB;
    });
    return Indizes;
}

// The cells of the k-th result: the date and the rate as stored, the numbers as read; a
// damaged line shows what it has.
std::array<QString, SPALTEN> Zellen(const TSchuelerErgebnisse& Ergebnisse, std::size_t k,
                                    const TErgebnisangaben* Angaben) {
    const TErgebniszeile& Ergebnis = Ergebnisse[k];
    const TPunktangaben Angabe = AngabenVon(Ergebnisse, k, Angaben);
    // Without a record for this result both extra cells stay empty, which keeps "not known" apart
    // from "nein".
    const QString Sekunden = Angabe.Bekannt() ? QString::number(Angabe.Sekunden) : QString();
    const QString Kommazahlen = !Angabe.Bekannt()         ? QString()
                                : Angabe.MitKommazahlen() ? QStringLiteral("ja")
                                                          : QStringLiteral("nein");
    const TGespeicherteZeile Felder = Ergebnisse.Felder(k);
    const auto Text = [&Felder](std::size_t Feld) {
        // The length is passed along with the pointer, so the text does not depend on a
        // terminating zero.
        return Gekuerzt(QString::fromUtf8(Felder.Feld[Feld].data(),
                                          static_cast<qsizetype>(Felder.Feld[Feld].size())),
                        HOECHSTENS_ZELLENZEICHEN);
    };
    const QString Strich = QStringLiteral("–");
    // Field 5 is the stored date and field 4 the stored rate.
    const QString Datum = Text(5);
    const QString Quote = Text(4);
    // For a damaged line the parsed numbers are not shown: dashes stand for them, while the stored
    // date and rate appear if there are any.
    if (Ergebnis.Beschaedigt())
        return {(Datum.isEmpty() ? Strich : Datum) + QStringLiteral(" (beschädigt)"),
                Strich,
                Strich,
                Strich,
                Quote.isEmpty() ? Strich : Quote,
                {},
                {}};
    return {Datum.isEmpty() ? Strich : Datum,
            QString::number(Ergebnis.Stufe),
            QString::number(Ergebnis.AnzahlRichtige),
            QString::number(Ergebnis.Erfolgszahl),
            Quote,
            Sekunden,
            Kommazahlen};
}

// Text broken into lines of at most Weite pixels of the device: between words where it can,
// inside a word only where the word is wider than a line, so nothing runs out of its place.
class TUmbruch {
public:
    // The layout gets the output device, so its line breaks and heights are in that device's
    // pixels and fit what is drawn there later.
    TUmbruch(const QString& Text, const QFont& Font, const QPaintDevice& Geraet, double Weite,
             Qt::Alignment Ausrichtung = Qt::AlignLeft)
        : Satz(Text, Font, &Geraet) {
        QTextOption Option(Ausrichtung);
        Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Satz.setTextOption(Option);
        Satz.beginLayout();
        for (QTextLine Zeile = Satz.createLine(); Zeile.isValid(); Zeile = Satz.createLine()) {
            // The width must be set first, since it decides how much text the line takes and with
            // it the height added below.
            Zeile.setLineWidth(Weite);
            Zeile.setPosition(QPointF(0.0, Gesamthoehe));
            Gesamthoehe += Zeile.height();
        }
        Satz.endLayout();
    }

    double Hoehe() const { return Gesamthoehe; }

    // Draws the lines with the painter's pen, their top left corner at Ort.
    void Zeichne(QPainter& Maler, const QPointF& Ort) const { Satz.draw(&Maler, Ort); }

private:
    QTextLayout Satz;
    double Gesamthoehe = 0.0;
};

// The families are tried in this order. Sizes are in points, so the text has the same size on
// paper at any resolution.
QFont Schrift(double Punkte, bool Fett = false, bool Kursiv = false) {
    QFont Ergebnis;
    Ergebnis.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    Ergebnis.setPointSizeF(Punkte);
    Ergebnis.setBold(Fett);
    Ergebnis.setItalic(Kursiv);
    return Ergebnis;
}

// Lays out and draws the pages. All lengths are pixels of the device; the painter's origin is
// the top left corner of the area inside the page margins.
class TSeitenzeichner {
public:
    // Geraet, Uebt, Ergebnisse and Angaben are kept by reference or pointer and must outlive this
    // object. The title uses this->Name, the shortened copy, not the parameter. Width and height
    // are read once here, so the page size and margins have to be set before.
    TSeitenzeichner(QPagedPaintDevice& Geraet, const QString& Name,
                    const TSchuelerErgebnisse& Ergebnisse, const QDate& Druckdatum,
                    const std::optional<QStringList>& Uebt, const TErgebnisangaben* Angaben)
        : Geraet(Geraet), Uebt(Uebt), Name(Gekuerzt(Name, HOECHSTENS_NAMENSZEICHEN)),
          Titel(QStringLiteral("Fribo – Ergebnisse von %1").arg(this->Name)),
          DruckdatumText(Druckdatum.toString(QStringLiteral("dd.MM.yyyy"))),
          Daten(BerechneFortschritt(Ergebnisse, Druckdatum, Angaben)),
          Zusammenfassung(BerechneZusammenfassung(Ergebnisse)), Ergebnisse(Ergebnisse),
          Angaben(Angaben), Zeilen(Reihenfolge(Ergebnisse)),
          Spalten(HatAngaben(Ergebnisse, Angaben) ? SPALTEN : SPALTEN_OHNE_ANGABEN),
          Breite(Geraet.width()), Hoehe(Geraet.height()) {}

    int Zeichne() {
        // begin fails when the device cannot be opened, for example a file that cannot be written;
        // the message then reaches the user instead of an empty result.
        if (!Maler.begin(&Geraet))
            throw TFehler("Die Seiten lassen sich nicht ausgeben: Der Drucker oder die Datei "
                          "nimmt nichts an.");
        Maler.setRenderHint(QPainter::Antialiasing);
        // Must come before any drawing, since the first footer already names the total number of
        // pages.
        const std::vector<std::size_t> Seitenanfaenge = TeileSeiten();
        const int Seiten = static_cast<int>(Seitenanfaenge.size());
        for (int Seite = 0; Seite < Seiten; ++Seite) {
            // The painter's begin has opened the first page already; asking for one here as well
            // would put a blank sheet in front.
            if (Seite > 0)
                Geraet.newPage();
            double Y = 0.0;
            if (Seite == 0)
                Y = ErsteSeite(true);
            // Each page runs up to the start of the next one, the last up to the end. With 20 rows
            // and the starts {0, 12}, page 1 has rows 0 to 11 and page 2 rows 12 to 19.
            const std::size_t Von = Seitenanfaenge[static_cast<std::size_t>(Seite)];
            const std::size_t Bis = Seite + 1 < Seiten
                                        ? Seitenanfaenge[static_cast<std::size_t>(Seite + 1)]
                                        : Zeilen.size();
            // With the starts {0, 0} the first page has no room for a row; it then gets no table
            // header either.
            if (Von < Bis) {
                Y += ZeichneTabellenkopf(Y);
                for (std::size_t Zeile = Von; Zeile < Bis; ++Zeile)
                    Y += ZeichneZeile(Zeile, Y);
            }
            ZeichneFusszeile(Seite + 1, Seiten);
        }
        Maler.end();
        return Seiten;
    }

private:
    // A single result with a known record is enough to show the two extra columns for the whole
    // table.
    static bool HatAngaben(const TSchuelerErgebnisse& Ergebnisse, const TErgebnisangaben* Angaben) {
        for (std::size_t k = 0; k < Ergebnisse.size(); ++k)
            if (AngabenVon(Ergebnisse, k, Angaben).Bekannt())
                return true;
        return false;
    }

    // An inch has 25.4 mm, so at 1200 dots per inch 25.4 mm are 1200 pixels and 1.5 mm about 71.
    double Mm(double Millimeter) const { return Millimeter * Geraet.logicalDpiY() / 25.4; }

    double TextHoehe(const QFont& Font, const QString& Text, double Weite) const {
        return TUmbruch(Text, Font, Geraet, Weite).Hoehe();
    }

    // Draws wrapped text at Y over the full width (or Weite); returns its height.
    double Absatz(double Y, const QFont& Font, const QString& Text, QColor Farbe = Qt::black,
                  double X = 0.0, double Weite = -1.0) {
        // A negative width stands for "up to the right edge", counted from X.
        if (Weite < 0)
            Weite = Breite - X;
        const TUmbruch Umbruch(Text, Font, Geraet, Weite);
        Maler.setPen(Farbe);
        Umbruch.Zeichne(Maler, QPointF(X, Y));
        return Umbruch.Hoehe();
    }

    // The first page down to the table, or its height when Zeichnen is false.
    double ErsteSeite(bool Zeichnen) {
        // Measuring and drawing run through the same statements, so the height TeileSeiten reckons
        // with is the one that is drawn. A new element must add to Y in both cases.
        double Y = 0.0;
        const auto Text = [&](const QFont& Font, const QString& Inhalt, QColor Farbe,
                              double X = 0.0) {
            // Reads Y through the reference at the moment of the call, so each text starts below
            // everything added so far.
            return Zeichnen ? Absatz(Y, Font, Inhalt, Farbe, X)
                            : TextHoehe(Font, Inhalt, Breite - X);
        };
        Y += Text(Schrift(16, true), Titel, Qt::black);
        Y += Mm(1.5);
        Y += Text(Schrift(10), QStringLiteral("Ausgedruckt am %1").arg(DruckdatumText),
                  QColor(0x505050));
        Y += Mm(6);
        // The tasks of the pupil's box "Fehler üben", when the class keeps a task record.
        const auto Uebungsliste = [&] {
            // No list at all means that the section is left out; an empty list means that nothing
            // is left to practise, and the page says so.
            if (!Uebt)
                return;
            Y += Text(Schrift(12, true), QStringLiteral("Das übt %1 noch").arg(Name), Qt::black) +
                 Mm(1.5);
            Y += Text(Schrift(10),
                      Uebt->isEmpty() ? QStringLiteral("Nichts: Alle gestellten Aufgaben sitzen.")
                                      : Uebt->join(QStringLiteral(",   ")),
                      Qt::black);
            Y += Mm(6);
        };
        // Without results the chart, the summary and the table's heading are skipped, and the list
        // of tasks follows directly.
        if (Zeilen.empty()) {
            Y += Text(Schrift(13),
                      QStringLiteral("Von %1 ist kein Ergebnis gespeichert.").arg(Name), Qt::black);
            Y += Mm(6);
            Uebungsliste();
            return Y;
        }

        // There can be results without a single point for the chart; a sentence then takes its
        // place and the chart's height is not reserved.
        if (Daten.Punkte.empty()) {
            Y += Text(Schrift(10), QStringLiteral("Kein Ergebnis lässt sich einzeichnen."),
                      Qt::black);
        } else {
            if (Zeichnen)
                ZeichneDiagramm(QRectF(0, Y, Breite, Mm(DIAGRAMM_HOEHE_MM)));
            // Added when measuring too, though nothing is drawn then.
            Y += Mm(DIAGRAMM_HOEHE_MM);
        }
        if (const QString Auslassungen = FormatiereAuslassungen(Daten); !Auslassungen.isEmpty())
            Y += Mm(3) + Text(Schrift(9), Auslassungen, QColor(0x505050));
        Y += Mm(6);

        Y += Text(Schrift(12, true), QStringLiteral("Zusammenfassung"), Qt::black) + Mm(1.5);
        const QString Strich = QStringLiteral("–");
        QString Wettbewerbe = QString::number(Zusammenfassung.Wettbewerbe);
        if (Zusammenfassung.Beschaedigt > 0)
            Wettbewerbe += QStringLiteral(", davon %1 beschädigt").arg(Zusammenfassung.Beschaedigt);
        // From here on Angaben means these four lines of the summary and hides the member of the
        // same name, the task record.
        const std::array<std::pair<QString, QString>, 4> Angaben = {{
            {QStringLiteral("Wettbewerbe:"), Wettbewerbe},
            {QStringLiteral("Beste Erfolgszahl:"),
             Zusammenfassung.BesteErfolgszahl ? QString::number(*Zusammenfassung.BesteErfolgszahl)
                                              : Strich},
            {QStringLiteral("Letzte Erfolgszahl:"),
             Zusammenfassung.LetzteErfolgszahl
                 ? QStringLiteral("%1 (am %2)")
                       .arg(*Zusammenfassung.LetzteErfolgszahl)
                       .arg(Zusammenfassung.LetzterZeitpunkt.toString(QStringLiteral("dd.MM.yyyy")))
                 : Strich},
            {QStringLiteral("Durchschnittliche Quote:"),
             Zusammenfassung.DurchschnittlicheQuote
                 ? FormatiereQuote(*Zusammenfassung.DurchschnittlicheQuote) + QStringLiteral(" %")
                 : Strich},
        }};
        const QFont Angabenschrift = Schrift(10);
        const double Wertspalte = Mm(52);
        for (const auto& [Bezeichnung, Wert] : Angaben) {
            // Label and value are drawn at the same Y, and the taller of the two decides where the
            // next line starts. Y may therefore grow only after both.
            const double Zeile = std::max(
                Zeichnen ? Absatz(Y, Angabenschrift, Bezeichnung, Qt::black, 0.0, Wertspalte)
                         : TextHoehe(Angabenschrift, Bezeichnung, Wertspalte),
                Text(Schrift(10, true), Wert, Qt::black, Wertspalte));
            Y += Zeile + Mm(0.8);
        }
        Y += Mm(6);
        Uebungsliste();
        // Heading of the table that begins at the returned Y; the column titles are drawn by
        // ZeichneTabellenkopf.
        Y += Text(Schrift(12, true), QStringLiteral("Alle Ergebnisse, neueste zuerst"), Qt::black) +
             Mm(1.5);
        return Y;
    }

    // The chart without a title: the page's title names the pupil.
    void ZeichneDiagramm(const QRectF& Ziel) {
        TFortschrittsdiagramm Diagramm;
        QFont Diagrammschrift = Schrift(10);
        // A pixel size replaces the point size, which would be converted with a resolution and
        // then scaled once more by the painter.
        Diagrammschrift.setPixelSize(DIAGRAMM_SCHRIFT_PX);
        Diagramm.SetzeSchrift(Diagrammschrift);
        Diagramm.Zeige(Daten, QString());
        // If the page is 4900 pixels wide, the factor is 7: the chart is laid out 700 wide and its
        // 12 pixel labels come out 84 pixels high.
        const double Massstab = Ziel.width() / DIAGRAMM_BREITE_PX;
        // The shift and the scale must be undone afterwards, as all other drawing counts in plain
        // device pixels.
        Maler.save();
        Maler.translate(Ziel.topLeft());
        Maler.scale(Massstab, Massstab);
        // The height is divided by the factor so that, once scaled, the chart fills Ziel exactly.
        Diagramm.Zeichne(Maler, QRectF(0, 0, DIAGRAMM_BREITE_PX, Ziel.height() / Massstab));
        Maler.restore();
    }

    double Zellenrand() const { return Mm(1.5); }

    double Spaltenbreite(int Spalte) const {
        const auto& Anteile = Spalten == SPALTEN ? SPALTENANTEILE_MIT_ANGABEN : SPALTENANTEILE;
        return Breite * Anteile[static_cast<std::size_t>(Spalte)];
    }

    static Qt::Alignment Ausrichtung(int Spalte) {
        return Spalte == 0 ? Qt::AlignLeft : Qt::AlignRight;
    }

    // The tallest cell decides, plus 2 mm of air. The loop stops at Spalten: a column left out has
    // a share of 0, and without its two margins its width would be negative.
    double Zeilenhoehe(const std::array<QString, SPALTEN>& Zellen, const QFont& Font) const {
        double Groesste = 0.0;
        for (int Spalte = 0; Spalte < Spalten; ++Spalte)
            Groesste = std::max(Groesste, TextHoehe(Font, Zellen[static_cast<std::size_t>(Spalte)],
                                                    Spaltenbreite(Spalte) - 2 * Zellenrand()));
        return Groesste + Mm(2.0);
    }

    // Zeile is the place in the table, newest first; Zeilen translates it into the index in
    // Ergebnisse.
    double Zeilenhoehe(std::size_t Zeile) const {
        return Zeilenhoehe(Zellen(Ergebnisse, Zeilen[Zeile], Angaben), Zeilenschrift(Zeile));
    }

    bool Beschaedigt(std::size_t Zeile) const { return Ergebnisse[Zeilen[Zeile]].Beschaedigt(); }

    // Damaged rows are in italics. Measuring and drawing both take the font from here, so their
    // line breaks agree.
    QFont Zeilenschrift(std::size_t Zeile) const { return Schrift(9.5, false, Beschaedigt(Zeile)); }

    double Kopfhoehe() const { return Zeilenhoehe(SPALTENTITEL, Schrift(9.5, true)); }

    void ZeichneZellen(const std::array<QString, SPALTEN>& Zellen, const QFont& Font, QColor Farbe,
                       double Y, double Hoehe) {
        Maler.setPen(Farbe);
        double X = 0.0;
        for (int Spalte = 0; Spalte < Spalten; ++Spalte) {
            // Centred in the row's height.
            const TUmbruch Umbruch(Zellen[static_cast<std::size_t>(Spalte)], Font, Geraet,
                                   Spaltenbreite(Spalte) - 2 * Zellenrand(), Ausrichtung(Spalte));
            // Half of the free height goes above the text: in a row 120 high, a text of 80 starts
            // 20 below Y.
            Umbruch.Zeichne(Maler, QPointF(X + Zellenrand(), Y + (Hoehe - Umbruch.Hoehe()) / 2));
            X += Spaltenbreite(Spalte);
        }
    }

    double ZeichneTabellenkopf(double Y) {
        const double Hoehe = Kopfhoehe();
        ZeichneZellen(SPALTENTITEL, Schrift(9.5, true), Qt::black, Y, Hoehe);
        Maler.setPen(QPen(Qt::black, Mm(0.3)));
        Maler.drawLine(QPointF(0, Y + Hoehe), QPointF(Breite, Y + Hoehe));
        // TeileSeiten adds the same 0.5 mm to Kopfhoehe; the two have to be changed together.
        return Hoehe + Mm(0.5);
    }

    double ZeichneZeile(std::size_t Zeile, double Y) {
        const double Hoehe = Zeilenhoehe(Zeile);
        // Counts rows over the whole table and not per page, so the stripes go on across a page
        // break. The fill comes before the text, which it would otherwise cover.
        if (Zeile % 2 == 1)
            Maler.fillRect(QRectF(0, Y, Breite, Hoehe), QColor(0xF0F0F0));
        ZeichneZellen(Zellen(Ergebnisse, Zeilen[Zeile], Angaben), Zeilenschrift(Zeile),
                      Beschaedigt(Zeile) ? QColor(0x8B0000) : Qt::black, Y, Hoehe);
        return Hoehe;
    }

    // The strip at the bottom that TeileSeiten keeps free of rows and ZeichneFusszeile draws in.
    double Fusshoehe() const { return Mm(8); }

    void ZeichneFusszeile(int Seite, int Seiten) {
        const QFont Font = Schrift(8);
        const QFontMetricsF Masse(Font, &Geraet);
        // The text starts 5 mm above the bottom edge (8 - 3), and the rule 1.5 mm higher.
        const double Oben = Hoehe - Fusshoehe() + Mm(3);
        const QString Seitenzahl = QStringLiteral("Seite %1 von %2").arg(Seite).arg(Seiten);
        const double Seitenbreite = Masse.horizontalAdvance(Seitenzahl);
        Maler.setPen(QPen(QColor(0x808080), Mm(0.2)));
        Maler.drawLine(QPointF(0, Oben - Mm(1.5)), QPointF(Breite, Oben - Mm(1.5)));
        // Needed here because drawText uses the painter's font, whereas a TUmbruch carries its
        // own.
        Maler.setFont(Font);
        Maler.setPen(QColor(0x505050));
        // The left text gets what the page number leaves, less a gap of 6 mm. Cutting in the
        // middle keeps the start of the title and the print date at the end.
        const QString Links =
            Masse.elidedText(QStringLiteral("%1, ausgedruckt am %2").arg(Titel, DruckdatumText),
                             Qt::ElideMiddle, Breite - Seitenbreite - Mm(6));
        Maler.drawText(QRectF(0, Oben, Breite, Masse.height()), Qt::AlignLeft, Links);
        Maler.drawText(QRectF(0, Oben, Breite, Masse.height()), Qt::AlignRight, Seitenzahl);
    }

    // The index of the first table row of every page (the first page may hold none). A row
    // goes on the next page when it does not fit above the footer; every page with rows starts
    // with the table's header.
    std::vector<std::size_t> TeileSeiten() {
        // The first page exists whatever happens, even without any row.
        std::vector<std::size_t> Anfaenge{0};
        const double Unten = Hoehe - Fusshoehe();
        // What ZeichneTabellenkopf will return; it is charged to the first row of each page.
        const double Kopf = Kopfhoehe() + Mm(0.5);
        double Y = ErsteSeite(false);
        bool KopfDa = false;
        for (std::size_t Zeile = 0; Zeile < Zeilen.size(); ++Zeile) {
            // An empty page takes the row even when it does not fit, so no row is lost.
            if (Y > 0.0 && Y + Zeilenhoehe(Zeile) + (KopfDa ? 0.0 : Kopf) > Unten) {
                // Say the limit is 1000, the header 60 and a row 50. At Y = 880 the first row
                // needs 110 and ends at 990; the next would end at 1040, so it opens a new page
                // and ends at 110 there, header included.
                Anfaenge.push_back(Zeile);
                Y = 0.0;
                KopfDa = false;
            }
            // KopfDa is asked again here, since a page break just above has reset it and the
            // header is due once more.
            Y += Zeilenhoehe(Zeile) + (KopfDa ? 0.0 : Kopf);
            KopfDa = true;
        }
        return Anfaenge;
    }

    QPagedPaintDevice& Geraet;
    const std::optional<QStringList>& Uebt;
    QPainter Maler;
    // Members are initialised in the order of declaration, and Titel is built from Name, so Name
    // has to stay in front of it.
    const QString Name;
    const QString Titel;
    const QString DruckdatumText;
    const TFortschrittsdaten Daten;
    const TZusammenfassung Zusammenfassung;
    const TSchuelerErgebnisse& Ergebnisse;
    const TErgebnisangaben* Angaben;
    const std::vector<std::size_t> Zeilen; // indices into Ergebnisse, in the table's order
    const int Spalten;                     // SPALTEN or SPALTEN_OHNE_ANGABEN
    const double Breite;
    const double Hoehe;
};

} // namespace

// Returns the number of pages drawn and throws TFehler when the device accepts no drawing.
int ZeichneErgebnisseiten(QPagedPaintDevice& Geraet, const QString& Name,
                          const TSchuelerErgebnisse& Ergebnisse, const QDate& Druckdatum,
                          const std::optional<QStringList>& Uebt, const TErgebnisangaben* Angaben) {
    return TSeitenzeichner(Geraet, Name, Ergebnisse, Druckdatum, Uebt, Angaben).Zeichne();
}

void SchreibePdf(const QString& Pfad, const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
                 const QDate& Druckdatum, const std::optional<QStringList>& Uebt,
                 const TErgebnisangaben* Angaben) {
    // The margins are left, top, right and bottom. The document's title takes the full name, while
    // the pages show the shortened one.
    SchreibeA4Pdf(Pfad, QMarginsF(18, 15, 18, 12),
                  QStringLiteral("Fribo – Ergebnisse von %1").arg(Name),
                  [&](QPdfWriter& Schreiber) {
                      ZeichneErgebnisseiten(Schreiber, Name, Ergebnisse, Druckdatum, Uebt, Angaben);
                  });
}

void Drucke(QPrinter& Drucker, const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
            const QDate& Druckdatum, const std::optional<QStringList>& Uebt,
            const TErgebnisangaben* Angaben) {
    // Set before drawing starts, so that the print job carries the name from the beginning.
    Drucker.setDocName(QStringLiteral("Fribo – Ergebnisse von %1").arg(Name));
    ZeichneErgebnisseiten(Drucker, Name, Ergebnisse, Druckdatum, Uebt, Angaben);
}

} // namespace fribo
