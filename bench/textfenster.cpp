// A minimal Qt Widgets window that shows one line of text: unlike the empty window it pays
// for setting up the fonts (fontconfig) and drawing glyphs, as every window with text does.
// bench/startup.sh shows Fribo against it beside the empty window.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication Anwendung(argc, argv);
    QLabel Fenster(QStringLiteral("Name:"));
    Fenster.setWindowTitle(QStringLiteral("Fribo Textfenster"));
    Fenster.resize(400, 300);
    Fenster.show();
    return QApplication::exec();
}
