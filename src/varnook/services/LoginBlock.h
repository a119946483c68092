#pragma once
// The login block the host leaves in the named section "kelVirual". The module maps it
// while it initialises and reads each field at the moment of use, so a value the host
// changes is seen by the next reader. Nothing is copied and nothing is locked.
#include <QString>

// Opens the section, else creates a zero-filled one (then StatusWord is set to 0), and
// maps it. A section in a runtime directory others may reach, a link, or a file that is not
// the user's own with no permission for others is not opened. Raises Exception "Error
// creating or open memory mapped file" or "Error Mapping the memory file". Once open, a repeated
// call does nothing and answers true.
bool OpenLoginBlock();
// Unmaps the view and closes the section; errors are ignored. Does nothing when the
// block is not open, so it runs once per OpenLoginBlock.
void CloseLoginBlock();
// Removes the zero-filled section OpenLoginBlock created, for an attach that is refused.
void RemoveCreatedLoginBlock();

// The mapped block, or nullptr while it is not open.
char* LoginBlock();
// True when OpenLoginBlock created the section itself.
bool LoginBlockCreated();

// The fields, each trimmed of characters with a code of 32 or below on both ends;
// empty while the block is not open.
QString DbPassword();
QString DbAlias();
QString OperatorCode();
QString OperatorName();
QString RightsUserCode();
QString InputMethodName();
