#include "evaluation/fortschritt/fortschrittsdiagramm.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace fribo {

namespace {

// Levels 1 to STUFEN have a colour of their own. It is also the table's length, so the range check
// in GibMirStufenfarbe follows it.
constexpr int STUFEN = 10;

// Ten colours that stay apart on white paper and on screen (Tableau 10, the last one darker).
constexpr std::array<QRgb, STUFEN> STUFENFARBEN = {0x4E79A7, 0xF28E2B, 0xE15759, 0x76B7B2,
                                                   0x59A14F, 0xEDC948, 0xB07AA1, 0xFF9DA7,
                                                   0x9C755F, 0x1B1B1B};
// For a level outside 1 to STUFEN.
constexpr QRgb FREMDE_STUFE = 0xBAB0AC;

// These values have no alpha part; QColor ignores the alpha of a QRgb and makes an opaque colour.
constexpr QRgb QUOTENFARBE = 0x8C8C8C;
constexpr QRgb ERFOLGSFARBE = 0x505050;
constexpr QRgb GITTERFARBE = 0xE2E2E2;
constexpr QRgb ACHSENFARBE = 0x9A9A9A;
constexpr QRgb TEXTFARBE = 0x404040;
constexpr QRgb TITELFARBE = 0x202020;

// Lengths in pixels of the painter's coordinates.
constexpr double RAND = 6.0;             // around the whole chart
constexpr double ABSTAND = 6.0;          // between its parts
constexpr double STRICHLAENGE = 4.0;     // a tick outside the axis
constexpr double ETIKETTABSTAND = 3.0;   // between a tick and its label
constexpr double MARKENRADIUS = 5.5;     // a result's point, 11 across
constexpr double QUOTENRADIUS = 2.0;     // a point of the Quote, 4 across
constexpr double RINGRADIUS = 9.0;       // the best result's ring, 18 across
constexpr double TREFFERRAND = 3.0;      // a pointer this far outside a marker still hits it
constexpr double LEGENDENABSTAND = 14.0; // between the entries of a row
constexpr double LEGENDENZEILE = 3.0;    // between the rows
constexpr double LEGENDENLUECKE = 10.0;  // between the chart and the legend below it
// Room for a date label: its width and this much between two of them.
constexpr double DATUMSLUECKE = 14.0;

const QString DATUMSFORMAT = QStringLiteral("dd.MM.yyyy");

// The box of Text in the font of Masse, centred on Mitte.
QRectF Kasten(const QFontMetricsF& Masse, const QString& Text, QPointF Mitte) {
    const double Breite = Masse.horizontalAdvance(Text);
    const double Hoehe = Masse.height();
    return {Mitte.x() - Breite / 2.0, Mitte.y() - Hoehe / 2.0, Breite, Hoehe};
}

// The values of a value axis's ticks: every multiple of its step inside its range.
std::vector<double> Wertstriche(const TWertachse& Achse) {
    std::vector<double> Werte;
    // An axis without a step or a span has no ticks. The negated comparisons also catch NaN.
    if (!(Achse.Schritt > 0.0) || !(Achse.Bis > Achse.Von))
        return Werte;
    // Keeps a tick that lies exactly on an end of the range when the division is off by a rounding
    // error. The loop counts multiples instead of adding up the step, so errors do not grow. A
    // Quote axis from -5 to 105 with step 20 runs N from 0 to 5 and gives 0, 20, 40, 60, 80 and
    // 100.
    const double Toleranz = 1e-9;
    for (double N = std::ceil(Achse.Von / Achse.Schritt - Toleranz);
         N <= Achse.Bis / Achse.Schritt + Toleranz; ++N)
        Werte.push_back(N * Achse.Schritt);
    return Werte;
}

double WertY(const TWertachse& Achse, double Wert, const QRectF& Flaeche) {
    // The painter's y grows downwards, so Von lies at the bottom edge and Bis at the top. On an
    // axis from -5 to 105 and an area 220 high with its bottom at 300, the value 50 lands at 300 -
    // 55 / 110 * 220 = 190. Bis must differ from Von; BerechneWertachse widens a flat range for
    // that.
    return Flaeche.bottom() - (Wert - Achse.Von) / (Achse.Bis - Achse.Von) * Flaeche.height();
}

// Names the levels in the legend: the first one always in full, the others by their number
// alone when Kurz.
void BenenneStufen(std::vector<TLegendeneintrag>& Legende, bool Kurz) {
    // Replaces the level texts on each call, so TeileAuf can measure both forms one after the
    // other. Levels 2, 4 and 5 read "Stufe 2", "4", "5" in the short form.
    bool Erste = true;
    for (TLegendeneintrag& Eintrag : Legende) {
        if (Eintrag.Art != TLegendeneintrag::STUFE)
            continue;
        Eintrag.Etikett.Text = Kurz && !Erste ? QString::number(Eintrag.Stufe)
                                              : QStringLiteral("Stufe %1").arg(Eintrag.Stufe);
        Erste = false;
    }
}

void ZeichneText(QPainter& Maler, const QFont& Schrift, QColor Farbe, const TBeschriftung& Text) {
    // An empty text stands for a label that was left out, as at a tick without room for one.
    if (Text.Text.isEmpty())
        return;
    Maler.setFont(Schrift);
    Maler.setPen(Farbe);
    // The boxes are only as large as the measured text; without TextDontClip a glyph reaching past
    // its box would be cut.
    Maler.drawText(Text.Rahmen, Qt::AlignCenter | Qt::TextDontClip, Text.Text);
}

// An axis title turned to read upwards; its box is the area it covers.
void ZeichneSenkrecht(QPainter& Maler, const QFont& Schrift, const TBeschriftung& Text) {
    if (Text.Text.isEmpty())
        return;
    Maler.save();
    // The origin moves to the box's centre before the quarter turn, so the text turns about its
    // own middle. In the turned coordinates width and height change places: a box 14 wide and 80
    // high becomes (-40, -7, 80, 14).
    Maler.translate(Text.Rahmen.center());
    Maler.rotate(-90.0);
    const QRectF Gedreht(-Text.Rahmen.height() / 2.0, -Text.Rahmen.width() / 2.0,
                         Text.Rahmen.height(), Text.Rahmen.width());
    ZeichneText(Maler, Schrift, QColor(TITELFARBE), {Text.Text, Gedreht});
    Maler.restore();
}

// Leaves its pen and brush set on the painter, so whatever is drawn next has to set its own.
void ZeichnePunkt(QPainter& Maler, QPointF Ort, double Radius, QColor Farbe, const QPen& Rand) {
    Maler.setPen(Rand);
    Maler.setBrush(Farbe);
    Maler.drawEllipse(Ort, Radius, Radius);
}

// A result made with decimals: a diamond of about a circle's area, so that it stands out by
// its shape alone (in grey print too) without looking heavier.
void ZeichneRaute(QPainter& Maler, QPointF Ort, double Radius, QColor Farbe, const QPen& Rand) {
    const double R = Radius * 1.25;
    Maler.setPen(Rand);
    Maler.setBrush(Farbe);
    Maler.drawPolygon(QPolygonF(
        {Ort + QPointF(0, -R), Ort + QPointF(R, 0), Ort + QPointF(0, R), Ort + QPointF(-R, 0)}));
}

QPen Quotenstift() {
    QPen Stift(QColor(QUOTENFARBE), 1.5, Qt::DashLine);
    // The default square cap would lengthen each dash by half the pen's width at both ends and
    // shrink the gaps.
    Stift.setCapStyle(Qt::FlatCap);
    return Stift;
}

QPen Erfolgsstift() {
    return QPen(QColor(ERFOLGSFARBE), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QColor GibMirStufenfarbe(int Stufe) {
    // Level 1 takes entry 0 and level 10 entry 9; any other level would index outside the table.
    if (Stufe < 1 || Stufe > STUFEN)
        return QColor(FREMDE_STUFE);
    return QColor(STUFENFARBEN[static_cast<std::size_t>(Stufe - 1)]);
}

TFortschrittsdiagramm::TFortschrittsdiagramm() {
    // Gives Grundschrift a pixel size from the start, which Titelschrift calculates with.
    SetzeSchrift(QFont());
}

void TFortschrittsdiagramm::Zeige(TFortschrittsdaten NeueDaten, QString NeuerTitel) {
    Daten = std::move(NeueDaten);
    Titel = std::move(NeuerTitel);
    Auswahl = -1;
}

void TFortschrittsdiagramm::SetzeAuswahl(int Index, QColor Farbe) {
    Auswahl = Index >= 0 && Index < static_cast<int>(Daten.Punkte.size()) ? Index : -1;
    Auswahlfarbe = Farbe;
}

int GibMirPunktBei(const TDiagrammaufteilung& Aufteilung, QPointF Ort) {
    int Naechster = -1;
    double Abstand = MARKENRADIUS * 1.25 + TREFFERRAND;
    for (std::size_t k = 0; k < Aufteilung.Marken.size(); ++k) {
        const QPointF Weg = Aufteilung.Marken[k].Ort - Ort;
        const double Laenge = std::hypot(Weg.x(), Weg.y());
        // On equal distance the later point, which is drawn on top.
        if (Laenge <= Abstand) {
            Abstand = Laenge;
            Naechster = static_cast<int>(k);
        }
    }
    return Naechster;
}

void TFortschrittsdiagramm::SetzeSchrift(const QFont& Schrift) {
    Grundschrift = Schrift;
    // A font set in points returns -1 here. It gets the pixel size found for it, so that
    // Titelschrift can scale it and the text keeps its proportion to the pixel lengths above.
    if (Grundschrift.pixelSize() <= 0)
        Grundschrift.setPixelSize(std::max(1, QFontInfo(Schrift).pixelSize()));
}

QFont TFortschrittsdiagramm::Titelschrift() const {
    QFont Schrift = Grundschrift;
    // Pixel sizes are whole numbers: 13 gives 14.95 and is rounded to 15.
    Schrift.setPixelSize(static_cast<int>(std::lround(Grundschrift.pixelSize() * 1.15)));
    return Schrift;
}

QFont TFortschrittsdiagramm::Fettschrift() const {
    QFont Schrift = Grundschrift;
    Schrift.setBold(true);
    return Schrift;
}

TDiagrammaufteilung TFortschrittsdiagramm::TeileAuf(const QRectF& Ziel) const {
    TDiagrammaufteilung Aufteilung;
    const QFontMetricsF Masse(Beschriftungsschrift());
    const QFontMetricsF Fettmasse(Fettschrift());
    const QFontMetricsF Titelmasse(Titelschrift());
    const double Zeile = Masse.height();
    const QRectF Innen = Ziel.adjusted(RAND, RAND, -RAND, -RAND);

    double Oben = Innen.top();
    if (!Titel.isEmpty()) {
        const QString Text = Titelmasse.elidedText(Titel, Qt::ElideRight, Innen.width());
        Aufteilung.Titel = {Text,
                            Kasten(Titelmasse, Text,
                                   QPointF(Innen.center().x(), Oben + Titelmasse.height() / 2.0))};
        Oben += Titelmasse.height() + ABSTAND;
    }
    if (Daten.Punkte.empty())
        return Aufteilung;

    // The legend in one row below the chart, with the levels after the first one named by
    // their number alone where the full names do not fit, else at the side; in several rows
    // below when it does not fit at the side either. An entry is its line or circle, a gap and
    // its label.
    auto& Legende = Aufteilung.Legende;
    Legende.push_back({TLegendeneintrag::QUOTE, 0, {}, {QStringLiteral("Quote in %"), {}}});
    Legende.push_back({TLegendeneintrag::ERFOLG, 0, {}, {QStringLiteral("Erfolgszahl"), {}}});
    for (const int Stufe : Daten.Stufen)
        Legende.push_back({TLegendeneintrag::STUFE, Stufe, {}, {}});
    if (Daten.MitKommazahlen)
        Legende.push_back(
            {TLegendeneintrag::KOMMAZAHLEN, 0, {}, {QStringLiteral("Mit Kommazahlen"), {}}});
    if (Daten.Bester >= 0)
        Legende.push_back(
            {TLegendeneintrag::BESTES, 0, {}, {QStringLiteral("Bestes Ergebnis"), {}}});
    const double Zeichenbreite = std::round(1.8 * Zeile);
    const auto Eintragsbreite = [&](const TLegendeneintrag& Eintrag) {
        return Zeichenbreite + ETIKETTABSTAND + Masse.horizontalAdvance(Eintrag.Etikett.Text);
    };
    const auto Reihenbreite = [&] {
        double Summe = -LEGENDENABSTAND;
        for (const TLegendeneintrag& Eintrag : Legende)
            Summe += Eintragsbreite(Eintrag) + LEGENDENABSTAND;
        return Summe;
    };
    BenenneStufen(Legende, false);
    const double Lang = Reihenbreite();
    double Spaltenbreite = 0.0;
    for (const TLegendeneintrag& Eintrag : Legende)
        Spaltenbreite = std::max(Spaltenbreite, Eintragsbreite(Eintrag));
    const double Spaltenhoehe =
        static_cast<double>(Legende.size()) * (Zeile + LEGENDENZEILE) - LEGENDENZEILE;
    BenenneStufen(Legende, true);
    const double Kurz = Reihenbreite();
    Aufteilung.LegendeUnten = Kurz <= Innen.width() || Spaltenhoehe > Innen.bottom() - Oben;
    BenenneStufen(Legende, Aufteilung.LegendeUnten && Lang > Innen.width());
    // The rows below as [first, last) entries: an entry goes into the row while it has room.
    std::vector<std::pair<std::size_t, std::size_t>> Reihen;
    if (Aufteilung.LegendeUnten) {
        std::size_t Anfang = 0;
        double Breite = 0.0;
        for (std::size_t k = 0; k < Legende.size(); ++k) {
            const double Eintrag = Eintragsbreite(Legende[k]);
            if (k > Anfang && Breite + LEGENDENABSTAND + Eintrag > Innen.width()) {
                Reihen.emplace_back(Anfang, k);
                Anfang = k;
                Breite = Eintrag;
            } else {
                Breite += (k > Anfang ? LEGENDENABSTAND : 0.0) + Eintrag;
            }
        }
        Reihen.emplace_back(Anfang, Legende.size());
    }

    double Unten = Innen.bottom();
    double Rechts = Innen.right();
    if (Aufteilung.LegendeUnten)
        Unten -= static_cast<double>(Reihen.size()) * (Zeile + LEGENDENZEILE) - LEGENDENZEILE +
                 LEGENDENLUECKE;
    else
        Rechts -= Spaltenbreite + 2.0 * ABSTAND;

    // Below the area the date labels and the axis title; beside it the value labels and the
    // turned titles. The first and last date label stand half outside the area.
    const double Datumstitel = Unten - Fettmasse.height();
    const double Datumsetiketten = Datumstitel - 2.0 - Zeile;
    const std::vector<double> Erfolgswerte = Wertstriche(Daten.Erfolgsachse);
    const std::vector<double> Quotenwerte = Wertstriche(Daten.Quotenachse);
    const auto Etikett = [](double Wert) { return QString::number(std::llround(Wert)); };
    const auto Breitestes = [&](const std::vector<double>& Werte) {
        double Breite = 0.0;
        for (const double Wert : Werte)
            Breite = std::max(Breite, Masse.horizontalAdvance(Etikett(Wert)));
        return Breite;
    };
    const double Titelbreite = Fettmasse.height();
    const double LinkeSpalte =
        Titelbreite + ABSTAND + Breitestes(Erfolgswerte) + ETIKETTABSTAND + STRICHLAENGE;
    const double RechteSpalte =
        STRICHLAENGE + ETIKETTABSTAND + Breitestes(Quotenwerte) + ABSTAND + Titelbreite;
    const double Datumsbreite = Masse.horizontalAdvance(QStringLiteral("00.00.0000"));
    const double Links = Innen.left() + std::max(LinkeSpalte, Datumsbreite / 2.0 + 1.0);
    const double FlaecheRechts = Rechts - std::max(RechteSpalte, Datumsbreite / 2.0 + 1.0);
    const double FlaecheOben = Oben + Zeile / 2.0 + 2.0;
    const double FlaecheUnten =
        Datumsetiketten - std::max(STRICHLAENGE + ETIKETTABSTAND, Zeile / 2.0 + 2.0);
    const QRectF Flaeche(Links, FlaecheOben, std::max(1.0, FlaecheRechts - Links),
                         std::max(1.0, FlaecheUnten - FlaecheOben));
    Aufteilung.Zeichenflaeche = Flaeche;

    // As many date ticks as their labels have room for.
    const int Intervalle =
        std::clamp(static_cast<int>(Flaeche.width() / (Datumsbreite + DATUMSLUECKE)), 1,
                   HOECHSTENS_DATUMSINTERVALLE);
    Aufteilung.Datumsachse = BerechneDatumsachse(AlsDatumZeit(Daten.Punkte.front().Zeitpunkt),
                                                 AlsDatumZeit(Daten.Punkte.back().Zeitpunkt),
                                                 Intervalle, AchsenendeVon(Daten));
    const TDatumsachse& Achse = Aufteilung.Datumsachse;
    const double VonMs = static_cast<double>(Achse.Von.toMSecsSinceEpoch());
    const double Spanne = static_cast<double>(Achse.Von.msecsTo(Achse.Bis));
    const auto X = [&](double Ms) {
        return Flaeche.left() + (Ms - VonMs) / Spanne * Flaeche.width();
    };
    // On an area narrower than a label even the two ticks of one interval have no room for
    // both: a label that would touch the one before it is left out.
    double FreiAb = Ziel.left();
    for (int Strich = 0; Strich < Achse.Striche; ++Strich) {
        const double Ms = VonMs + Spanne * Strich / (Achse.Striche - 1);
        const QString Text =
            Achse.Von.addMSecs(static_cast<qint64>(Ms - VonMs)).toString(DATUMSFORMAT);
        TStrich Datumsstrich{X(Ms), {}};
        const QRectF Rahmen = Kasten(Masse, Text, QPointF(X(Ms), Datumsetiketten + Zeile / 2.0));
        if (Rahmen.left() >= FreiAb) {
            Datumsstrich.Etikett = {Text, Rahmen};
            FreiAb = Rahmen.right() + ABSTAND;
        }
        Aufteilung.Datumsstriche.push_back(Datumsstrich);
    }

    // A label at every tick, or at every second or fifth where they would crowd.
    const auto Wertachse = [&](const TWertachse& Wertachse, const std::vector<double>& Werte,
                               bool AmLinkenRand) {
        std::vector<TStrich> Striche;
        const double Teilung =
            Wertachse.Schritt / (Wertachse.Bis - Wertachse.Von) * Flaeche.height();
        long long Jedes = 1;
        for (const long long Teiler : {1, 2, 5, 10, 20, 50}) {
            Jedes = Teiler;
            if (Teiler * Teilung >= Zeile + 2.0)
                break;
        }
        for (const double Wert : Werte) {
            TStrich Strich{WertY(Wertachse, Wert, Flaeche), {}};
            if (std::llround(Wert / Wertachse.Schritt) % Jedes == 0) {
                const QString Text = Etikett(Wert);
                const double Breite = Masse.horizontalAdvance(Text);
                const double Abstand = STRICHLAENGE + ETIKETTABSTAND;
                const double Anfang =
                    AmLinkenRand ? Flaeche.left() - Abstand - Breite : Flaeche.right() + Abstand;
                Strich.Etikett = {Text, QRectF(Anfang, Strich.Ort - Zeile / 2.0, Breite, Zeile)};
            }
            Striche.push_back(Strich);
        }
        return Striche;
    };
    Aufteilung.Erfolgsstriche = Wertachse(Daten.Erfolgsachse, Erfolgswerte, true);
    Aufteilung.Quotenstriche = Wertachse(Daten.Quotenachse, Quotenwerte, false);

    const auto Senkrecht = [&](const QString& Titel, double Links) {
        const QString Text = Fettmasse.elidedText(Titel, Qt::ElideRight, Flaeche.height());
        const double Breite = Fettmasse.horizontalAdvance(Text);
        return TBeschriftung{
            Text, QRectF(Links, Flaeche.center().y() - Breite / 2.0, Titelbreite, Breite)};
    };
    Aufteilung.Erfolgstitel =
        Senkrecht(QStringLiteral("Erfolgszahl"), Flaeche.left() - LinkeSpalte);
    Aufteilung.Quotentitel =
        Senkrecht(QStringLiteral("Quote in %"), Flaeche.right() + RechteSpalte - Titelbreite);
    const QString Datum = QStringLiteral("Datum");
    Aufteilung.Datumstitel = {
        Datum, Kasten(Fettmasse, Datum,
                      QPointF(Flaeche.center().x(), Datumstitel + Fettmasse.height() / 2.0))};

    for (std::size_t k = 0; k < Daten.Punkte.size(); ++k) {
        const TErgebniszeile& Punkt = Daten.Punkte[k];
        const double PunktX = X(DatumsX(Punkt));
        const QPointF Erfolg(PunktX, WertY(Daten.Erfolgsachse, Punkt.Erfolgszahl, Flaeche));
        Aufteilung.Erfolgslinie.push_back(Erfolg);
        Aufteilung.Quotenlinie.push_back(
            QPointF(PunktX, WertY(Daten.Quotenachse, Punkt.Quote, Flaeche)));
        Aufteilung.Marken.push_back(
            {Erfolg, Punkt.Stufe, k < Daten.Angaben.size() && Daten.Angaben[k].MitKommazahlen()});
    }

    // The best result's number above its ring; beside it where the room above is too small.
    if (Daten.Bester >= 0) {
        const auto Bester = static_cast<std::size_t>(Daten.Bester);
        const QPointF Ort = Aufteilung.Erfolgslinie[Bester];
        Aufteilung.Bestort = Ort;
        const QString Text = QString::number(Daten.Punkte[Bester].Erfolgszahl);
        const double Breite = Fettmasse.horizontalAdvance(Text);
        const double Hoehe = Fettmasse.height();
        QRectF Rahmen(Ort.x() - Breite / 2.0, Ort.y() - RINGRADIUS - 2.0 - Hoehe, Breite, Hoehe);
        if (Rahmen.top() >= Oben) {
            Rahmen.moveLeft(std::clamp(Rahmen.left(), Flaeche.left(), Flaeche.right() - Breite));
        } else {
            Rahmen.moveTop(Ort.y() - Hoehe / 2.0);
            Rahmen.moveLeft(Ort.x() + RINGRADIUS + 3.0);
            if (Rahmen.right() > Flaeche.right())
                Rahmen.moveRight(Ort.x() - RINGRADIUS - 3.0);
        }
        Aufteilung.Bestwert = {Text, Rahmen};
    }

    // The legend's entries: each row below centred, or a column at the right centred on the
    // area.
    const auto Setze = [&](TLegendeneintrag& Eintrag, double Links, double Y) {
        Eintrag.Zeichen = QRectF(Links, Y, Zeichenbreite, Zeile);
        Eintrag.Etikett.Rahmen = QRectF(Links + Zeichenbreite + ETIKETTABSTAND, Y,
                                        Masse.horizontalAdvance(Eintrag.Etikett.Text), Zeile);
    };
    if (Aufteilung.LegendeUnten) {
        double Y = Unten + LEGENDENLUECKE;
        for (const auto& [Anfang, Ende] : Reihen) {
            double Breite = -LEGENDENABSTAND;
            for (std::size_t k = Anfang; k < Ende; ++k)
                Breite += Eintragsbreite(Legende[k]) + LEGENDENABSTAND;
            double Links = std::max(Innen.left(), Innen.center().x() - Breite / 2.0);
            for (std::size_t k = Anfang; k < Ende; ++k) {
                Setze(Legende[k], Links, Y);
                Links += Eintragsbreite(Legende[k]) + LEGENDENABSTAND;
            }
            Y += Zeile + LEGENDENZEILE;
        }
    } else {
        double Y = std::clamp(Flaeche.center().y() - Spaltenhoehe / 2.0, Oben,
                              Innen.bottom() - Spaltenhoehe);
        for (TLegendeneintrag& Eintrag : Legende) {
            Setze(Eintrag, Innen.right() - Spaltenbreite, Y);
            Y += Zeile + LEGENDENZEILE;
        }
    }
    return Aufteilung;
}

void TFortschrittsdiagramm::Zeichne(QPainter& Maler, const QRectF& Ziel) const {
    const TDiagrammaufteilung Aufteilung = TeileAuf(Ziel);
    Maler.save();
    Maler.setClipRect(Ziel, Qt::IntersectClip);
    Maler.setRenderHint(QPainter::Antialiasing);
    Maler.setRenderHint(QPainter::TextAntialiasing);
    ZeichneText(Maler, Titelschrift(), QColor(TITELFARBE), Aufteilung.Titel);
    if (Aufteilung.Marken.empty()) {
        Maler.restore();
        return;
    }
    const QRectF& Flaeche = Aufteilung.Zeichenflaeche;

    // One grid, the Erfolgszahl's and the date's: the Quote's ticks stand at its axis only.
    Maler.setPen(QPen(QColor(GITTERFARBE), 1.0));
    for (const TStrich& Strich : Aufteilung.Erfolgsstriche)
        Maler.drawLine(QPointF(Flaeche.left(), Strich.Ort), QPointF(Flaeche.right(), Strich.Ort));
    for (const TStrich& Strich : Aufteilung.Datumsstriche)
        Maler.drawLine(QPointF(Strich.Ort, Flaeche.top()), QPointF(Strich.Ort, Flaeche.bottom()));

    Maler.setPen(QPen(QColor(ACHSENFARBE), 1.0));
    Maler.drawLine(Flaeche.bottomLeft(), Flaeche.bottomRight());
    Maler.drawLine(Flaeche.topLeft(), Flaeche.bottomLeft());
    Maler.drawLine(Flaeche.topRight(), Flaeche.bottomRight());
    for (const TStrich& Strich : Aufteilung.Datumsstriche)
        Maler.drawLine(QPointF(Strich.Ort, Flaeche.bottom()),
                       QPointF(Strich.Ort, Flaeche.bottom() + STRICHLAENGE));
    for (const TStrich& Strich : Aufteilung.Erfolgsstriche)
        Maler.drawLine(QPointF(Flaeche.left() - STRICHLAENGE, Strich.Ort),
                       QPointF(Flaeche.left(), Strich.Ort));
    for (const TStrich& Strich : Aufteilung.Quotenstriche)
        Maler.drawLine(QPointF(Flaeche.right(), Strich.Ort),
                       QPointF(Flaeche.right() + STRICHLAENGE, Strich.Ort));

    const QColor Textfarbe(TEXTFARBE);
    for (const auto* Striche :
         {&Aufteilung.Datumsstriche, &Aufteilung.Erfolgsstriche, &Aufteilung.Quotenstriche})
        for (const TStrich& Strich : *Striche)
            ZeichneText(Maler, Beschriftungsschrift(), Textfarbe, Strich.Etikett);
    ZeichneText(Maler, Fettschrift(), QColor(TITELFARBE), Aufteilung.Datumstitel);
    ZeichneSenkrecht(Maler, Fettschrift(), Aufteilung.Erfolgstitel);
    ZeichneSenkrecht(Maler, Fettschrift(), Aufteilung.Quotentitel);

    // The Quote behind, the best result's ring on top.
    Maler.setBrush(Qt::NoBrush);
    Maler.setPen(Quotenstift());
    Maler.drawPolyline(
        QPolygonF(QList<QPointF>(Aufteilung.Quotenlinie.begin(), Aufteilung.Quotenlinie.end())));
    for (const QPointF& Ort : Aufteilung.Quotenlinie)
        ZeichnePunkt(Maler, Ort, QUOTENRADIUS, QColor(QUOTENFARBE), Qt::NoPen);
    Maler.setBrush(Qt::NoBrush);
    Maler.setPen(Erfolgsstift());
    Maler.drawPolyline(
        QPolygonF(QList<QPointF>(Aufteilung.Erfolgslinie.begin(), Aufteilung.Erfolgslinie.end())));
    const QPen Markenrand(Qt::white, 1.5);
    for (const TMarke& Marke : Aufteilung.Marken) {
        if (Marke.Kommazahlen)
            ZeichneRaute(Maler, Marke.Ort, MARKENRADIUS, GibMirStufenfarbe(Marke.Stufe),
                         Markenrand);
        else
            ZeichnePunkt(Maler, Marke.Ort, MARKENRADIUS, GibMirStufenfarbe(Marke.Stufe),
                         Markenrand);
    }
    if (Aufteilung.Bestort) {
        Maler.setPen(QPen(Qt::black, 2.5));
        Maler.setBrush(Qt::NoBrush);
        Maler.drawEllipse(*Aufteilung.Bestort, RINGRADIUS, RINGRADIUS);
        // On a light ground of its own, so that the Quote's line does not run through it.
        Maler.setPen(Qt::NoPen);
        Maler.setBrush(QColor(255, 255, 255, 210));
        Maler.drawRoundedRect(Aufteilung.Bestwert.Rahmen.adjusted(-2.0, 0.0, 2.0, 0.0), 3.0, 3.0);
        ZeichneText(Maler, Fettschrift(), Qt::black, Aufteilung.Bestwert);
    }
    if (Auswahl >= 0 && static_cast<std::size_t>(Auswahl) < Aufteilung.Marken.size()) {
        Maler.setPen(QPen(Auswahlfarbe, 2.0, Qt::DotLine));
        Maler.setBrush(Qt::NoBrush);
        Maler.drawEllipse(Aufteilung.Marken[static_cast<std::size_t>(Auswahl)].Ort,
                          RINGRADIUS + 3.0, RINGRADIUS + 3.0);
    }

    // The legend: each entry drawn as the chart draws what it names.
    for (const TLegendeneintrag& Eintrag : Aufteilung.Legende) {
        const QRectF& Zeichen = Eintrag.Zeichen;
        const QPointF Mitte = Zeichen.center();
        const QLineF Strecke(Zeichen.left() + 1.0, Mitte.y(), Zeichen.right() - 1.0, Mitte.y());
        switch (Eintrag.Art) {
        case TLegendeneintrag::QUOTE:
            Maler.setPen(Quotenstift());
            Maler.drawLine(Strecke);
            ZeichnePunkt(Maler, Mitte, QUOTENRADIUS, QColor(QUOTENFARBE), Qt::NoPen);
            break;
        case TLegendeneintrag::ERFOLG:
            Maler.setPen(Erfolgsstift());
            Maler.drawLine(Strecke);
            break;
        case TLegendeneintrag::STUFE:
            ZeichnePunkt(Maler, Mitte, MARKENRADIUS, GibMirStufenfarbe(Eintrag.Stufe),
                         QPen(Qt::white, 1.5));
            break;
        case TLegendeneintrag::KOMMAZAHLEN:
            ZeichneRaute(Maler, Mitte, MARKENRADIUS, QColor(ERFOLGSFARBE), QPen(Qt::white, 1.5));
            break;
        case TLegendeneintrag::BESTES: {
            const double Radius = std::min(RINGRADIUS, Zeichen.height() / 2.0);
            Maler.setPen(QPen(Qt::black, 2.0));
            Maler.setBrush(Qt::NoBrush);
            Maler.drawEllipse(Mitte, Radius, Radius);
            break;
        }
        }
        ZeichneText(Maler, Beschriftungsschrift(), Textfarbe, Eintrag.Etikett);
    }
    Maler.restore();
}

} // namespace fribo
