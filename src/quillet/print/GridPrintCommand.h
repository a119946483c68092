#pragma once
// The print exports' work: check what is to be printed, then preview it in Qt's print
// preview or print it through the print dialog. Problems are told in a message box.
#include "print/PrintSettings.h"

class TApplication;
class TDBGridEh;
class TDataSet;

enum class PrintMode { Preview, Print };

// rows: the data set to print, else the grid's own.
void RunGridPrint(TApplication* app, TDBGridEh* grid, TDataSet* rows, const PrintSettings& settings, PrintMode mode);
