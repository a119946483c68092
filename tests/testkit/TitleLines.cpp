/*
 * Grabs one header section, 3 pixels in from each edge, and counts the runs of pixel rows that
 * contain a dark pixel.
 */
#include "testkit/TitleLines.h"

#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>

int TitleLines(QHeaderView& titles, int section) {
    const QRect area(titles.sectionViewportPosition(section) + 3, 3, titles.sectionSize(section) - 6,
                     titles.height() - 6);
    const QImage image = titles.grab(area).toImage();
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = QColor(image.pixel(x, y)).lightness() < 110;
        // A band counts at its first row: ink, ink, blank, ink adds 1, 0, 0, 1 and gives 2.
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}
