// One empty Qt Widgets window and nothing else: the memory that any Qt Widgets program pays,
// Fribo's memory baseline in bench/startup.sh. Its start-up time is shown there only for
// context: without text it never sets up the fonts.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication Anwendung(argc, argv);
    QWidget Fenster;
    Fenster.setWindowTitle(QStringLiteral("Fribo Leerfenster"));
    Fenster.resize(400, 300);
    Fenster.show();
    return QApplication::exec();
}
