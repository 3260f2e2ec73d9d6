#pragma once
// fribo-auswertung --urkunden DATEI AUSGABE.pdf [--zeitraum heute|woche|schuljahr]: the
// certificates of every level for the period, as a PDF, without a window.

#include "evaluation/kommandozeile.h"
#include "support/regional.h"

#include <QDate>

#include <cstdio>

namespace fribo {

// Writes the certificates of Aufruf.Datei for Aufruf.Zeitraum up to Heute into Aufruf.Ausgabe
// and says on Ausgabe how many. Returns ENDE_OK, or ENDE_DATEI_FEHLT with a German message on
// Fehlerausgabe for a period that is none, a missing or unreadable file, a period without
// results or a PDF that cannot be written (then nothing is written). Needs a QGuiApplication.
int SchreibeUrkundenAus(const TAufruf& Aufruf, const TRegionaleEinstellungen& Regional,
                        const QDate& Heute, std::FILE* Ausgabe, std::FILE* Fehlerausgabe);

} // namespace fribo
