#include "evaluation/formauswertungshilfe.h"

#include "ui_formauswertungshilfe.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>

#include <algorithm>

// The resource lives in a static library: its registration is pulled in by name, outside any
// namespace, as Q_INIT_RESOURCE requires.
static void LadeHilferessource() {
    Q_INIT_RESOURCE(auswertungshilfe);
}

namespace fribo {

TFormAuswertungshilfe::TFormAuswertungshilfe(QWidget* Eltern)
    : QDialog(Eltern), ui(std::make_unique<::Ui::TFormAuswertungshilfe>()) {
    LadeHilferessource();
    ui->setupUi(this);
    QFile Text(QStringLiteral(":/auswertung/auswertungshilfe.html"));
    if (Text.open(QIODevice::ReadOnly))
        ui->Hilfetext->setHtml(QString::fromUtf8(Text.readAll()));
    // Only the text's own anchors are followed; nothing is fetched from outside.
    ui->Hilfetext->setOpenLinks(true);
    ui->Hilfetext->setOpenExternalLinks(false);
    ui->Knoepfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(ui->Knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Fits a 1024 x 768 projector; the text scrolls.
    if (const QScreen* Bildschirm = screen()) {
        const QRect Frei = Bildschirm->availableGeometry();
        resize(std::min(width(), Frei.width() - 16), std::min(height(), Frei.height() - 48));
    }
}

TFormAuswertungshilfe::~TFormAuswertungshilfe() = default;

void TFormAuswertungshilfe::Zeige(const QString& Abschnitt) {
    show();
    raise();
    activateWindow();
    if (Abschnitt.isEmpty())
        ui->Hilfetext->verticalScrollBar()->setValue(0);
    else
        ui->Hilfetext->scrollToAnchor(Abschnitt);
}

} // namespace fribo
