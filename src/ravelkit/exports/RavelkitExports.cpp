// The exported entry points of ravelkit. Each one makes the caller's application object
// current (SetOldApplication puts the previous one back), reports bad input and failures
// in a message box, and lets no exception out.
#include "companion/CompanionAbi.h"
#include "core/AnswerText.h"
#include "core/ApplicationSwitch.h"
#include "core/LayoutStore.h"
#include "core/LibraryMessage.h"
#include "core/ModuleDatabase.h"
#include "core/QueryDefinition.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "dialogs/ColumnDialog.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/LocateDialog.h"
#include "dialogs/QueryDialog.h"
#include "dialogs/SelectGridDialog.h"
#include "dialogs/SortDialog.h"
#include "grid/GridDialogState.h"
#include "grid/GridExport.h"
#include "grid/GridField.h"
#include "grid/GridLayout.h"
#include "text/Exception.h"
#include "vcl/TDBGridEh.h"
#include "win/Application.h"

#include <QApplication>
#include <cstdint>
#include <type_traits>

// C linkage keeps each name unmangled, so it can be looked up as written. Default visibility
// exports it even when the library is built with hidden symbols.
#define RAVELKIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Also the answer after an error or when there are no usable fields, so a caller that reads "0"
// cannot tell a closed dialog from a failure already shown to the user.
const QString kCancelled = QStringLiteral("0");

// A null pointer reads as an empty string, so the exports can pass their text arguments on without
// testing them.
QString Text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

// Without an application object the dialog goes over Qt's active window. That may be null too, and
// the dialog then has no parent.
QWidget* DialogParent(TApplication* app) { return app ? app->DialogOwner() : QApplication::activeWindow(); }

// Runs body; any error becomes a message box and the fallback answer.
template <class Body>
QString Guarded(TApplication* app, Body body) {
    // The body must return a QString on each of its paths. Lambdas with several returns need the
    // same type in all of them, which is why they return kCancelled or QString() and not a bare
    // literal.
    try {
        return body();
    } catch (const Exception& e) {
        ShowLibraryMessage(app, e.Message, 16);
    } catch (const std::exception& e) {
        ShowLibraryMessage(app, QString::fromUtf8(e.what()), 16);
    }
    // Reached only after one of the handlers above has shown its message.
    return kCancelled;
}

// Works for any dialog that has exec() and Answer(). The result of exec() is ignored because the
// answer itself tells OK from Cancel: SortDialog, for one, starts with "0" and so keeps it when
// the window is just closed.
template <class Dialog>
QString Run(Dialog& dialog) {
    dialog.exec();
    return dialog.Answer();
}

// Opens the query before the dialog is built, so a table that cannot be read ends in a message and
// no window appears. The exception passes through to Guarded in the calling export.
QString PickRows(TApplication* app, const char* source, const char* fields, const char* titles, SelectMode mode) {
    const SelectSource parsed = SelectSource::Parse(Text(source), Text(fields), Text(titles));
    TDatabase& database = ModuleDatabase();
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(database.DatabaseName());
    query->SQL().append(parsed.Statement());
    try {
        query->Open();
    } catch (const Exception& e) {
        // The two-argument form of arg fills both places in one pass. With chained calls, a "%2"
        // inside the table name would be taken for the second place.
        throw Exception(QStringLiteral("无法读取“%1”：%2").arg(parsed.Table, e.Message));
    }
    // The dialog takes over the query, so the local pointer is null from here on.
    SelectGridDialog dialog(parsed, std::move(query), DialogParent(app), mode);
    return Run(dialog);
}

