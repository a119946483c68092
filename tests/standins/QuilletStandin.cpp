// A stand-in for the printing companion: the three print exports write down their ten
// arguments (the grid both as the address of the caller's field and as what it holds, the
// lines as their count and text) and raise when the test's script says so. Variants as for
// the grid-dialog stand-in.
#include "StandinExport.h"

#include "companion/CompanionAbi.h"

#include <type_traits>

#include <QStringList>

using standin::call;
using P = StandinScript;

namespace {

constexpr const char* Lib = "quillet";

[[maybe_unused]] void print(const char* name, TApplication* app, TDBGridEh** grid, TDataSet* dataSet, const char* title,
                            QStringList* lines, std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t v4,
                            std::intptr_t flag) {
    call(Lib, name,
         {P::Pointer(app), P::Pointer(grid), P::Pointer(grid ? *grid : nullptr), P::Pointer(dataSet), P::Text(title),
          P::Pointer(lines), lines ? QString::number(lines->size()) : QString::fromLatin1("<null>"),
          lines ? lines->join(u'\n') : QString(), QString::number(v1), QString::number(v2), QString::number(v3),
          QString::number(v4), QString::number(flag & 0xff)});
}

}  // namespace

NV_STANDIN_EXPORT int NvLibraryEntry(int reason, const char** errorText) {
    return standin::entry(Lib, reason, errorText);
}

#if !defined(NV_STANDIN_ONLY_SET_OLD_APPLICATION)

NV_STANDIN_EXPORT void DbGridEhPreview(TApplication* app, TDBGridEh** grid, TDataSet* dataSet, const char* title,
                                       QStringList* lines, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                       std::int32_t v4, std::intptr_t flag) {
    print("DbGridEhPreview", app, grid, dataSet, title, lines, v1, v2, v3, v4, flag);
}

NV_STANDIN_EXPORT void DbGridEhPreviewBySelf(TApplication* app, TDBGridEh** grid, TDataSet* dataSet, const char* title,
                                             QStringList* lines, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                             std::int32_t v4, std::intptr_t flag) {
    print("DbGridEhPreviewBySelf", app, grid, dataSet, title, lines, v1, v2, v3, v4, flag);
}

NV_STANDIN_EXPORT void DbGridEhPrnBySelf(TApplication* app, TDBGridEh** grid, TDataSet* dataSet, const char* title,
                                         QStringList* lines, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                         std::int32_t v4, std::intptr_t flag) {
    print("DbGridEhPrnBySelf", app, grid, dataSet, title, lines, v1, v2, v3, v4, flag);
}

// Each export has exactly the type the module calls it through.
static_assert(std::is_same_v<decltype(&DbGridEhPreview), companion::GridPrintProc>);
static_assert(std::is_same_v<decltype(&DbGridEhPreviewBySelf), companion::GridPrintProc>);
static_assert(std::is_same_v<decltype(&DbGridEhPrnBySelf), companion::GridPrintProc>);

#endif

#if !defined(NV_STANDIN_NO_SET_OLD_APPLICATION)
NV_STANDIN_EXPORT void SetOldApplication() { call(Lib, "SetOldApplication", {}); }
static_assert(std::is_same_v<decltype(&SetOldApplication), companion::SetOldApplicationProc>);
#endif
