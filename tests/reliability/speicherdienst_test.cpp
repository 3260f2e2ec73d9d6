// The program's saving service (offscreen): a competition's result and the tasks its engine
// holds are kept and saved together, under the ranking line's stamp; a practice's tasks are
// saved alone; tasks that cannot be saved while their result was are named in a message and
// come in with a retry, once.

#include "gemeinsam.h"

#include "ablage/klassenablage.h"
#include "results/aufgabenablage.h"
#include "results/aufgabenordner.h"
#include "results/rangliste.h"
#include "ui/speicherdienst.h"
#include "widgets/anwendung.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

using namespace fribo;
using namespace fribo::zuverlaessigkeit;

namespace {

// Counts the ranking windows the service has shown.
class TZaehlendeAnzeige : public TErgebnisAnzeige {
public:
    void ZeigeBericht(const TBerichtTexte&) override {}
    void ZeigeRangliste(const std::string&) override { ++Ranglisten; }
    int Ranglisten = 0;
};

const std::vector<TAufgabenEintrag> AUFGABEN = {{"*", "7", "8", "54", TUrteil::Falsch, 2400},
                                                {"*", "9", "6", "54", TUrteil::Richtig, 1800}};

} // namespace

class SpeicherdienstTest : public QObject {
    Q_OBJECT

private:
    // A class folder with a ranking file, an outbox and the service over them.
    struct TKlasse {
        QTemporaryDir Ordner;
        std::filesystem::path Klasse = std::filesystem::path(Ordner.path().toStdString()) / "k";
        std::string Rangliste = (Klasse / "sieger.txt").string();
        TKlassenablage Ablage{Ordner.path().toStdString() + "/ausgang",
                              {Ranglistenregeln(","), Aufgabenregeln()}};
        TZaehlendeAnzeige Anzeige;
        TSpeicherdienst Dienst{Ablage, Anzeige};
        QStringList Meldungen;

        TKlasse() {
            std::filesystem::create_directory(Klasse);
            SchreibeDatei(Rangliste, "\x01");
            qobject_cast<TAnwendung*>(QCoreApplication::instance())
                ->SetzeFehlermelder([this](const QString& Meldung) { Meldungen << Meldung; });
        }
        ~TKlasse() {
            qobject_cast<TAnwendung*>(QCoreApplication::instance())->SetzeFehlermelder({});
        }
        std::string Protokoll() const {
            return AufgabendateiFuer(Rangliste, NameDiesesRechners(), HeutigesDatum());
        }
        // Runs Auftrag and waits, with a limit, until the service has handled every outcome.
        template <class F> bool Warte(F Auftrag) {
            Auftrag();
            return QTest::qWaitFor([this] { return Dienst.Offen() == 0; }, 20'000);
        }
    };

    static TDatensatz Lena() {
        TDatensatz Datensatz;
        Datensatz.Teilnehmer = "Lena";
        Datensatz.Stufe = 3;
        Datensatz.DauerProRechnung = 10;
        Datensatz.AnzahlRichtige = 1;
        Datensatz.Erfolgszahl = 300;
        Datensatz.Quote = 50;
        return Datensatz;
    }

private slots:
    // The tasks the engine holds at the end go into the record under the line's stamp, and
    // the ranking is shown; a practice's tasks follow alone, below them, without a ranking.
    void ErgebnisUndAufgabenZusammen() {
        TKlasse Klasse;
        int Abgefragt = 0;
        Klasse.Dienst.SetzeAufgabenquelle([&] {
            ++Abgefragt;
            return AUFGABEN;
        });
        const std::string Zeile =
            ErstelleZeile(Lena(), testhilfen::FesteZeit(), TRegionaleEinstellungen::Deutsch());
        QVERIFY(
            Klasse.Warte([&] { Klasse.Dienst.SpeichereErfolg(Lena(), Zeile, Klasse.Rangliste); }));
        QCOMPARE(Abgefragt, 1);
        QCOMPARE(Klasse.Anzeige.Ranglisten, 1);
        QCOMPARE(LiesDatei(Klasse.Rangliste), Zeile + '\x01');
        const TUebungsangaben Wettbewerb{"Lena", testhilfen::ZEITSTEMPEL, 3, 10, false};
        const std::string Erster =
            std::string(AUFGABEN_KOPFZEILE) + FormatiereAufgaben(Wettbewerb, AUFGABEN);
        QCOMPARE(LiesDatei(Klasse.Protokoll()), Erster);

        const TUebungsangaben Uebung{"Lena", "15.12.2024 08:00:00", 3, 10, false};
        QVERIFY(Klasse.Warte(
            [&] { Klasse.Dienst.SpeichereAufgaben(Uebung, AUFGABEN, Klasse.Rangliste); }));
        QCOMPARE(LiesDatei(Klasse.Protokoll()), Erster + FormatiereAufgaben(Uebung, AUFGABEN));
        QCOMPARE(Klasse.Anzeige.Ranglisten, 1);
        QCOMPARE(LiesDatei(Klasse.Rangliste), Zeile + '\x01');
        QVERIFY2(Klasse.Meldungen.isEmpty(), qPrintable(Klasse.Meldungen.join('\n')));
    }

    // The result is saved and shown; its tasks wait with a message that names the folder, and
    // a retry brings them in once the folder can be made.
    void AufgabenWartenMitMeldung() {
        TKlasse Klasse;
        Klasse.Dienst.SetzeAufgabenquelle([] { return AUFGABEN; });
        const std::filesystem::path Ordner = Klasse.Klasse / AUFGABENORDNER;
        SchreibeDatei(Ordner.string(), "kein Ordner");
        const std::string Zeile =
            ErstelleZeile(Lena(), testhilfen::FesteZeit(), TRegionaleEinstellungen::Deutsch());
        QVERIFY(
            Klasse.Warte([&] { Klasse.Dienst.SpeichereErfolg(Lena(), Zeile, Klasse.Rangliste); }));
        QCOMPARE(Klasse.Anzeige.Ranglisten, 1);
        QCOMPARE(LiesDatei(Klasse.Rangliste), Zeile + '\x01');
        QCOMPARE(Klasse.Meldungen.size(), 1);
        QVERIFY2(Klasse.Meldungen[0].contains(QString::fromStdString(Ordner.string())),
                 qPrintable(Klasse.Meldungen[0]));
        QVERIFY(Klasse.Meldungen[0].endsWith(QString::fromUtf8(AUFGABEN_NOCH_NICHT_GESPEICHERT)));
        // Not a waiting result: the setup window's count stays at none.
        QCOMPARE(Klasse.Dienst.Wartende(), 0);

        std::filesystem::remove(Ordner);
        QVERIFY(Klasse.Warte([&] { Klasse.Dienst.TrageNach(); }));
        QCOMPARE(LiesDatei(Klasse.Protokoll()),
                 std::string(AUFGABEN_KOPFZEILE) +
                     FormatiereAufgaben({"Lena", testhilfen::ZEITSTEMPEL, 3, 10, false}, AUFGABEN));
        QCOMPARE(LiesDatei(Klasse.Rangliste), Zeile + '\x01');
    }
};

int main(int argc, char** argv) {
    TAnwendung Anwendung(argc, argv, {});
    SpeicherdienstTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "speicherdienst_test.moc"
