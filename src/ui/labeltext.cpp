/*
 * Prepares texts and fonts for Qt labels and widens buttons too narrow for their text.
 * ZeilenumbruecheFuerQt leaves tabs in place, so that ExpandiereTabulatoren can turn them into
 * blanks afterwards, counting columns from each line feed. The functions share no state.
 */
#include "ui/labeltext.h"

#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace fribo {

QString ZeilenumbruecheFuerQt(std::string_view Text) {
    const QString Roh = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    QString Ergebnis;
    Ergebnis.reserve(Roh.size());
    for (qsizetype i = 0; i < Roh.size(); ++i) {
        const QChar Zeichen = Roh[i];
        if (Zeichen == QLatin1Char('\r')) {
            Ergebnis.append(QLatin1Char('\n'));
            // Skips the second half of a pair, so "a\r\nb" gives "a\nb"; otherwise the next round
            // would take it for a lone line feed and add a blank.
            if (i + 1 < Roh.size() && Roh[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (Zeichen == QLatin1Char('\t')) {
            Ergebnis.append(Zeichen); // laid out later, or by the label
        } else if (Zeichen.category() == QChar::Other_Control || Zeichen == QChar::LineSeparator ||
                   Zeichen == QChar::ParagraphSeparator) {
            // A lone line feed or another control character from a damaged file must not
            // start a line of its own: rows would no longer match the list.
            Ergebnis.append(QLatin1Char(' '));
        } else {
            Ergebnis.append(Zeichen);
        }
    }
    return Ergebnis;
}

QString ExpandiereTabulatoren(const QString& Text, int Abstand) {
    QString Ergebnis;
    Ergebnis.reserve(Text.size() * 2);
    int Spalte = 0;
    for (const QChar Zeichen : Text) {
        if (Zeichen == QLatin1Char('\t')) {
            // With Abstand 8, a tab at column 3 gives 5 blanks and one at column 8 gives 8, so it
            // advances by at least one cell. Abstand must not be 0, as it is the divisor.
            const int Leer = Abstand - Spalte % Abstand;
            Ergebnis.append(QString(Leer, QLatin1Char(' ')));
            Spalte += Leer;
        } else if (Zeichen == QLatin1Char('\n')) {
            Ergebnis.append(Zeichen);
            Spalte = 0;
        } else {
            Ergebnis.append(Zeichen);
            // The second half of a surrogate pair shares the cell of the first.
            if (!Zeichen.isLowSurrogate())
                ++Spalte;
        }
    }
    return Ergebnis;
}

QFont Schrift(const QString& Familie, int Pixel, QFont::StyleHint Hinweis) {
    QFont Font(Familie);
    Font.setStyleHint(Hinweis);
    Font.setPixelSize(Pixel);
    return Font;
}

QFont FesteSchrift(int Pixel, bool Fett) {
    QFont Font = Schrift(QStringLiteral("Courier New"), Pixel, QFont::TypeWriter);
    Font.setFixedPitch(true);
    Font.setBold(Fett);
    return Font;
}

void MachKnopftexteGanz(QWidget& Fenster) {
    for (QPushButton* Knopf : Fenster.findChildren<QPushButton*>()) {
        const QWidget* Eltern = Knopf->parentWidget();
        if (Eltern && Eltern->layout() && Eltern->layout()->indexOf(Knopf) >= 0)
            continue;
        // A button 75 wide at x 40 that needs 95 lacks 20: it moves to x 30 and becomes 95 wide.
        // At x 4 it stops at 0 and the rest of the growth goes to the right.
        const int Fehlt = Knopf->sizeHint().width() - Knopf->width();
        if (Fehlt > 0)
            Knopf->setGeometry(std::max(0, Knopf->x() - Fehlt / 2), Knopf->y(),
                               Knopf->width() + Fehlt, Knopf->height());
    }
}

} // namespace fribo
