#pragma once
// The application object of fribo-auswertung: the shared one, whose error boundary shows a
// message box titled "Fribo Auswertung".

#include "widgets/anwendung.h"

namespace fribo {

class TAuswertungsanwendung : public TAnwendung {
    Q_OBJECT
public:
    TAuswertungsanwendung(int& argc, char** argv);
};

} // namespace fribo
