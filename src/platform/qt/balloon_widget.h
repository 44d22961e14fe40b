// The balloon tip, drawn by the program (Qt has none): a rounded body with a
// stem whose tip touches the given screen point, an optional information icon,
// a bold title, the text and a close button. The body goes below the point, or
// above it where the screen ends; it hides on a click, on its close button or
// after its time. Showing it again replaces what it showed.
#pragma once

#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace dorvane {

struct BalloonContent {
    QString title;  // bold; none when empty
    QString text;
    bool informationIcon = false;
    bool closeButton = false;
    int timeoutMs = 5000;
};

class BalloonWidget final : public QWidget {
  public:
    BalloonWidget();

    void showAt(const BalloonContent& content, QPoint stemTip);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void layOut(QPoint stemTip);

    BalloonContent content_;
    QPixmap icon_;
    QTimer timer_;
    QPainterPath outline_;
    QRect body_, iconRect_, titleRect_, textRect_, closeRect_;
};

}  // namespace dorvane
