// The plain viewer the start-up measurement compares the program with: the
// photograph named on the command line read by QImageReader and shown in a
// QLabel, nothing else. Built beside the benchmarks, never installed.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        QImageReader reader(arguments.at(1));
        reader.setAutoTransform(true);
        label.setPixmap(QPixmap::fromImage(reader.read()));
    }
    label.show();
    return QApplication::exec();
}
