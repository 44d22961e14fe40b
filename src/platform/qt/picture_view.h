// TImage and the animated pictures (colon, stop indicator) on Qt.
//
// Implements: a PNG still or a GIF run by QMovie with the file's own frame
// times while Animate is on (stopped, it keeps its frame); drawn at the
// top-left or centred, never stretched; a press fires onMouseDown with its
// button, a left release inside fires onClick; presses on it never reach the
// window below. Its shape is the picture's non-transparent pixels (all frames
// of a GIF), so presses on its transparent parts fall through to the face.
// Not: stretching or proportional scaling (the clock uses none).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <memory>

#include "platform/qt/control_view.h"

namespace dorvane {

class PictureView final : public QWidget, public ControlView {
  public:
    PictureView(PictureBox& control, QWidget* window);
    ~PictureView() override;

    QWidget* widget() override { return this; }
    Control& control() override { return control_; }
    void mirror(Property p) override;
    QRegion shape() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void loadPicture();
    void applyAnimate();
    QImage currentFrame() const;
    QPoint origin(QSize picture) const;

    PictureBox& control_;
    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QMovie> movie_;
    QImage still_;
    QRegion pictureShape_;  // in picture coordinates
    QSize pictureSize_;
};

}  // namespace dorvane
