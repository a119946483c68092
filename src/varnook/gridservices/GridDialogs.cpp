/*
 * Funnels the dialog, layout and file exports of one library through the callExport template,
 * which returns an empty optional on failure and otherwise the answer as text. The public routines
 * differ in the arguments they pass and in how they read that text: its length tells whether the
 * user chose something, and the part after the first bar carries the choice. Answers are applied
 * to the grid's dataset or the caller's variables only after callExport has returned, when the
 * library is already released. No state is kept between calls.
 */
#include "gridservices/GridDialogs.h"

#include "companion/CompanionAbi.h"
#include "gridservices/CompanionLibrary.h"
#include "gridservices/LocateAnswer.h"
#include "services/MessageBoxes.h"
#include "services/Utilities.h"

#include "db/TDataSet.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"
#include "win/Application.h"

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <type_traits>

using namespace companion;

namespace {

const QString Ravelkit = QStringLiteral("ravelkit.dll");

QString rightOf(const QString& s) { return SplitByChar(s, u'|', u'R'); }
QString leftOf(const QString& s) { return SplitByChar(s, u'|', u'L'); }

// A text handed to the library: UTF-8 with its NUL, an empty text as a null pointer.
class TextArg final {
public:
    // The bytes belong to this object, so it must outlive the call that receives the pointer. The
    // callers therefore hold it in a named local instead of building it inside the argument list.
    explicit TextArg(const QString& text) : utf8_(text.toUtf8()), empty_(text.isEmpty()) {}
    const char* Ptr() const { return empty_ ? nullptr : utf8_.constData(); }
    // Never null: an empty text as a pointer to an empty text.
    const char* NonNull() const { return utf8_.constData(); }

private:
    QByteArray utf8_;
    bool empty_;
};

enum class Restore { Yes, No };

// Load, look up, call, copy the answer, "SetOldApplication", release. Empty optional when
// the library could not be loaded, lacks the export, or the export raised; else the copied
// answer (empty for exports that answer nothing).
template <class Proc, class Invoke>
std::optional<QString> callExport(const char* exportName, Restore restore, Invoke invoke) {
    // Declared before everything that comes from the library, so it is destroyed last, on every
    // return path.
    CompanionLibrary library(Ravelkit);
    // Values from 0 to 32 count as a failed load, which covers the null handle too.
    if (library.HandleValue() <= 32) {
        ShowError(QStringLiteral("DLL文件打开失败，请查找！"));
        return std::nullopt;
    }
    const auto proc = library.Export<Proc>(exportName);
    if (!proc) {
        ShowError(QStringLiteral("函数连接错误！"));
        return std::nullopt;
    }
    QString answer;
    try {
        // Chosen at compile time by what the export returns. An answer is copied into a QString of
        // the module's own, and the held original is gone at the end of this block, before the
        // restore call and the release. A null text becomes an empty answer, not a failure.
        if constexpr (std::is_same_v<decltype(invoke(proc)), AnswerText>) {
            const AnswerText held = invoke(proc);
            answer = QString::fromUtf8(held ? *held : nullptr);
        } else {
            invoke(proc);
        }
    } catch (...) {
        // Absorbed: no box and no restore. The exception object goes here, while the library
        // that made it is still loaded.
        return std::nullopt;
    }
    // Reached only when the export returned normally.
    if (restore == Restore::Yes)
        library.RestoreApplication();
    return answer;
}

// A null grid gives a null dataset, so the callers need a single test for both.
TDataSet* dataSetOf(TDBGridEh* grid) { return grid ? grid->DataSet() : nullptr; }

// A width as the column takes it: within its minimum and maximum (0: no bound).
int withinBounds(const TColumnEh& column, int width) {
    // The maximum is applied last and wins if the two bounds conflict: minimum 80 with maximum 60
    // gives 60.
    if (column.MinWidth() > 0)
        width = std::max(width, column.MinWidth());
    if (column.MaxWidth() > 0)
        width = std::min(width, column.MaxWidth());
    return width;
}

void runGridExport(const char* exportName, TDBGridEh* grid, const QString& fileName) {
    const TextArg file(fileName);
    // The result is dropped: a load or lookup failure has already shown its box, and a raised
    // error stays silent.
    callExport<ExportGridProc>(exportName, Restore::Yes, [&](ExportGridProc p) { p(Application(), grid, file.Ptr()); });
}

void runColumnLayout(const char* exportName, TDBGridEh* grid, const QString& key) {
    const TextArg k(key);
    // This export receives no application object, and no restore call follows it.
    callExport<ColumnLayoutProc>(exportName, Restore::No, [&](ColumnLayoutProc p) { p(grid, k.Ptr()); });
}

}  // namespace

bool RunQueryDialog(const QString& Key, bool& Changed, QString& Condition, QString& Hint) {
    Changed = false;
    Condition.clear();
    Hint.clear();
    const TextArg key(Key);
    // Unlike the other exports, this one gets an empty key as a pointer to an empty text, never as
    // null.
    const auto answer = callExport<XtShowQryProc>("xtShowQry", Restore::Yes,
                                                  [&](XtShowQryProc p) { return p(Application(), key.NonNull()); });
    if (!answer)
        return false;
    // Three cases: an empty answer is reported, a single character means nothing was chosen, and a
    // longer one carries a condition. All three return true, so the caller must look at Changed.
    if (answer->isEmpty()) {
        ShowError(QStringLiteral("查询执行失败！"));
    } else if (answer->size() >= 2) {
        Changed = true;
        // For "1|qty>5|Quantity over 5" the rest is "qty>5|Quantity over 5", which splits into the
        // condition "qty>5" and the hint "Quantity over 5".
        const QString rest = rightOf(*answer);
        Condition = leftOf(rest);
        Hint = rightOf(rest);
    }
    return true;
}

