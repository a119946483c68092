#pragma once
// The folder the suite's file dialogs open in: where the user last saved or imported a file,
// kept in the user's settings across runs; before the first one, the documents folder (home
// when there is none). A remembered folder that has gone is forgotten.
#include <QString>

namespace FileFolder {
QString Last();
// Remembers the folder of a file the user has just chosen to save or import.
void Remember(const QString& chosenFile);
}  // namespace FileFolder
