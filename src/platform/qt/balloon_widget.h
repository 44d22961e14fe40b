// The balloon tip, drawn by the program (Qt has none): a rounded body with a
// stem whose tip touches the given screen point, an optional information icon,
// a bold title, the text and a close button. The body goes below the point, or
// above it where the screen ends. Given a rectangle to keep clear (the clock),
// it never covers it: below it, else above, left or right of it, wherever it
// fits on the screen, its stem pointing at that edge of the rectangle. It hides
// on a click, on its close button or after its time (none: it stays until told
// to hide). Showing it again replaces what it showed.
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
    int timeoutMs = 5000;  // 0: no time limit
};

class BalloonWidget final : public QWidget {
  public:
    BalloonWidget();

    // stemTip: where the stem points when nothing is to be kept clear.
    void showAt(const BalloonContent& content, QPoint stemTip, QRect avoid = QRect());

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    enum class Side { Below, Above, Left, Right };
    QSize bodySize() const;
    void layOut(QPoint stemTip, QRect avoid);

    BalloonContent content_;
    QPixmap icon_;
    QTimer timer_;
    QPainterPath outline_;
    Side side_ = Side::Below;
    QRect body_, iconRect_, titleRect_, textRect_, closeRect_;
};

}  // namespace dorvane
