#pragma once
// The bridge to the suite's grid-dialog companion "ravelkit.dll". Each routine loads the
// library, calls its one export with the current application object, copies the answer,
// lets the library restore its application ("SetOldApplication"), releases the library,
// and then applies or parses the answer ("first|second|rest"). Nothing stays loaded between
// calls. The library's failures never reach the caller as exceptions: a library that cannot
// be loaded or lacks the export is reported with the suite's error box, an export that
// raises makes the routine fail silently. Call from the user-interface thread.
#include <QString>
#include <QStringList>

class TDBGridEh;

// The query-condition dialog for the named query definition ("HtText", "HtMana").
// Changed, Condition and Hint are reset first, whatever happens. A chosen condition sets
// Changed and fills Condition (to follow "where " or "and ") and Hint (for the grid's hint).
// An empty answer is reported as "查询执行失败！". True when the export was called and returned.
bool RunQueryDialog(const QString& Key, bool& Changed, QString& Condition, QString& Hint);
// The locate dialog: makes the first matching record of the grid's dataset current.
// True only when one was found.
bool RunLocateDialog(TDBGridEh* Grid);
// The filter dialog: sets the filter of the grid's dataset and switches filtering on.
void RunFilterDialog(TDBGridEh* Grid);
// The sort dialog. Changed is reset first; a chosen order (to follow "order by ") replaces
// OrderBy and sets Changed. OrderBy keeps its value when nothing was chosen or the call failed.
bool RunSortDialog(TDBGridEh* Grid, bool& Changed, QString& OrderBy);
// The column-choice dialog for the key ("frmHtManaItem").
bool RunColumnDialog(TDBGridEh* Grid, const QString& Key);
// Column layouts under a key ("HtMana"). Saving the default layout first fixes every
// column's shown width on the column itself (NudgeGridColumns).
void SaveGridDefaultColumns(TDBGridEh* Grid, const QString& Key);
void SaveGridColumns(TDBGridEh* Grid, const QString& Key);
void LoadGridColumns(TDBGridEh* Grid, const QString& Key);
// The pick-a-row dialog over Source ("vBmRemark", or a table with a condition) showing the
// "|"-separated Fields under Titles. Picked is emptied first; it receives the chosen code.
void RunSelectGrid(const QString& Source, const QString& Fields, const QString& Titles, QString& Picked);
// The same dialog for many rows ("xtShowSelectGridMany"). Picked is emptied first; it
// receives every chosen code, in the dialog's order.
void RunSelectGridMany(const QString& Source, const QString& Fields, const QString& Titles, QStringList& Picked);
// Exports of the grid to a file whose name is handed to the library unchanged.
void ExportGridToExcel(TDBGridEh* Grid, const QString& FileName);
void ExportGridToText(TDBGridEh* Grid, const QString& FileName);
void ExportGridToHtml(TDBGridEh* Grid, const QString& FileName);

// For each column in order: set its width to the shown width minus 1, then to the shown
// width plus 1, each within the column's minimum and maximum. A column that showed a
// default width ends with that width set on itself.
void NudgeGridColumns(TDBGridEh* Grid);
