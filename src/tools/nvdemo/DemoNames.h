#pragma once
// The fixed vocabulary of the demo data: departments, categories, products, places,
// brand syllables, remarks and contract clauses. Plain data, the same on every run.
#include <QString>
#include <vector>

struct CodeName {
    QString Code;
    QString Name;
};

struct ProductKind {
    QString Noun;                // "苏打饼干"
    std::vector<QString> Sizes;  // "400g", ...
};

class DemoNames final {
public:
    // Departments in their code hierarchy (01, 0101, 010101, ...).
    static const std::vector<CodeName>& Departments();
    // Categories in their code hierarchy.
    static const std::vector<CodeName>& Categories();
    static const std::vector<ProductKind>& Products();
    static const std::vector<QString>& Flavours();
    // Two syllables make a brand name ("金" + "源").
    static const std::vector<QString>& BrandHeads();
    static const std::vector<QString>& BrandTails();
    static const std::vector<QString>& Cities();
    static const std::vector<QString>& Trades();
    static const std::vector<CodeName>& Remarks();
    static const std::vector<QString>& TemplateNames();
    static const std::vector<QString>& Clauses();
    static const std::vector<QString>& ScopeRemarks();
};
