/*
 * Shows a speech balloon whose stem points at a given spot or at the edge of a rectangle it should
 * keep clear of. Showing it measures the content, picks a side, sizes the window around body and
 * stem, and stores the outline and content rectangles in the window's own coordinates. Painting
 * only reads those stored rectangles, so the layout has to run before the window is shown. A
 * timeout or a mouse press hides the balloon again.
 */
#include "platform/qt/balloon_widget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <vector>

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

// Measuring and painting both take the title's font from here; if they differed, the title would
// not fit its rectangle.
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
}

void BalloonWidget::showAt(const BalloonContent& content, QPoint stemTip, QRect avoid) {
    hide();
    content_ = content;
    // Drawn the first time it is needed: the style's icon costs the start-up more than
    // anything else the clock makes before its face shows.
    if (content_.informationIcon && icon_.isNull())
        icon_ = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIcon, kIcon);
    layOut(stemTip, avoid);
    show();
    raise();
    update();
    // Starting the timer again replaces what was left of an earlier balloon's time. Without a
    // timeout it has to be stopped, or the earlier balloon's timer would hide this one.
    if (content_.timeoutMs > 0) {
        timer_.start(content_.timeoutMs);
    } else {
        timer_.stop();
    }
}

// The title row holds icon, title and close button, with the text below it. A 100x15 title with
// icon and close button over a 150x30 text gives a row of 22 + 100 + 18 = 140 by 16, an inner area
// of 150 by 16 + 3 + 30 = 49, and a body of 166x65.
QSize BalloonWidget::bodySize() const {
    const QFontMetrics text(font());
    const QFontMetrics title(TitleFont(font()));
    const QSize textSize = text.size(0, content_.text);
    QSize titleSize = content_.title.isEmpty() ? QSize() : title.size(0, content_.title);
    if (content_.informationIcon) titleSize = titleSize.expandedTo({0, kIcon});
    const int iconW = content_.informationIcon ? kIcon + kGap : 0;
    const int closeW = content_.closeButton ? kClose + kGap : 0;
    const int titleRowW = iconW + titleSize.width() + closeW;
    // An empty title has a height of -1, so the 0 here makes the row vanish when there is no icon
    // or close button either.
    const int titleRowH = std::max(titleSize.height(), content_.closeButton ? kClose : 0);
    const int innerW = std::max({titleRowW, textSize.width() + (titleRowH ? 0 : closeW), 40});
    const int innerH = (titleRowH ? titleRowH + kGap / 2 : 0) + textSize.height();
    return {innerW + 2 * kMargin, innerH + 2 * kMargin};
}

