// Writes the pictures of the README's section for teachers: a screenshot of the progress chart
// and the PDF of the same pupil, whose first page pdftoppm turns into a PNG:
//   QT_QPA_PLATFORM=offscreen fortschritt_bilder docs/auswertung/fortschritt.png seite.pdf
//   pdftoppm -png -r 80 -f 1 -l 1 -singlefile seite.pdf docs/auswertung/ergebnisseite

#include "evaluation/fortschritt/ergebnisseite.h"
#include "evaluation/fortschritt/fortschrittsansicht.h"
#include "fortschritt/beispiel.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QApplication Anwendung(argc, argv);
    const QStringList Argumente = Anwendung.arguments();
    if (Argumente.size() != 3) {
        QTextStream(stderr) << "Aufruf: fortschritt_bilder DIAGRAMM.png SEITE.pdf\n";
        return 2;
    }
    const QString Name = QStringLiteral("Jürgen Müßig");
    fribo::testhilfen::TZeilen Zeilen =
        fribo::testhilfen::Verlauf(Name, 30, QDateTime(QDate(2024, 9, 9), QTime(10, 5, 12)));
    Zeilen.push_back(fribo::testhilfen::BeschaedigtesErgebnis(
        Name, QStringLiteral("8x,5"), QStringLiteral("31.13.2024 10:00:00")));
    const fribo::TSchuelerErgebnisse Ergebnisse = fribo::testhilfen::Lade(Zeilen);

    fribo::TFortschrittsansicht Ansicht;
    Ansicht.resize(820, 480);
    Ansicht.ZeigeSchueler(Name, Ergebnisse);
    Ansicht.show();
    QApplication::processEvents();
    // Alone on the screen the chart takes the keyboard focus; the picture shows it without
    // the focus frame, as in the window among its table.
    if (QWidget* Fokus = QApplication::focusWidget())
        Fokus->clearFocus();
    QApplication::processEvents();
    if (!Ansicht.grab().save(Argumente[1]))
        return 1;
    fribo::SchreibePdf(Argumente[2], Name, Ergebnisse, QDate(2025, 3, 14));
    return 0;
}
