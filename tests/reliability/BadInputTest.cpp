// Quotes, percent signs, underscores, backslashes, statement text, long text and mixed
// Chinese and Latin in everything a user types: stored and found exactly, and never
// changing what a statement does.
#include "ReliabilityFixture.h"
#include "StandinScript.h"

#include "db/TQuery.h"
#include "templates/HtTextSet.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Each value mixes a quote, both LIKE wildcards and a backslash with Chinese text. The doubled
// backslash is C++ escaping only, so this code has six characters.
const QString Contract = QStringLiteral("H'%_\\合");
const QString Dept = QStringLiteral("D'%_\\部");
const QString DeptName = QStringLiteral("部门'%_\\\"名");
// Pasted into a statement without doubling, the quote would end the literal early and leave the
// rest to be read as SQL.
const QString Remark = QStringLiteral("备注'%_\\\"; drop table tHtManaItem; --");

// A literal of the suite's dialect, quoted as the companion dialogs quote values.
QString Quoted(const QString& value) {
    // Only quotes are doubled; backslashes and wildcards stay as they are. Dept, for example,
    // turns into 'D''%_\部'.
    QString text = value;
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Adds awkward rows to those of the base fixture. Each test then starts with seven stored scope
// items, a number the checks below rely on.
class BadInputTest : public ReliabilityTest {
protected:
    void SetUp() override {
        ReliabilityTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        StandinScript::Reset();
        Insert(QStringLiteral("insert into tHtContract values (:a, :b, '01', '0', 'S001', '0', '22')"),
               {Contract, QStringLiteral("合同'%_\\名")});
        Insert(QStringLiteral("insert into tBmDept (DepCode, DepName) values (:a, :b)"), {Dept, DeptName});
        // Look-alikes that a pattern or a stray quote would find as well.
        Insert(QStringLiteral("insert into tBmDept (DepCode, DepName) values (:a, :b)"),
               {QStringLiteral("DX%_\\部"), QStringLiteral("别的")});
        // This item shares the contract and type 0 with the one the first test adds, so the code
        // alone tells the two apart.
        Insert(QStringLiteral("insert into tHtManaItem values ('0', :a, :b, null)"),
               {Contract, QStringLiteral("DX%_\\部")});
    }

    // Needs a statement with the parameters :a and :b and a list of at least two values, bound in
    // that order. Binding keeps the awkward characters out of the SQL text, so the setup does not
    // depend on the quoting under test.
    void Insert(const QString& sql, const QStringList& values) {
        TQuery query;
        query.SetDatabaseName(Db().AliasName());
        query.SQL() << sql;
        query.ParamByName(QStringLiteral("a")).SetAsString(values[0]);
        query.ParamByName(QStringLiteral("b")).SetAsString(values[1]);
        query.ExecSQL();
    }

    // Reads from the row the list's cursor is on, through the global window pointer. A window must
    // be open, and the result changes with each query, filter or locate.
    QString Current(const char* field) {
        return frmHtManaItem->qryManaItem->FieldByName(QLatin1String(field)).AsString();
    }
};

TEST_P(BadInputTest, ScopeItemsAreCheckedStoredListedQueriedFilteredAndLocatedExactly) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, Contract);
        EXPECT_EQ(dialog.dedtHtName->Text(), QStringLiteral("合同'%_\\名")) << "the contract check found it";
        Choose(dialog.cboManaType, 0);
        Enter(dialog.dedtCode, Dept);
        EXPECT_EQ(dialog.dedtName->Text(), DeptName) << "the code check found it, not its look-alike";
        Enter(dialog.dedtRemark, Remark);
        // OK saves but leaves the editor open for another item, so the callback has to close it
        // itself.
        dialog.btnOk->click();
        dialog.btnClose->click();
    });
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('|')).toStdString();
    // Seven items from the setup and the one just added.
    EXPECT_EQ(StoredKeys().size(), 8) << "the remark's statement text ran nowhere";
    // The row is read back through a query of its own with bound values, so the check depends
    // neither on the window's list nor on its quoting.
    TQuery stored;
    stored.SetDatabaseName(Db().AliasName());
    stored.SQL() << QStringLiteral("select Remark from tHtManaItem where HtCode=:a and ManaCode=:b");
    stored.ParamByName(QStringLiteral("a")).SetAsString(Contract);
    stored.ParamByName(QStringLiteral("b")).SetAsString(Dept);
    stored.Open();
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.Fields(0).AsString(), Remark);

    // A query condition with the value, as the query dialog quotes it.
    StandinScript::SetAnswer(QStringLiteral("xtShowQry"),
                             QStringLiteral("1|(H.ManaCode = %1)|编码 = x").arg(Quoted(Dept)));
    // Enabling the action first makes the trigger independent of the state the window gave it.
    window.actQuery->SetEnabled(true);
    window.actQuery->trigger();
    ASSERT_EQ(ListedKeys(), QStringList{Contract + QStringLiteral("/0/") + Dept});
    EXPECT_EQ(Current("ManaName"), DeptName);
    EXPECT_EQ(Current("Remark"), Remark);

    // The whole list again, then a filter and a locate on the values.
    window.FCondition.clear();
    // The condition is kept in FCondition between refreshes, so the refresh brings back the whole
    // list only because it was cleared first.
    window.ActRefresh->trigger();
    // Even without a condition the list shows one row fewer than the eight that are stored.
    ASSERT_EQ(ListedKeys().size(), 7);
    // There is a single arg call, so the percent sign inside the inserted remark is not scanned
    // for a further place marker.
    StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QStringLiteral("1|(Remark = %1)").arg(Quoted(Remark)));
    window.actFilt->SetEnabled(true);
    window.actFilt->trigger();
    EXPECT_EQ(ListedKeys(), QStringList{Contract + QStringLiteral("/0/") + Dept});
    // An answer with nothing after the bar removes the filter, which the return to seven rows
    // confirms.
    StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QStringLiteral("1|"));
    window.actFilt->trigger();
    ASSERT_EQ(ListedKeys().size(), 7);
    // The cursor is first put on another row. If it already stood on the wanted one, a locate that
    // did nothing would pass.
    window.qryManaItem->Last();
    ASSERT_NE(Current("ManaCode"), Dept);
    // The value goes in without quotes here, unlike in the query and filter answers, because it is
    // a plain field value and not part of an SQL condition.
    StandinScript::SetAnswer(QStringLiteral("xtShowLocate"), QStringLiteral("1|ManaCode|%1|0|0").arg(Dept));
    window.actFind->SetEnabled(true);
    window.actFind->trigger();
    EXPECT_EQ(Current("ManaCode"), Dept);
    EXPECT_EQ(Current("HtCode"), Contract);
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(BadInputTest, TemplatesWithAwkwardCodesNamesAndLongMixedTextsAreStoredExactly) {
    OpenWindow();  // the host's application becomes current, and with it the recorder
    const QString code = QStringLiteral("'%_\\");
    const QString name = QStringLiteral("名'%_\\\"称");
    // Each of the 3000 repeats ends in CR LF and holds a quote followed by a delete statement, so
    // one value tests length, line ends and quoting together.
    const QString content =
        QStringLiteral("第一条 甲方'乙方' 100%_完成 C:\\合同\\ \"引号\" '; delete from tHtText; --\r\n").repeated(3000);
    auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
    // The global pointer is set by hand, as the test creates the editor itself. It turns null when
    // the editor is destroyed, which is how the test later tells a closed editor from an open one.
    frmHtTextSet = editor;
    editor->FOpenMode = TfrmHtTextSet::AddOpen;
    editor->Show();
    editor->edtTxtCode->SetText(code);
    // Setting the text does not leave the field, so the exit handler is called directly. The
    // duplicate test of the code runs there.
    editor->edtTxtCode->OnExit(editor->edtTxtCode);
    editor->edtTxtName->SetText(name);
    editor->memTxtContent->SetText(content);
    editor->bbtnOk->click();
    // A saved editor is destroyed through a deferred delete. No event loop runs here, so the
    // posted events must be sent before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmHtTextSet.isNull());
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("新增成功！")});

    EXPECT_EQ(Templates(), (QStringList{code + u'|' + name, QStringLiteral("T1|购销合同")}));
    TQuery stored;
    stored.SetDatabaseName(Db().AliasName());
    stored.SQL() << QStringLiteral("select TxtContent from tHtText where TxtCode=:c");
    stored.ParamByName(QStringLiteral("c")).SetAsString(code);
    stored.Open();
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.Fields(0).AsString(), content);

    // The same code again is a duplicate, not a pattern that also matches "T1".
    Boxes().Clear();
    editor = TForm::Create<TfrmHtTextSet>(nullptr);
    frmHtTextSet = editor;
    editor->FOpenMode = TfrmHtTextSet::AddOpen;
    editor->Show();
    editor->edtTxtCode->SetText(QStringLiteral("_1"));
    editor->edtTxtCode->OnExit(editor->edtTxtCode);
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << "\"_1\" is no wildcard for \"T1\"";
    // The same editor is used again: leaving the field a second time tests the code that the first
    // half of the test stored.
    editor->edtTxtCode->SetText(code);
    editor->edtTxtCode->OnExit(editor->edtTxtCode);
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("文本编码重复！")});
    editor->Free();
}

