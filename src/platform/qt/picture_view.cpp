#include "platform/qt/picture_view.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/face_image.h"
#include "platform/qt/mouse_buttons.h"
#include "platform/qt/picture_image.h"

namespace dorvane {

PictureView::PictureView(PictureBox& control, QWidget* window)
    : QWidget(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
}

PictureView::~PictureView() = default;

void PictureView::mirror(Property p) {
    if (MirrorCommon(*this, control_, p)) return;
    if (p == Property::Picture) {
        loadPicture();
        applyAnimate();
        update();
    } else if (p == Property::Animate) {
        applyAnimate();
    }
}

void PictureView::loadPicture() {
    movie_.reset();
    buffer_.reset();
    still_ = QImage();
    pictureShape_ = QRegion();
    pictureSize_ = QSize();
    const Picture& picture = control_.picture();
    if (picture.empty()) return;
    bytes_ = QByteArray(reinterpret_cast<const char*>(picture.bytes.data()),
                        static_cast<qsizetype>(picture.bytes.size()));
    if (picture.format == Picture::Format::Gif) {
        // The shape is the union of every frame's visible pixels.
        QBuffer frames(&bytes_);
        frames.open(QIODevice::ReadOnly);
        QImageReader reader(&frames, "GIF");
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
            pictureShape_ += RegionWhereAlphaAtLeast(frame, 1);
            pictureSize_ = pictureSize_.expandedTo(frame.size());
        }
        buffer_ = std::make_unique<QBuffer>(&bytes_);
        buffer_->open(QIODevice::ReadOnly);
        movie_ = std::make_unique<QMovie>(buffer_.get(), "GIF");
        movie_->setCacheMode(QMovie::CacheAll);
        connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
        movie_->jumpToFrame(0);
    } else {
        still_ = ImageFromPicture(picture);
        pictureShape_ = RegionWhereAlphaAtLeast(still_, 1);
        pictureSize_ = still_.size();
    }
}

void PictureView::applyAnimate() {
    if (!movie_) return;
    if (control_.animate()) {
        if (movie_->state() == QMovie::Paused) movie_->setPaused(false);
        if (movie_->state() == QMovie::NotRunning) movie_->start();
    } else if (movie_->state() != QMovie::NotRunning) {
        movie_->setPaused(true);
    }
}

QImage PictureView::currentFrame() const {
    return movie_ ? movie_->currentImage() : still_;
}

QPoint PictureView::origin(QSize picture) const {
    if (!control_.centred()) return {0, 0};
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Fire(control_.onClick);
}

}  // namespace dorvane
