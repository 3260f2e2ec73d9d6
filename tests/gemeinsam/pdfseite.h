#pragma once
// Reading back a PDF the programs wrote, with poppler's tools: their output, and what is wrong
// with the words of one page.

#include <QPointF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace fribo::testhilfen {

// Standard output of Programm, or a text that says why it failed.
inline QString Aufruf(const QString& Programm, const QStringList& Argumente) {
    QProcess Prozess;
    Prozess.start(Programm, Argumente);
    if (!Prozess.waitForFinished(60000) || Prozess.exitCode() != 0)
        return QStringLiteral("(%1 scheiterte: %2)")
            .arg(Programm, QString::fromUtf8(Prozess.readAllStandardError()));
    return QString::fromUtf8(Prozess.readAllStandardOutput());
}

// A word of page Seite (from 1) outside the area RandMm millimetres in from the paper's edge,
// or two words on top of each other (half a point of overlap is none: boxes of neighbouring
// lines may touch); "kein Wort" for a page without words; empty when nothing is wrong.
inline QString UeberdeckteWoerter(const QString& Pfad, int Seite, double RandMm = 0.0) {
    const QString Html =
        Aufruf(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(Seite),
                QStringLiteral("-l"), QString::number(Seite), Pfad, QStringLiteral("-")});
    const auto Blatt =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"))
            .match(Html);
    if (!Blatt.hasMatch())
        return QStringLiteral("keine Seite: ") + Html;
    const double Rand = RandMm / 25.4 * 72.0;
    const QRectF Innen = QRectF(0, 0, Blatt.captured(1).toDouble(), Blatt.captured(2).toDouble())
                             .adjusted(Rand, Rand, -Rand, -Rand);
    std::vector<std::pair<QRectF, QString>> Woerter;
    auto Treffer = QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                     "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
                                                     "([^<]*)</word>"))
                       .globalMatch(Html);
    while (Treffer.hasNext()) {
        const auto Wort = Treffer.next();
        const QRectF Flaeche(QPointF(Wort.captured(1).toDouble(), Wort.captured(2).toDouble()),
                             QPointF(Wort.captured(3).toDouble(), Wort.captured(4).toDouble()));
        if (!Innen.contains(Flaeche))
            return QStringLiteral("außerhalb der Fläche: ") + Wort.captured(5);
        for (const auto& [Andere, Text] : Woerter) {
            const QRectF Schnitt = Andere.intersected(Flaeche);
            if (Schnitt.width() > 0.5 && Schnitt.height() > 0.5)
                return Text + QStringLiteral(" über ") + Wort.captured(5);
        }
        Woerter.emplace_back(Flaeche, Wort.captured(5));
    }
    return Woerter.empty() ? QStringLiteral("kein Wort") : QString();
}

} // namespace fribo::testhilfen
