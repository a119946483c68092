#include "gridservices/TdbGridEhPrn.h"

#include "gridservices/CompanionAbi.h"
#include "gridservices/CompanionLibrary.h"

#include "db/TDataSet.h"
#include "win/Application.h"

void TdbGridEhPrn::Print() { run("DbGridEhPrnBySelf", Release::Yes); }

void TdbGridEhPrn::Preview() { run("DbGridEhPreview", Release::Yes); }

void TdbGridEhPrn::PrintBySelf() { run("DbGridEhPrnBySelf", Release::Yes); }

void TdbGridEhPrn::PreviewBySelf() { run("DbGridEhPreviewBySelf", Release::No); }

void TdbGridEhPrn::run(const char* exportName, Release release) {
    if (FLines.isEmpty())
        FLines.append(QString());
    if (!FDataSet || FDataSet->State() == TDataSetState::dsInactive)
        return;
    CompanionLibrary library(QStringLiteral("quillet.dll"));
    if (!library.Handle())
        return;
    // The clean-up runs whether the export returned or raised.
    const auto cleanUp = [&] {
        library.RestoreApplication();
        if (release == Release::No)
            library.Keep();
    };
    if (const auto print = library.Export<companion::GridPrintProc>(exportName)) {
        const QByteArray title = FTitle.toUtf8();
        try {
            print(Application(), &FGrid, FDataSet, FTitle.isEmpty() ? nullptr : title.constData(), &FLines,
                  FValue1, FValue2, FValue3, FValue4, FSwitch ? 1 : 0);
        } catch (...) {
            cleanUp();
            throw;
        }
    }
    cleanUp();
}
