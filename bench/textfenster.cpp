// A minimal Qt Widgets window that shows one line of text: unlike the empty window it pays
// for setting up the fonts (fontconfig), as every window that sizes itself to its text does
// before it shows. bench/startup.sh measures Fribo's start-up time against it.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication Anwendung(argc, argv);
    QLabel Fenster(QStringLiteral("Name:"));
    Fenster.setWindowTitle(QStringLiteral("Fribo Textfenster"));
    // At least as large as its text needs: measuring the text sets up the fonts now, not
    // only when the window is first drawn, after it is already on the screen.
    Fenster.resize(Fenster.sizeHint().expandedTo(QSize(400, 300)));
    Fenster.show();
    return QApplication::exec();
}