void BalloonWidget::layOut(QPoint tip, QRect avoid) {
    const QSize size = bodySize();
    const QRect screen = [&] {
        QScreen* s = QGuiApplication::screenAt(tip);
        if (!s) s = QGuiApplication::primaryScreen();
        // A tip outside every screen falls back to the primary one, and with no screen at all a
        // large rectangle stands in.
        return s ? s->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    }();
    // QRect::right() is the last column inside, hence the + 1. The inner max keeps the upper bound
    // from dropping below the lower one, which std::clamp does not allow; a body wider than the
    // screen starts at its left edge.
    auto clampX = [&](int left) {
        return std::clamp(left, screen.left(),
                          std::max(screen.left(), screen.right() + 1 - size.width()));
    };
    auto clampY = [&](int top) {
        return std::clamp(top, screen.top(),
                          std::max(screen.top(), screen.bottom() + 1 - size.height()));
    };
    // Where the body goes for each side, with the stem's tip on the clock's edge.
    struct Placement {
        Side side;
        QPoint tip;
        QRect body;
    };
    // In order of preference. Each body is clamped only along the edge it sits on, never towards
    // or away from the clock, so a side without enough room fails the screen test below instead of
    // sliding over the clock.
    std::vector<Placement> tries;
    if (avoid.isEmpty()) {
        tries.push_back({Side::Below, tip,
                         QRect(QPoint(clampX(tip.x() - kStemInset), tip.y() + kStemHeight), size)});
        tries.push_back(
            {Side::Above, tip,
             QRect(QPoint(clampX(tip.x() - kStemInset), tip.y() - kStemHeight - size.height()),
                   size)});
    } else {
        // The stem's tip lies just outside the rectangle, against the edge it points at.
        const QPoint bottom(tip.x(), avoid.bottom() + 1), top(tip.x(), avoid.top() - 1);
        // The left and right sides point at the rectangle's middle height and take nothing from
        // the requested tip.
        const int middle = avoid.center().y();
        const QPoint left(avoid.left() - 1, middle), right(avoid.right() + 1, middle);
        tries.push_back(
            {Side::Below, bottom,
             QRect(QPoint(clampX(bottom.x() - kStemInset), bottom.y() + kStemHeight), size)});
        tries.push_back(
            {Side::Above, top,
             QRect(QPoint(clampX(top.x() - kStemInset), top.y() - kStemHeight - size.height()),
                   size)});
        tries.push_back(
            {Side::Left, left,
             QRect(QPoint(left.x() - kStemHeight - size.width(), clampY(middle - kStemInset)),
                   size)});
        tries.push_back(
            {Side::Right, right,
             QRect(QPoint(right.x() + kStemHeight, clampY(middle - kStemInset)), size)});
    }
    // The first side where the balloon lies wholly on the screen and off the clock.
    Placement chosen = tries.front();
    for (const Placement& p : tries) {
        if (screen.contains(p.body) && !p.body.intersects(avoid)) {
            chosen = p;
            break;
        }
    }
    side_ = chosen.side;
    tip = chosen.tip;

    // The window must also cover the tip, which lies outside the body. From here on, coordinates
    // are relative to the window's corner.
    const QRect window = chosen.body.united(QRect(tip, QSize(1, 1)));
    const QPoint origin = window.topLeft();
    setGeometry(window);

    body_ = chosen.body.translated(-origin);
    const QPoint localTip = tip - origin;
    QPainterPath stem;
    if (side_ == Side::Below || side_ == Side::Above) {
        // The base stays clear of the rounded corners. For an unclamped body 166 wide the local
        // tip is at x = 18 and the base runs from 18 to 32, so the stem's left edge is upright; a
        // body pushed sideways by the screen edge gets a slanted stem.
        const int baseX =
            std::clamp(localTip.x(), body_.left() + kRadius,
                       std::max(body_.left() + kRadius, body_.right() - kRadius - kStemWidth));
        // The base lies slightly inside the body's outline, so that the two shapes overlap and
        // merge into one.
        const int baseY = side_ == Side::Below ? body_.top() + 1 : body_.bottom();
        stem.moveTo(baseX, baseY);
        stem.lineTo(localTip);
        stem.lineTo(baseX + kStemWidth, baseY);
    } else {
        // On the left and right sides the base is centred on the tip, as far as the corners allow.
        const int baseY =
            std::clamp(localTip.y() - kStemWidth / 2, body_.top() + kRadius,
                       std::max(body_.top() + kRadius, body_.bottom() - kRadius - kStemWidth));
        const int baseX = side_ == Side::Right ? body_.left() + 1 : body_.right();
        stem.moveTo(baseX, baseY);
        stem.lineTo(localTip);
        stem.lineTo(baseX, baseY + kStemWidth);
    }
    stem.closeSubpath();
    QPainterPath bodyPath;
    // The half-pixel inset puts the one-pixel pen on whole pixels inside the body. Uniting the
    // paths removes the line that would otherwise cross the stem's base.
    bodyPath.addRoundedRect(QRectF(body_).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    outline_ = bodyPath.united(stem).simplified();

    // These measurements repeat those of bodySize() and must change together with them, or the
    // content no longer fits the body.
    const QFontMetrics title(TitleFont(font()));
    const QFontMetrics text(font());
    QSize titleSize = content_.title.isEmpty() ? QSize() : title.size(0, content_.title);
    if (content_.informationIcon) titleSize = titleSize.expandedTo({0, kIcon});
    const int iconW = content_.informationIcon ? kIcon + kGap : 0;
    const int titleRowH = std::max(titleSize.height(), content_.closeButton ? kClose : 0);
    const QPoint inner = body_.topLeft() + QPoint(kMargin, kMargin);
    iconRect_ = content_.informationIcon ? QRect(inner, QSize(kIcon, kIcon)) : QRect();
    titleRect_ = QRect(inner + QPoint(iconW, 0), QSize(titleSize.width(), titleRowH));
    // With right() at 165 the button covers columns 146 to 157, which leaves the margin of 8 free.
    closeRect_ = content_.closeButton ? QRect(body_.right() - kMargin - kClose + 1,
                                              body_.top() + kMargin, kClose, kClose)
                                      : QRect();
    textRect_ =
        QRect(inner + QPoint(0, titleRowH ? titleRowH + kGap / 2 : 0), text.size(0, content_.text));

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
        // The cross is inset by 3 on each side, so it spans 6 of the button's 12 pixels.
        const QRectF c = QRectF(closeRect_).adjusted(3, 3, -3, -3);
        p.drawLine(c.topLeft(), c.bottomRight());
        p.drawLine(c.topRight(), c.bottomLeft());
    }
}

// A press anywhere on the balloon dismisses it; the close button is only drawn and has no hit test
// of its own.
void BalloonWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    timer_.stop();
    hide();
}

}  // namespace dorvane
