// One empty Qt Widgets window and nothing else: the start-up time and memory that any Qt
// Widgets program pays, for bench/startup.sh to compare Fribo with.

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
