#pragma once
// Writing pages as an A4 PDF file for the teacher: the pupil's page and the certificates. The
// file is replaced whole or not at all, and a failure names it in German.

#include <QMarginsF>
#include <QString>

#include <functional>

class QPdfWriter;

namespace fribo {

// Writes the pages that Zeichne paints on an A4 PDF of 300 dpi with the margins Raender (in
// millimetres) and the document title Titel into Pfad, through a temporary file that replaces
// Pfad only when everything went well. Throws TDateiFehler naming Pfad, and whatever Zeichne
// throws (the old file then stays as it was).
void SchreibeA4Pdf(const QString& Pfad, const QMarginsF& Raender, const QString& Titel,
                   const std::function<void(QPdfWriter& Schreiber)>& Zeichne);

} // namespace fribo
