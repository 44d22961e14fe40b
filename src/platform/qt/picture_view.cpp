/*
 * Shows one picture control as a widget, either a still or a GIF cut into frames. A change of the
 * control's picture reaches mirror(), which has the file decoded into frames or a still, together
 * with the shape and size, and then lets the Animate property decide whether the frames run. The
 * frame clock's callback moves frame_ on, and painting reads it through currentFrame(). Painting
 * and shape() both place the picture with origin(), so the region offered for presses lies where
 * the pixels are drawn.
 */
#include "platform/qt/picture_view.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/qt/face_image.h"
#include "platform/qt/mouse_buttons.h"
#include "platform/qt/picture_image.h"
#include "platform/qt/screen_scale.h"

namespace dorvane {

namespace {
// A GIF's frame times are held within these.
constexpr int kShortestFrameMs = 50;
constexpr int kLongestFrameMs = 10'000;

// The pictures are read at the face's whole scale; between whole scales (1.5) each is
// reduced once to the screen's ratio, with its shape taken after.
QImage AtScreenRatio(QImage image) {
    const ClockScale& scale = CurrentClockScale();
    if (image.isNull() || scale.ratio == scale.pictures) return image;
    return image.convertToFormat(QImage::Format_ARGB32)
        .scaled(PictureLength(image.width(), scale), PictureLength(image.height(), scale),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

PictureView::PictureView(PictureBox& control, QWidget* window)
    : QWidget(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
}

PictureView::~PictureView() {
    stopAnimation();
}

void PictureView::mirror(Property p) {
    if (MirrorCommon(*this, control_, p)) return;
    // Loading stops the animation and goes back to frame 0, so Animate has to be applied again
    // afterwards or a new GIF would stand still.
    if (p == Property::Picture) {
        loadPicture();
        applyAnimate();
        update();
    } else if (p == Property::Animate) {
        applyAnimate();
    }
}

void PictureView::loadPicture() {
    // The running callback stores indexes into the old frames, so it is stopped before they are
    // cleared.
    stopAnimation();
    frames_.clear();
    delaysMs_.clear();
    frame_ = 0;
    still_ = QImage();
    pictureShape_ = QRegion();
    pictureSize_ = QSize();
    const Picture& picture = control_.picture();
    if (picture.empty()) return;
    if (picture.format == Picture::Format::Gif) {
        // Every frame decoded once; the shape is the union of their visible pixels.
        QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char*>(picture.bytes.data()),
                                    static_cast<qsizetype>(picture.bytes.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "GIF");
        reader.setAutoDetectImageFormat(false);  // only the GIF plugin is loaded
        // Reading ends at the first null image, at the end of the file or at a frame that cannot
        // be decoded; the frames before it are kept.
        for (QImage read = reader.read(); !read.isNull(); read = reader.read()) {
            const QImage frame = AtScreenRatio(read);
            pictureShape_ += RegionWhereAlphaAtLeast(frame, 1);
            pictureSize_ = pictureSize_.expandedTo(frame.size());
            // A delay of 0 ms becomes 50 and one of 20,000 ms becomes 10,000. Each pass adds one
            // delay and one frame, so the two lists share their indexes.
            delaysMs_.push_back(
                std::clamp(reader.nextImageDelay(), kShortestFrameMs, kLongestFrameMs));
            frames_.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    } else {
        still_ = AtScreenRatio(ImageFromPicture(picture));
        pictureShape_ = RegionWhereAlphaAtLeast(still_, 1);
        pictureSize_ = still_.size();
    }
}

void PictureView::applyAnimate() {
    // A still leaves frames_ empty, so it ends here like a GIF of one frame.
    if (frames_.size() < 2) return;
    if (!control_.animate()) {
        stopAnimation();
    } else if (animation_ == 0) {
        // Painted at once, in the wake-up that changed the frame: an update() would be
        // posted, waking the event loop a second time to paint.
        animation_ = frame_clock::Start(delaysMs_, frame_, [this](int frame) {
            frame_ = frame;
            repaint();
        });
    }
}

void PictureView::stopAnimation() {
    frame_clock::Stop(animation_);
    // Zero means that no animation runs, which lets applyAnimate() start one again from the frame
    // kept in frame_.
    animation_ = 0;
}

QImage PictureView::currentFrame() const {
    return frames_.empty() ? still_ : frames_[static_cast<std::size_t>(frame_)];
}

QPoint PictureView::origin(QSize picture) const {
    if (!control_.centred()) return {0, 0};
    // A picture 16 wide in a view 40 wide starts at x = 12; in a view 10 wide it starts at -3 and
    // is cut on both sides.
    return {(width() - picture.width()) / 2, (height() - picture.height()) / 2};
}

QRegion PictureView::shape() {
    return pictureShape_.translated(origin(pictureSize_)) & rect();
}

void PictureView::paintEvent(QPaintEvent*) {
    const QImage frame = currentFrame();
    if (frame.isNull()) return;
    QPainter painter(this);
    painter.drawImage(origin(frame.size()), frame);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (auto button = ButtonOf(event->button())) Fire(control_.onMouseDown, *button);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // hence the test of the position.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Fire(control_.onClick);
}

}  // namespace dorvane
