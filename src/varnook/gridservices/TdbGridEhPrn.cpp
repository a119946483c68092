#include "gridservices/TdbGridEhPrn.h"

#include "companion/CompanionAbi.h"
#include "gridservices/CompanionLibrary.h"

#include "db/TDataSet.h"
#include "text/Exception.h"
#include "win/Application.h"

#include <exception>

namespace {

// A text of the module's own: a text the library built may point into the library.
QString ownText(const QString& text) { return QString(text.constData(), text.size()); }

// The error being handled, as an error of the module's own. The library's exception object,
// and the code that destroys it, may go with the library; a copy of a platform error keeps its
// class and message. Anything else the module cannot copy and passes on as it is.
std::exception_ptr ownCopy() {
    try {
        throw;
    } catch (const EDatabaseError& e) {
        return std::make_exception_ptr(EDatabaseError(ownText(e.Message)));
    } catch (const EInOutError& e) {
        return std::make_exception_ptr(EInOutError(ownText(e.Message)));
    } catch (const Exception& e) {
        return std::make_exception_ptr(Exception(ownText(e.Message)));
    } catch (const std::exception& e) {
        return std::make_exception_ptr(Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace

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
    std::exception_ptr failure;
    if (const auto print = library.Export<companion::GridPrintProc>(exportName)) {
        const QByteArray title = FTitle.toUtf8();
        try {
            print(Application(), &FGrid, FDataSet, FTitle.isEmpty() ? nullptr : title.constData(), &FLines, FValue1,
                  FValue2, FValue3, FValue4, FSwitch ? 1 : 0);
        } catch (...) {
            failure = ownCopy();
        }
    }
    // The clean-up runs whether the export returned or raised.
    library.RestoreApplication();
    if (release == Release::No)
        library.Keep();
    library.Release();
    if (failure)
        std::rethrow_exception(failure);
}
