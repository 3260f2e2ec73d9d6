// The rename dialog of fribo-auswertung (offscreen): what its preview says, its suggestions
// beside the preview, and what Enter does with a suggestion shown.

#include "evaluation/formumbenennen.h"
#include "gemeinsam/testanwendung.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <vector>

using namespace fribo;

namespace {

// The pupil being renamed also stands in NAMEN with the same 9 results, as the dialog gets the
// full list. The expected counts rely on the dialog leaving this entry out of its suggestions.
const TNamensanzahl LENA{QStringLiteral("lena"), 9};
// The tests depend on these counts and on the spelling: "lena" and "Lena" are two pupils, so
// merging them gives 9 + 29 = 38. Suggestions do not follow this order: "Lena" is expected before
// "Lena M.", which stands first here.
const std::vector<TNamensanzahl> NAMEN{{QStringLiteral("Tim"), 5},
                                       {QStringLiteral("lena"), 9},
                                       {QStringLiteral("Lena M."), 3},
                                       {QStringLiteral("Lena"), 29},
                                       {QStringLiteral("Emil"), 1}};

// Gives the widget's rectangle in the dialog's coordinates. geometry() would be relative to the
// direct parent, so widgets in different containers could not be compared. Kind must lie inside
// Dialog, as mapTo requires.
QRect InDialog(const QWidget* Kind, const QWidget* Dialog) {
    return QRect(Kind->mapTo(Dialog, QPoint(0, 0)), Kind->size());
}

} // namespace

// Each test that needs a dialog builds its own on the stack, so no state passes from one to the
// next and their order does not matter.
class TUmbenennenFensterTest : public QObject {
    Q_OBJECT

private:
    // Keys go where the focus is, as a teacher's do: "↓" "↑" "⏎" "⎋", anything else typed.
    static void Tippe(const QString& Tasten) {
        for (const QChar Zeichen : Tasten) {
            // Looked up again for each character, because a key can move the focus.
            QWidget* Ziel = QApplication::focusWidget();
            // A failure here leaves only this helper; the calling test runs on, already marked as
            // failed. Rows therefore put a key that closes the dialog last.
            QVERIFY(Ziel);
            if (Zeichen == u'↓')
                QTest::keyClick(Ziel, Qt::Key_Down);
            else if (Zeichen == u'↑')
                QTest::keyClick(Ziel, Qt::Key_Up);
            else if (Zeichen == u'⏎')
                QTest::keyClick(Ziel, Qt::Key_Return);
            else if (Zeichen == u'⎋')
                QTest::keyClick(Ziel, Qt::Key_Escape);
            else
                QTest::keyClicks(Ziel, QString(Zeichen));
        }
    }

private slots:
    // The column names and types must match the QFETCH lines in Texte(), which runs once for each
    // row.
    void Texte_data() {
        QTest::addColumn<QString>("Alt");
        QTest::addColumn<int>("Anzahl");
        QTest::addColumn<QString>("Neu");
        QTest::addColumn<QString>("Text");
        QTest::newRow("zusammengelegt") << "lena" << 9 << "Lena"
                                        << "lena (9 Ergebnisse) wird mit Lena (29 Ergebnisse) "
                                           "zusammengelegt: danach 38";
        QTest::newRow("umbenannt") << "lena" << 9 << "Lena Maier"
                                   << "lena (9 Ergebnisse) heißt danach Lena Maier";
        // One result takes the singular and five take the plural within the same sentence; the sum
        // is 1 + 5 = 6.
        QTest::newRow("eins mit eins")
            << "Emil" << 1 << "Tim"
            << "Emil (1 Ergebnis) wird mit Tim (5 Ergebnisse) zusammengelegt: danach 6";
        QTest::newRow("eines umbenannt") << "Emil" << 1 << "Emilia"
                                         << "Emil (1 Ergebnis) heißt danach Emilia";
        // "Tim" is in NAMEN but "tim" is not: names are compared exactly, so this is a rename and
        // not a merge of Tim with himself.
        QTest::newRow("nur die Großschreibung anders") << "Tim" << 5 << "tim"
                                                       << "Tim (5 Ergebnisse) heißt danach tim";
    }

