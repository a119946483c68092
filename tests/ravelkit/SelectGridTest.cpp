// Pick-a-row against a real database on each backend, through the real library.
#include "RavelkitLibrary.h"
#include "dialogs/SelectGridDialog.h"
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "text/Exception.h"
#include "win/Application.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using SelectFn = const char* const*(TApplication*, const char*, const char*, const char*, intptr_t);

TEST(SelectSource, TakesPlainNamesOnly) {
    // Only the table and field names have to be plain; the condition after "where" passes into the
    // statement unchanged.
    const SelectSource s =
        SelectSource::Parse(QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')"),
                            QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"));
    // The fields are joined with commas and the rows are ordered by the first of them.
    EXPECT_EQ(s.Statement(), QStringLiteral("select HtCode,HtName from tHtContract where (HtStatus='0') or "
                                            "(HtStatus='1') or (HtStatus='2') order by HtCode"));
    // A field without a title of its own shows its field name, here ZyName.
    EXPECT_EQ(SelectSource::Parse("vBmRemark", "ZyCode|ZyName", "备注编码").Titles,
              (QStringList{"备注编码", "ZyName"}));
    // In turn: a second statement after the table, no table at all, SQL inside the field list, an
    // empty name between two bars, and a name with a dot. Each must be refused while parsing,
    // before a database is involved.
    for (const auto& [source, fields] :
         std::initializer_list<std::pair<const char*, const char*>>{{"tX; delete from tHtText", "A|B"},
                                                                    {"", "A"},
                                                                    {"tX", "A|B from tHtText --"},
                                                                    {"tX", "A||B"},
                                                                    {"t.X", "A"}})
        EXPECT_THROW(SelectSource::Parse(QString::fromUtf8(source), QString::fromUtf8(fields), {}), Exception)
            << source;
}

class SelectGridOnBackend : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // lines below would go on to use a database that is not there.
        if (IsSkipped())
            return;
        // The export takes no database argument, so the login block has to name the database it
        // reads.
        login_.Write(
            {QString(), Db().AliasName(), QStringLiteral("0001"), QStringLiteral("测试"), QStringLiteral("0001"), {}});
        // The doubled quote is SQL's escape for one quote, so row 03 reads O'Brien. The tests
        // below count on exactly these four rows.
        for (const char* row :
             {"('01','按时交货')", "('02','货到付款')", "('03','O''Brien 条款')", "('10','按季结算')"})
            Db().Exec(QStringLiteral("insert into tBmRemark(ZyCode,ZyName) values") + QString::fromUtf8(row));
    }
    LoginBlockFixture login_;
    RavelkitLibrary library_;
};

TEST_P(SelectGridOnBackend, SearchNarrowsTheRowsAndOkAnswersTheFirstField) {
    auto* select = library_.Get<SelectFn>("xtShowSelectGrid");
    ModalDriver driver;
    QStringList titles;
    // No row count is negative, so -1 shows that the handler never got as far as counting.
    int all = -1, narrowed = -1;
    // The handler runs while the select call below is waiting in its modal dialog, so the locals
    // it captures are still alive.
    driver.Expect("SelectGridDialog", [&](QWidget* dialog) {
        auto* view = dialog->findChild<QTableView*>(QStringLiteral("grdRows"));
        ASSERT_NE(view, nullptr);
        for (int c = 0; c < view->model()->columnCount(); ++c)
            titles << view->model()->headerData(c, Qt::Horizontal).toString();
        all = view->model()->rowCount();
        // Typed as an input method commits it (QTest can only press ASCII keys).
        dialog->findChild<QLineEdit*>(QStringLiteral("edtSearch"))->insert(QStringLiteral("付"));
        // Read straight after the insert, with no event loop in between: the search has to take
        // effect at once. Only row 02 contains the character.
        narrowed = view->model()->rowCount();
        dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    // The answer is "1", a bar, and the first field of the chosen row. With one row left after the
    // search, OK takes 02 without a click on it.
    EXPECT_EQ(Answer(select, Application(), "vBmRemark", "ZyCode|ZyName", "备注编码|备注名称", intptr_t(0)),
              QStringLiteral("1|02"));
    EXPECT_EQ(titles, (QStringList{"备注编码", "备注名称"}));
    EXPECT_EQ(all, 4);
    EXPECT_EQ(narrowed, 1);

    // A condition narrows the source; Down in the search box moves to the next row.
    driver.Expect("SelectGridDialog", [](QWidget* dialog) {
        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("edtSearch"));
        // The dialog starts on row 01, so one Down reaches 02. Focus stays in the search box,
        // where Return then accepts the row.
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Return);
    });
    // The codes compare as text, so the condition leaves 01, 02 and 03.
    EXPECT_EQ(Answer(select, Application(), "vBmRemark where ZyCode<'10'", "ZyCode|ZyName", "编码|名称", intptr_t(0)),
              QStringLiteral("1|02"));
    driver.Expect("SelectGridDialog",
                  [](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    // Cancelling answers "0" alone, with no bar and no field.
    EXPECT_EQ(Answer(select, Application(), "vBmRemark", "ZyCode|ZyName", "编码|名称", intptr_t(0)),
              QStringLiteral("0"));
    EXPECT_TRUE(driver.Done());
}

TEST_P(SelectGridOnBackend, BadSourcesAndFieldsAreToldClearly) {
    auto* select = library_.Get<SelectFn>("xtShowSelectGrid");
    MessageRecorder messages;
    // The name is plain, so it passes parsing and fails only when the database is asked. The
    // answer is the same "0" as for a cancel, and only the message tells them apart.
    EXPECT_EQ(Answer(select, Application(), "tNoSuchTable", "A|B", "编码|名称", intptr_t(0)), QStringLiteral("0"));
    EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("无法读取“tNoSuchTable”：")))
        << messages.Last().text.toStdString();
    // This one is stopped while parsing, so the message quotes the whole faulty field name and no
    // statement is sent.
    EXPECT_EQ(Answer(select, Application(), "vBmRemark", "ZyCode|ZyName;drop table tHtText", "a|b", intptr_t(0)),
              QStringLiteral("0"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("字段名“ZyName;drop table tHtText”不正确。"));
    // The count could not be read if the table had been dropped, and 0 is right because this
    // fixture puts no rows into it.
    EXPECT_EQ(Db().Column(QStringLiteral("select count(*) from tHtText")), QStringList{"0"});
    // One message for each of the two calls, so no fault is told twice.
    EXPECT_EQ(messages.Messages().size(), 2);
}

NV_INSTANTIATE_BACKENDS(SelectGridOnBackend);

}  // namespace
