#include "vcl/TImageList.h"

#include "vcl/StandardImages.h"

TImageList::TImageList(QObject* owner, const QString& name, int width, int height)
    : QObject(owner), width_(width), height_(height) {
    setObjectName(name);
}

int TImageList::Add(const QPixmap& image) {
    images_.append(image.size() == QSize(width_, height_)
                       ? image
                       : image.scaled(width_, height_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return int(images_.size()) - 1;
}

void TImageList::AddStandardImages() {
    for (int i = 0; i < StandardImages::Count; ++i)
        Add(StandardImages::Draw(i));
}

QPixmap TImageList::Pixmap(int index) const {
    return index >= 0 && index < images_.size() ? images_.at(index) : QPixmap();
}

QIcon TImageList::Icon(int index) const {
    const QPixmap p = Pixmap(index);
    return p.isNull() ? QIcon() : QIcon(p);
}
