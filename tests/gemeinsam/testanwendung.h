#pragma once
// The application object of the window tests of fribo-auswertung: the programs' own
// TAnwendung, so that every message goes through the one error boundary, where a test takes
// it.

#include "widgets/anwendung.h"

#include <QtTest>

#include <utility>

namespace fribo::testhilfen {

// Hands the messages of the running TAnwendung to Melder (a recorder, or QFAIL).
inline void FangeMeldungen(TAnwendung::TFehlermelder Melder) {
    auto* Anwendung = qobject_cast<TAnwendung*>(qApp);
    if (!Anwendung)
        qFatal("the test runs without a TAnwendung (FRIBO_TEST_MAIN)");
    Anwendung->SetzeFehlermelder(std::move(Melder));
}

} // namespace fribo::testhilfen

// As QTEST_MAIN, with a TAnwendung whose messages go to standard error until a test takes
// them.
#define FRIBO_TEST_MAIN(Klasse)                                                                    \
    int main(int argc, char** argv) {                                                              \
        fribo::TAnwendung Anwendung(argc, argv, {});                                               \
        Klasse Test;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&Test, argc, argv);                                                    \
    }
