#pragma once
#include <QStringList>
#include <QVector>

// Texts and whether each is NULL, by position: a row's data-field values, or the values bound to
// a statement's placeholders in placeholder order.
struct RowValues {
    QStringList text;
    QVector<bool> null;
};
