/*
 * A timer drives Step, which moves frame_ through the chosen range and requests a repaint;
 * paintEvent then draws that frame centred. Choosing a clip resets the range to the whole clip, so
 * a custom range must be set afterwards.
 */
#include "vcl/TAnimate.h"

#include "vcl/FindComputerClip.h"

#include <QPainter>

TAnimate::TAnimate(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &TAnimate::Step);
}

void TAnimate::SetCommonAVI(TCommonAVI clip) {
    clip_ = clip;
    startFrame_ = 0;
    stopFrame_ = std::max(0, FrameCount() - 1);
    frame_ = 0;
    update();
}

int TAnimate::FrameCount() const { return clip_ == TCommonAVI::aviFindComputer ? FindComputerClip::FrameCount : 0; }

void TAnimate::SetActive(bool active) {
    if (active == Active())
        return;
    if (!active) {
        timer_.stop();
        return;
    }
    if (FrameCount() == 0)
        return;
    played_ = 0;
    frame_ = startFrame_;
    update();
    timer_.start();
}

void TAnimate::Play(int fromFrame, int toFrame, int count) {
    // SetActive(true) does nothing while the timer runs, so it is stopped first to make the new
    // range start afresh.
    timer_.stop();
    startFrame_ = fromFrame;
    stopFrame_ = toFrame;
    repetitions_ = count;
    SetActive(true);
}

void TAnimate::Step() {
    if (frame_ >= stopFrame_) {
        ++played_;
        // The last frame stays on show when playing ends. Play(0, 7, 2) stops on the sixteenth
        // tick, about 1.6 seconds after the start.
        if (repetitions_ > 0 && played_ >= repetitions_) {
            timer_.stop();
            return;
        }
        frame_ = startFrame_;
    } else {
        ++frame_;
    }
    update();
}

QSize TAnimate::sizeHint() const { return {FindComputerClip::Width, FindComputerClip::Height}; }

void TAnimate::paintEvent(QPaintEvent*) {
    if (clip_ != TCommonAVI::aviFindComputer)
        return;
    QPainter p(this);
    const QPixmap frame = FindComputerClip::Frame(frame_);
    p.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}
