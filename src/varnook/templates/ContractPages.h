#pragma once
// Paints a contract document's pages (ContractLayout) on a printer or a PDF file. The sheet
// is placed as on A4 whatever margins the device keeps, and scaled to fit a sheet of another
// size, so a preview, a print and a PDF show the same pages.
#include <functional>

class ContractLayout;
class QPagedPaintDevice;
class QTextDocument;

// Progress gets (pages done, pages in all); when it answers false painting stops. Answers
// false when the device could not be painted on or painting was stopped.
bool PaintContractPages(const ContractLayout& Layout, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress = {});
// The same for the document laid out anew.
bool PaintContractPages(const QTextDocument& Document, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress = {});
