#pragma once
// TCoolBar: a strip of bands, each holding one control (usually a tool bar); it sizes
// itself to its bands.
#include <QFrame>

class QVBoxLayout;

class TCoolBar : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TCoolBar(QWidget* parent, const QString& name = {});

    // Puts control in a new band at the bottom, at least minHeight high.
    void AddBand(QWidget* control, int minHeight);
    int BandCount() const { return bands_; }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    QVBoxLayout* layout_;
    int bands_ = 0;
    int tag_ = 0;
};
