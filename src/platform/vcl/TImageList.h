#pragma once
// TImageList: images of one size, reached by index. AddStandardImages fills it with the
// suite's 28 tool-bar images (see StandardImages for the fixed indexes).
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

class TImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TImageList(QObject* owner, const QString& name = {}, int width = 16, int height = 16);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }
    // Scaled to the list's size when it differs.
    int Add(const QPixmap& image);
    void AddStandardImages();
    // A null pixmap / icon for an index outside the list.
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    int width_;
    int height_;
    QList<QPixmap> images_;
    int tag_ = 0;
};
