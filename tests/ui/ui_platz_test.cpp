// Every window opens inside the available area of the screen the setup window is on, and
// every control in it can be brought into view. ui_platz_test.sh runs this under Xvfb with
// the xcb platform at the screen sizes of schools, with and without a window manager; each
// window's place goes to the log, so a run shows which windows had to move.

#include "fensterbedienung.h"
#include "gemeinsam/dateien.h"
#include "gemeinsam/programm_im_ordner.h"
#include "results/anzeige.h"
#include "ui/anwendung.h"
#include "ui/fensterplatz.h"
#include "ui/formbericht.h"
#include "ui/formrangliste.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <cmath>
#include <optional>

using namespace fribo;
using namespace fribo::testhilfen;

namespace {

QString Rechteck(const QRect& R) {
    return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
}

// Our windows from bottom to top as the X server stacks them: the window manager's list
// when there is one, else the children of the root window.
QList<WId> Stapel() {
    QProcess Abfrage;
    Abfrage.start(QStringLiteral("xprop"),
                  {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    Abfrage.waitForFinished();
    QString Text = QString::fromLatin1(Abfrage.readAllStandardOutput());
    if (!Text.contains(QLatin1Char('#'))) {
        // xwininfo lists the root's children from top to bottom.
        Abfrage.start(QStringLiteral("xwininfo"),
                      {QStringLiteral("-root"), QStringLiteral("-children")});
        Abfrage.waitForFinished();
        Text = QString::fromLatin1(Abfrage.readAllStandardOutput());
        QList<WId> Liste;
        const QRegularExpression Kennung(QStringLiteral("^\\s+(0x[0-9a-f]+) "),
                                         QRegularExpression::MultilineOption);
        for (auto Treffer = Kennung.globalMatch(Text); Treffer.hasNext();)
            Liste.prepend(Treffer.next().captured(1).toULongLong(nullptr, 16));
        return Liste;
    }
    QList<WId> Liste;
    for (const QString& Teil : Text.section(QLatin1Char('#'), 1).split(QLatin1Char(',')))
        Liste << Teil.trimmed().toULongLong(nullptr, 16);
    return Liste;
}

} // namespace

class PlatzTest : public QObject, private TProgrammImOrdner {
    Q_OBJECT

    const bool MitFenstermanager = qEnvironmentVariableIsSet("FRIBO_FENSTERMANAGER");

    // The window's frame. Where Qt does not know it (Qt 6.4 on X11 at times misses frame
    // extents that the window manager sets late) the extents are read from the window.
    QRect Rahmen(QWidget& Fenster) const {
        const QRect Bekannt = Fenster.frameGeometry();
        if (!MitFenstermanager || Bekannt != Fenster.geometry())
            return Bekannt;
        QProcess Abfrage;
        Abfrage.start(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), QString::number(Fenster.winId()),
                       QStringLiteral("_NET_FRAME_EXTENTS")});
        Abfrage.waitForFinished();
        const QStringList Werte = QString::fromLatin1(Abfrage.readAllStandardOutput())
                                      .section(QLatin1Char('='), 1)
                                      .split(QLatin1Char(','));
        if (Werte.size() != 4)
            return Bekannt;
        // Left, right, top, bottom in device pixels.
        const auto Logisch = [&](int i) {
            return static_cast<int>(
                std::ceil(Werte[i].trimmed().toInt() / Fenster.devicePixelRatioF()));
        };
        return Fenster.geometry().adjusted(-Logisch(0), -Logisch(2), Logisch(1), Logisch(3));
    }

