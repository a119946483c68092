// A second user of the module, in a process of its own: attaches the module with the login
// block and the alias file of the environment it inherits, performs one operation through the
// module's windows and prints what its user saw.
//
//   reliab_peer scope-add HTCODE TYPEINDEX CODE REMARK
//   reliab_peer scope-edit HTCODE TYPE CODE NEWCODE REMARK
//   reliab_peer scope-delete HTCODE TYPE CODE
//   reliab_peer text-add CODE NAME CONTENT
//   reliab_peer text-delete CODE
//   reliab_peer log COUNT TAG
//   reliab_peer hold-lock WAITERS      (PostgreSQL: locks tHtManaItem against writers until
//                                       WAITERS other sessions wait for it)
//
// Output lines: "BOX<TAB>text" for each message box, "ROW<TAB>..." for the row the editor
// holds after OK, "OPEN" when the editor was still open after OK, "LOCKED" and "RELEASED",
// and "DONE" at the end. Exit code 0 when the operation ran to its end, 2 when the module
// could not be attached, 3 for bad arguments.
#include "db/DbDriver.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtManaItem.h"
#include "scope/HtSetManaItem.h"
#include "services/DbConnections.h"
#include "services/ModuleEntry.h"
#include "services/SysLog.h"
#include "templates/HtText.h"
#include "templates/HtTextSet.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"
#include "win/Application.h"
#include "win/Library.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void Say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs step once a modal widget of className is up.
void WhenModal(const char* className, std::function<void(QWidget*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, className, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(className))
            return;
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
}

void Enter(TDBEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
    box->UpdateRecord();
}

QString Field(const char* name) { return frmHtManaItem->qryManaItem->FieldByName(QLatin1String(name)).AsString(); }

// Clicks OK and tells what the editor holds afterwards.
void OkAndReport(TfrmHtSetManaItem& dialog) {
    dialog.btnOk->click();
    Say(QStringLiteral("ROW\t%1/%2/%3/%4").arg(Field("HtCode"), Field("ManaType"), Field("ManaCode"), Field("Remark")));
    if (!dialog.CloseAsked() && dialog.isVisible())
        Say(QStringLiteral("OPEN"));
    if (!dialog.CloseAsked())
        dialog.Close();
}

bool LocateItem(const QString& htCode, const QString& type, const QString& code) {
    frmHtManaItem->ActRefresh->trigger();
    return frmHtManaItem->qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"),
                                              QStringList{htCode, type, code}, {});
}

int ScopeOperation(TApplication* host, const QStringList& args) {
    OpenScopeWindow(host, nullptr);
    const QString op = args[0];
    if (op == QLatin1String("scope-add") && args.size() == 5) {
        WhenModal("TfrmHtSetManaItem", [&](QWidget* widget) {
            auto& dialog = *static_cast<TfrmHtSetManaItem*>(widget);
            Enter(dialog.dedtHtCode, args[1]);
            dialog.cboManaType->setCurrentIndex(args[2].toInt());
            emit dialog.cboManaType->activated(args[2].toInt());
            Enter(dialog.dedtCode, args[3]);
            Enter(dialog.dedtRemark, args[4]);
            OkAndReport(dialog);
        });
        frmHtManaItem->actAdd->trigger();
    } else if (op == QLatin1String("scope-edit") && args.size() == 6) {
        if (!LocateItem(args[1], args[2], args[3]))
            Say(QStringLiteral("NOTFOUND"));
        WhenModal("TfrmHtSetManaItem", [&](QWidget* widget) {
            auto& dialog = *static_cast<TfrmHtSetManaItem*>(widget);
            Enter(dialog.dedtCode, args[4]);
            Enter(dialog.dedtRemark, args[5]);
            OkAndReport(dialog);
        });
        frmHtManaItem->actEdit->trigger();
    } else if (op == QLatin1String("scope-delete") && args.size() == 4) {
        if (!LocateItem(args[1], args[2], args[3]))
            Say(QStringLiteral("NOTFOUND"));
        frmHtManaItem->actDelete->trigger();
    } else {
        return 3;
    }
    frmHtManaItem->Close();
    return 0;
}

