#pragma once
// The printed page of one pupil's results, for pupils and parents: the title, the date of the
// printout, the progress chart, a summary, the tasks the pupil still practises ("Das übt NAME
// noch", when the class keeps a task record) and every result as a table, newest first. More
// results than fit go on further pages, each with the table's header again. The table has
// the columns of seconds per task and decimals when the record has them for one of the
// results (empty for the others).

#include "evaluation/ergebnis.h"
#include "evaluation/ergebnisangaben.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class QPagedPaintDevice;
class QPrinter;

namespace fribo {

// Draws the pages onto the device, which has no painter yet; the one routine behind the PDF
// and the printout. Returns the number of pages. Throws TFehler when the device takes no
// painter (a printer that refuses the job). Uebt: the tasks of the pupil's box "Fehler üben"
// as the teacher reads them ("7 · 8"), empty when it is empty; nothing: no such list.
// Angaben: the seconds and decimals, used when made for the results' data.
int ZeichneErgebnisseiten(QPagedPaintDevice& Geraet, const QString& Name,
                          const TSchuelerErgebnisse& Ergebnisse, const QDate& Druckdatum,
                          const std::optional<QStringList>& Uebt = std::nullopt,
                          const TErgebnisangaben* Angaben = nullptr);

// Writes the pages as an A4 PDF to Pfad, through a temporary file beside it that replaces the
// old file only when complete. Throws TDateiFehler naming the file when it cannot be written.
void SchreibePdf(const QString& Pfad, const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
                 const QDate& Druckdatum, const std::optional<QStringList>& Uebt = std::nullopt,
                 const TErgebnisangaben* Angaben = nullptr);

// Prints the same pages on a printer set up by the caller (the print dialog).
void Drucke(QPrinter& Drucker, const QString& Name, const TSchuelerErgebnisse& Ergebnisse,
            const QDate& Druckdatum, const std::optional<QStringList>& Uebt = std::nullopt,
            const TErgebnisangaben* Angaben = nullptr);

} // namespace fribo
