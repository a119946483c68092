/*
 * Builds the world a scope test runs in and takes it down again. SetUp works in order of need: the
 * rows, the login block, the module attached to it, then a host application over an MDI frame with
 * the message recorder on it. TearDown closes a window left open and undoes those steps from the
 * other end. Between them the tests drive the window and its modal editor through the helpers, and
 * compare the listed rows with the stored ones. The window is reached through the global
 * frmHtManaItem, and the close procedure reports through two static members.
 */
#include "ScopeFixture.h"

#include "testkit/ModalDriver.h"

#include "db/TQuery.h"
#include "services/DbConnections.h"
#include "services/ModuleEntry.h"
#include "vcl/TAction.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "win/Library.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>

int ScopeTest::closeCalls = 0;
bool ScopeTest::clearedBeforeClose = false;

namespace {

// A plain function has no fixture to write to, so the results go into static members, which SetUp
// resets for each test. The pointer is sampled during the call, because later it would be null in
// either case.
void ScopeClosed() {
    ++ScopeTest::closeCalls;
    ScopeTest::clearedBeforeClose = frmHtManaItem.isNull();
}

}  // namespace

void ScopeTest::SetUp() {
    BackendTest::SetUp();
    // Google Test still runs TearDown after a skipped or failed SetUp. Returning here leaves
    // attached_ false and the pointers empty, which its checks rely on.
    if (IsSkipped() || HasFatalFailure())
        return;
    closeCalls = 0;
    clearedBeforeClose = false;
    Seed();
    block_.emplace();
    // The user code u1 matches the tXtRightDept row in Seed, which gives that user department 01.
    block_->Write({Db().Password(), Db().AliasName(), QStringLiteral("0012"), QStringLiteral("张三"),
                   QStringLiteral("u1"), QStringLiteral("中文 (简体) - 微软拼音")});
    const char* why = nullptr;
    ASSERT_EQ(ModuleEntry(DLL_PROCESS_ATTACH, &why), 1) << (why ? why : "");
    // Reached only when the attach returned 1, since the assertion leaves SetUp otherwise;
    // TearDown therefore never detaches a failed attach.
    attached_ = true;
    // Saved before the host exists, so that TearDown can put it back once the host is gone.
    previous_ = Application();
    frame_.setCentralWidget(new QMdiArea);
    frame_.resize(1000, 640);
    frame_.show();
    host_ = std::make_unique<TApplication>();
    host_->Title = QStringLiteral("Nivoral商业信息管理系统");
    host_->SetMainForm(&frame_);
    boxes_.emplace(host_.get());
}

void ScopeTest::TearDown() {
    if (frmHtManaItem)
        frmHtManaItem->Close();
    // No event loop runs here, so objects waiting on deleteLater go only when these events are
    // sent. The second call below catches what the host's own destruction posts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    boxes_.reset();
    host_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (previous_)
        SetApplication(previous_);
    if (attached_) {
        ModuleEntry(DLL_PROCESS_DETACH, nullptr);
        DestroyDbConnections();
    }
    block_.reset();
    BackendTest::TearDown();
}

void ScopeTest::Seed() {
    // Some rows are dangling on purpose of the data: HT0006 names supplier S999 and a scope row
    // names contract HT0099, neither of which is inserted. K01 is both a class and a brand.
    const char* statements[] = {
        "insert into tHtSupplier (SupCode, SupName) values ('S001', '供应商甲')",
        "insert into tHtSupplier (SupCode, SupName) values ('S002', '供应商乙')",
        "insert into tBmDept (DepCode, DepName) values ('01', '百货部')",
        "insert into tBmDept (DepCode, DepName) values ('0101', '化妆品柜')",
        "insert into tBmDept (DepCode, DepName) values ('02', '食品部')",
        "insert into tXtRightDept (UserCode, DepCode) values ('u1', '01')",
        "insert into tBmClass (ClsCode, ClsName) values ('K01', '针织类')",
        "insert into tBmBrand (BrandCode, BrandName) values ('K01', '针织品牌')",
        "insert into tBmBrand (BrandCode, BrandName) values ('B01', '名牌')",
        "insert into tXtPlu (PluCode, PluName) values ('P001', '牙膏')",
        "insert into tXtPlu (PluCode, PluName) values ('P002', '牙刷')",
        // HtCode, HtName, DepCode, HtStatus, SupCode, JyMode, JsCode
        "insert into tHtContract values ('HT0001', '百货合同', '0101', '1', 'S001', '0', '22')",
        "insert into tHtContract values ('HT0002', '食品合同', '01', '0', 'S002', '1', '03')",
        "insert into tHtContract values ('HT0003', '解除的合同', '01', '3', 'S001', '2', '05')",
        "insert into tHtContract values ('HT0004', '终止的合同', '01', '4', 'S001', '0', '00')",
        "insert into tHtContract values ('HT0005', '注销的合同', '01', '5', 'S001', '0', '00')",
        "insert into tHtContract values ('HT0006', '无供应商', '01', '0', 'S999', '0', '00')",
        "insert into tHtContract values ('HT0007', '食品部合同', '02', '0', 'S002', '0', '01')",
        "insert into tHtContract values ('HT0008', '食品部解除', '02', '3', 'S002', '0', '01')",
        "insert into tHtManaItem values ('0', 'HT0001', '01', '百货')",
        "insert into tHtManaItem values ('1', 'HT0001', 'K01', null)",
        "insert into tHtManaItem values ('2', 'HT0001', 'B01', null)",
        "insert into tHtManaItem values ('3', 'HT0002', 'P001', null)",
        "insert into tHtManaItem values ('7', 'HT0003', 'P002', null)",
        "insert into tHtManaItem values ('0', 'HT0099', '01', '合同已不存在')",
    };
    for (const char* statement : statements)
        Db().Exec(QString::fromUtf8(statement));
}

