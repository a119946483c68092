#pragma once
// One value of a coded column: the code the column stores and the caption the list shows.
#include <QString>

struct QueryChoice {
    QString Code;
    QString Caption;
};
