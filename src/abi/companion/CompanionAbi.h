#pragma once
// The exports of the companion libraries "ravelkit.dll" and "quillet.dll": the module calls
// them through these types, and every library that defines them (the real companions and the
// stand-ins) checks each definition against its type at compile time. Strings cross as UTF-8 with a NUL; an empty
// string is a null pointer, except the key of xtShowQry, which is never null. An answering export returns the address
// of a string the library holds; the caller copies it at once and owns nothing.
#include <QStringList>
#include <cstdint>

class TApplication;
class TDataSet;
class TDBGridEh;

namespace companion {

using AnswerText = const char* const*;

// ravelkit
using XtShowQryProc = AnswerText (*)(TApplication* app, const char* key);
using XtShowGridDialogProc = AnswerText (*)(TApplication* app, TDBGridEh* grid);  // locate, filter, sort
using XtShowColumnProc = void (*)(TApplication* app, TDBGridEh* grid, const char* key);
using ColumnLayoutProc = void (*)(TDBGridEh* grid, const char* key);  // Save/Load...Columns
using XtShowSelectGridProc = AnswerText (*)(TApplication* app, const char* source, const char* fields,
                                            const char* titles, std::intptr_t zero);        // also ...Many
using ExportGridProc = void (*)(TApplication* app, TDBGridEh* grid, const char* fileName);  // DbTo...
using SetOldApplicationProc = void (*)();

// quillet: DbGridEhPreview, DbGridEhPreviewBySelf, DbGridEhPrnBySelf. Only the low byte of
// flag is defined: 1 for true, 0 for false.
using GridPrintProc = void (*)(TApplication* app, TDBGridEh** grid, TDataSet* dataSet, const char* title,
                               QStringList* lines, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4,
                               std::intptr_t flag);

}  // namespace companion
