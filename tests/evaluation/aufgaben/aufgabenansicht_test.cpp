// The task view in the main window (offscreen): "Ansicht → Aufgaben" shows the grids of a small
// class's record with its red and green cells, the filters count again, the hard tasks name
// who missed them, every control has an accessible name; the record is followed on disk; the
// pupil's printed page lists the tasks of the box.

#include "evaluation/aufgaben/aufgabenanbindung.h"
#include "evaluation/formauswertung.h"
#include "evaluation/fortschrittsanbindung.h"
#include "evaluation/ranglistenmodell.h"
#include "fixture.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/testanwendung.h"
#include "results/aufgabenordner.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace fribo;
using namespace fribo::testhilfen;

class TAufgabenansichtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Ordner;
    std::unique_ptr<TFormAuswertung> Fenster;
    TFortschrittsanbindung* Fortschritt = nullptr;
    TAufgabenanbindung* Aufgaben = nullptr;

    QString Datei(const char* Name) const { return Ordner->filePath(QString::fromUtf8(Name)); }
    std::filesystem::path Protokolldatei(const char* Name) const {
        return std::filesystem::path(AufgabenordnerVon(Datei("sieger.txt").toStdString())) / Name;
    }

    // The band of the cell a · b (or a·b : b) of a grid.
    static TBewertung Zelle(const TEinmaleinsmodell& Modell, int a, int b) {
        return static_cast<TBewertung>(Modell.index(a - EINMALEINS_VON, b - EINMALEINS_VON)
                                           .data(TEinmaleinsmodell::BewertungRolle)
                                           .toInt());
    }
    static QString Vorlesetext(const TEinmaleinsmodell& Modell, int a, int b) {
        return Modell.index(a - EINMALEINS_VON, b - EINMALEINS_VON)
            .data(Qt::AccessibleTextRole)
            .toString();
    }

    // Opens the class and the view and waits until it shows the record's count.
    bool OeffneAnsicht() {
        Fenster->Oeffne(Datei("sieger.txt"));
        if (!QTest::qWaitFor([&] { return Aufgaben->Statistik() != nullptr; }, 20000))
            return false;
        Aufgaben->Aktion().trigger();
        return QTest::qWaitFor([&] { return !Aufgaben->Ansicht().RechnetGerade(); }, 20000);
    }

    QString PdfText(const char* Name) {
        const QString Pfad = Datei(Name);
        Fortschritt->SpeichereAlsPdf(Pfad);
        QProcess Text;
        Text.start(QStringLiteral("pdftotext"), {Pfad, QStringLiteral("-")});
        if (!Text.waitForFinished(30000))
            return {};
        return QString::fromUtf8(Text.readAllStandardOutput());
    }

