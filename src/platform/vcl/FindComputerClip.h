#pragma once
// The "find computer" clip of the animation control, drawn in code: a magnifying glass
// circles a computer, one step per frame.
#include <QPixmap>

class FindComputerClip final {
public:
    static constexpr int FrameCount = 9;
    static constexpr int Width = 48;
    static constexpr int Height = 48;

    // Frame index 0..FrameCount-1, taken modulo FrameCount.
    static QPixmap Frame(int index);
};
