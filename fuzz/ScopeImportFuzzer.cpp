// The bulk input of scope codes on any bytes: as a file in each encoding choice, as pasted
// text, and as the worksheet or the shared strings of an otherwise sound workbook (zipped
// here with minizip, so the XML readers see the input itself). Every call either gives rows
// that keep the readers' promises or raises the platform's exception with a message; a
// crash, a hang or a sanitizer report is a finding.
#include "FuzzCheck.h"

#include "scope/ScopeImport.h"
#include "text/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>
#include <zip.h>

namespace {

// Stays empty until LLVMFuzzerInitialize has made the directory, which is why RemoveFolder tests
// it first.
QByteArray& Folder() {
    static QByteArray folder;
    return folder;
}

void RemoveFolder() {
    if (!Folder().isEmpty())
        QDir(QFile::decodeName(Folder())).removeRecursively();
}

QString FilePath() { return QFile::decodeName(Folder()) + QStringLiteral("/input"); }

void CheckRows(const std::vector<ScopeInputRow>& rows) {
    fuzz::Require(!rows.empty(), "rows come, or a message");
    fuzz::Require(rows.size() <= static_cast<size_t>(ScopeImportMaxRows), "the row limit holds");
    // Starting from 0 makes the first source line at least 1. Gaps are allowed, repeats are not:
    // 1, 4, 5 passes, 1, 4, 4 aborts.
    int previous = 0;
    for (const ScopeInputRow& row : rows) {
        fuzz::Require(row.SourceLine > previous, "lines grow");
        previous = row.SourceLine;
        fuzz::Require(!row.Code.isEmpty() && row.Code == row.Code.trimmed(), "a code is trimmed and never empty");
        fuzz::Require(row.Remark == row.Remark.trimmed(), "a remark is trimmed");
    }
}

// Runs one reader call. A broken promise inside CheckRows aborts instead of throwing, so the catch
// below cannot swallow it; an exception of another type escapes and ends the run.
template <class Read>
void Check(Read read) {
    try {
        CheckRows(read());
    } catch (const Exception& e) {
        fuzz::Require(!e.Message.isEmpty(), "a refusal says why");
    }
}

// Truncation matters because the same path is reused: a short input must not keep the tail of a
// longer one.
void WriteFile(const QByteArray& bytes) {
    QFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The workbook's r:id matches the relationship's Id, and its target is relative to xl/, which
// leads to xl/worksheets/sheet1.xml. These names must stay in step, or a reader following them
// never reaches the sheet.
void WriteWorkbook(const QByteArray& sheet, const QByteArray& strings) {
    const QByteArray rels =
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray workbook =
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    zipFile zip = zipOpen64(QFile::encodeName(FilePath()).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        std::abort();
    const std::pair<const char*, const QByteArray*> parts[] = {{"xl/workbook.xml", &workbook},
                                                               {"xl/_rels/workbook.xml.rels", &rels},
                                                               {"xl/worksheets/sheet1.xml", &sheet},
                                                               {"xl/sharedStrings.xml", &strings}};
    for (const auto& [name, bytes] : parts) {
        zip_fileinfo info{};
        // Level 1 is deflate's fastest setting, and the archive is rebuilt for every input that
        // takes this path.
        if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0) != ZIP_OK
            || zipWriteInFileInZip(zip, bytes->constData(), static_cast<unsigned>(bytes->size())) != ZIP_OK)
            std::abort();
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QByteArray tmp = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    // mkdtemp fills in the X's in place and returns null on failure, in which case the next base
    // is tried.
    for (const QByteArray& base : {QByteArray("/dev/shm"), tmp}) {
        QByteArray pattern = base + "/nivoral-import-fuzz-XXXXXX";
        if (mkdtemp(pattern.data())) {
            Folder() = pattern;
            break;
        }
    }
    if (Folder().isEmpty())
        std::abort();
    // Registered after Folder() has constructed its static, so at exit the handler runs before
    // that array is destroyed.
    std::atexit(RemoveFolder);
    return 0;
}

// The first byte chooses how the rest is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a selector byte, size - 1 below would wrap around.
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // A first byte of 4 gives 4 % 3 = 1, the worksheet case; 5 gives 2, the shared strings.
    switch (data[0] % 3) {
    case 0:
        WriteFile(rest);
        for (ImportEncoding encoding : {ImportEncoding::Detect, ImportEncoding::Utf8, ImportEncoding::Gbk})
            Check([&] { return ReadScopeImportFile(FilePath(), encoding); });
        // The file above holds the raw bytes, while pasted text is decoded first, so invalid UTF-8
        // arrives here as U+FFFD.
        Check([&] { return ParseScopeClipboard(fuzz::Text(data + 1, size - 1)); });
        break;
    case 1:
        // Three strings, so a cell of type "s" in the input resolves with index 0, 1 or 2; a
        // higher index points past the table.
        WriteWorkbook(rest, "<sst><si><t>编码</t></si><si><t>备注</t></si><si><t>6900123450017</t></si></sst>");
        Check([] { return ReadScopeImportFile(FilePath()); });
        break;
    default:
        // The cells use string indexes 0 to 3, so an input table with fewer than four entries
        // leaves some of them without a string.
        WriteWorkbook(
            "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "</row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" t=\"s\"><v>3</v></c></row>"
            "</sheetData></worksheet>",
            rest);
        Check([] { return ReadScopeImportFile(FilePath()); });
        break;
    }
    QFile::remove(FilePath());
    return 0;
}
