#pragma once
// The whole program for a window test: fresh windows in an empty working directory of their
// own (where "sieger.txt" lands), German settings, and the error boundary's messages recorded
// instead of shown in a box that would wait for a click.

#include "results/aufgabenablage.h"
#include "results/rangliste.h"
#include "support/regional.h"
#include "ui/anwendung.h"
#include "ui/programm.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace fribo::testhilfen {

struct TProgrammImOrdner {
    std::unique_ptr<QTemporaryDir> Ordner;
    QString AlterOrdner;
    std::unique_ptr<TKlassenablage> Ablage;
    std::unique_ptr<TProgramm> Programm;
    QStringList Fehler; // messages of the error boundary, oldest first

    // Once per test program.
    void FangeFehlerAb() {
        static_cast<TFriboAnwendung*>(qApp)->SetzeFehlermelder(
            [this](const QString& Meldung) { Fehler << Meldung; });
    }

    // Before every test; false when the directory cannot be made.
    bool Starte() {
        Ordner = std::make_unique<QTemporaryDir>();
        AlterOrdner = QDir::currentPath();
        if (!Ordner->isValid() || !QDir::setCurrent(Ordner->path()))
            return false;
        Fehler.clear();
        // The outbox of results and their tasks not yet saved lies in the test's directory
        // too.
        Ablage = std::make_unique<TKlassenablage>(
            Ordner->filePath(QStringLiteral("ausgang")).toStdString(),
            std::vector{Ranglistenregeln(TRegionaleEinstellungen::Deutsch().Dezimaltrenner),
                        Aufgabenregeln()});
        Programm = std::make_unique<TProgramm>(TRegionaleEinstellungen::Deutsch(), *Ablage);
        Programm->Starte();
        return true;
    }

    // After every test.
    void Beende() {
        Programm.reset();
        Ablage.reset();
        QDir::setCurrent(AlterOrdner);
        Ordner.reset();
    }
};

} // namespace fribo::testhilfen
