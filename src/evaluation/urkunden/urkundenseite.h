#pragma once
// The certificates as pages: one A4 page per pupil with a frame, the pupil's name large and
// centred, the place or the participation with the best result, the class, the period, the
// date and a line for the teacher's signature.

#include "evaluation/urkunden/urkundendaten.h"

#include <QDate>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace fribo {

// What every page of one printout shares.
struct TUrkundenrahmen {
    QString Klasse;   // "4a"
    QString Zeitraum; // BeschreibeZeitraum: "im Schuljahr 2026/27"
    QDate Datum;      // the day of the printout, above the date line
};

// Draws one page per certificate onto the device, which has no painter yet. Returns the number
// of pages. Throws TFehler when the device takes no painter or there is no certificate.
int ZeichneUrkunden(QPagedPaintDevice& Geraet, const std::vector<TUrkunde>& Urkunden,
                    const TRanglistendaten& Daten, const TUrkundenrahmen& Rahmen);

// Writes the pages as an A4 PDF to Pfad, replacing the old file only when complete. Throws
// TDateiFehler naming the file when it cannot be written.
void SchreibeUrkundenPdf(const QString& Pfad, const std::vector<TUrkunde>& Urkunden,
                         const TRanglistendaten& Daten, const TUrkundenrahmen& Rahmen);

// Prints the same pages on a printer set up by the caller (the print dialog).
void DruckeUrkunden(QPrinter& Drucker, const std::vector<TUrkunde>& Urkunden,
                    const TRanglistendaten& Daten, const TUrkundenrahmen& Rahmen);

} // namespace fribo
