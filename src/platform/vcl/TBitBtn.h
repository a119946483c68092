#pragma once
// TBitBtn: a push button that may show a small image beside its caption.
#include "vcl/TButton.h"

#include <QPixmap>

class TBitBtn : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;

    void SetGlyph(const QPixmap& glyph) { setIcon(QIcon(glyph)); }
};
