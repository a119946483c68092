#pragma once
// TAnimate: plays a built-in clip from StartFrame to StopFrame, Repetitions times (0:
// without end). Frames advance on a timer of the UI thread, so a blocked UI thread holds
// the picture still until it runs again.
#include <QTimer>
#include <QWidget>

enum class TCommonAVI { aviNone, aviFindComputer };

class TAnimate : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TAnimate(QWidget* parent, const QString& name = {});

    TCommonAVI CommonAVI() const { return clip_; }
    void SetCommonAVI(TCommonAVI clip);
    int FrameCount() const;
    int StartFrame() const { return startFrame_; }
    void SetStartFrame(int frame) { startFrame_ = frame; }
    int StopFrame() const { return stopFrame_; }
    void SetStopFrame(int frame) { stopFrame_ = frame; }
    int Repetitions() const { return repetitions_; }
    void SetRepetitions(int count) { repetitions_ = count; }
    int FrameInterval() const { return timer_.interval(); }

    bool Active() const { return timer_.isActive(); }
    void SetActive(bool active);
    void Play(int fromFrame, int toFrame, int count);
    void Stop() { SetActive(false); }
    int CurrentFrame() const { return frame_; }
    // One tick of the clip: the next frame, back to StartFrame after StopFrame.
    void Step();

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCommonAVI clip_ = TCommonAVI::aviNone;
    int startFrame_ = 0;
    int stopFrame_ = 0;
    int repetitions_ = 0;
    int played_ = 0;
    int frame_ = 0;
    QTimer timer_;
    int tag_ = 0;
};
