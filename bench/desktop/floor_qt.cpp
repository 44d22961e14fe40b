// The floor of a desktop clock with Qt 6 Widgets: a bare frameless,
// translucent 202 x 140 window with one label changed once a second on the
// wall-clock second, and nothing else. The side-by-side benchmark compares
// the clock with it.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("floor-qt");
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(202, 140);
    auto* label = new QLabel(&window);
    label->setStyleSheet("QLabel { color: #3a6ea5; font-size: 40px; }");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        label->setText(now.toString("HH:mm:ss"));
        timer.start(1005 - now.time().msec());
    });
    timer.start(0);
    window.show();
    return app.exec();
}