// The grid's fields for a dialog, or an empty list after telling the user why not.
QList<GridField> FieldsOf(TApplication* app, TDBGridEh* grid, bool needOpen, bool dataOnly) {
    // These tests run in the same order as those in GridDataProblem, so the text it gives here is
    // never empty.
    if (!grid || !grid->DataSet()) {
        ShowLibraryMessage(app, GridDataProblem(grid), 48);
        return {};
    }
    // Sorting passes needOpen as false and goes on with a closed data set, whose columns
    // GridFields may then take by name.
    if (needOpen && !grid->DataSet()->Active()) {
        ShowLibraryMessage(app, GridDataProblem(grid), 48);
        return {};
    }
    QList<GridField> fields = GridFields(*grid, dataOnly);
    if (fields.isEmpty())
        ShowLibraryMessage(app, QStringLiteral("表格中没有可用的字段。"), 48);
    // Whenever the list is empty the user has already had a message, so callers just return
    // kCancelled and add none of their own.
    return fields;
}

}  // namespace

// Enter comes before Guarded, as in the other exports that take an application. Nothing undoes it
// on return: the caller's object stays current until SetOldApplication is called.
RAVELKIT_EXPORT const char* const* xtShowQry(TApplication* app, const char* key) {
    ApplicationSwitch::Enter(app);
    return AnswerText::Set(Guarded(app, [&] {
        // An unknown key gives a null pointer. It is raised as an exception here so that Guarded
        // shows the text and answers "0".
        const QueryDefinition* definition = QueryDefinition::Find(Text(key));
        if (!definition)
            throw Exception(QStringLiteral("没有“%1”的查询定义。").arg(Text(key)));
        QueryDialog dialog(app, *definition, DialogParent(app));
        return Run(dialog);
    }));
}

RAVELKIT_EXPORT const char* const* xtShowLocate(TApplication* app, TDBGridEh* grid) {
    ApplicationSwitch::Enter(app);
    return AnswerText::Set(Guarded(app, [&] {
        // Needs an open data set and offers calculated fields as well as data fields.
        QList<GridField> fields = FieldsOf(app, grid, true, false);
        if (fields.isEmpty())
            return kCancelled;
        LocateDialog dialog(app, std::move(fields), DialogParent(app));
        return Run(dialog);
    }));
}

RAVELKIT_EXPORT const char* const* xtShowFilter(TApplication* app, TDBGridEh* grid) {
    ApplicationSwitch::Enter(app);
    return AnswerText::Set(Guarded(app, [&] {
        QList<GridField> fields = FieldsOf(app, grid, true, false);
        if (fields.isEmpty())
            return kCancelled;
        // The list is passed without a move because it is needed again below: ConditionLine::Field
        // is an index into this very list, both when the lines are loaded and when they are saved.
        FilterDialog dialog(app, fields, DialogParent(app));
        dialog.SetLines(GridDialogState::FilterLines(*grid, fields));
        const QString answer = Run(dialog);
        // Only an accepted dialog changes what is stored; "0" leaves the earlier lines in place.
        // mid(2) cuts off the "1|", so "1|Price > 5" is stored as "Price > 5". FilterLines later
        // compares that text with the data set's own filter, so the two must be equal character
        // for character.
        if (answer.startsWith(QLatin1String("1|")))
            GridDialogState::SaveFilter(*grid, fields, dialog.Lines(), answer.mid(2));
        return answer;
    }));
}

RAVELKIT_EXPORT const char* const* xtShowSort(TApplication* app, TDBGridEh* grid) {
    ApplicationSwitch::Enter(app);
    return AnswerText::Set(Guarded(app, [&] {
        // The order goes into the list's statement, so a closed list can be sorted too.
        QList<GridField> fields = FieldsOf(app, grid, false, true);
        if (fields.isEmpty())
            return kCancelled;
        // The list can be moved here, since saving an order needs only the answer's text and no
        // field indexes.
        SortDialog dialog(std::move(fields), DialogParent(app));
        dialog.SetOrder(GridDialogState::SortOrder(*grid));
        const QString answer = Run(dialog);
        // "1|Code desc,Name" stores "Code desc,Name", and a bare "1|" stores an empty order, which
        // replaces the previous one.
        if (answer.startsWith(QLatin1String("1|")))
            GridDialogState::SaveSortOrder(*grid, answer.mid(2));
        return answer;
    }));
}

