/*
 * Hands the base class a callback that shows a message in a warning box.
 */
#include "evaluation/auswertungsanwendung.h"

#include <QMessageBox>

namespace fribo {

TAuswertungsanwendung::TAuswertungsanwendung(int& argc, char** argv)
    : TAnwendung(argc, argv, [](const QString& Meldung) {
          // The parent is looked up per message and may be null.
          QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Fribo Auswertung"),
                               Meldung);
      }) {}

} // namespace fribo
