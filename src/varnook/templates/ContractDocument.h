#pragma once
// A contract filled from a template: the template's lines with the contract's values in place
// of the placeholders and the business scope as tables, ready to preview, print and save.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextFormat>
#include <functional>
#include <memory>

struct ContractDocument {
    std::unique_ptr<QTextDocument> Document;  // the filled document
    QStringList Missing;                      // placeholders left unfilled, each once, in order
};

// The background that marks a placeholder left unfilled in the document.
QColor MissingValueBackground();

// On a scope table's format: the column of the codes, which are never wrapped.
constexpr int ContractCodeColumnProperty = QTextFormat::UserProperty + 1;

// Reads the contract through the module's database and fills the template. Values go in as
// text: nothing in them is read as a placeholder or as markup. A placeholder whose value is
// missing, or whose name is not known, stays as written, marked, and is listed in Missing.
// Throws Exception with the user's message when the contract does not exist. Progress gets
// (scope rows done, scope rows in all) while the scope tables are filled; when it answers
// false the build stops with EAbort.
ContractDocument BuildContractDocument(const QString& HtCode, const QString& TemplateText, const QString& OperatorName,
                                       const QDate& PrintDate, const std::function<bool(int, int)>& Progress = {});

// Writes the document as PDF, with page numbers. Throws Exception with the reason. Progress
// gets (pages done, pages in all); when it answers false saving stops with EAbort. A file
// of that name is replaced only by a whole document: a cancel or a failure leaves it as it
// was, and no new one.
void SaveContractPdf(const ContractDocument& Doc, const QString& FileName,
                     const std::function<bool(int, int)>& Progress = {});
// Writes the document as OpenDocument text, replacing a file of that name only when whole.
// Throws Exception with the reason.
void SaveContractOdt(const ContractDocument& Doc, const QString& FileName);
