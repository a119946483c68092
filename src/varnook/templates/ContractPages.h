#pragma once
// Lays a contract document out on the pages of a printer or a PDF file and paints it, with
// "第 n 页，共 m 页" under each page. The document is laid out for the device while it paints
// and returned to its own layout afterwards.
#include <functional>

class QPagedPaintDevice;
class QTextDocument;

// Progress gets (pages done, pages in all); when it answers false painting stops. Answers
// false when the device could not be painted on or painting was stopped.
bool PaintContractPages(QTextDocument& Document, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress = {});
