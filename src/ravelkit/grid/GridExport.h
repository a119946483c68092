#pragma once
// Exporting a grid to a file the user chooses: a save dialog proposing the given name in
// the user's documents folder, a progress dialog while rows are written, and a message
// when done or when the file cannot be written.
#include <QString>

class TApplication;
class TDBGridEh;

enum class ExportFormat { Excel, Text, Html };

// The file name proposed for a format: "合同经营范围.xls" becomes "合同经营范围.xlsx" (the
// workbook is Office Open XML); the other names stay as given. Empty names get "export".
QString ProposedExportName(const QString& fileName, ExportFormat format);

// Everything is reported to the user; nothing raises.
void ExportGrid(TApplication* app, TDBGridEh* grid, const QString& fileName, ExportFormat format);
