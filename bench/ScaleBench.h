#pragma once
// A pass of a scale pair run in a process of its own, so that it meets a fresh allocator
// (ScaleBench.cpp starts nvbench again for it).
#include <QStringList>

// Arguments naming such a pass: runs it, prints what it measured and answers the exit code;
// -1 when the arguments name none.
int RunFreshPass(const QStringList& arguments);
