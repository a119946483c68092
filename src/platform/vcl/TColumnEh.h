#pragma once
// TColumnEh: one column of a TDBGridEh, shown in the grid's column order. Owned by its
// grid; valid until the grid removes it or goes. Changes show at once.
#include <QString>
#include <Qt>

// The sort mark a column's title shows.
enum class TSortMarker { smNone, smAscending, smDescending };

class TDBGridEh;
class TField;

class TColumnEh final {
public:
    explicit TColumnEh(TDBGridEh& grid, QString fieldName = {});

    TDBGridEh& Grid() const { return grid_; }
    // Position in the grid's columns.
    int Index() const;

    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& fieldName);
    // The field of the grid's dataset with that name (case ignored), nullptr when none.
    TField* Field() const;

    // The title's caption: the column's own, else the field's display label, else the
    // field name. In a grid with multi-line titles a '|' starts a new title line.
    QString Title() const;
    void SetTitle(const QString& caption);
    bool TitleAssigned() const { return !title_.isNull(); }
    Qt::Alignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);

    // Width in pixels: the one set on the column, else the grid's default for the field's
    // display size. Always within MinWidth..MaxWidth (0: no bound).
    int Width() const;
    void SetWidth(int width);
    bool WidthAssigned() const { return width_ > 0; }
    void ResetWidth();
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int width);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int width);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // A grid marks one column at a time: marking this one clears the others' marks.
    TSortMarker SortMarker() const { return sortMarker_; }
    void SetSortMarker(TSortMarker marker);

private:
    friend class TDBGridEh;
    int bounded(int width) const;

    TDBGridEh& grid_;
    QString fieldName_;
    QString title_;
    Qt::Alignment titleAlignment_ = Qt::AlignCenter;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    int width_ = 0;
    int minWidth_ = 0;
    int maxWidth_ = 0;
    bool visible_ = true;
    bool automatic_ = false;
    TSortMarker sortMarker_ = TSortMarker::smNone;
};
