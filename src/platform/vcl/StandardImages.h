#pragma once
// The suite's 16 x 16 tool-bar images, drawn in code so that they look the same on every
// desktop. The indexes are fixed: windows and tool bars refer to them by number.
#include <QPixmap>

class StandardImages final {
public:
    enum Index {
        NewDocument = 0,
        OpenFolder = 1,
        Convert = 2,
        Print = 3,
        Preview = 4,
        Copy = 5,
        Edit = 6,
        Paste = 7,
        Delete = 8,
        Add = 9,
        Refresh = 10,
        Undo = 11,
        Save = 12,
        First = 13,
        Prior = 14,
        Next = 15,
        Last = 16,
        Query = 17,
        Close = 18,
        Cancel = 19,
        Check = 20,
        Sort = 21,
        Filter = 22,
        Locate = 23,
        Columns = 24,
        Sheet = 25,
        Other = 26,
        Assistant = 27,
    };
    static constexpr int Count = 28;

    // A 16 x 16 image with a transparent background; a null pixmap outside 0..Count-1.
    static QPixmap Draw(int index);
};
