#pragma once
// Print preview and printing of a grid through the suite's printing companion
// "quillet.dll". The caller creates an object, sets FDataSet, FGrid and FTitle, runs one
// operation and frees the object, also when the operation raises. Each operation loads the
// library, calls one export with the object's settings, lets the library restore its
// application and releases it again; PreviewBySelf leaves the library loaded for good.
// A closed dataset or a library that cannot be loaded makes an operation do nothing; what
// the library raises reaches the caller after the library has been released.
#include <QString>
#include <QStringList>
#include <cstdint>

class TDataSet;
class TDBGridEh;

class TdbGridEhPrn {
public:
    TdbGridEhPrn() = default;
    virtual ~TdbGridEhPrn() = default;
    TdbGridEhPrn(const TdbGridEhPrn&) = delete;
    TdbGridEhPrn& operator=(const TdbGridEhPrn&) = delete;

    virtual void Print();          // "DbGridEhPrnBySelf"
    virtual void Preview();        // "DbGridEhPreview"
    virtual void PrintBySelf();    // "DbGridEhPrnBySelf"
    virtual void PreviewBySelf();  // "DbGridEhPreviewBySelf"; the library stays loaded

    TDataSet* FDataSet = nullptr;  // not owned
    TDBGridEh* FGrid = nullptr;    // not owned; the library reads it through this field
    QString FTitle;
    QStringList FLines;  // gains one empty line when empty: the library always gets a line
    std::int32_t FValue1 = 5;
    std::int32_t FValue2 = 5;
    std::int32_t FValue3 = 5;
    std::int32_t FValue4 = 5;
    bool FSwitch = true;

private:
    enum class Release { Yes, No };
    void run(const char* exportName, Release release);
};
