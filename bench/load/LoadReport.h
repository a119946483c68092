#pragma once
// The figures of a load run: per kind of operation how many ran, held and were refused, and
// the 50th and 99th percentile of their time; the refusals by what they told the user.
#include "LoadSession.h"

#include <QString>

#include <vector>

QString LoadReport(const std::vector<LoadRecord>& records, double seconds);
