#pragma once
// A picture of the frame as the user sees it: the frame itself and, centred on it, the
// module's top-level windows that are showing (the template window is one), each with a
// plain title bar. Works on the offscreen platform.
#include <QImage>
#include <QString>

class QMainWindow;

namespace FrameScreenshot {

QImage Render(QMainWindow& frame);
// Raises Exception when the file cannot be written.
void Save(QMainWindow& frame, const QString& path);

}  // namespace FrameScreenshot
