#pragma once
// Builds a dataset filter (Field op 'value', joined with and / or) from composed lines.
// Values are quoted with doubled quotes; an "=" value that ends in "*" is written so that
// the dataset does not take the star for a prefix match.
#include "core/ConditionLine.h"

#include <QList>
#include <QString>
#include <QStringList>

class FilterBuilder final {
public:
    // fieldNames: the dataset field of each selectable field, by the lines' Field index.
    explicit FilterBuilder(QStringList fieldNames) : fieldNames_(std::move(fieldNames)) {}

    // Raises Exception for a comparison the filter grammar has no form for (contains).
    QString Filter(const QList<ConditionLine>& lines) const;

    // The comparisons the filter dialog offers.
    static QList<CompareOperator> Operators();

private:
    QString Comparison(const ConditionLine& line) const;
    QStringList fieldNames_;
};
