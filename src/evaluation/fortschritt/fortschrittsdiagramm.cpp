#include "evaluation/fortschritt/fortschrittsdiagramm.h"

#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>

namespace fribo {

namespace {

constexpr int STUFEN = 10;

// Ten colours that stay apart on white paper and on screen (Tableau 10, the last one darker).
constexpr std::array<QRgb, STUFEN> STUFENFARBEN = {0x4E79A7, 0xF28E2B, 0xE15759, 0x76B7B2,
                                                   0x59A14F, 0xEDC948, 0xB07AA1, 0xFF9DA7,
                                                   0x9C755F, 0x1B1B1B};
constexpr QRgb FREMDE_STUFE = 0xBAB0AC;

QValueAxis* NeueWertachse(const QString& Titel) {
    auto* Achse = new QValueAxis;
    Achse->setTitleText(Titel);
    Achse->setLabelFormat(QStringLiteral("%i"));
    Achse->setTickType(QValueAxis::TicksDynamic);
    Achse->setTickAnchor(0.0);
    Achse->setMinorTickCount(0);
    return Achse;
}

} // namespace

QColor GibMirStufenfarbe(int Stufe) {
    if (Stufe < 1 || Stufe > STUFEN)
        return QColor(FREMDE_STUFE);
    return QColor(STUFENFARBEN[static_cast<std::size_t>(Stufe - 1)]);
}

TFortschrittsdiagramm::TFortschrittsdiagramm(QGraphicsItem* Eltern)
    : QChart(Eltern), Datumsachse(new QDateTimeAxis),
      Erfolgsachse(NeueWertachse(QStringLiteral("Erfolgszahl"))),
      Quotenachse(NeueWertachse(QStringLiteral("Quote in %"))), Erfolgslinie(new QLineSeries),
      Quotenlinie(new QLineSeries), Bestmarke(new QScatterSeries) {
    setMargins(QMargins(4, 4, 4, 4));
    legend()->setAlignment(Qt::AlignBottom);
    legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    Datumsachse->setTitleText(QStringLiteral("Datum"));
    Datumsachse->setFormat(QStringLiteral("dd.MM.yyyy"));
    addAxis(Datumsachse, Qt::AlignBottom);
    addAxis(Erfolgsachse, Qt::AlignLeft);
    addAxis(Quotenachse, Qt::AlignRight);
    // One grid is enough: the rate's ticks stand at its axis only.
    Quotenachse->setGridLineVisible(false);

    // Drawn in the order added: the rate behind, the best result's ring on top.
    Quotenlinie->setName(QStringLiteral("Quote in %"));
    QPen Quotenstift(QColor(0x8C8C8C), 1.5, Qt::DashLine);
    Quotenlinie->setPen(Quotenstift);
    Quotenlinie->setPointsVisible(true);
    Quotenlinie->setMarkerSize(4.0);
    addSeries(Quotenlinie);
    Quotenlinie->attachAxis(Datumsachse);
    Quotenlinie->attachAxis(Quotenachse);

    Erfolgslinie->setName(QStringLiteral("Erfolgszahl"));
    Erfolgslinie->setPen(QPen(QColor(0x505050), 2.0));
    addSeries(Erfolgslinie);
    Erfolgslinie->attachAxis(Datumsachse);
    Erfolgslinie->attachAxis(Erfolgsachse);

    for (int Stufe = 1; Stufe <= STUFEN; ++Stufe)
        SetzeSichtbar(GibMirStufenreihe(Stufe), false);

    Bestmarke->setName(QStringLiteral("Bestes Ergebnis"));
    Bestmarke->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Bestmarke->setMarkerSize(18.0);
    Bestmarke->setBrush(Qt::NoBrush);
    Bestmarke->setPen(QPen(Qt::black, 2.5));
    Bestmarke->setPointLabelsVisible(true);
    Bestmarke->setPointLabelsFormat(QStringLiteral("@yPoint"));
    Bestmarke->setPointLabelsClipping(false);
    QFont Beschriftung = Bestmarke->pointLabelsFont();
    Beschriftung.setBold(true);
    Bestmarke->setPointLabelsFont(Beschriftung);
    addSeries(Bestmarke);
    Bestmarke->attachAxis(Datumsachse);
    Bestmarke->attachAxis(Erfolgsachse);
}

QScatterSeries* TFortschrittsdiagramm::GibMirStufenreihe(int Stufe) {
    if (const auto Vorhanden = Stufenreihen.find(Stufe); Vorhanden != Stufenreihen.end())
        return Vorhanden->second;
    auto* Reihe = new QScatterSeries;
    Reihe->setName(QStringLiteral("Stufe %1").arg(Stufe));
    Reihe->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Reihe->setMarkerSize(11.0);
    Reihe->setColor(GibMirStufenfarbe(Stufe));
    Reihe->setBorderColor(Qt::white);
    addSeries(Reihe);
    Reihe->attachAxis(Datumsachse);
    Reihe->attachAxis(Erfolgsachse);
    Stufenreihen.emplace(Stufe, Reihe);
    return Reihe;
}

void TFortschrittsdiagramm::SetzeSichtbar(QAbstractSeries* Reihe, bool Sichtbar) {
    Reihe->setVisible(Sichtbar);
    for (QLegendMarker* Marke : legend()->markers(Reihe))
        Marke->setVisible(Sichtbar);
}

void TFortschrittsdiagramm::Zeige(const TFortschrittsdaten& Daten) {
    QList<QPointF> Erfolg;
    QList<QPointF> Quote;
    std::map<int, QList<QPointF>> ProStufe;
    Erfolg.reserve(static_cast<qsizetype>(Daten.Punkte.size()));
    Quote.reserve(static_cast<qsizetype>(Daten.Punkte.size()));
    for (const TErgebniszeile& Punkt : Daten.Punkte) {
        const double X = DatumsX(Punkt);
        Erfolg.append(QPointF(X, Punkt.Erfolgszahl));
        Quote.append(QPointF(X, Punkt.Quote));
        ProStufe[Punkt.Stufe].append(QPointF(X, Punkt.Erfolgszahl));
    }
    Erfolgslinie->replace(Erfolg);
    Quotenlinie->replace(Quote);

    for (const auto& [Stufe, Punkte] : ProStufe)
        GibMirStufenreihe(Stufe);
    for (const auto& [Stufe, Reihe] : Stufenreihen) {
        const auto Punkte = ProStufe.find(Stufe);
        if (Punkte == ProStufe.end()) {
            Reihe->clear();
            SetzeSichtbar(Reihe, false);
        } else {
            Reihe->replace(Punkte->second);
            SetzeSichtbar(Reihe, true);
        }
    }

    if (Daten.Bester >= 0) {
        const TErgebniszeile& Bester = Daten.Punkte[static_cast<std::size_t>(Daten.Bester)];
        Bestmarke->replace(QList<QPointF>{QPointF(DatumsX(Bester), Bester.Erfolgszahl)});
        SetzeSichtbar(Bestmarke, true);
    } else {
        Bestmarke->clear();
        SetzeSichtbar(Bestmarke, false);
    }

    if (Daten.Punkte.empty()) {
        Erster = Letzter = QDateTime();
        return;
    }
    Erster = AlsDatumZeit(Daten.Punkte.front().Zeitpunkt);
    Letzter = AlsDatumZeit(Daten.Punkte.back().Zeitpunkt);
    Datumsachse->setRange(Daten.Datumsachse.Von, Daten.Datumsachse.Bis);
    Datumsachse->setTickCount(Daten.Datumsachse.Striche);
    Erfolgsachse->setRange(Daten.Erfolgsachse.Von, Daten.Erfolgsachse.Bis);
    Erfolgsachse->setTickInterval(Daten.Erfolgsachse.Schritt);
    Quotenachse->setRange(Daten.Quotenachse.Von, Daten.Quotenachse.Bis);
    Quotenachse->setTickInterval(Daten.Quotenachse.Schritt);
    RichteNachBreiteAus();
}

void TFortschrittsdiagramm::resizeEvent(QGraphicsSceneResizeEvent* Ereignis) {
    QChart::resizeEvent(Ereignis);
    RichteNachBreiteAus();
}

void TFortschrittsdiagramm::RichteNachBreiteAus() {
    const qreal Breite = size().width();
    if (Breite <= 0)
        return;

    // The legend in one row below the chart, with the levels after the first one named by their
    // number alone where the full names do not fit, else at the side. A legend entry is its
    // marker, a gap and its label.
    const QFontMetricsF Legendenmasse(legend()->font());
    const auto Eintrag = [&](const QString& Text) {
        return Legendenmasse.horizontalAdvance(Text) + 2.0 * Legendenmasse.height() + 10.0;
    };
    qreal Fest = 0.0;
    qreal Breitester = 0.0;
    for (QAbstractSeries* Reihe :
         {static_cast<QAbstractSeries*>(Quotenlinie), static_cast<QAbstractSeries*>(Erfolgslinie),
          static_cast<QAbstractSeries*>(Bestmarke)})
        if (Reihe->isVisible()) {
            Fest += Eintrag(Reihe->name());
            Breitester = std::max(Breitester, Eintrag(Reihe->name()));
        }
    qreal Lang = Fest;
    qreal Kurz = Fest;
    bool Erste = true;
    for (const auto& [Stufe, Reihe] : Stufenreihen) {
        if (!Reihe->isVisible())
            continue;
        const QString Name = QStringLiteral("Stufe %1").arg(Stufe);
        Lang += Eintrag(Name);
        Kurz += Eintrag(Erste ? Name : QString::number(Stufe));
        Breitester = std::max(Breitester, Eintrag(Name));
        Erste = false;
    }
    const qreal Platz = Breite - 24.0;
    const bool Unten = Kurz <= Platz;
    const bool Knapp = Unten && Lang > Platz;
    Erste = true;
    for (const auto& [Stufe, Reihe] : Stufenreihen) {
        const QString Name = Knapp && !Erste && Reihe->isVisible()
                                 ? QString::number(Stufe)
                                 : QStringLiteral("Stufe %1").arg(Stufe);
        if (Reihe->name() != Name)
            Reihe->setName(Name);
        Erste = Erste && !Reihe->isVisible();
    }
    const Qt::Alignment Ausrichtung = Unten ? Qt::AlignBottom : Qt::AlignRight;
    if (legend()->alignment() != Ausrichtung)
        legend()->setAlignment(Ausrichtung);

    // Room for one date label per tick: the plot is the width less both value axes and a
    // legend at the side.
    if (Erster.isValid()) {
        const QFontMetricsF Masse(Datumsachse->labelsFont());
        const qreal Etikett = Masse.horizontalAdvance(QStringLiteral("00.00.0000")) + 14.0;
        const qreal Zeichenflaeche =
            Breite - 6.0 * Masse.height() - 60.0 - (Unten ? 0.0 : Breitester + 20.0);
        const int Intervalle =
            std::clamp(static_cast<int>(Zeichenflaeche / Etikett), 1, HOECHSTENS_DATUMSINTERVALLE);
        const TDatumsachse Achse = BerechneDatumsachse(Erster, Letzter, Intervalle);
        Datumsachse->setRange(Achse.Von, Achse.Bis);
        Datumsachse->setTickCount(Achse.Striche);
    }
}

} // namespace fribo
