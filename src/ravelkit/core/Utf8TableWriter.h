#pragma once
// A table writer whose file is UTF-8: it also takes a row as the cells' UTF-8 bytes, so the
// cells a row source holds as UTF-8 are written without decoding and encoding them again.
#include "core/TableWriter.h"

#include <string_view>
#include <vector>

class Utf8TableWriter : public TableWriter {
public:
    // The same row Row writes, each cell the UTF-8 encoding of its text.
    virtual void RowUtf8(const std::vector<std::string_view>& cells) = 0;
};