TfrmHtManaItem& ScopeTest::OpenWindow() {
    TfrmHtManaItem* window = OpenScopeWindow(host_.get(), &ScopeClosed);
    EXPECT_EQ(frmHtManaItem, window);
    return *window;
}

void ScopeTest::WithEditor(TAction* action, const std::function<void(TfrmHtSetManaItem&)>& step) {
    ModalDriver driver;
    bool ran = false;
    // Registered before the trigger, which returns only after the modal run; the captured locals
    // therefore outlive the callback.
    driver.Expect("TfrmHtSetManaItem", [&](QWidget* widget) {
        ran = true;
        auto& dialog = *static_cast<TfrmHtSetManaItem*>(widget);
        EXPECT_EQ(&dialog, frmHtSetManaItem.data());
        step(dialog);
        // A step that did not end the editor would keep the modal run, and so the trigger, from
        // returning.
        if (!dialog.CloseAsked() && dialog.isVisible()) {
            ADD_FAILURE() << "the editor was left open";
            dialog.Close();
        }
    });
    action->trigger();
    EXPECT_TRUE(ran) << "the editor did not open";
    EXPECT_TRUE(frmHtSetManaItem.isNull()) << "the editor is freed after its run";
}

void ScopeTest::Enter(TDBEdit* box, const QString& text) {
    box->setText(text);
    // Qt emits textEdited for typing but not for setText, so it is sent by hand.
    emit box->textEdited(text);
    box->UpdateRecord();
}

void ScopeTest::Choose(TComboBox* box, int index) {
    box->setCurrentIndex(index);
    // Setting the index in code does not emit activated; the index goes first so that a handler
    // sees the new choice.
    emit box->activated(index);
}

// Needs an open window, as the global pointer is dereferenced unchecked.
QStringList ScopeTest::ListedKeys() const { return ListedKeys(*frmHtManaItem); }

QStringList ScopeTest::ListedKeys(const TfrmHtManaItem& window) {
    QStringList keys;
    TQuery* rows = window.qryManaItem;
    // A query that is not open gives an empty list, the same as one without rows.
    if (!rows->Active())
        return keys;
    const int ht = rows->FieldByName(QStringLiteral("HtCode")).Index();
    const int type = rows->FieldByName(QStringLiteral("ManaType")).Index();
    const int code = rows->FieldByName(QStringLiteral("ManaCode")).Index();
    for (int row = 0; row < rows->RecordCount(); ++row)
        keys << rows->DisplayText(row, ht) + QLatin1Char('/') + rows->DisplayText(row, type) + QLatin1Char('/')
                    + rows->DisplayText(row, code);
    return keys;
}

QStringList ScopeTest::StoredKeys() {
    // rtrim drops the padding of fixed-width columns, so a seeded row reads "HT0001/1/K01".
    // Sorting is done on the Qt side, which keeps the order independent of the backend's
    // collation.
    QStringList keys = Db().Column(
        QStringLiteral("select rtrim(HtCode) + '/' + rtrim(ManaType) + '/' + rtrim(ManaCode) from tHtManaItem"));
    keys.sort();
    return keys;
}