    // Waits until the window is on the screen, framed by the window manager and at rest: its
    // frame the same at five looks in a row. A busy machine may take long for each step.
    void WarteAufRuhe(QWidget& Fenster) {
        QVERIFY(QTest::qWaitForWindowExposed(&Fenster, GEDULD_MS));
        if (MitFenstermanager)
            QTRY_VERIFY_WITH_TIMEOUT(Rahmen(Fenster) != Fenster.geometry(), GEDULD_MS);
        QRect Vorher;
        int Gleich = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QRect Jetzt = Rahmen(Fenster);
                Gleich = Jetzt == Vorher ? Gleich + 1 : 0;
                Vorher = Jetzt;
                return Gleich >= 5;
            }(),
            GEDULD_MS);
    }

    // The frame lies inside the available area, and every button and every control that
    // takes the focus can be scrolled into the visible part of the window. A window with a
    // place of its own is there where it fits.
    void PruefeFenster(QWidget& Fenster, std::optional<QPoint> Ort) {
        WarteAufRuhe(Fenster);
        const QScreen* Schirm = TFensterplatz::Bildschirm();
        const QRect Frei = Schirm->availableGeometry();
        const QRect Rahmen = this->Rahmen(Fenster);
        const QPoint Soll = Schirm->geometry().topLeft() + Ort.value_or(QPoint());
        QString Vermerk;
        if (Ort)
            Vermerk = Rahmen.topLeft() == Soll
                          ? QStringLiteral(": at its place")
                          : QStringLiteral(": moved from %1,%2").arg(Soll.x()).arg(Soll.y());
        qInfo("%s \"%s\": frame %s in %s%s", Fenster.metaObject()->className(),
              qPrintable(Fenster.windowTitle()), qPrintable(Rechteck(Rahmen)),
              qPrintable(Rechteck(Frei)), qPrintable(Vermerk));
        if (Ort && Frei.contains(QRect(Soll, Rahmen.size())) && Rahmen == Fenster.frameGeometry())
            QCOMPARE(Rahmen.topLeft(), Soll);
        QVERIFY2(Frei.contains(Rahmen), qPrintable(Rechteck(Rahmen) + " / " + Rechteck(Frei)));

        auto* Rollbereich = Fenster.findChild<QScrollArea*>(QStringLiteral("Rollbereich"));
        QWidget* Sichtfeld = Rollbereich ? Rollbereich->viewport() : &Fenster;
        const QRect Sichtbar(Sichtfeld->mapToGlobal(QPoint(0, 0)), Sichtfeld->size());
        QVERIFY2(Frei.contains(Sichtbar), qPrintable(Rechteck(Sichtbar)));
        int Anzahl = 0;
        for (QWidget* Control : Fenster.findChildren<QWidget*>()) {
            const bool Knopf = qobject_cast<QAbstractButton*>(Control) != nullptr;
            if (!Control->isVisibleTo(&Fenster) || Control->focusProxy() ||
                (!Knopf && !(Control->focusPolicy() & Qt::TabFocus)) || Control == Rollbereich)
                continue;
            if (Rollbereich)
                Rollbereich->ensureWidgetVisible(Control, 0, 0);
            const QRect Ort(Control->mapToGlobal(QPoint(0, 0)), Control->size());
            QVERIFY2(Sichtbar.contains(Ort),
                     qPrintable(Control->objectName() + ": " + Rechteck(Ort) + " outside " +
                                Rechteck(Sichtbar)));
            ++Anzahl;
        }
        QVERIFY(Anzahl > 0);
    }

    static TBerichtTexte Bericht(int Zeilen) {
        TBerichtTexte Texte;
        Texte.Titel = "Erfolgsbericht von Anna";
        for (int i = 0; i < Zeilen; ++i)
            Texte.Label7 += "123,45 + 678,9 = nicht gelöst: falsch, richtig ist 802,35\r";
        return Texte;
    }

