#include "platform/qt/balloon_widget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/qt/x11_session.h"

namespace dorvane {
namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kStemHeight = 14;
constexpr int kStemWidth = 14;
constexpr int kStemInset = 18;  // from the body's nearer corner to the stem's base
constexpr int kRadius = 7;
constexpr int kIcon = 16;
constexpr int kClose = 12;

QFont TitleFont(QFont f) {
    f.setBold(true);
    return f;
}

}  // namespace

BalloonWidget::BalloonWidget()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    icon_ = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIcon, kIcon);
}

void BalloonWidget::showAt(const BalloonContent& content, QPoint stemTip) {
    hide();
    content_ = content;
    layOut(stemTip);
    show();
    raise();
    update();
    timer_.start(std::max(1, content_.timeoutMs));
}

void BalloonWidget::layOut(QPoint tip) {
    const QFontMetrics text(font());
    const QFontMetrics title(TitleFont(font()));
    const QSize textSize = text.size(0, content_.text);
    QSize titleSize = content_.title.isEmpty() ? QSize() : title.size(0, content_.title);
    if (content_.informationIcon) titleSize = titleSize.expandedTo({0, kIcon});
    const int iconW = content_.informationIcon ? kIcon + kGap : 0;
    const int closeW = content_.closeButton ? kClose + kGap : 0;
    const int titleRowW = iconW + titleSize.width() + closeW;
    const int titleRowH = std::max(titleSize.height(), content_.closeButton ? kClose : 0);
    const int innerW = std::max({titleRowW, textSize.width() + (titleRowH ? 0 : closeW), 40});
    const int innerH = (titleRowH ? titleRowH + kGap / 2 : 0) + textSize.height();
    const QSize bodySize(innerW + 2 * kMargin, innerH + 2 * kMargin);

    const QRect screen = [&] {
        QScreen* s = QGuiApplication::screenAt(tip);
        if (!s) s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    }();
    const bool below = tip.y() + kStemHeight + bodySize.height() <= screen.bottom() + 1 ||
                       tip.y() - kStemHeight - bodySize.height() < screen.top();
    int left = tip.x() - kStemInset;
    left = std::clamp(left, screen.left(),
                      std::max(screen.left(), screen.right() + 1 - bodySize.width()));
    const int top = below ? tip.y() + kStemHeight : tip.y() - kStemHeight - bodySize.height();
    const QRect window(QPoint(std::min(left, tip.x()), std::min(top, tip.y())),
                       QPoint(std::max(left + bodySize.width(), tip.x() + 1),
                              std::max(top + bodySize.height(), tip.y() + 1)));
    const QPoint origin = window.topLeft();
    setGeometry(window);

    body_ = QRect(QPoint(left, top) - origin, bodySize);
    const QPoint localTip = tip - origin;
    const int baseX =
        std::clamp(localTip.x(), body_.left() + kRadius,
                   std::max(body_.left() + kRadius, body_.right() - kRadius - kStemWidth));
    const int baseY = below ? body_.top() + 1 : body_.bottom();
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(QRectF(body_).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    QPainterPath stem;
    stem.moveTo(baseX, baseY);
    stem.lineTo(localTip);
    stem.lineTo(baseX + kStemWidth, baseY);
    stem.closeSubpath();
    outline_ = bodyPath.united(stem).simplified();

    const QPoint inner = body_.topLeft() + QPoint(kMargin, kMargin);
    iconRect_ = content_.informationIcon ? QRect(inner, QSize(kIcon, kIcon)) : QRect();
    titleRect_ = QRect(inner + QPoint(iconW, 0), QSize(titleSize.width(), titleRowH));
    closeRect_ = content_.closeButton ? QRect(body_.right() - kMargin - kClose + 1,
                                              body_.top() + kMargin, kClose, kClose)
                                      : QRect();
    textRect_ = QRect(inner + QPoint(0, titleRowH ? titleRowH + kGap / 2 : 0), textSize);

    // Without a compositor the window is cut to the balloon's outline.
    if (x11::Available() && !x11::HasCompositor())
        setMask(QRegion(outline_.toFillPolygon().toPolygon()));
    else
        clearMask();
}

void BalloonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(118, 118, 118), 1));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(outline_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!iconRect_.isNull()) p.drawPixmap(iconRect_, icon_);
    p.setPen(QColor(0, 0, 0));
    if (!content_.title.isEmpty()) {
        p.setFont(TitleFont(font()));
        p.drawText(titleRect_, Qt::AlignLeft | Qt::AlignVCenter, content_.title);
        p.setFont(font());
    }
    p.drawText(textRect_, Qt::AlignLeft | Qt::AlignTop, content_.text);
    if (!closeRect_.isNull()) {
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF c = QRectF(closeRect_).adjusted(3, 3, -3, -3);
        p.drawLine(c.topLeft(), c.bottomRight());
        p.drawLine(c.topRight(), c.bottomLeft());
    }
}

void BalloonWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    timer_.stop();
    hide();
}

}  // namespace dorvane