// A NUL typed or pasted: PostgreSQL would keep a text only up to it and SQLite would keep it
// whole, so on both it is refused before it reaches the database, the window says what failed
// and the log row says why. (The grid dialogs refuse one in a condition themselves.)
const QString NulRefusal = QStringLiteral("输入的内容含有空字符（代码为 0 的字符），数据库不能接受这样的内容。");

// The text goes on after the NUL: "T" and "9" give a string of three characters, not one that ends
// after the first.
QString WithNul(const QString& before, const QString& after) { return before + QChar(u'\0') + after; }

TEST_P(BadInputTest, ANulInATemplateIsRefusedAndNothingIsWritten) {
    OpenWindow();
    // Each case puts the NUL into one field only. The code case expects two messages, because
    // leaving the code field already queries the database with it, while name and content get
    // there only at OK.
    const struct {
        const char* field;
        QString code, name, content;
        QStringList boxes;
    } cases[] = {
        {"content",
         QStringLiteral("T7"),
         QStringLiteral("名称"),
         WithNul(QStringLiteral("c"), QStringLiteral("ontent")),
         {QStringLiteral("新增合同范例失败！")}},
        {"name",
         QStringLiteral("T8"),
         WithNul(QStringLiteral("名"), QStringLiteral("称")),
         QStringLiteral("正文"),
         {QStringLiteral("新增合同范例失败！")}},
        {"code",
         WithNul(QStringLiteral("T"), QStringLiteral("9")),
         QStringLiteral("名称"),
         QStringLiteral("正文"),
         {NulRefusal, QStringLiteral("新增合同范例失败！")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Boxes().Clear();
        auto* editor = TForm::Create<TfrmHtTextSet>(nullptr);
        frmHtTextSet = editor;
        editor->FOpenMode = TfrmHtTextSet::AddOpen;
        editor->Show();
        editor->edtTxtCode->SetText(c.code);
        editor->edtTxtCode->OnExit(editor->edtTxtCode);
        editor->edtTxtName->SetText(c.name);
        editor->memTxtContent->SetText(c.content);
        // Where the content has a NUL, the memo must still hold it after SetText; otherwise the
        // case would save ordinary text and test nothing.
        ASSERT_TRUE(editor->memTxtContent->Text().contains(QChar(u'\0')) || c.content.indexOf(QChar(u'\0')) < 0);
        editor->bbtnOk->click();
        // Sending the deferred deletes first means that an editor which wrongly closed is really
        // gone when the pointer is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Boxes().Texts(), c.boxes);
        ASSERT_FALSE(frmHtTextSet.isNull()) << "the editor stays open with what was typed";
        EXPECT_EQ(LogRows().back(), QStringLiteral("E|新增合同范例|") + NulRefusal);
        // The refused editor is still open, so it is destroyed here before the next case puts a
        // new one into the global pointer.
        frmHtTextSet->Free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("T1|购销合同")});
}

TEST_P(BadInputTest, ANulInAScopeItemIsRefusedAndNothingIsWritten) {
    TfrmHtManaItem& window = OpenWindow();
    const QStringList stored = StoredKeys();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, Contract);
        Choose(dialog.cboManaType, 0);
        Enter(dialog.dedtCode, Dept);
        Enter(dialog.dedtRemark, WithNul(QStringLiteral("备"), QStringLiteral("注")));
        // Clearing after the typing leaves only what OK itself shows to be compared.
        Boxes().Clear();
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Texts(), QStringList{NulRefusal});
        EXPECT_TRUE(dialog.isVisible());
        // Closing drops the refused row, so the stored keys must equal the snapshot taken before
        // the editor opened.
        dialog.btnClose->click();
    });
    EXPECT_EQ(StoredKeys(), stored);
}

