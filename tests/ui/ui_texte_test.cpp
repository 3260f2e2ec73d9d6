// The texts of the Qt layer: line breaks, tab stops, help and info texts.

#include "results/rangliste.h"
#include "ui/hilfe.h"
#include "ui/info.h"
#include "ui/labeltext.h"

#include <QtTest>

using namespace fribo;

namespace {

// Cuts at CR LF pairs only, so a lone CR or LF would stay inside a line. Empty lines are kept, and
// a break at the very end of the text would count as one more empty line.
QStringList Zeilen(const char* Text) {
    return QString::fromUtf8(Text).split(QStringLiteral("\r\n"));
}

} // namespace

// The first three tests feed short inputs to the two conversion functions and compare whole
// results. The last two pin the wording and line layout of the constant texts, so an edit there
// has to be repeated here.
class TexteTest : public QObject {
    Q_OBJECT
private slots:
    void Zeilenumbrueche_data() {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<QString>("Erwartet");
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
        // The two bytes c3 b6 are one UTF-8 letter; reading them as Latin-1 would give two
        // characters.
        QTest::newRow("umlaut kept") << QByteArray("gel\xc3\xb6st\r") << QStringLiteral("gelöst\n");
        // The literal is split because a hex escape takes every hex digit that follows: "\x0bc"
        // would be one character. The bytes e2 80 a8 are U+2028, the Unicode line separator. The
        // tab passes through, as ExpandiereTabulatoren deals with it.
        QTest::newRow("lone LF and controls are blanks") << QByteArray("a\nb\x0b"
                                                                       "c\x0c"
                                                                       "d\xe2\x80\xa8"
                                                                       "e\tf\r")
                                                         << QStringLiteral("a b c d e\tf\n");
    }
    void Zeilenumbrueche() {
        QFETCH(QByteArray, Text);
        QFETCH(QString, Erwartet);
        QCOMPARE(ZeilenumbruecheFuerQt(Text.toStdString()), Erwartet);
    }

    void Tabulatoren_data() {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Erwartet");
        QTest::newRow("leading tab") << QStringLiteral("\tx") << QStringLiteral("        x");
        // Stops are 8 cells apart: "ab" fills 2, so 6 blanks lead to cell 8. A tab at cell 8
        // itself goes on to 16, as the next row shows.
        QTest::newRow("to next stop") << QStringLiteral("ab\tc") << QStringLiteral("ab      c");
        QTest::newRow("full cell group")
            << QStringLiteral("12345678\tx") << QStringLiteral("12345678        x");
        // The break sets the count back to 0, so "d" gets 7 blanks whatever the length of the line
        // before.
        QTest::newRow("counted per line")
            << QStringLiteral("abc\nd\te") << QStringLiteral("abc\nd       e");
        // Six letters leave 2 blanks; counting UTF-8 bytes would give 7 and leave only 1.
        QTest::newRow("umlaut is one cell")
            << QStringLiteral("Jürgen\tx") << QStringLiteral("Jürgen  x");
    }
    void Tabulatoren() {
        QFETCH(QString, Text);
        QFETCH(QString, Erwartet);
        QCOMPARE(ExpandiereTabulatoren(Text), Erwartet);
    }

    // The header is 96 cells wide with its columns at 0, 8, 32, 40, 48, 56 and 64.
    void SpaltenkopfSpalten() {
        const QString Kopf = ExpandiereTabulatoren(QString::fromUtf8(SPALTENKOPF));
        QCOMPARE(Kopf.size(), 96);
        const QList<QPair<int, QString>> Spalten = {{0, "Rang"},    {8, "Spieler"}, {32, "Stufe"},
                                                    {40, "Richt."}, {48, "Erfolg"}, {56, "Quote"},
                                                    {64, "Datum"}};
        for (const auto& [Spalte, Wort] : Spalten)
            QCOMPARE(Kopf.mid(Spalte, Wort.size()), Wort);
    }

    void Hilfetext() {
        // The number of lines is compared first because a failed QCOMPARE leaves the function, so
        // the indexes below stay in range. Line numbers count from 1, hence Nr - 1.
        const QStringList Text = Zeilen(HILFETEXT);
        QCOMPARE(Text.size(), 19);
        for (int Nr : {3, 9, 11, 16})
            QVERIFY2(Text[Nr - 1].isEmpty(), qPrintable(QString::number(Nr)));
        // These lines keep one blank before their break; the others have none.
        const QList<int> MitLeerzeichen = {1, 2, 4, 5, 6, 7, 12, 13, 14, 17, 18};
        for (int Nr = 1; Nr <= 19; ++Nr) {
            const QString& Zeile = Text[Nr - 1];
            QCOMPARE(Zeile.endsWith(QLatin1Char(' ')), MitLeerzeichen.contains(Nr));
            QVERIFY(!Zeile.endsWith(QStringLiteral("  ")));
        }
        QCOMPARE(Text[0], QStringLiteral("Der Rechentrainer Fribo kann entweder im Trainings- "
                                         "oder im Wettbewerbsmodus ausgeführt "));
        QCOMPARE(Text[18], QStringLiteral("die 10 besten Rechner werden am Ende angezeit."));
    }

    void Infotext() {
        const QStringList Text = Zeilen(INFOTEXT);
        QCOMPARE(Text.size(), 11);
        QCOMPARE(Text[0], QStringLiteral("Fribo Version 1"));
        for (int Nr = 2; Nr <= 11; ++Nr)
            QCOMPARE(Text[Nr - 1].isEmpty(), Nr == 2 || Nr == 4 || Nr == 6 || Nr == 8);
        const QString Ganz = QString::fromUtf8(INFOTEXT);
        QVERIFY(Ganz.contains(QStringLiteral("\"sieger.txt\"")));
        QVERIFY(Ganz.contains(QStringLiteral("GPL-3.0-or-later")));
    }
};

// Creates only a QCoreApplication, so the tests run without a display but must not touch widgets.
QTEST_GUILESS_MAIN(TexteTest)
#include "ui_texte_test.moc"
