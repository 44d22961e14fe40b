#include "platform/qt/main_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/tform1.h"
#include "platform/qt/mouse_buttons.h"
#include "platform/qt/screen_scale.h"
#include "platform/qt/taskbar_button.h"
#include "platform/qt/x11_session.h"

namespace dorvane {

MainWindowView::MainWindowView(QtLayeredWindow& alphaForm)
    : QWidget(alphaForm.widget(), Qt::Window | Qt::FramelessWindowHint),
      alphaForm_(alphaForm),
      moves_(new MoveWatch(this)),
      fixed_(new FixedWindow(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setAttribute(Qt::WA_TranslucentBackground);
    taskbar::Register(this, false);
    // Without a compositor this window shows AlphaForm's picture beneath its controls; with
    // one there is nothing beneath them to repaint, except once after a compositor came.
    alphaForm_.setPresentedListener([this] {
        const bool hardEdged = alphaForm_.hardEdged();
        if (hardEdged || showedFace_) update();
        showedFace_ = hardEdged;
    });
}

MainWindowView::~MainWindowView() {
    detach();
    alphaForm_.setPresentedListener({});
    taskbar::Unregister(this);
}

void MainWindowView::attach(TForm1& form) {
    form_ = &form.Form;
    formWatch_ = form.Form.addObserver([this](Control&, Property p) { mirrorForm(p); });
    for (Control* control : form.VisualControls()) {
        auto slot = std::make_unique<Slot>();
        slot->control = control;
        Slot* raw = slot.get();
        slot->watch = control->addObserver([this, raw](Control&, Property p) {
            if (raw->view) {
                controlChanged(*raw->view, p);
            } else if (p == Property::Visible && raw->control->visible()) {
                makeView(*raw);
                updateShape();
            }
        });
        slots_.push_back(std::move(slot));
    }
    // The widgets of the controls shown now; the others' when they are first shown.
    for (const auto& slot : slots_)
        if (slot->control->visible()) makeView(*slot);
    mirrorForm(Property::Bounds);
    mirrorForm(Property::Visible);
    updateShape();
}

void MainWindowView::makeView(Slot& slot) {
    slot.view = MakeControlView(*slot.control, this);
    if (!slot.view) return;
    // In the form's order, bottom to top: under the first widget above it, if any.
    const auto at = std::find_if(slots_.begin(), slots_.end(),
                                 [&slot](const auto& s) { return s.get() == &slot; });
    for (auto above = at + 1; above != slots_.end(); ++above) {
        if ((*above)->view) {
            slot.view->widget()->stackUnder((*above)->view->widget());
            return;
        }
    }
    slot.view->widget()->raise();
}

void MainWindowView::detach() {
    formWatch_.reset();
    slots_.clear();
    form_ = nullptr;
}

void MainWindowView::mirrorForm(Property p) {
    if (!form_) return;
    if (p == Property::Bounds) {
        const Rect b = form_->bounds();
        moves_->expect({b.x, b.y});
        fixed_->setBounds({b.x, b.y, ToDevice(b.w), ToDevice(b.h)});
        updateShape();
    } else if (p == Property::Visible) {
        const bool wasVeiled = veiled_;
        veiled_ = !form_->visible() && isVisible();
        if (veiled_ != wasVeiled) {
            applyShape();
            // Controls may have changed meanwhile (a tick): painted before the shape shows.
            if (!veiled_) repaint();
        }
        if (!veiled_) setVisible(form_->visible());
        if (form_->visible()) raise();
    }
}

void MainWindowView::controlChanged(ControlView& view, Property p) {
    view.mirror(p);
    if (p == Property::Visible || p == Property::Bounds || p == Property::Picture) updateShape();
}

void MainWindowView::updateShape() {
    QRegion shape;
    for (const auto& slot : slots_) {
        if (!slot->view || !slot->control->visible()) continue;
        shape += slot->view->shape().translated(slot->view->widget()->pos());
    }
    shape &= rect();
    // An empty region would mean "no shape", the whole window: keep it empty
    // with a pixel outside the window instead.
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    if (shape == shape_) return;
    shape_ = shape;
    applyShape();
}

void MainWindowView::applyShape() {
    // The shape is given to the X window, not set as the widget's mask: Qt clips every
    // repaint to a widget mask, so that a change of the colon would be painted and sent
    // to the X server as one small rectangle per run of its visible pixels.
    // Veiled, the window keeps only a pixel outside itself: nothing shows, nothing is hit.
    if (QWindow* window = windowHandle()) window->setMask(veiled_ ? QRegion(-1, -1, 1, 1) : shape_);
}

void MainWindowView::paintEvent(QPaintEvent*) {
    if (snapshotting_ || !alphaForm_.hardEdged()) return;
    // No compositor: what lies beneath the controls is AlphaForm's picture.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPoint offset = alphaForm_.widget()->pos() - pos();
    painter.drawImage(offset, alphaForm_.shownImage());
}

void MainWindowView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (auto button = ButtonOf(event->button()); button && form_) Fire(form_->onMouseDown, *button);
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (onClose) onClose();
}

void MainWindowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyShape();  // the X window may be new
    taskbar::AfterShow(this);
    // The window manager keeps the main window above AlphaForm. Qt clears
    // WM_TRANSIENT_FOR of plain windows when it maps them, so it is set after.
    QTimer::singleShot(0, this, [this] {
        x11::SetTransientFor(this, alphaForm_.widget());
        if (onRaised) onRaised();
    });
    // Hidden during a drag, the window keeps an empty shape: what it showed is still
    // there when its shape comes back, not black until the next paint.
    x11::KeepContentOnExpose(this);
}

Bitmap MainWindowView::snapshot() {
    QImage controls(size(), QImage::Format_ARGB32_Premultiplied);
    controls.fill(Qt::transparent);
    snapshotting_ = true;
    // Qt renders only the shaped part and puts its top-left corner at the offset.
    const QRegion shown = shape_ & rect();
    render(&controls, shown.boundingRect().topLeft(), shown, QWidget::DrawChildren);
    snapshotting_ = false;

    // Between whole scales the face is composed at the larger one (and reduced as it is
    // shown): the controls are laid onto it at its size.
    const ClockScale& scale = CurrentClockScale();
    if (form_ != nullptr && scale.ratio != scale.pictures) {
        const Rect b = form_->bounds();
        controls = controls.scaled(b.w * scale.pictures, b.h * scale.pictures,
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Bitmap out(controls.width(), controls.height());
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(controls.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* px = out.pixel(x, y);
            px[0] = static_cast<std::uint8_t>(qBlue(row[x]));
            px[1] = static_cast<std::uint8_t>(qGreen(row[x]));
            px[2] = static_cast<std::uint8_t>(qRed(row[x]));
            px[3] = static_cast<std::uint8_t>(qAlpha(row[x]));
        }
    }
    return out;
}

void QtMainWindow::bringToFront() {
    view_.raise();
    if (view_.onRaised) view_.onRaised();
}

Bitmap QtMainWindow::snapshot() {
    return view_.snapshot();
}

void QtMainWindow::setMovedHandler(std::function<void(Point)> handler) {
    view_.moves().onMoved = std::move(handler);
}

void QtMainWindow::setCloseHandler(std::function<void()> handler) {
    view_.onClose = std::move(handler);
}

}  // namespace dorvane
