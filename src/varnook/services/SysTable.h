#pragma once
// The suite's table of its applications: filled by the module's initialisation and
// released by its finalisation. The error log names an application by its caption here.
#include <QString>

#include <array>

struct TSys_Code_Name {
    QString SysCode;  // two letters; no two rows share a code, whatever the case
    QString SysName;  // caption of the application
    QString ExeName;
    QString MainFormClass;
};

inline constexpr int SysTableSize = 23;

// Sets the rows; does nothing while they are set. Run by the module's initialisation.
void FillSysTable();
// Releases the rows' texts; does nothing when they are not set.
void ReleaseSysTable();
// The rows, all empty before FillSysTable and after ReleaseSysTable.
const std::array<TSys_Code_Name, SysTableSize>& SysTable();

// The caption of the first row whose code equals Code ignoring case; empty when none does.
QString GetSysName(const QString& Code);
