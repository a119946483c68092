#pragma once
#include <QString>

// A plain SQL name: a letter or underscore, then letters, digits and underscores (ASCII).
bool IsPlainIdentifier(const QString& name);