private slots:
    void init() {
        Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(Ordner->isValid());
        SchreibeDatei(Datei("sieger.txt").toStdString(),
                      "Lena;4;18;1250;85,71;01.12.2026 10:00:00\r"
                      "Tom;5;20;1000;100;01.12.2026 11:00:00\r"
                      "Max;3;15;990;75;02.12.2026 09:00:00\r");
        std::filesystem::create_directory(Protokolldatei("").parent_path());
        SchreibeDatei(Protokolldatei("PC1-2026-12-01.csv"), KlassenprotokollFuerTests());
        Fenster = std::make_unique<TFormAuswertung>(TRegionaleEinstellungen::Deutsch());
        FangeMeldungen([](const QString& Meldung) { QFAIL(qPrintable(Meldung)); });
        Fortschritt = new TFortschrittsanbindung(*Fenster);
        Aufgaben = new TAufgabenanbindung(
            *Fenster, TRegionaleEinstellungen::Deutsch(), [] { return QDate(2026, 12, 3); }, 50);
        Fortschritt->SetzeUebungsquelle(
            [this](const QString& Name) { return Aufgaben->UebtNoch(Name); });
        Fenster->show();
    }
    void cleanup() {
        Fenster.reset();
        Ordner.reset();
    }

    void GridShowsTheClassAndOnePupil() {
        QVERIFY(Fenster->Menue(TMenueplatz::Ansicht)->actions().contains(&Aufgaben->Aktion()));
        QVERIFY(OeffneAnsicht());
        TFormAufgaben& Ansicht = Aufgaben->Ansicht();
        QVERIFY(Ansicht.isVisible());
        // F1 in the view opens the help at its part.
        QApplication::setActiveWindow(&Ansicht);
        QTRY_COMPARE(Fenster->Hilfeabschnitt(), QStringLiteral("aufgaben"));
        const TEinmaleinsmodell& Mal = Ansicht.Mal();
        // The class over every day: 7 · 8 missed twice in five answers, 2 · 3 always right.
        QCOMPARE(Zelle(Mal, 7, 8), TBewertung::Ueben);
        QCOMPARE(Zelle(Mal, 2, 3), TBewertung::Sicher);
        QCOMPARE(Zelle(Mal, 4, 4), TBewertung::Keine);
        QCOMPARE(Zelle(Ansicht.Geteilt(), 7, 8), TBewertung::Keine); // 56 : 8 never posed
        QCOMPARE(Vorlesetext(Mal, 7, 8),
                 QStringLiteral("7 · 8: 2 von 5 nicht richtig, Median 2,8 s, üben"));
        QCOMPARE(Mal.index(7 - 2, 8 - 2).data().toString(), QStringLiteral("7 · 8\n40 %\n2,8 s"));

        // The hard tasks name Lena for 7 · 8.
        auto* Baum = Ansicht.findChild<QTreeWidget*>(QStringLiteral("BaumSchwierige"));
        QVERIFY(Baum);
        const QList<QTreeWidgetItem*> Treffer =
            Baum->findItems(QStringLiteral("7 · 8"), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!Treffer.isEmpty());
        QCOMPARE(Treffer.first()->text(3), QStringLiteral("Lena (2×)"));

        // Tom alone: right and quick.
        auto* Schueler = Ansicht.findChild<QComboBox*>(QStringLiteral("ComboSchueler"));
        QVERIFY(Schueler);
        QCOMPARE(Schueler->count(), 3); // the class, Lena, Tom
        Schueler->setCurrentIndex(Schueler->findText(QStringLiteral("Tom")));
        QTRY_VERIFY(!Ansicht.RechnetGerade());
        QCOMPARE(Zelle(Mal, 7, 8), TBewertung::Sicher);
        QCOMPARE(Zelle(Mal, 9, 6), TBewertung::Keine);

        // Lena today (03.12.2026): both missed tasks right within 3 s, so green.
        Ansicht.WaehleSchueler(QStringLiteral("Lena"));
        auto* Zeitraum = Ansicht.findChild<QComboBox*>(QStringLiteral("ComboZeitraum"));
        QVERIFY(Zeitraum);
        Zeitraum->setCurrentIndex(Zeitraum->findText(QStringLiteral("Heute")));
        QTRY_VERIFY(!Ansicht.RechnetGerade());
        QCOMPARE(Zelle(Mal, 7, 8), TBewertung::Sicher);
        QCOMPARE(Zelle(Mal, 9, 6), TBewertung::Sicher);
        QCOMPARE(Zelle(Mal, 2, 3), TBewertung::Keine);

        // Level 2 of the class over every day: only Tom's 7 · 8.
        Ansicht.WaehleSchueler(QString());
        Zeitraum->setCurrentIndex(Zeitraum->findText(QStringLiteral("Alle")));
        auto* Stufe = Ansicht.findChild<QComboBox*>(QStringLiteral("ComboStufe"));
        QVERIFY(Stufe);
        Stufe->setCurrentIndex(Stufe->findData(2));
        QTRY_VERIFY(!Ansicht.RechnetGerade());
        QCOMPARE(Vorlesetext(Mal, 7, 8),
                 QStringLiteral("7 · 8: 0 von 1 nicht richtig, Median 1,2 s, sicher"));

        // Every control of the form has a name for screen readers (the boxes' own popups are
        // Qt's and unnamed).
        int Geprueft = 0;
        for (QWidget* Teil : Ansicht.findChildren<QWidget*>()) {
            const bool Steuerung =
                qobject_cast<QComboBox*>(Teil) || qobject_cast<QAbstractItemView*>(Teil);
            if (!Steuerung || Teil->objectName().isEmpty() ||
                Teil->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++Geprueft;
            QVERIFY2(!Teil->accessibleName().isEmpty(), qPrintable(Teil->objectName()));
        }
        QCOMPARE(Geprueft, 6); // three boxes, two grids, the tree
    }

    void RecordIsFollowedOnDisk() {
        QVERIFY(OeffneAnsicht());
        const TEinmaleinsmodell& Mal = Aufgaben->Ansicht().Mal();
        QCOMPARE(Zelle(Mal, 4, 4), TBewertung::Keine);
        // Another computer saves its day's file.
        const std::filesystem::path Neu = Protokolldatei("PC2-2026-12-03.csv.Ab12Cd");
        SchreibeDatei(Neu, std::string(AUFGABEN_KOPFZEILE) +
                               Uebung("Max", "03.12.2026 09:30:00", 1,
                                      {Aufgabe("*", "4", "4", TUrteil::Falsch, 7000)}));
        std::filesystem::rename(Neu, Protokolldatei("PC2-2026-12-03.csv"));
        QTRY_VERIFY_WITH_TIMEOUT(Zelle(Mal, 4, 4) == TBewertung::Ueben, 20000);
        QVERIFY(Aufgaben->Ansicht()
                    .findChild<QComboBox*>(QStringLiteral("ComboSchueler"))
                    ->findText(QStringLiteral("Max")) > 0);
    }

    // The table's seconds and decimals come from the record's count: at once for the results
    // it has, and for a new result once its tasks arrive, also when they come after its line.
    void TableShowsSecondsAndDecimalsFromTheRecord() {
        const auto Zelle = [this](int Zeile, int Spalte) {
            return Fenster->Modell().index(Zeile, Spalte).data().toString();
        };
        const int S = TRanglistenModell::SPALTE_SEKUNDEN;
        const int K = TRanglistenModell::SPALTE_KOMMAZAHLEN;
        Fenster->Oeffne(Datei("sieger.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(Zelle(0, S), QStringLiteral("10"), 20000);
        QCOMPARE(Zelle(0, K), QStringLiteral("nein"));
        QCOMPARE(Zelle(1, S), QStringLiteral("10"));
        QCOMPARE(Zelle(2, S), QString()); // Max's result has no tasks

        QSignalSpy Geladen(Fenster.get(), &TFormAuswertung::Geladen);
        SchreibeDatei(Datei("sieger.txt").toStdString(),
                      "Lena;4;18;1250;85,71;01.12.2026 10:00:00\r"
                      "Tom;5;20;1000;100;01.12.2026 11:00:00\r"
                      "Max;3;15;990;75;02.12.2026 09:00:00\r"
                      "Max;2;12;700;80;03.12.2026 09:30:00\r");
        QVERIFY(Geladen.wait(20000));
        QCOMPARE(Fenster->Modell().rowCount(), 4);
        QCOMPARE(Zelle(3, S), QString());
        const std::filesystem::path Neu = Protokolldatei("PC2-2026-12-03.csv.Ab12Cd");
        SchreibeDatei(Neu,
                      std::string(AUFGABEN_KOPFZEILE) +
                          FormatiereAufgaben({"Max", "03.12.2026 09:30:00", 2, 6, true},
                                             {Aufgabe("+", "1,5", "2", TUrteil::Richtig, 900)}));
        std::filesystem::rename(Neu, Protokolldatei("PC2-2026-12-03.csv"));
        QTRY_COMPARE_WITH_TIMEOUT(Zelle(3, S), QStringLiteral("6"), 20000);
        QCOMPARE(Zelle(3, K), QStringLiteral("ja"));
        QCOMPARE(Zelle(0, S), QStringLiteral("10"));
    }

    void PageListsTheTasksOfTheBox() {
        Fenster->Oeffne(Datei("sieger.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(Aufgaben->Statistik() != nullptr, 20000);
        auto* Name = Fenster->findChild<QLineEdit*>(QStringLiteral("EditName"));
        QVERIFY(Name);
        QTest::keyClicks(Name, QStringLiteral("Lena"));
        QTRY_COMPARE(Fortschritt->Schueler(), QStringLiteral("Lena"));
        // Both missed on 01.12. and right once since: still in the box.
        const QString Lena = PdfText("lena.pdf");
        QVERIFY2(Lena.contains(QStringLiteral("Das übt Lena noch")), qPrintable(Lena));
        QVERIFY2(Lena.contains(QStringLiteral("7 · 8")), qPrintable(Lena));
        QVERIFY2(Lena.contains(QStringLiteral("9 · 6")), qPrintable(Lena));
        QVERIFY2(!Lena.contains(QStringLiteral("2 · 3")), qPrintable(Lena));

        // Tom's box is empty; Max has no task in the record: no list at all.
        Name->setText(QStringLiteral("Tom"));
        QTRY_COMPARE(Fortschritt->Schueler(), QStringLiteral("Tom"));
        const QString Tom = PdfText("tom.pdf");
        QVERIFY2(Tom.contains(QStringLiteral("Das übt Tom noch")), qPrintable(Tom));
        QVERIFY2(Tom.contains(QStringLiteral("Alle gestellten Aufgaben sitzen")), qPrintable(Tom));
        Name->setText(QStringLiteral("Max"));
        QTRY_COMPARE(Fortschritt->Schueler(), QStringLiteral("Max"));
        const QString Max = PdfText("max.pdf");
        QVERIFY2(Max.contains(QStringLiteral("Ergebnisse von Max")), qPrintable(Max));
        QVERIFY2(!Max.contains(QStringLiteral("Das übt")), qPrintable(Max));
    }
};

FRIBO_TEST_MAIN(TAufgabenansichtTest)
#include "aufgabenansicht_test.moc"
