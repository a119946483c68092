#pragma once
// Paints a contract document on the pages of a printer or a PDF file, with "第 n 页，共 m 页"
// under each page. The document is paginated in its own units and scaled to the device, so a
// preview, a print and a PDF of the same paper share one layout: the document keeps the page
// size of the last device and lays itself out again only for another paper or margin.
#include <functional>

class QPagedPaintDevice;
class QTextDocument;

// Progress gets (pages done, pages in all); when it answers false painting stops. Answers
// false when the device could not be painted on or painting was stopped.
bool PaintContractPages(QTextDocument& Document, QPagedPaintDevice& Device,
                        const std::function<bool(int, int)>& Progress = {});
