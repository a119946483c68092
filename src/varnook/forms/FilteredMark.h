#pragma once
// The mark after a list's record count while a filter hides some of its rows, so that a
// short list is not taken for the whole one: "记录数：9（已过滤）".
#include <QString>

class TDataSet;

QString FilteredMark(const TDataSet& rows);
