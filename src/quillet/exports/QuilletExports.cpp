// The exported entry points of quillet. The three print exports differ only in what they
// show: DbGridEhPreview and DbGridEhPreviewBySelf open the print preview (from which the
// user may print), DbGridEhPrnBySelf goes straight to the print dialog. Arguments 6 to 10
// are described in print/PrintSettings.h.
#include "companion/CompanionAbi.h"
#include "core/ApplicationSwitch.h"
#include "core/LibraryMessage.h"
#include "print/GridPrintCommand.h"
#include "text/Exception.h"

#include <QStringList>
#include <cstdint>
#include <type_traits>

// C linkage keeps the exported names unmangled, and default visibility keeps them exported even
// when the library is built with hidden symbols.
#define QUILLET_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The common body of the three print exports: it switches to the caller's application, packs the
// loose arguments into PrintSettings and hands over to RunGridPrint. Run itself does not switch
// back; SetOldApplication is the separate call for that.
void Run(TApplication* app, TDBGridEh** grid, TDataSet* rows, const char* title, QStringList* lines, int32_t v1,
         int32_t v2, int32_t v3, int32_t v4, intptr_t flag, PrintMode mode) {
    ApplicationSwitch::Enter(app);
    try {
        // A null title counts as empty. Only the low byte of flag decides: 0x100 gives false,
        // 0x101 gives true.
        const PrintSettings settings = PrintSettings::FromArguments(title ? QString::fromUtf8(title) : QString(), lines,
                                                                    v1, v2, v3, v4, (flag & 0xFF) != 0);
        // grid points to the caller's grid variable. Null at either level arrives as a null grid,
        // which RunGridPrint answers with a message instead of printing.
        RunGridPrint(app, grid ? *grid : nullptr, rows, settings, mode);
    } catch (const Exception& e) {
        // Errors become a message here, so they do not unwind through the C interface into the
        // caller.
        ShowLibraryMessage(app, e.Message, 16);
    } catch (const std::exception& e) {
        ShowLibraryMessage(app, QString::fromUtf8(e.what()), 16);
    }
}

}  // namespace

QUILLET_EXPORT void DbGridEhPreview(TApplication* app, TDBGridEh** grid, TDataSet* rows, const char* title,
                                    QStringList* lines, int32_t v1, int32_t v2, int32_t v3, int32_t v4, intptr_t flag) {
    Run(app, grid, rows, title, lines, v1, v2, v3, v4, flag, PrintMode::Preview);
}

QUILLET_EXPORT void DbGridEhPreviewBySelf(TApplication* app, TDBGridEh** grid, TDataSet* rows, const char* title,
                                          QStringList* lines, int32_t v1, int32_t v2, int32_t v3, int32_t v4,
                                          intptr_t flag) {
    Run(app, grid, rows, title, lines, v1, v2, v3, v4, flag, PrintMode::Preview);
}

QUILLET_EXPORT void DbGridEhPrnBySelf(TApplication* app, TDBGridEh** grid, TDataSet* rows, const char* title,
                                      QStringList* lines, int32_t v1, int32_t v2, int32_t v3, int32_t v4,
                                      intptr_t flag) {
    Run(app, grid, rows, title, lines, v1, v2, v3, v4, flag, PrintMode::Print);
}

// Callers use this after a print export to undo its ApplicationSwitch::Enter.
QUILLET_EXPORT void SetOldApplication() { ApplicationSwitch::Restore(); }

// Each export has exactly the type the module calls it through.
static_assert(std::is_same_v<decltype(&DbGridEhPreview), companion::GridPrintProc>);
static_assert(std::is_same_v<decltype(&DbGridEhPreviewBySelf), companion::GridPrintProc>);
static_assert(std::is_same_v<decltype(&DbGridEhPrnBySelf), companion::GridPrintProc>);
static_assert(std::is_same_v<decltype(&SetOldApplication), companion::SetOldApplicationProc>);