// There is no answer to hand back: the string from Guarded is dropped, and a missing grid is
// reported by the exception below.
RAVELKIT_EXPORT void xtShowColumn(TApplication* app, TDBGridEh* grid, const char* key) {
    ApplicationSwitch::Enter(app);
    Guarded(app, [&] {
        if (!grid)
            throw Exception(QStringLiteral("没有指定表格。"));
        ColumnDialog dialog(*grid, Text(key), DialogParent(app));
        dialog.exec();
        return QString();
    });
}

// The layout exports take no application, so they leave the current one as it is and use it for
// error messages. A null grid is passed over without a message, unlike in xtShowColumn.
RAVELKIT_EXPORT void SaveDefaultColumns(TDBGridEh* grid, const char* key) {
    Guarded(Application(), [&] {
        if (grid)
            SaveDefaultGridLayout(*grid, Text(key));
        return QString();
    });
}

RAVELKIT_EXPORT void SaveCurrentColumns(TDBGridEh* grid, const char* key) {
    Guarded(Application(), [&] {
        // The current layout is stored under the key alone, while the default one is also saved
        // under the window's name.
        if (grid)
            LayoutStore::Save(Text(key), LayoutStore::Kind::Current, GridLayoutOf(*grid));
        return QString();
    });
}

RAVELKIT_EXPORT void LoadCurrentColumns(TDBGridEh* grid, const char* key) {
    Guarded(Application(), [&] {
        if (!grid)
            return QString();
        // With no layout stored for the key the grid keeps the columns it has.
        if (const auto layout = LayoutStore::Load(Text(key), LayoutStore::Kind::Current))
            ApplyGridLayout(*grid, *layout);
        return QString();
    });
}

// The last parameter is unnamed and ignored. It has to stay, because the signature must match
// XtShowSelectGridProc, which is checked at the end.
RAVELKIT_EXPORT const char* const* xtShowSelectGrid(TApplication* app, const char* source, const char* fields,
                                                    const char* titles, intptr_t) {
    ApplicationSwitch::Enter(app);
    return AnswerText::Set(Guarded(app, [&] { return PickRows(app, source, fields, titles, SelectMode::One); }));
}

// The pick-a-row dialog for many rows: "1|" and the chosen codes one per line, or "0".
RAVELKIT_EXPORT const char* const* xtShowSelectGridMany(TApplication* app, const char* source, const char* fields,
                                                        const char* titles, intptr_t) {
    ApplicationSwitch::Enter(app);
    return AnswerText::Set(Guarded(app, [&] { return PickRows(app, source, fields, titles, SelectMode::Many); }));
}

// Not run through Guarded, as ExportGrid shows its own messages and there is no answer to return.
RAVELKIT_EXPORT void DbToExcel(TApplication* app, TDBGridEh* grid, const char* fileName) {
    ApplicationSwitch::Enter(app);
    ExportGrid(app, grid, Text(fileName), ExportFormat::Excel);
}

RAVELKIT_EXPORT void DbToTxt(TApplication* app, TDBGridEh* grid, const char* fileName) {
    ApplicationSwitch::Enter(app);
    ExportGrid(app, grid, Text(fileName), ExportFormat::Text);
}

RAVELKIT_EXPORT void DbToHtml(TApplication* app, TDBGridEh* grid, const char* fileName) {
    ApplicationSwitch::Enter(app);
    ExportGrid(app, grid, Text(fileName), ExportFormat::Html);
}

RAVELKIT_EXPORT void SetOldApplication() { ApplicationSwitch::Restore(); }

// Each export has exactly the type the module calls it through.
static_assert(std::is_same_v<decltype(&xtShowQry), companion::XtShowQryProc>);
// C linkage leaves parameter types out of the symbol name, so a changed signature would still be
// found by name and only go wrong when called. These checks turn that into a build error.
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
static_assert(std::is_same_v<decltype(&SetOldApplication), companion::SetOldApplicationProc>);
