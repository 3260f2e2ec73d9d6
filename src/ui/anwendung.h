#pragma once
// Fribo's application object: the shared one with Fribo's error box.

#include "widgets/anwendung.h"

#include <QString>

namespace fribo {

// Errors go to a modal box above every window of the program.
class TFriboAnwendung : public TAnwendung {
    Q_OBJECT
public:
    TFriboAnwendung(int& argc, char** argv);

    // Shows Meldung in a modal error box.
    static void ZeigeFehlerbox(const QString& Meldung);
};

} // namespace fribo
