// TImage and the animated pictures (colon, stop indicator) on Qt.
//
// Implements: a PNG still or a GIF, its frames decoded once when the picture is
// set and run with the file's own frame times (held within 50 ms to 10 s) by the
// one clock of all animations (frame_clock.h) while Animate is on (stopped, it
// keeps its frame); a change of frame repaints this picture only; drawn at the
// top-left or centred, never stretched; a press fires onMouseDown with its
// button, a left release inside fires onClick; presses on it never reach the
// window below. Its shape is the picture's non-transparent pixels (all frames
// of a GIF), so presses on its transparent parts fall through to the face.
// Not: stretching or proportional scaling (the clock uses none).
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/qt/control_view.h"
#include "platform/qt/frame_clock.h"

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
    void stopAnimation();
    QImage currentFrame() const;
    QPoint origin(QSize picture) const;

    PictureBox& control_;
    std::vector<QImage> frames_;  // of a GIF
    std::vector<int> delaysMs_;   // how long each frame stays
    int frame_ = 0;               // the frame shown
    frame_clock::Handle animation_ = 0;
    QImage still_;
    QRegion pictureShape_;  // in picture coordinates
    QSize pictureSize_;
};

}  // namespace dorvane