int TemplateOperation(TApplication* host, const QStringList& args) {
    if (args[0] == QLatin1String("text-add") && args.size() == 4) {
        auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
        frmHtTextSet = editor;
        editor->FOpenMode = TfrmHtTextSet::AddOpen;
        editor->Show();
        editor->edtTxtCode->SetText(args[1]);
        editor->edtTxtCode->OnExit(editor->edtTxtCode);
        editor->edtTxtName->SetText(args[2]);
        editor->memTxtContent->SetText(args[3]);
        editor->bbtnOk->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmHtTextSet) {
            Say(QStringLiteral("OPEN"));
            frmHtTextSet->Free();
        }
        return 0;
    }
    if (args[0] == QLatin1String("text-delete") && args.size() == 2) {
        TfrmHtText* window = OpenTemplateWindow(host, nullptr);
        window->Show();
        if (!window->qryHtText->Locate(QStringLiteral("TxtCode"), args[1], {}))
            Say(QStringLiteral("NOTFOUND"));
        window->actDelete->trigger();
        window->Close();
        return 0;
    }
    return 3;
}

int LogRows(const QStringList& args) {
    if (args.size() != 3)
        return 3;
    const int count = args[1].toInt();
    for (int i = 0; i < count; ++i)
        LogOperation(QStringLiteral("HT"), QStringLiteral("reliab_peer"), args[2] + QString::number(i));
    return 0;
}

// Waits, on a connection of its own, until waiters other sessions wait for a lock, for at
// most fifty seconds.
int HoldLock(const QStringList& args) {
    if (args.size() != 2)
        return 3;
    DbDriver& driver = dbMain()->Driver();
    driver.Execute(QStringLiteral("begin"), {});
    driver.Execute(QStringLiteral("lock table thtmanaitem in exclusive mode"), {});
    Say(QStringLiteral("LOCKED"));
    const QDeadlineTimer deadline(50000);
    while (!deadline.hasExpired()) {
        const auto waiting = driver.Select(
            QStringLiteral("select count(*) from pg_locks where not granted and relation = 'thtmanaitem'::regclass"
                           " and database = (select oid from pg_database where datname = current_database())"),
            {});
        if (waiting->RowCount() > 0 && waiting->Text(0, 0).toInt() >= args[1].toInt())
            break;
        QThread::msleep(5);
    }
    driver.Execute(QStringLiteral("commit"), {});
    Say(QStringLiteral("RELEASED"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return 3;

    TApplication app;
    app.Title = QStringLiteral("Nivoral商业信息管理系统");
    SetApplication(&app);
    const char* why = nullptr;
    if (ModuleEntry(DLL_PROCESS_ATTACH, &why) != 1) {
        Say(QStringLiteral("ATTACH\t") + QString::fromUtf8(why ? why : ""));
        return 2;
    }

    QMainWindow frame;
    frame.setCentralWidget(new QMdiArea);
    frame.show();
    TApplication host;
    host.Title = app.Title;
    host.SetMainForm(&frame);
    const auto recorder = [](const QString& text, const QString&, int flags) {
        Say(QStringLiteral("BOX\t") + text);
        return (flags & mb::YESNO) ? mb::IDYES : mb::IDOK;
    };
    host.SetMessagePresenter(recorder);
    app.SetMessagePresenter(recorder);

    int code = 3;
    try {
        const QString op = args[0];
        if (op.startsWith(QLatin1String("scope-")))
            code = ScopeOperation(&host, args);
        else if (op.startsWith(QLatin1String("text-")))
            code = TemplateOperation(&host, args);
        else if (op == QLatin1String("log"))
            code = LogRows(args);
        else if (op == QLatin1String("hold-lock"))
            code = HoldLock(args);
    } catch (const Exception& e) {
        Say(QStringLiteral("ERROR\t") + e.Message);
        code = 1;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetApplication(&app);
    ModuleEntry(DLL_PROCESS_DETACH, nullptr);
    DestroyDbConnections();
    if (code == 0)
        Say(QStringLiteral("DONE"));
    return code;
}
