#pragma once
// The rows a grid shows, as exports and printing read them: the visible columns in the
// grid's order with their titles, and the data set's rows that its filter lets through.
// Read on the user-interface thread while the grid and its data set are alive.
#include <QString>

#include <string_view>

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int ColumnCount() const = 0;
    virtual QString Title(int column) const = 0;
    // The width the grid shows the column with, in pixels.
    virtual int Width(int column) const = 0;
    virtual int RowCount() const = 0;
    virtual QString Text(int row, int column) const = 0;
    // The cell as the UTF-8 bytes its text encodes to, where the source holds them so and
    // they stay valid while the rows do; false when only Text can tell.
    virtual bool Utf8(int, int, std::string_view&) const { return false; }
};
