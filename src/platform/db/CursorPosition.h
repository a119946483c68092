#pragma once

// Where a dataset's cursor stands among its visible rows.
struct CursorPosition {
    int current = -1;  // visible row
    bool bof = true;
    bool eof = true;

    void Reset() {
        current = -1;
        bof = eof = true;
    }
};