    void Texte() {
        QFETCH(QString, Alt);
        QFETCH(int, Anzahl);
        QFETCH(QString, Neu);
        QFETCH(QString, Text);
        // Calls the text function directly, without a dialog. The count of an existing target name
        // comes from NAMEN.
        QCOMPARE(Umbenennungstext({Alt, Anzahl}, Neu, NAMEN), Text);
    }

    // The suggestions stand beside the preview, both readable, at the dialog's own size and
    // at the narrowest it allows; no popup covers anything.
    void VorschlaegeNebenDerVorschau() {
        TFormUmbenennen Dialog(LENA, NAMEN);
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        Tippe(QStringLiteral("Lena")); // the longest preview: a merge
        auto* Liste = Dialog.findChild<QListWidget*>(QStringLiteral("ListeVorschlaege"));
        auto* Vorschau = Dialog.findChild<QLabel*>(QStringLiteral("LabelVorschau"));
        QVERIFY(Liste && Vorschau);
        QCOMPARE(Liste->count(), 2); // Lena, Lena M.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Both sizes are worked out before the first pass, so the first resize cannot influence
        // the second.
        for (const QSize Groesse : {Dialog.size(), Dialog.minimumSizeHint()}) {
            Dialog.resize(Groesse);
            // Lets the layout settle after the resize; otherwise the rectangles below could still
            // be those of the old size.
            QApplication::processEvents();
            const QRect Namen = InDialog(Liste, &Dialog);
            const QRect Danach = InDialog(Vorschau, &Dialog);
            QVERIFY2(!Namen.intersects(Danach),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 / %5,%6 %7x%8")
                                    .arg(Namen.x())
                                    .arg(Namen.y())
                                    .arg(Namen.width())
                                    .arg(Namen.height())
                                    .arg(Danach.x())
                                    .arg(Danach.y())
                                    .arg(Danach.width())
                                    .arg(Danach.height())));
            // QRect::right() is the last column inside the rectangle, so direct neighbours pass
            // and a single shared column fails.
            QVERIFY(Namen.right() < Danach.left()); // beside
            QVERIFY(Dialog.rect().contains(Namen) && Dialog.rect().contains(Danach));
            QVERIFY(Vorschau->isVisible() && Liste->isVisible());
            // Wrapped text needs more height as the label gets narrower; with less than this its
            // last lines would be cut off.
            QVERIFY2(Vorschau->height() >= Vorschau->heightForWidth(Vorschau->width()),
                     qPrintable(QStringLiteral("%1x%2 needs %3")
                                    .arg(Vorschau->width())
                                    .arg(Vorschau->height())
                                    .arg(Vorschau->heightForWidth(Vorschau->width()))));
        }
    }

    // An empty Vorschau means that the preview is not checked in that row, not that it must be
    // empty.
    void Enter_data() {
        QTest::addColumn<QString>("Tasten");
        QTest::addColumn<bool>("Angenommen");
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Vorschau");
        // Enter confirms the field as typed, though the list suggests "Lena" and "Lena M.".
        QTest::newRow("Name getippt") << "Lena⏎" << true << "Lena"
                                      << "";
        QTest::newRow("Teil getippt") << "Len⏎" << true << "Len"
                                      << "";
        // A suggestion taken with the arrow keys, then confirmed by the next Enter.
        QTest::newRow("erster Vorschlag")
            << "Len↓" << false << "Lena"
            << "lena (9 Ergebnisse) wird mit Lena (29 Ergebnisse) zusammengelegt: danach 38";
        QTest::newRow("erster Vorschlag bestätigt") << "Len↓⏎" << true << "Lena"
                                                    << "";
        QTest::newRow("zweiter Vorschlag bestätigt") << "Len↓↓⏎" << true << "Lena M."
                                                     << "";
        // The up arrow returns to the field, which keeps the suggestion "Lena", so the typed "
        // Maier" is added to it.
        QTest::newRow("zurück ins Feld und weiter getippt")
            << "Len↓↑ Maier" << false << "Lena Maier"
            << "lena (9 Ergebnisse) heißt danach Lena Maier";
        // The name unchanged or unusable: Enter does nothing, the preview says why.
        QTest::newRow("unverändert") << "⏎" << false << "lena"
                                     << "Bitte einen anderen Namen eingeben.";
        // The semicolon separates the fields of a result line, so a name containing one is refused
        // and the dialog stays open.
        QTest::newRow("Strichpunkt") << "Le;na⏎" << false << "Le;na"
                                     << "";
        // NeuerName() still gives the typed text after Escape; only result() tells a cancelled
        // rename from a confirmed one.
        QTest::newRow("abgebrochen") << "Lena⎋" << false << "Lena"
                                     << "";
    }

    void Enter() {
        QFETCH(QString, Tasten);
        QFETCH(bool, Angenommen);
        QFETCH(QString, Name);
        QFETCH(QString, Vorschau);
        TFormUmbenennen Dialog(LENA, NAMEN);
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&Dialog));
        // The field starts with "lena" in it, and typing replaces that: "Len" gives "Len", while a
        // lone Enter leaves "lena".
        QCOMPARE(QApplication::focusWidget(),
                 Dialog.findChild<QLineEdit*>(QStringLiteral("EditName")));
        Tippe(Tasten);
        // result() is not Accepted while the dialog is open nor after Escape, so visibility is
        // checked separately below.
        QCOMPARE(Dialog.result() == QDialog::Accepted, Angenommen);
        QCOMPARE(Dialog.NeuerName(), Name);
        if (!Vorschau.isEmpty())
            QCOMPARE(Dialog.findChild<QLabel*>(QStringLiteral("LabelVorschau"))->text(), Vorschau);
        const bool Offen = !Tasten.endsWith(u'⎋') && !Angenommen;
        QCOMPARE(Dialog.isVisible(), Offen);
    }

    // A click on a suggestion takes it into the field; the button says what it will do.
    void KlickUebernimmtVorschlag() {
        TFormUmbenennen Dialog(LENA, NAMEN);
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        auto* Liste = Dialog.findChild<QListWidget*>(QStringLiteral("ListeVorschlaege"));
        auto* Ok = Dialog.findChild<QDialogButtonBox*>(QStringLiteral("Knoepfe"))
                       ->button(QDialogButtonBox::Ok);
        QVERIFY(!Ok->isEnabled());
        // Already filtered by the name the field opens with, before anything is typed.
        QCOMPARE(Liste->count(), 2); // the names like "lena"
        // The entry carries the count, but only the bare name may reach the field.
        QCOMPARE(Liste->item(1)->text(), QStringLiteral("Lena M. (3 Ergebnisse)"));
        // visualItemRect() is in viewport coordinates, so the click must go to the viewport and
        // not to the list itself.
        QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {},
                          Liste->visualItemRect(Liste->item(1)).center());
        QCOMPARE(Dialog.NeuerName(), QStringLiteral("Lena M."));
        // Filtering by the new text "Lena M." would leave just one entry.
        QCOMPARE(Liste->count(), 2); // taking a suggestion does not narrow the list
        QVERIFY(Ok->isEnabled());
        // The button names a merge because "Lena M." already has results.
        QCOMPARE(Ok->text(), QStringLiteral("Zusammenlegen"));
        auto* Feld = Dialog.findChild<QLineEdit*>(QStringLiteral("EditName"));
        Feld->setFocus();
        Feld->selectAll();
        // A real key press counts as an edit by the user (textEdited), which setText() would not
        // send.
        QTest::keyClick(Feld, Qt::Key_Backspace);
        // Five names less "lena" itself.
        QCOMPARE(Liste->count(), 4); // an empty field: every other name
    }
};

FRIBO_TEST_MAIN(TUmbenennenFensterTest)

#include "umbenennen_fenster_test.moc"
