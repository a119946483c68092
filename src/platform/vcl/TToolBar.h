#pragma once
// TToolBar: a flat row of tool buttons, left to right in creation order, captions under
// the images. A hidden button leaves no gap.
#include "vcl/TImageList.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class TToolButton;

class TToolBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TToolBar(QWidget* parent, const QString& name = {});
    ~TToolBar() override;

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    // Size of every button that is not a separator.
    void SetButtonSize(int width, int height);
    // Captions under the images (true) or images alone.
    void SetShowCaptions(bool show);

    int ButtonCount() const { return int(buttons_.size()); }
    TToolButton* Buttons(int index) const { return buttons_.at(index); }
    // A separator button of the given width.
    TToolButton* AddSeparator(const QString& name, int width = 8);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    friend class TToolButton;
    void AddButton(TToolButton* button);
    void styleButton(TToolButton* button);

    QHBoxLayout* layout_;
    QList<TToolButton*> buttons_;
    QPointer<TImageList> images_;
    QSize buttonSize_{43, 35};
    bool showCaptions_ = true;
    int tag_ = 0;
};