bool RunLocateDialog(TDBGridEh* Grid) {
    const auto answer = callExport<XtShowGridDialogProc>(
        "xtShowLocate", Restore::Yes, [&](XtShowGridDialogProc p) { return p(Application(), Grid); });
    if (!answer || answer->size() < 2)
        return false;
    // For example, "1|code|A1|0|1" searches the field code for A1, ignoring case and accepting a
    // partial match.
    const LocateAnswer locate = ParseLocateAnswer(*answer);

    bool found = false;
    // Any exception from the search ends in the same box about mismatched types, so nothing is
    // raised to the caller.
    try {
        TDataSet* dataSet = dataSetOf(Grid);
        found = dataSet && dataSet->Locate(locate.keyFields, locate.keyValue, locate.Options());
    } catch (...) {
        ShowInfo(QStringLiteral("数据类型不一致！"));
        return false;
    }
    // A missing grid or dataset also ends here, reported as no matching row.
    if (!found)
        ShowInfo(QStringLiteral("没有找到相应的数据行！"));
    return found;
}

void RunFilterDialog(TDBGridEh* Grid) {
    const auto answer = callExport<XtShowGridDialogProc>(
        "xtShowFilter", Restore::Yes, [&](XtShowGridDialogProc p) { return p(Application(), Grid); });
    if (!answer || answer->size() < 2)
        return;
    try {
        if (TDataSet* dataSet = dataSetOf(Grid)) {
            // The text goes in before filtering is switched on. If setting it raises, the next
            // line is skipped and the box below is shown.
            dataSet->SetFilter(rightOf(*answer));
            dataSet->SetFiltered(true);
        }
    } catch (...) {
        ShowError(QStringLiteral("错误的过滤条件!"));
    }
}

bool RunSortDialog(TDBGridEh* Grid, bool& Changed, QString& OrderBy) {
    Changed = false;
    const auto answer = callExport<XtShowGridDialogProc>(
        "xtShowSort", Restore::Yes, [&](XtShowGridDialogProc p) { return p(Application(), Grid); });
    if (!answer)
        return false;
    // Only an answer of exactly one character leaves OrderBy alone, so the test differs from the
    // length checks of the other dialogs.
    if (answer->size() != 1) {
        Changed = true;
        OrderBy = rightOf(*answer);
    }
    return true;
}

bool RunColumnDialog(TDBGridEh* Grid, const QString& Key) {
    const TextArg key(Key);
    // This export answers nothing, so success shows as an optional holding an empty text. True
    // means the call returned, not that the user changed any column.
    return callExport<XtShowColumnProc>("xtShowColumn", Restore::Yes,
                                        [&](XtShowColumnProc p) { p(Application(), Grid, key.Ptr()); })
        .has_value();
}

void SaveGridDefaultColumns(TDBGridEh* Grid, const QString& Key) {
    NudgeGridColumns(Grid);
    runColumnLayout("SaveDefaultColumns", Grid, Key);
}

void SaveGridColumns(TDBGridEh* Grid, const QString& Key) { runColumnLayout("SaveCurrentColumns", Grid, Key); }

void LoadGridColumns(TDBGridEh* Grid, const QString& Key) { runColumnLayout("LoadCurrentColumns", Grid, Key); }

void RunSelectGrid(const QString& Source, const QString& Fields, const QString& Titles, QString& Picked) {
    Picked.clear();
    const TextArg source(Source), fields(Fields), titles(Titles);
    const auto answer = callExport<XtShowSelectGridProc>("xtShowSelectGrid", Restore::Yes, [&](XtShowSelectGridProc p) {
        return p(Application(), source.Ptr(), fields.Ptr(), titles.Ptr(), 0);
    });
    // A failed call and a cancelled choice look the same to the caller: Picked stays empty.
    if (answer && answer->size() >= 2)
        Picked = rightOf(*answer);
}

void RunSelectGridMany(const QString& Source, const QString& Fields, const QString& Titles, QStringList& Picked) {
    Picked.clear();
    const TextArg source(Source), fields(Fields), titles(Titles);
    const auto answer =
        callExport<XtShowSelectGridProc>("xtShowSelectGridMany", Restore::Yes, [&](XtShowSelectGridProc p) {
            return p(Application(), source.Ptr(), fields.Ptr(), titles.Ptr(), 0);
        });
    // The codes follow the first field one per line: a code may hold a "|".
    if (answer && answer->size() >= 2)
        Picked = rightOf(*answer).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ExportGridToExcel(TDBGridEh* Grid, const QString& FileName) { runGridExport("DbToExcel", Grid, FileName); }

void ExportGridToText(TDBGridEh* Grid, const QString& FileName) { runGridExport("DbToTxt", Grid, FileName); }

void ExportGridToHtml(TDBGridEh* Grid, const QString& FileName) { runGridExport("DbToHtml", Grid, FileName); }

void NudgeGridColumns(TDBGridEh* Grid) {
    if (!Grid)
        return;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        TColumnEh* column = Grid->Columns(i);
        // The second step starts from the width the first one left: with no bounds, a column
        // showing 100 goes to 99 and back to 100.
        column->SetWidth(withinBounds(*column, column->Width() - 1));
        column->SetWidth(withinBounds(*column, column->Width() + 1));
    }
}
