// The printed page of one pupil, read back from the PDF with poppler's pdftotext and pdfinfo.

#include "evaluation/fortschritt/ergebnisseite.h"
#include "fortschritt/beispiel.h"
#include "gemeinsam/pdfseite.h"
#include "support/fehler.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace fribo {

namespace {

using testhilfen::Aufruf;
using testhilfen::UeberdeckteWoerter;

const QString NAME = QStringLiteral("Jürgen Müßig");
// A fixed day of printing, so that the line "Ausgedruckt am 14.03.2025" can be checked whatever
// day the tests run.
const QDate DRUCKDATUM(2025, 3, 14);

// The text of the PDF as laid out on the page, or of one page (counted from 1).
QString PdfText(const QString& Pfad, int Seite = 0) {
    // -layout keeps the cells of a table row on one line of text, which Zeilenmuster and
    // TABELLENKOPF rely on.
    QStringList Argumente{QStringLiteral("-layout")};
    if (Seite > 0)
        Argumente << QStringLiteral("-f") << QString::number(Seite) << QStringLiteral("-l")
                  << QString::number(Seite);
    // The "-" in place of an output file sends the text to standard output, where Aufruf picks it
    // up.
    return Aufruf(QStringLiteral("pdftotext"), Argumente << Pfad << QStringLiteral("-"));
}

// Gives -1 when the output of pdfinfo has no "Pages:" line, so a failed call can pass neither as
// one page nor as several.
int Seitenzahl(const QString& Pfad) {
    const auto Treffer = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                            QRegularExpression::MultilineOption)
                             .match(Aufruf(QStringLiteral("pdfinfo"), {Pfad}));
    return Treffer.hasMatch() ? Treffer.captured(1).toInt() : -1;
}

// The fields of a line as the file stores it.
TGespeicherteZeile Felder(const std::string& Zeile) {
    // The comma is the decimal sign that the lines of beispiel.h carry in the rate, as in 58,33.
    return LiesZeile(Zeile, ",");
}

// A string view need not end in a null character, so its length is passed along.
QString AlsText(std::string_view Feld) {
    return QString::fromUtf8(Feld.data(), static_cast<qsizetype>(Feld.size()));
}

// A result's row in the table: Datum, Stufe, Richtige, Erfolgszahl, Quote with blanks between,
// then the cells after them (Mehr, a pattern).
QRegularExpression Zeilenmuster(const std::string& Zeile, const QString& Mehr = {}) {
    const TGespeicherteZeile Ergebnis = Felder(Zeile);
    return QRegularExpression(QStringList{QRegularExpression::escape(AlsText(Ergebnis.Feld[5])),
                                          QString::number(Ergebnis.Stufe),
                                          QString::number(Ergebnis.AnzahlRichtige),
                                          QString::number(Ergebnis.Erfolgszahl),
                                          QRegularExpression::escape(AlsText(Ergebnis.Feld[4]))}
                                      .join(QStringLiteral("\\s+")) +
                                  Mehr + QStringLiteral("\\s*$"),
                              QRegularExpression::MultilineOption);
}

// Matches only a line that consists of the five column titles in this order, so "Erfolgszahl" or
// "Quote" in the chart's legend or in the summary is not taken for the table's header.
const QRegularExpression
    TABELLENKOPF(QStringLiteral("^\\s*Datum\\s+Stufe\\s+Richtige\\s+Erfolgszahl\\s+Quote\\s*$"),
                 QRegularExpression::MultilineOption);

} // namespace

