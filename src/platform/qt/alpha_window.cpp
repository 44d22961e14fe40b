#include "platform/qt/alpha_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/tform1.h"
#include "platform/qt/mouse_buttons.h"
#include "platform/qt/screen_scale.h"
#include "platform/qt/taskbar_button.h"
#include "platform/qt/x11_session.h"

namespace dorvane {

namespace {
constexpr int kPaintBandRows = 16;
}  // namespace

AlphaWidget::AlphaWidget() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AlphaForm"));
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    taskbar::Register(this, true);
}

AlphaWidget::~AlphaWidget() {
    taskbar::Unregister(this);
}

void AlphaWidget::setRendition(FaceRendition rendition) {
    image_ = std::move(rendition.image);
    // An empty shape would mean "no shape" to Qt, that is the whole window.
    QRegion shape = rendition.shape.isEmpty() ? QRegion(0, 0, 1, 1) : rendition.shape;
    if (shape != shape_) {
        shape_ = std::move(shape);
        applyShape();
    }
    update();
}

void AlphaWidget::applyShape() {
    // Given to the X window rather than set as the widget's mask, which Qt would clip every
    // repaint to: the face would be painted and sent as one rectangle per row of its shape.
    if (QWindow* window = windowHandle()) window->setMask(shape_);
}

void AlphaWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    // In bands: Qt spreads a larger copy over a pool of threads, which then idle for half
    // a minute after each minute's face.
    for (int y = 0; y < image_.height(); y += kPaintBandRows)
        painter.drawImage(QPoint(0, y), image_, QRect(0, y, image_.width(), kPaintBandRows));
}

void AlphaWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (auto button = ButtonOf(event->button()); button && onMouseDown) onMouseDown(*button);
}

void AlphaWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (onClose) onClose();
}

void AlphaWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyShape();  // the X window may be new
    taskbar::AfterShow(this);
}

QtLayeredWindow::QtLayeredWindow()
    : widget_(std::make_unique<AlphaWidget>()),
      moves_(new MoveWatch(widget_.get())),
      fixed_(new FixedWindow(widget_.get())),
      compositorWatch_(std::make_unique<CompositorWatch>([this] { watchCompositor(); })) {}

void QtLayeredWindow::watchCompositor() {
    if (!hasPicture_ || hasCompositor() != hardEdged_) return;
    if (blendChanged_) blendChanged_();
}

void QtLayeredWindow::create(const Rect& b) {
    moves_->expect({b.x, b.y});
    fixed_->setBounds({b.x, b.y, ToDevice(b.w), ToDevice(b.h)});
}

void QtLayeredWindow::present(const Bitmap& picture) {
    hardEdged_ = !hasCompositor();
    hasPicture_ = !picture.empty();
    widget_->setRendition(RenderFace(picture, widget_->size()));
    if (presented_) presented_();
}

void QtLayeredWindow::move(Point p) {
    moves_->expect({p.x, p.y});
    widget_->move(p.x, p.y);
}

void QtLayeredWindow::show() {
    widget_->show();
    widget_->raise();
}

void QtLayeredWindow::hide() {
    widget_->hide();
}

Rect QtLayeredWindow::bounds() const {
    const QRect g = widget_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void QtLayeredWindow::setMouseDownHandler(std::function<void(MouseButton)> handler) {
    widget_->onMouseDown = std::move(handler);
}

void QtLayeredWindow::setMovedHandler(std::function<void(Point)> handler) {
    moves_->onMoved = std::move(handler);
}

bool QtLayeredWindow::hasCompositor() const {
    // Off X11 (the offscreen platform) translucency is always blended.
    return !x11::Available() || x11::HasCompositor();
}

bool QtLayeredWindow::needsColourCut() const {
    return true;
}

void QtLayeredWindow::setBlendChangedHandler(std::function<void()> handler) {
    blendChanged_ = std::move(handler);
}

void QtLayeredWindow::setCloseHandler(std::function<void()> handler) {
    widget_->onClose = std::move(handler);
}

}  // namespace dorvane
