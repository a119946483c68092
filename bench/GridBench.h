#pragma once
// The business-scope list in the real grid, one benchmark per backend and size (GridBench.cpp).
#include <QString>
#include <vector>

class BenchDatabases;

void RegisterGridBenchmarks(BenchDatabases& databases, const std::vector<QString>& backends,
                            const std::vector<int>& sizes);