private slots:
    void initTestCase() {
        FangeFehlerAb();
        qInfo("screen %s, available %s, scaled %s",
              qPrintable(Rechteck(QGuiApplication::primaryScreen()->geometry())),
              qPrintable(Rechteck(QGuiApplication::primaryScreen()->availableGeometry())),
              qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"))));
    }
    void init() { QVERIFY(Starte()); }
    void cleanup() { Beende(); }

    void Fenster_data() {
        QTest::addColumn<QString>("Fenster");
        QTest::addColumn<QPoint>("Ort");
        QTest::newRow("setup") << "setup" << QPoint(503, 200);
        QTest::newRow("setup, results waiting") << "setup waiting" << QPoint(503, 200);
        QTest::newRow("info") << "info" << QPoint(562, 248);
        QTest::newRow("help") << "help" << QPoint(503, 200);
        QTest::newRow("exercise") << "exercise" << QPoint(376, 170);
        QTest::newRow("report") << "report" << QPoint(744, 280);
        QTest::newRow("long report") << "long report" << QPoint(744, 280);
        QTest::newRow("ranking") << "ranking" << QPoint(500, 200);
    }
    void Fenster() {
        QFETCH(QString, Fenster);
        QFETCH(QPoint, Ort);
        TFormSetup& Setup = Programm->FormSetup;
        QWidget* Ziel = &Setup;
        // Where every control of the setup window sits before the line about waiting results.
        QList<QRect> Orte;
        for (QWidget* Control : Setup.findChildren<QWidget*>())
            Orte << Control->geometry();
        if (Fenster == QLatin1String("setup waiting")) {
            Setup.ZeigeWartende(12);
        } else if (Fenster == QLatin1String("info")) {
            Klicke(Control<QPushButton>(Setup, "Button3"));
            Ziel = &Programm->FormInfo;
        } else if (Fenster == QLatin1String("help")) {
            Klicke(Control<QPushButton>(Setup, "Button4"));
            Ziel = &Programm->FormHilfe;
        } else if (Fenster == QLatin1String("exercise")) {
            Klicke(Control<QPushButton>(Setup, "Button1"));
            Ziel = &Programm->FormRechentrainer;
        } else if (Fenster.endsWith(QLatin1String("report"))) {
            Programm->Anzeige.ZeigeBericht(Bericht(Fenster == QLatin1String("report") ? 12 : 200));
            Ziel = Programm->Anzeige.FormBericht();
        } else if (Fenster == QLatin1String("ranking")) {
            std::string Text = "1\t";
            for (int Rang = 2; Rang <= 10; ++Rang)
                Text += "Zoe\t\t\t10k\t40\t9000\t100\t14.12.2024 11:13:05\t\r" +
                        std::to_string(Rang) + "\t";
            Programm->Anzeige.ZeigeRangliste(Text);
            Ziel = Programm->Anzeige.FormRangliste();
        }
        PruefeFenster(*Ziel, Ort);
        if (Fenster == QLatin1String("setup waiting"))
            PruefeWartezeile(Setup, Orte);
    }

    // A competition whose save fails on an unreadable line: the error box opens inside the
    // screen, above the report window that stays on top, and says that nothing was saved.
    void Fehlerbox() {
        const bool Gesehen = SpieleWettbewerbMitFehlerbox(
            *Programm, [this](QMessageBox& Box) { PruefeFehlerbox(Box); });
        FangeFehlerAb();
        QVERIFY2(Gesehen, "no error box was shown");
    }

private:
    // The line stands below the controls, whole and reachable, and moved none of them.
    void PruefeWartezeile(TFormSetup& Setup, const QList<QRect>& Orte) {
        QLabel* Zeile = Control<QLabel>(Setup, "Label12");
        QVERIFY(Zeile->isVisible());
        QCOMPARE(Zeile->text(), QStringLiteral("12 Ergebnisse warten auf das Speichern."));
        QVERIFY2(Zeile->sizeHint().width() <= Zeile->width(),
                 qPrintable(QStringLiteral("text %1 wide in %2")
                                .arg(Zeile->sizeHint().width())
                                .arg(Zeile->width())));
        QVERIFY(Zeile->parentWidget()->rect().contains(Zeile->geometry()));
        const QList<QWidget*> Controls = Setup.findChildren<QWidget*>();
        QCOMPARE(Controls.size(), Orte.size());
        for (int i = 0; i < Controls.size(); ++i) {
            QWidget* Control = Controls[i];
            if (Control == Zeile || !Control->isVisibleTo(&Setup) ||
                Control->parentWidget() != Zeile->parentWidget())
                continue;
            QCOMPARE(Control->geometry(), Orte[i]);
            QVERIFY2(!Control->geometry().intersects(Zeile->geometry()),
                     qPrintable(Control->objectName()));
        }
        auto* Rollbereich = Setup.findChild<QScrollArea*>(QStringLiteral("Rollbereich"));
        Rollbereich->ensureWidgetVisible(Zeile, 0, 0);
        const QRect Sichtbar(Rollbereich->viewport()->mapToGlobal(QPoint(0, 0)),
                             Rollbereich->viewport()->size());
        QVERIFY2(Sichtbar.contains(QRect(Zeile->mapToGlobal(QPoint(0, 0)), Zeile->size())),
                 qPrintable(Rechteck(Sichtbar)));
    }

    void PruefeFehlerbox(QMessageBox& Box) {
        TFormBericht* Bericht = Programm->Anzeige.FormBericht();
        QVERIFY(Bericht);
        WarteAufRuhe(*Bericht);
        PruefeFenster(Box, std::nullopt);
        QCOMPARE(Box.windowModality(), Qt::ApplicationModal);
        QVERIFY2(Box.text().endsWith(QStringLiteral(" Fribo trägt es nach, sobald die "
                                                    "Rangliste wieder erreichbar ist.")),
                 qPrintable(Box.text()));
        // The X server's stacking follows the window manager's work: looked at until the box
        // is in it above the report window.
        QList<WId> Liste;
        QTRY_VERIFY2_WITH_TIMEOUT((Liste = Stapel()).contains(Box.winId()) &&
                                      Liste.contains(Bericht->winId()) &&
                                      Liste.indexOf(Box.winId()) > Liste.indexOf(Bericht->winId()),
                                  "the error box is not above the report window", GEDULD_MS);
        QVERIFY(WarteAufAktivierung(Box));
    }
};

int main(int argc, char** argv) {
    TFriboAnwendung Anwendung(argc, argv);
    PlatzTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "ui_platz_test.moc"
