// A stand-in for the grid-dialog companion: every export writes its call down and answers
// from the test's script. Built in variants: without "SetOldApplication"
// (NV_STANDIN_NO_SET_OLD_APPLICATION) and with nothing but "SetOldApplication"
// (NV_STANDIN_ONLY_SET_OLD_APPLICATION).
#include "StandinExport.h"

#include "companion/CompanionAbi.h"

#include <type_traits>

using standin::answer;
using standin::call;
using P = StandinScript;

namespace {
// The script files everything under this text. A test that calls SetRefuseLoad, LoadDepth or
// CallNames has to spell the library the same way, or it asks about a different one.
constexpr const char* Lib = "ravelkit";
}

// Reason 1 is a load and any other value is recorded as "detach". A scripted refusal returns 0
// with errorText set and records "refused" in place of "attach", so a refused load leaves no
// attach behind.
NV_STANDIN_EXPORT int NvLibraryEntry(int reason, const char** errorText) {
    return standin::entry(Lib, reason, errorText);
}

#if !defined(NV_STANDIN_ONLY_SET_OLD_APPLICATION)

// What comes back is the address of a pointer, not the text itself. For an unscripted export that
// address is still valid and the pointer in it is null. The answering exports of this library
// share the one variable, so a caller has to copy the text before asking again.
NV_STANDIN_EXPORT companion::AnswerText xtShowQry(TApplication* app, const char* key) {
    return answer(Lib, "xtShowQry", {P::Pointer(app), P::Text(key)});
}

// The grid is written down as an address and nothing in it is read, so a test can compare it with
// the grid it passed.
NV_STANDIN_EXPORT companion::AnswerText xtShowLocate(TApplication* app, TDBGridEh* grid) {
    return answer(Lib, "xtShowLocate", {P::Pointer(app), P::Pointer(grid)});
}

NV_STANDIN_EXPORT companion::AnswerText xtShowFilter(TApplication* app, TDBGridEh* grid) {
    return answer(Lib, "xtShowFilter", {P::Pointer(app), P::Pointer(grid)});
}

NV_STANDIN_EXPORT companion::AnswerText xtShowSort(TApplication* app, TDBGridEh* grid) {
    return answer(Lib, "xtShowSort", {P::Pointer(app), P::Pointer(grid)});
}

// With no return value this goes through call, which looks up a scripted failure but no answer.
NV_STANDIN_EXPORT void xtShowColumn(TApplication* app, TDBGridEh* grid, const char* key) {
    call(Lib, "xtShowColumn", {P::Pointer(app), P::Pointer(grid), P::Text(key)});
}

// These layout calls take no application, so the grid is argument 0 and the key argument 1, one
// place earlier than in xtShowColumn.
NV_STANDIN_EXPORT void SaveDefaultColumns(TDBGridEh* grid, const char* key) {
    call(Lib, "SaveDefaultColumns", {P::Pointer(grid), P::Text(key)});
}

NV_STANDIN_EXPORT void SaveCurrentColumns(TDBGridEh* grid, const char* key) {
    call(Lib, "SaveCurrentColumns", {P::Pointer(grid), P::Text(key)});
}

NV_STANDIN_EXPORT void LoadCurrentColumns(TDBGridEh* grid, const char* key) {
    call(Lib, "LoadCurrentColumns", {P::Pointer(grid), P::Text(key)});
}

// The last argument is recorded as a number instead of being assumed, so a test sees "0" as the
// fifth entry when the caller passes 0.
NV_STANDIN_EXPORT companion::AnswerText xtShowSelectGrid(TApplication* app, const char* source, const char* fields,
                                                         const char* titles, std::intptr_t zero) {
    return answer(Lib, "xtShowSelectGrid",
                  {P::Pointer(app), P::Text(source), P::Text(fields), P::Text(titles), QString::number(zero)});
}

NV_STANDIN_EXPORT companion::AnswerText xtShowSelectGridMany(TApplication* app, const char* source, const char* fields,
                                                             const char* titles, std::intptr_t zero) {
    return answer(Lib, "xtShowSelectGridMany",
                  {P::Pointer(app), P::Text(source), P::Text(fields), P::Text(titles), QString::number(zero)});
}

// No file is produced; the name is merely recorded.
NV_STANDIN_EXPORT void DbToExcel(TApplication* app, TDBGridEh* grid, const char* fileName) {
    call(Lib, "DbToExcel", {P::Pointer(app), P::Pointer(grid), P::Text(fileName)});
}

NV_STANDIN_EXPORT void DbToTxt(TApplication* app, TDBGridEh* grid, const char* fileName) {
    call(Lib, "DbToTxt", {P::Pointer(app), P::Pointer(grid), P::Text(fileName)});
}

NV_STANDIN_EXPORT void DbToHtml(TApplication* app, TDBGridEh* grid, const char* fileName) {
    call(Lib, "DbToHtml", {P::Pointer(app), P::Pointer(grid), P::Text(fileName)});
}

// Each export has exactly the type the module calls it through.
static_assert(std::is_same_v<decltype(&xtShowQry), companion::XtShowQryProc>);
// The three grid dialogs share one procedure type, so a changed signature in any of them stops the
// build here instead of corrupting a call made through a looked-up symbol.
static_assert(std::is_same_v<decltype(&xtShowLocate), companion::XtShowGridDialogProc>);
static_assert(std::is_same_v<decltype(&xtShowFilter), companion::XtShowGridDialogProc>);
static_assert(std::is_same_v<decltype(&xtShowSort), companion::XtShowGridDialogProc>);
static_assert(std::is_same_v<decltype(&xtShowColumn), companion::XtShowColumnProc>);
static_assert(std::is_same_v<decltype(&SaveDefaultColumns), companion::ColumnLayoutProc>);
static_assert(std::is_same_v<decltype(&SaveCurrentColumns), companion::ColumnLayoutProc>);
static_assert(std::is_same_v<decltype(&LoadCurrentColumns), companion::ColumnLayoutProc>);
static_assert(std::is_same_v<decltype(&xtShowSelectGrid), companion::XtShowSelectGridProc>);
static_assert(std::is_same_v<decltype(&xtShowSelectGridMany), companion::XtShowSelectGridProc>);
static_assert(std::is_same_v<decltype(&DbToExcel), companion::ExportGridProc>);
static_assert(std::is_same_v<decltype(&DbToTxt), companion::ExportGridProc>);
static_assert(std::is_same_v<decltype(&DbToHtml), companion::ExportGridProc>);

#endif

#if !defined(NV_STANDIN_NO_SET_OLD_APPLICATION)
// NvLibraryEntry stands outside both conditions, so each variant can still be loaded and its loads
// counted, whichever exports it lacks.
NV_STANDIN_EXPORT void SetOldApplication() { call(Lib, "SetOldApplication", {}); }
static_assert(std::is_same_v<decltype(&SetOldApplication), companion::SetOldApplicationProc>);
#endif
