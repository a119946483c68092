#pragma once
// Many scope codes at once: from the clipboard (a column or region copied from a spreadsheet)
// or from a file (tab- or comma-separated text in UTF-8 or GBK, or an Excel .xlsx workbook,
// which is also what the list's own exports write). The first column is the code, the second
// the remark; a title row naming the columns by the list's captions ("编码", "备注") is
// recognised and decides which columns they are. Bad input raises Exception with the message
// the user reads, and gives no rows.
#include "scope/ScopeInputRow.h"

#include <QString>

#include <vector>

enum class ImportEncoding { Detect, Utf8, Gbk };

// The limits of one import, said in the messages.
inline constexpr qint64 ScopeImportMaxBytes = 20 * 1024 * 1024;
inline constexpr int ScopeImportMaxRows = 100000;
// The text a workbook's shared strings may keep while it is read.
inline constexpr qint64 ScopeImportMaxTextBytes = 64 * 1024 * 1024;
// Columns past this one are not read (Excel's own last column is XFD).
inline constexpr int ScopeImportMaxColumns = 256;
// A cell keeps this many characters and "…" for the rest: enough to show, and past every
// column's width, so that a cut code or remark is still told too long.
inline constexpr int ScopeImportCellChars = 200;

// A cell's text as the import keeps it: cut as above, and a lone UTF-16 surrogate (which no
// file encoding can carry and the database would store as another character) made the
// replacement character that the preview shows and the database stores alike.
QString ScopeImportCell(QStringView text);

// Tab-separated lines as spreadsheets copy them: quoted cells may hold tabs and line breaks.
std::vector<ScopeInputRow> ParseScopeClipboard(const QString& Text);
// A text or .xlsx file, told apart by its content (the list's Excel export is named .xls).
// Detect reads text as UTF-8 when it is valid UTF-8 (with or without a byte-order mark),
// else as GBK when it decodes cleanly.
std::vector<ScopeInputRow> ReadScopeImportFile(const QString& FileName,
                                               ImportEncoding Encoding = ImportEncoding::Detect);

// The empty workbook users fill in: the code and remark columns under the titles the import
// looks for, written by the companion's Excel export of a grid, which asks where to save it
// and proposes FileName. Raises EDatabaseError when dbMain cannot read the scope table.
void WriteScopeImportTemplate(const QString& FileName);