class ErgebnisseiteTest : public QObject {
    Q_OBJECT

private slots:
    void PdfEnthaeltNameAlleZeilenUndZusammenfassung() {
        // In the order of the days.
        const testhilfen::TZeilen Verlauf =
            testhilfen::Verlauf(NAME, 12, QDateTime(QDate(2024, 9, 9), QTime(10, 5, 12)));
        // Ranking order in the file: the best first, as the table model hands them out.
        testhilfen::TZeilen Zeilen = Verlauf;
        std::stable_sort(Zeilen.begin(), Zeilen.end(), [](const auto& A, const auto& B) {
            return Felder(A).Erfolgszahl > Felder(B).Erfolgszahl;
        });
        const std::string OhneDatum = testhilfen::ErgebnisOhneDatum(NAME, 2, 11, 250, 45.83);
        Zeilen.push_back(OhneDatum);
        Zeilen.insert(Zeilen.begin() + 3,
                      testhilfen::BeschaedigtesErgebnis(NAME, QStringLiteral("8x,5"),
                                                        QStringLiteral("31.13.2024 10:00:00")));
        const QString Pfad = Verzeichnis.filePath(QStringLiteral("juergen.pdf"));
        SchreibePdf(Pfad, NAME, testhilfen::Lade(Zeilen), DRUCKDATUM);

        const QString Text = PdfText(Pfad);
        QVERIFY2(Text.contains(QStringLiteral("Fribo – Ergebnisse von Jürgen Müßig")),
                 qPrintable(Text));
        QVERIFY(Text.contains(QStringLiteral("Ausgedruckt am 14.03.2025")));
        QCOMPARE(Seitenzahl(Pfad), 1);
        QCOMPARE(UeberdeckteWoerter(Pfad, 1), QString());
        // The chart with its legend: both levels of the twelve results, the rate, the best one.
        for (const QString& Eintrag :
             {QStringLiteral("Stufe 1"), QStringLiteral("Stufe 2"), QStringLiteral("Quote in %"),
              QStringLiteral("Bestes Ergebnis")})
            QVERIFY2(Text.contains(Eintrag), qPrintable(Eintrag));
        // The date axis runs to the day of printing, so a long gap since the last result
        // shows: its last label is that day, besides the line "Ausgedruckt am".
        const QRegularExpressionMatch Achse =
            QRegularExpression(QStringLiteral("^\\s*(?:\\d\\d\\.\\d\\d\\.\\d{4}\\s+){2,}"
                                              "(\\d\\d\\.\\d\\d\\.\\d{4})\\s*$"),
                               QRegularExpression::MultilineOption)
                .match(Text);
        QVERIFY2(Achse.hasMatch(), qPrintable(Text));
        QVERIFY2(QDate::fromString(Achse.captured(1), QStringLiteral("dd.MM.yyyy")) >= DRUCKDATUM,
                 qPrintable(Achse.captured(0)));

        // Every row once, newest first; the undated one after them, the damaged one marked.
        qsizetype Vorige = -1;
        for (auto Zeile = Verlauf.rbegin(); Zeile != Verlauf.rend(); ++Zeile) {
            const auto Treffer = Zeilenmuster(*Zeile).match(Text);
            QVERIFY2(Treffer.hasMatch(), Zeile->c_str());
            QVERIFY2(Treffer.capturedStart() > Vorige, Zeile->c_str());
            Vorige = Treffer.capturedStart();
        }
        const auto Undatiert = Zeilenmuster(OhneDatum).match(Text);
        QVERIFY(Undatiert.hasMatch());
        QVERIFY(Undatiert.capturedStart() > Vorige);
        QVERIFY(
            QRegularExpression(
                QStringLiteral("31\\.13\\.2024 10:00:00 \\(beschädigt\\)\\s+–\\s+–\\s+–\\s+8x,5"))
                .match(Text)
                .hasMatch());

        // The summary: 14 competitions, of which one damaged; the average of the 13 rates
        // that read.
        int Beste = Felder(OhneDatum).Erfolgszahl;
        double Summe = Felder(OhneDatum).Quote;
        for (const std::string& Zeile : Verlauf) {
            Beste = std::max(Beste, Felder(Zeile).Erfolgszahl);
            Summe += Felder(Zeile).Quote;
        }
        const TGespeicherteZeile Letzte = Felder(Verlauf.back());
        const QString Durchschnitt =
            QString::number(Summe / 13.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        for (const QString& Muster : {
                 QStringLiteral("Wettbewerbe:\\s+14, davon 1 beschädigt"),
                 QStringLiteral("Beste Erfolgszahl:\\s+%1\\s").arg(Beste),
                 QStringLiteral("Letzte Erfolgszahl:\\s+%1 \\(am %2\\)")
                     .arg(Letzte.Erfolgszahl)
                     .arg(QRegularExpression::escape(AlsText(Letzte.Feld[5].substr(0, 10)))),
                 QStringLiteral("Durchschnittliche Quote:\\s+%1 %").arg(Durchschnitt),
                 QStringLiteral("1 Ergebnis ohne lesbares Datum und 1 beschädigtes Ergebnis sind "
                                "nicht eingezeichnet\\."),
             })
            QVERIFY2(QRegularExpression(Muster).match(Text).hasMatch(), qPrintable(Muster));

        // Every font is embedded, so the page looks the same on any computer.
        const QStringList Schriften =
            Aufruf(QStringLiteral("pdffonts"), {Pfad}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(Schriften.size() > 2);
        for (const QString& Zeile : Schriften.mid(2))
            QVERIFY2(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))
                         .match(Zeile)
                         .hasMatch(),
                     qPrintable(Zeile));
    }

