#pragma once
// The printed page of one pupil's results, for pupils and parents: the title, the date of the
// printout, the progress chart, a summary and every result as a table, newest first. More
// results than fit go on further pages, each with the table's header again.

#include "evaluation/ergebnis.h"

#include <QDate>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace fribo {

// Draws the pages onto the device, which has no painter yet; the one routine behind the PDF
// and the printout. Returns the number of pages. Throws TFehler when the device takes no
// painter (a printer that refuses the job).
int ZeichneErgebnisseiten(QPagedPaintDevice& Geraet, const QString& Name,
                          const TSchuelerErgebnisse& Ergebnisse, const QDate& Druckdatum);

// Writes the pages as an A4 PDF to Pfad, through a temporary file beside it that replaces the
// old file only when complete. Throws TDateiFehler naming the file when it cannot be written.
void SchreibePdf(const QString& Pfad, const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
                 const QDate& Druckdatum);

// Prints the same pages on a printer set up by the caller (the print dialog).
void Drucke(QPrinter& Drucker, const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
            const QDate& Druckdatum);

} // namespace fribo