// Answers of the grid-dialog library that break its rules are taken as the bridge reads
// them: nothing crashes and the list keeps its rows.
TEST_P(BadInputTest, MalformedCompanionAnswersChangeNothingTheyShouldNot) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const QStringList listed = ListedKeys();
    // 1 << 20 repeats make a text of 1,048,576 characters.
    const QString huge = QStringLiteral("码").repeated(1 << 20);
    // The answers cover missing parts, surplus separators, an unknown field, unbalanced and very
    // deep parentheses, and a huge text without any separator.
    const struct {
        const char* exportName;
        QString answer;
    } answers[] = {
        {"xtShowLocate", QStringLiteral("1")},
        {"xtShowLocate", QStringLiteral("1|ManaCode")},
        {"xtShowLocate", QStringLiteral("1|ManaCode|") + huge + QStringLiteral("|0|0")},
        {"xtShowLocate", QStringLiteral("||||||")},
        {"xtShowLocate", QStringLiteral("1|NoSuchField|x|0|0")},
        {"xtShowFilter", QStringLiteral("1|(Remark = 'x'")},
        {"xtShowFilter", QStringLiteral("1|||")},
        {"xtShowFilter", QStringLiteral("1|") + QString(5000, u'(')},
        {"xtShowFilter", huge},
        {"xtShowSort", QStringLiteral("|")},
        {"xtShowQry", QStringLiteral("|||")},
        {"xtShowQry", QStringLiteral("1")},
        {"xtShowQry", QStringLiteral("1|") + QString(5000, u'(') + QStringLiteral("1=1")},
    };
    for (TAction* action : {window.actFind, window.actFilt, window.actSort, window.actQuery})
        action->SetEnabled(true);
    for (const auto& a : answers) {
        // Only the first 40 characters of an answer go into the trace, so the huge ones do not
        // flood a failure report.
        SCOPED_TRACE(std::string(a.exportName) + ": " + a.answer.left(40).toStdString());
        StandinScript::SetAnswer(QLatin1String(a.exportName), a.answer);
        const QString name = QLatin1String(a.exportName);
        // Picks the command that asks for the given export. Names other than the first three fall
        // through to the query, so a case for a new export needs a branch here.
        TAction* action = name == QLatin1String("xtShowLocate")   ? window.actFind
                          : name == QLatin1String("xtShowFilter") ? window.actFilt
                          : name == QLatin1String("xtShowSort")   ? window.actSort
                                                                  : window.actQuery;
        action->trigger();
        // Undoes whatever the bad answer left behind: an empty filter first, then no condition and
        // no order, then a refresh. Each case thus starts from the whole list.
        StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QStringLiteral("1|"));
        window.actFilt->trigger();
        window.FCondition.clear();
        window.FOrderBy.clear();
        window.ActRefresh->trigger();
        // Both lists are sorted because only the set of rows matters; a refresh without an order
        // may return them in another sequence.
        QStringList now = ListedKeys();
        QStringList before = listed;
        now.sort();
        before.sort();
        EXPECT_EQ(now, before);
    }
    EXPECT_EQ(StoredKeys().size(), 7);
}

NV_INSTANTIATE_BACKENDS(BadInputTest);

}  // namespace