    // Where the task record has seconds and decimals for a result, the table shows them in two
    // more columns; the older results leave them empty, and all still fits the page.
    void SekundenUndKommazahlenAlsSpalten() {
        const testhilfen::TZeilen Zeilen =
            testhilfen::Verlauf(NAME, 3, QDateTime(QDate(2024, 9, 9), QTime(10, 5, 12)));
        const TSchuelerErgebnisse Ergebnisse = testhilfen::Lade(Zeilen);
        const auto Angaben = testhilfen::Angaben(Ergebnisse, {{1, 10, true}, {2, 7, false}});
        const QString Pfad = Verzeichnis.filePath(QStringLiteral("angaben.pdf"));
        SchreibePdf(Pfad, NAME, Ergebnisse, DRUCKDATUM, std::nullopt, Angaben.get());

        const QString Text = PdfText(Pfad);
        // "Sekunden je Aufgabe" takes two lines, above and below the others.
        QVERIFY(Text.contains(QStringLiteral("Sekunden")));
        QVERIFY(Text.contains(QStringLiteral("je Aufgabe")));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\s*Datum\\s+Stufe\\s+Richtige\\s+"
                                                   "Erfolgszahl\\s+Quote\\s+Kommazahlen\\s*$"),
                                    QRegularExpression::MultilineOption)
                     .match(Text)
                     .hasMatch(),
                 qPrintable(Text));
        QVERIFY2(Zeilenmuster(Zeilen[0]).match(Text).hasMatch(), qPrintable(Text));
        QVERIFY2(Zeilenmuster(Zeilen[1], QStringLiteral("\\s+10\\s+ja")).match(Text).hasMatch(),
                 qPrintable(Text));
        QVERIFY2(Zeilenmuster(Zeilen[2], QStringLiteral("\\s+7\\s+nein")).match(Text).hasMatch(),
                 qPrintable(Text));
        // The chart's legend names the diamond of a result with decimals.
        QVERIFY(Text.contains(QStringLiteral("Mit Kommazahlen")));
        QCOMPARE(UeberdeckteWoerter(Pfad, 1), QString());
    }

    // Runs the test below twice, so that the file and the printer have to meet the same
    // expectations.
    void VieleErgebnisseGehenAufWeitereSeiten_data() {
        QTest::addColumn<bool>("UeberDrucker");
        QTest::newRow("PDF") << false;
        QTest::newRow("Drucker") << true;
    }

    void VieleErgebnisseGehenAufWeitereSeiten() {
        QFETCH(bool, UeberDrucker);
        const testhilfen::TZeilen Zeilen =
            testhilfen::Verlauf(NAME, 200, QDateTime(QDate(2023, 1, 9), QTime(10, 5, 12)));
        const TSchuelerErgebnisse Ergebnisse = testhilfen::Lade(Zeilen);
        const QString Pfad = Verzeichnis.filePath(QStringLiteral("viele.pdf"));
        if (UeberDrucker) {
            // The print dialog hands over a printer; one that writes a PDF file stands in.
            QPrinter Drucker(QPrinter::HighResolution);
            Drucker.setOutputFormat(QPrinter::PdfFormat);
            Drucker.setOutputFileName(Pfad);
            Drucke(Drucker, NAME, Ergebnisse, DRUCKDATUM);
            QCOMPARE(Drucker.docName(), QStringLiteral("Fribo – Ergebnisse von Jürgen Müßig"));
        } else {
            SchreibePdf(Pfad, NAME, Ergebnisse, DRUCKDATUM);
        }

        const int Seiten = Seitenzahl(Pfad);
        QVERIFY2(Seiten > 1, qPrintable(QString::number(Seiten)));
        const QString Text = PdfText(Pfad);
        for (const std::string& Zeile : Zeilen)
            QVERIFY2(Text.count(Zeilenmuster(Zeile)) == 1, Zeile.c_str());
        // Each page repeats the table's header and says which page of how many it is; no row
        // runs into the footer or off the page.
        for (int Seite = 1; Seite <= Seiten; ++Seite) {
            const QString Seitentext = PdfText(Pfad, Seite);
            QVERIFY2(Seitentext.count(TABELLENKOPF) == 1, qPrintable(QString::number(Seite)));
            QVERIFY(Seitentext.contains(QStringLiteral("Seite %1 von %2").arg(Seite).arg(Seiten)));
            QCOMPARE(UeberdeckteWoerter(Pfad, Seite), QString());
        }
    }

    void OhneErgebnisseEineKlareSeite() {
        const QString Pfad = Verzeichnis.filePath(QStringLiteral("leer.pdf"));
        // The empty braces hand over results without rows, on which Lade has not set any Daten.
        SchreibePdf(Pfad, NAME, {}, DRUCKDATUM);
        QCOMPARE(Seitenzahl(Pfad), 1);
        const QString Text = PdfText(Pfad);
        QVERIFY2(Text.contains(QStringLiteral("Von Jürgen Müßig ist kein Ergebnis gespeichert.")),
                 qPrintable(Text));
        // The sentence found above shows that the text was read, so the missing header is not just
        // the effect of a failed call.
        QVERIFY(!Text.contains(TABELLENKOPF));
    }

    void SpeichernErsetztDieDateiGanzOderNenntDenFehler() {
        // A folder of its own, because its whole content is compared below and Verzeichnis holds
        // the files of other tests.
        QTemporaryDir Ordner;
        const QString Pfad = Ordner.filePath(QStringLiteral("lena.pdf"));
        QFile Alt(Pfad);
        QVERIFY(Alt.open(QIODevice::WriteOnly));
        // Old content that is no PDF, so that the check for "%PDF" shows it was replaced.
        Alt.write("alt");
        Alt.close();
        SchreibePdf(Pfad, NAME,
                    testhilfen::Lade(testhilfen::Verlauf(NAME, 3, QDateTime::currentDateTime())),
                    DRUCKDATUM);
        QVERIFY(Alt.open(QIODevice::ReadOnly));
        QVERIFY(Alt.readAll().startsWith("%PDF"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("lena.pdf")});

        // The folder "fehlt" does not exist, so the file cannot be created.
        const QString Unerreichbar = Ordner.filePath(QStringLiteral("fehlt/lena.pdf"));
        try {
            SchreibePdf(Unerreichbar, NAME, {}, DRUCKDATUM);
            QFAIL("kein Fehler gemeldet");
        } catch (const TDateiFehler& Fehler) {
            const QString Meldung = QString::fromStdString(Fehler.what());
            // Only the beginning is compared; the reason after the colon is left open.
            QVERIFY2(Meldung.startsWith(
                         QStringLiteral("Die PDF-Datei \"%1\" konnte nicht geschrieben werden: ")
                             .arg(Unerreichbar)),
                     qPrintable(Meldung));
        }
        QVERIFY(!QFile::exists(Unerreichbar));
    }

private:
    // Shared by the tests and removed with its files at the end. Each test takes another file
    // name; viele.pdf is written by both runs of its test, the second replacing the first.
    QTemporaryDir Verzeichnis;
};

} // namespace fribo

QTEST_MAIN(fribo::ErgebnisseiteTest)
#include "ergebnisseite_test.moc"
