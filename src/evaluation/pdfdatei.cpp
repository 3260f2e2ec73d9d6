/*
 * Paints the pages through a QPdfWriter into a QSaveFile and commits it last, turning a failed
 * open or commit into a TDateiFehler.
 */
#include "evaluation/pdfdatei.h"

#include "support/fehler.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace fribo {

void SchreibeA4Pdf(const QString& Pfad, const QMarginsF& Raender, const QString& Titel,
                   const std::function<void(QPdfWriter& Schreiber)>& Zeichne) {
    QSaveFile Datei(Pfad);
    // Asks for the error text only when called, so one lambda serves both failures.
    const auto Fehler = [&Pfad, &Datei] {
        QString Grund = Datei.errorString();
        if (Grund.isEmpty() || Grund == QStringLiteral("Unknown error"))
            Grund = QStringLiteral("Unbekannter Fehler.");
        return TDateiFehler(
            QStringLiteral("Die PDF-Datei \"%1\" konnte nicht geschrieben werden: %2")
                .arg(Pfad, Grund)
                .toStdString());
    };
    if (!Datei.open(QIODevice::WriteOnly))
        throw Fehler();
    {
        // This scope must close before commit, because the writer completes the PDF in its
        // destructor. If Zeichne throws, commit is never reached and QSaveFile discards the
        // temporary file.
        QPdfWriter Schreiber(&Datei);
        Schreiber.setPageSize(QPageSize(QPageSize::A4));
        Schreiber.setPageMargins(Raender, QPageLayout::Millimeter);
        Schreiber.setResolution(300);
        Schreiber.setTitle(Titel);
        Schreiber.setCreator(QStringLiteral("Fribo Auswertung"));
        Zeichne(Schreiber);
    }
    if (!Datei.commit())
        throw Fehler();
}

} // namespace fribo
