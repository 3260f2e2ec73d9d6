#include "evaluation/tafel/initialen.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace fribo {

namespace {

// The words of a name, without the dots of abbreviations ("M." is "M").
QStringList Woerter(const QString& Name) {
    QStringList Ergebnis;
    for (QString Wort : Name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (Wort.endsWith(QLatin1Char('.')))
            Wort.chop(1);
        if (!Wort.isEmpty())
            Ergebnis.append(Wort);
    }
    return Ergebnis;
}

// The first Anzahl characters of Wort, the first one upper case, the others lower case,
// followed by a dot. A character beyond the Basic Multilingual Plane counts as one.
QString Kuerzel(const QString& Wort, qsizetype Anzahl) {
    qsizetype Ende = 0;
    for (qsizetype Zeichen = 0; Zeichen < Anzahl && Ende < Wort.size(); ++Zeichen)
        Ende += Wort.at(Ende).isHighSurrogate() && Ende + 1 < Wort.size() ? 2 : 1;
    const qsizetype Erstes = Wort.at(0).isHighSurrogate() && Wort.size() > 1 ? 2 : 1;
    return Wort.left(Erstes).toUpper() + Wort.mid(Erstes, Ende - Erstes).toLower() +
           QLatin1Char('.');
}

// The initials with Anzahl characters of the last word.
QString Initialen(const QStringList& Teile, qsizetype Anzahl) {
    QStringList Ergebnis;
    for (qsizetype i = 0; i < Teile.size(); ++i)
        Ergebnis.append(Kuerzel(Teile.at(i), i + 1 == Teile.size() ? Anzahl : 1));
    return Ergebnis.join(QLatin1Char(' '));
}

} // namespace

QString Initialen(const QString& Name) {
    const QStringList Teile = Woerter(Name);
    return Teile.isEmpty() ? QString() : Initialen(Teile, 1);
}

QStringList Initialen(const QStringList& Namen) {
    // The distinct names, in their order, each grouped with those of the same initials.
    QMap<QString, QString> Ergebnis; // name -> text
    QHash<QString, QStringList> Gruppen;
    for (const QString& Name : Namen)
        if (!Ergebnis.contains(Name)) {
            const QString Text = Initialen(Name);
            // A name without a letter to take stays as it is.
            Ergebnis.insert(Name, Text.isEmpty() ? Name : Text);
            if (!Text.isEmpty())
                Gruppen[Text].append(Name);
        }
    for (const QStringList& Gruppe : std::as_const(Gruppen)) {
        if (Gruppe.size() < 2)
            continue;
        // The fewest letters of the last word that tell as many names apart as all its
        // letters do: no more of a name is shown than needed.
        qsizetype Laengste = 1;
        for (const QString& Name : Gruppe)
            Laengste = std::max(Laengste, Woerter(Name).constLast().size());
        QHash<QString, QString> Texte;
        const auto Verschiedene = [&](qsizetype Anzahl) {
            Texte.clear();
            for (const QString& Name : Gruppe)
                Texte.insert(Name, Initialen(Woerter(Name), Anzahl));
            QStringList Werte = Texte.values();
            Werte.removeDuplicates();
            return Werte.size();
        };
        const qsizetype Hoechstens = Verschiedene(Laengste);
        for (qsizetype Anzahl = 1; Anzahl <= Laengste && Verschiedene(Anzahl) < Hoechstens;)
            ++Anzahl;
        // What is still the same gets a number, in the order of the names.
        QHash<QString, QStringList> Gleiche;
        for (auto i = Texte.cbegin(); i != Texte.cend(); ++i)
            Gleiche[i.value()].append(i.key());
        for (auto i = Gleiche.begin(); i != Gleiche.end(); ++i) {
            QStringList& Namen = i.value();
            std::sort(Namen.begin(), Namen.end());
            for (qsizetype k = 0; k < Namen.size(); ++k)
                Ergebnis.insert(Namen.at(k), Namen.size() == 1
                                                 ? i.key()
                                                 : i.key() + QStringLiteral(" (%1)").arg(k + 1));
        }
    }
    QStringList Texte;
    for (const QString& Name : Namen)
        Texte.append(Ergebnis.value(Name));
    return Texte;
}

} // namespace fribo
