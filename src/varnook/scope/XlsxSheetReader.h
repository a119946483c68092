#pragma once
// Reads the first worksheet of an .xlsx workbook (a zip of XML parts, opened with minizip)
// row by row as text cells: shared and inline strings as written, numbers as Excel shows
// them (a long code stored as a number comes back with all its digits and no ".0"), each
// cut as ScopeImportCell does. The parts are read as they inflate, never held whole. Raises
// Exception with the user's message for a file that is no workbook or has no sheet, or that
// passes the import's bounds.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class XlsxSheetReader final {
public:
    // Row is the sheet's 1-based row number; Cells are by column from A, empty where a row
    // has no cell.
    using RowSink = std::function<void(int Row, const QStringList& Cells)>;

    explicit XlsxSheetReader(const QString& FileName);
    ~XlsxSheetReader();
    XlsxSheetReader(const XlsxSheetReader&) = delete;
    XlsxSheetReader& operator=(const XlsxSheetReader&) = delete;

    void ReadFirstSheet(const RowSink& Sink);

private:
    QString FirstSheetPart(QString& sharedStringsPart);

    void* zip_ = nullptr;
};
