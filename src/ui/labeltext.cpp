#include "ui/labeltext.h"

namespace fribo {

QString ZeilenumbruecheFuerQt(std::string_view Text) {
    QString Ergebnis = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    Ergebnis.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Ergebnis.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Ergebnis;
}

QString ExpandiereTabulatoren(const QString& Text, int Abstand) {
    QString Ergebnis;
    Ergebnis.reserve(Text.size() * 2);
    int Spalte = 0;
    for (const QChar Zeichen : Text) {
        if (Zeichen == QLatin1Char('\t')) {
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

} // namespace fribo
