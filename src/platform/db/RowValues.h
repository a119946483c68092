#pragma once
#include <QStringList>
#include <QVector>

// The values of a row's data fields, by data-field position.
struct RowValues {
    QStringList text;
    QVector<bool> null;
};
