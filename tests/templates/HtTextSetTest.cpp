// The template editor on its own, shown as a plain window, driven by keys and clicks.
#include "TemplatesFixture.h"
#include "testkit/DeferredDeletes.h"

#include "StandinScript.h"

#include "db/TQuery.h"
#include "templates/HtTextSet.h"
#include "vcl/TBitBtn.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"
#include "win/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives one editor at a time through real key and mouse events, then compares the message boxes,
// the stored templates and the log rows. Open fills the shared editor pointer, the helpers send
// input to its controls, and Closed tells whether it has gone. A reference returned by Open
// dangles once Closed has answered true or the editor was freed.
class HtTextSetTest : public TemplatesTest {
protected:
    void TearDown() override {
        // An editor that closed itself has already cleared this pointer, so just those a test left
        // open are freed here, before the base fixture takes its own things down.
        if (editor)
            editor->Free();
        TemplatesTest::TearDown();
    }

    // A new editor in the mode, prepared as the list prepares it, shown and active.
    TfrmHtTextSet& Open(const QString& mode, const QStringList& row = {}) {
        // The global reference is set too, because closing is expected to empty it and a test
        // looks at that.
        editor = TForm::Create<TfrmHtTextSet>(nullptr);
        frmHtTextSet = editor;
        // The mode and the texts go in before Show. The add-mode test passes old texts here and
        // finds them gone after Open, so the form's own preparation must come after these calls.
        editor->FOpenMode = mode;
        // The order is code, name, remark, content. A list of any other length, such as the empty
        // default, leaves the controls as they were created.
        if (row.size() == 4) {
            editor->edtTxtCode->SetText(row[0]);
            editor->edtTxtName->SetText(row[1]);
            editor->edtZyName->SetText(row[2]);
            editor->memTxtContent->SetText(row[3]);
        }
        editor->Show();
        QApplication::setActiveWindow(editor);
        // Focus checks depend on the window being active. EXPECT is used since ASSERT returns
        // without a value and cannot stand in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return *editor;
    }
    // Whether the editor went (closed windows free themselves).
    bool Closed() {
        // A closed form is deleted later, not at once. Without running the pending deletes first,
        // the pointer would still be set and the editor would look open.
        RunDeferredDeletes();
        return editor.isNull();
    }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Key by key, Chinese characters included, as typed through an input method.
    static void Keys(QWidget* w, const QString& text) {
        // Chinese characters have no key code of their own, so each one travels as the event's
        // text under Key_unknown. Sending them singly lets a length limit act on every character.
        // The events go straight to the widget, and the focus does not move.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Moving the focus first means the widget that had it gets its focus-out event, so whatever
    // the form does on leaving an input runs before the text arrives.
    static void Type(QWidget* w, const QString& text) {
        w->setFocus();
        Keys(w, text);
    }
    // The key goes to whatever holds the focus at that moment, so repeated calls walk along the
    // tab order.
    static void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    // Turns null by itself when the editor is deleted, which Closed and TearDown both rely on.
    QPointer<TfrmHtTextSet> editor;
};

TEST_P(HtTextSetTest, ModesSetTheCaptionTheCodeEditAndTheFocus) {
    TfrmHtTextSet& add = Open(TfrmHtTextSet::AddOpen, {"X", "old", "old", "old text"});
    EXPECT_EQ(add.Caption(), QStringLiteral("新增合同范例"));
    EXPECT_TRUE(add.edtTxtCode->isEnabled());
    EXPECT_FALSE(add.edtTxtCode->isReadOnly());
    for (const QString& text :
         {add.edtTxtCode->Text(), add.edtTxtName->Text(), add.edtZyName->Text(), add.memTxtContent->Text()})
        EXPECT_EQ(text, QString()) << "add mode starts empty";
    EXPECT_EQ(QApplication::focusWidget(), add.edtTxtCode);
    // The user's input method for the texts, trimmed; the code keeps the system's.
    EXPECT_EQ(add.edtTxtName->ImeName(), QStringLiteral("搜狗拼音输入法"));
    EXPECT_EQ(add.edtZyName->ImeName(), QStringLiteral("搜狗拼音输入法"));
    EXPECT_EQ(add.memTxtContent->ImeName(), QStringLiteral("搜狗拼音输入法"));
    EXPECT_EQ(add.edtTxtCode->ImeName(), QString());
    // Freed by hand because the next Open overwrites the editor pointer, and TearDown would then
    // know nothing of this window.
    add.Free();

    TfrmHtTextSet& modify = Open(TfrmHtTextSet::ModifyOpen, {"A1", "租赁", "备注", "第一行\r\n第二行"});
    EXPECT_EQ(modify.Caption(), QStringLiteral("修改合同范例"));
    // The update finds its row by the code, so modify mode locks that edit and puts the focus in
    // the memo instead.
    EXPECT_FALSE(modify.edtTxtCode->isEnabled());
    EXPECT_TRUE(modify.edtTxtCode->isReadOnly());
    EXPECT_EQ(modify.edtTxtCode->Text(), QStringLiteral("A1"));
    EXPECT_EQ(modify.memTxtContent->Lines(), (QStringList{"第一行", "第二行"}));
    EXPECT_EQ(QApplication::focusWidget(), modify.memTxtContent);
    modify.Free();

    // A mode that is neither of the two known ones gets a general caption, keeps the row's texts
    // and leaves the code open to typing.
    TfrmHtTextSet& other = Open(QStringLiteral("add_open"), {"B", "name", "", ""});
    EXPECT_EQ(other.Caption(), QStringLiteral("合同范例设置")) << "modes compare exactly";
    EXPECT_EQ(other.edtTxtCode->Text(), QStringLiteral("B"));
    EXPECT_TRUE(other.edtTxtCode->isEnabled());
}

TEST_P(HtTextSetTest, TheCodeAndTheNameHoldFourAndTwentyGbkBytes) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    struct Case {
        TEdit* edit;
        QString typed;
        QString kept;
    };
    // A letter counts one byte and a Chinese character two. "A合同" needs 1+2+2 = 5 of 4 bytes, so
    // the last character is refused whole and three bytes stay. The last name needs 1+20 = 21 of
    // 20 and keeps 1+18 = 19. A character is never cut in half to fill the remaining byte.
    const Case cases[] = {
        {e.edtTxtCode, QStringLiteral("ABCDE"), QStringLiteral("ABCD")},
        {e.edtTxtCode, QStringLiteral("合同范本"), QStringLiteral("合同")},
        {e.edtTxtCode, QStringLiteral("A合同"), QStringLiteral("A合")},
        {e.edtTxtName, QStringLiteral("一二三四五六七八九十十一"), QStringLiteral("一二三四五六七八九十")},
        {e.edtTxtName, QStringLiteral("abcdefghijklmnopqrstu"), QStringLiteral("abcdefghijklmnopqrst")},
        {e.edtTxtName, QStringLiteral("a一二三四五六七八九十"), QStringLiteral("a一二三四五六七八九")},
    };
    for (const Case& c : cases) {
        c.edit->clear();
        // Keys rather than Type: the focus stays where it is, so no case sets off what happens on
        // leaving the code.
        Keys(c.edit, c.typed);
        EXPECT_EQ(c.edit->Text(), c.kept) << c.typed.toStdString();
    }
    // Sixty Chinese characters are 120 GBK bytes, six times what the name would take.
    Keys(e.edtZyName, QString(60, QChar(0x5907)));
    EXPECT_EQ(e.edtZyName->Text().size(), 60) << "the remark has no limit";
}

TEST_P(HtTextSetTest, OkWithEmptyInputsWarnsAndWritesNothing) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    // The focus is on the empty input before its box shows.
    QList<QWidget*> focusAtBox;
    const MessagePresenter recorder = Application()->messagePresenter();
    // The wrapper notes the focus and passes the message on to the presenter it replaced. Without
    // that hand-over boxes would record nothing and the checks below would see no message.
    Application()->SetMessagePresenter([&](const QString& text, const QString& caption, int flags) {
        focusAtBox.append(QApplication::focusWidget());
        return recorder(text, caption, flags);
    });
    // Add mode opens with the focus on the code. Moving it away first proves that the check itself
    // brings it back.
    e.edtZyName->setFocus();
    Click(e.bbtnOk);
    ASSERT_EQ(boxes->Texts(), QStringList{QStringLiteral("请录入文本编码。")}) << "only the first empty input";
    EXPECT_EQ(boxes->Last().flags, mb::ICONEXCLAMATION);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Nivoral商业信息管理系统"));
    EXPECT_EQ(QApplication::focusWidget(), e.edtTxtCode);

    boxes->Clear();
    // With the code filled, the check reaches the next empty input, the name. The remark and the
    // content may stay empty, as other tests here save without them.
    Type(e.edtTxtCode, QStringLiteral("A1"));
    Click(e.bbtnOk);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("请录入文本名称。")});
    EXPECT_EQ(QApplication::focusWidget(), e.edtTxtName);
    // One entry per box, in order. Had the focus moved after the box was closed, the first entry
    // would be the button or the remark instead of the code.
    EXPECT_EQ(focusAtBox, (QList<QWidget*>{e.edtTxtCode, e.edtTxtName}));
    Application()->SetMessagePresenter(recorder);
    EXPECT_FALSE(Closed()) << "the editor stays open";
    EXPECT_EQ(Templates(), QStringList());
    EXPECT_EQ(LogRows(), QStringList());
}

TEST_P(HtTextSetTest, AddWritesTheTemplateWithItsLinesTellsAndLogsAndCloses) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    // One Chinese character and a digit make three GBK bytes, inside the limit of four.
    Type(e.edtTxtCode, QStringLiteral("租1"));
    Type(e.edtTxtName, QStringLiteral("房屋租赁合同"));
    Type(e.edtZyName, QStringLiteral("常用"));
    Type(e.memTxtContent, QStringLiteral("甲方："));
    // A real Return key is needed for the line break, since Keys sends text without a key code.
    QTest::keyClick(e.memTxtContent, Qt::Key_Return);
    Keys(e.memTxtContent, QStringLiteral("乙方："));
    Click(e.bbtnOk);

    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("新增成功！")});
    EXPECT_EQ(boxes->Last().flags, mb::ICONINFORMATION);
    // A template reads as code, name and remark joined by bars; its content is fetched separately.
    // Log rows read as title, text and a mark, which in these tests is P after a success and E
    // after a failure.
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("租1|房屋租赁合同|常用")});
    EXPECT_EQ(ContentOf(QStringLiteral("租1")), QStringLiteral("甲方：\r\n乙方：")) << "lines stored with CR LF";
    EXPECT_EQ(LogRows(), QStringList{QStringLiteral("新增合同范例|租1添加成功|P")});
    // This has to come before the next check: Closed runs the pending delete, and the global
    // reference is emptied when the editor goes.
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(frmHtTextSet.isNull()) << "the editor empties its reference when it goes";
}

// An operator the administrator disabled while the session is open is refused at the next
// write, with the reason, and nothing is written; enabled again, the same OK writes.
TEST_P(HtTextSetTest, ADisabledOperatorsNextWriteIsRefusedWithTheReasonAndNothingWritten) {
    // The row is already disabled when the editor opens, so the test also shows that opening and
    // typing are still allowed and that the refusal comes at the write.
    Db().Exec(QStringLiteral("insert into tXtOperator (OperCode, OperName, RightsUserCode, PassHash, IsForbid) "
                             "values ('0012', '张三', 'ua', 'x', '1')"));
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    Type(e.edtTxtCode, QStringLiteral("租1"));
    Type(e.edtTxtName, QStringLiteral("房屋租赁合同"));
    Type(e.memTxtContent, QStringLiteral("甲方："));
    Click(e.bbtnOk);
    const QString refusal =
        QStringLiteral("操作员“0012 张三”已被停用，不能再修改数据，没有写入任何记录。请与系统管理员联系。");
    EXPECT_EQ(boxes->Texts(), QStringList{refusal});
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP);
    EXPECT_TRUE(Templates().isEmpty());
    // The log keeps the same sentence the user read, under the title of the attempted action.
    EXPECT_EQ(LogRows(), QStringList{QStringLiteral("新增合同范例|") + refusal + QStringLiteral("|E")});
    EXPECT_FALSE(Closed());

    Db().Exec(QStringLiteral("update tXtOperator set IsForbid='0'"));
    // Nothing is typed again, so this save also proves that the refusal left the inputs untouched.
    // The empty remark explains the bar at the end of the expected row.
    Click(e.bbtnOk);
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("租1|房屋租赁合同|")});
}

TEST_P(HtTextSetTest, ACodeOfBlanksPassesAndIsWrittenAsTyped) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    // Four blanks fill the four bytes exactly. The check for empty input does not trim, so blanks
    // count as text for the code and the name alike.
    Type(e.edtTxtCode, QStringLiteral("    "));
    Type(e.edtTxtName, QStringLiteral(" "));
    Click(e.bbtnOk);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("新增成功！")});
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtName from tHtText where TxtCode='    '")).size(), 1);
    EXPECT_TRUE(Closed());
}

TEST_P(HtTextSetTest, ModifyUpdatesTheRowFoundByItsCode) {
    AddTemplate(QStringLiteral("A"), QStringLiteral("old"), QStringLiteral("old text"), QStringLiteral("r"));
    // A second row that must come through unchanged shows that the update is limited to the edited
    // code.
    AddTemplate(QStringLiteral("B"), QStringLiteral("other"), QStringLiteral("kept"), QStringLiteral("r"));
    TfrmHtTextSet& e = Open(TfrmHtTextSet::ModifyOpen, {"A", "old", "r", "old text"});
    // The break at the end matters: the content must be stored with it, not trimmed to two bare
    // lines.
    e.memTxtContent->SetText(QStringLiteral("一\r\n二\r\n"));
    e.edtTxtName->clear();
    Type(e.edtTxtName, QStringLiteral("新名称"));
    // A cleared remark has to overwrite the stored "r", hence the empty last part for A while B
    // keeps its own.
    e.edtZyName->clear();
    Click(e.bbtnOk);

    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("修改成功！")});
    EXPECT_EQ(Templates(), (QStringList{QStringLiteral("A|新名称|"), QStringLiteral("B|other|r")}));
    EXPECT_EQ(ContentOf(QStringLiteral("A")), QStringLiteral("一\r\n二\r\n"));
    EXPECT_EQ(LogRows(), QStringList{QStringLiteral("修改合同范例|A修改成功|P")});
    EXPECT_TRUE(Closed());
}

TEST_P(HtTextSetTest, ADuplicateCodeIsToldOnLeavingAndAFailedInsertKeepsTheInput) {
    AddTemplate(QStringLiteral("A1"), QStringLiteral("existing"));
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    Type(e.edtTxtCode, QStringLiteral("A1"));
    // Enter leaves the code edit, which starts the lookup for an existing row. The message comes
    // at this point, before OK is pressed.
    Enter();
    ASSERT_EQ(boxes->Texts(), QStringList{QStringLiteral("文本编码重复！")});
    EXPECT_EQ(boxes->Last().flags, mb::OK) << "the platform's plain message";
    EXPECT_EQ(boxes->Last().caption, Application()->Title);
    EXPECT_EQ(QApplication::focusWidget(), e.edtTxtCode) << "back to the code";

    // A new code passes the test.
    boxes->Clear();
    // The warning put the focus back on the code, so the new text is sent without moving it and
    // the next Enter is a second leaving.
    e.edtTxtCode->clear();
    Keys(e.edtTxtCode, QStringLiteral("A2"));
    Enter();
    EXPECT_EQ(boxes->Texts(), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), e.edtTxtName);

    // The test does not stop the user; the database refuses the row.
    e.edtTxtCode->SetText(QStringLiteral("A1"));
    Type(e.edtTxtName, QStringLiteral("重复"));
    Type(e.edtZyName, QStringLiteral("remark"));
    e.memTxtContent->SetText(QStringLiteral("long\r\ntext"));
    // Boxes shown while the inputs were being filled must not count, so the list is emptied just
    // before OK.
    boxes->Clear();
    Click(e.bbtnOk);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("新增合同范例失败！")});
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP);
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 1);
    // The middle part is the database's own wording and differs between servers. The test
    // therefore fixes the title and the mark and merely requires some text between them.
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("新增合同范例|"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("|E"))) << log[0].toStdString();
    EXPECT_GT(log[0].size(), QStringLiteral("新增合同范例||E").size()) << "the database's error text";

    ASSERT_FALSE(Closed()) << "a failed save keeps the editor open";
    // The query still holds its statement after the failure, which lets the test read how the
    // values were bound: the content as a memo, the name as a plain string.
    EXPECT_EQ(e.qryHtSetInfor->SQL(), (QStringList{"insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)",
                                                   "values(:TxtCode,:TxtName,:TxtContent,:ZyName)"}));
    EXPECT_EQ(e.qryHtSetInfor->ParamByName(QStringLiteral("TxtContent")).DataType(), TParamType::ptMemo);
    EXPECT_EQ(e.qryHtSetInfor->ParamByName(QStringLiteral("TxtName")).DataType(), TParamType::ptString);
    EXPECT_EQ(e.edtTxtCode->Text(), QStringLiteral("A1"));
    EXPECT_EQ(e.edtTxtName->Text(), QStringLiteral("重复"));
    EXPECT_EQ(e.edtZyName->Text(), QStringLiteral("remark"));
    EXPECT_EQ(e.memTxtContent->Text(), QStringLiteral("long\r\ntext"));
    // The stored row keeps its old name and empty remark, so the refused insert did not turn into
    // an overwrite.
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("A1|existing|")});

    // Corrected, it saves and closes.
    e.edtTxtCode->SetText(QStringLiteral("A3"));
    boxes->Clear();
    Click(e.bbtnOk);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("新增成功！")});
    EXPECT_EQ(ContentOf(QStringLiteral("A3")), QStringLiteral("long\r\ntext"));
    EXPECT_TRUE(Closed());
}

TEST_P(HtTextSetTest, AFailedUpdateKeepsTheEditorOpen) {
    AddTemplate(QStringLiteral("A"), QStringLiteral("old"));
    TfrmHtTextSet& e = Open(TfrmHtTextSet::ModifyOpen, {"A", "old", "", ""});
    // The table goes after the editor is open, so the update is the step that fails. The log still
    // takes its row because it is kept elsewhere.
    Db().Exec(QStringLiteral("drop table tHtText"));
    e.edtTxtName->SetText(QStringLiteral("new"));
    Click(e.bbtnOk);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("修改合同范例失败！")});
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("修改合同范例|")) && log[0].endsWith(QStringLiteral("|E")))
        << log[0].toStdString();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(e.edtTxtName->Text(), QStringLiteral("new"));
    // The code is both assigned and searched for through one parameter, so this statement cannot
    // rename a template; it writes back the code it found the row by.
    EXPECT_EQ(
        e.qryHtSetInfor->SQL(),
        (QStringList{"update tHtText", "set TxtCode=:TxtCode,TxtName=:TxtName,TxtContent=:TxtContent,ZyName=:ZyName",
                     "where TxtCode=:TxtCode"}));
}

TEST_P(HtTextSetTest, CancelRunsNoDuplicateTestAndWritesNothing) {
    // The existing A1 is the trap: if the duplicate test ran while the editor was being cancelled,
    // a box would appear.
    AddTemplate(QStringLiteral("A1"), QStringLiteral("existing"));
    TfrmHtTextSet& byMouse = Open(TfrmHtTextSet::AddOpen);
    Type(byMouse.edtTxtCode, QStringLiteral("A1"));
    Click(byMouse.bbtnClose);
    EXPECT_TRUE(Closed());

    TfrmHtTextSet& byEsc = Open(TfrmHtTextSet::AddOpen);
    Type(byEsc.edtTxtCode, QStringLiteral("A1"));
    QTest::keyClick(byEsc.edtTxtCode, Qt::Key_Escape);
    EXPECT_TRUE(Closed());

    // Both ways out are checked together, since boxes, rows and log entries would have piled up
    // from either of them.
    EXPECT_EQ(boxes->Texts(), QStringList());
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("A1|existing|")});
    EXPECT_EQ(LogRows(), QStringList());
}

TEST_P(HtTextSetTest, EnterMovesToTheNextTabStopExceptInTheMemo) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    // The editor opens with the focus on the code, so typing can start at once; N1 is unused and
    // leaving it raises no message.
    Keys(e.edtTxtCode, QStringLiteral("N1"));
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), e.edtTxtName);
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), e.edtZyName) << "the memo is no tab stop";
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), e.bbtnOk) << "nor is the picker button";
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), e.bbtnClose) << "Enter on OK moves on, it does not save";
    EXPECT_EQ(boxes->Texts(), QStringList());
    EXPECT_EQ(Templates(), QStringList());

    // In the memo Enter belongs to the text: it breaks the line and the focus stays, so what
    // follows lands on line two.
    Type(e.memTxtContent, QStringLiteral("a"));
    Enter();
    Keys(e.memTxtContent, QStringLiteral("b"));
    EXPECT_EQ(QApplication::focusWidget(), e.memTxtContent);
    EXPECT_EQ(e.memTxtContent->Lines(), (QStringList{"a", "b"}));
}

// Routes beside the tab order, which stays as it is: Alt+T or F6 into the memo, F4 or Alt+Down
// in the remark for its picker, and the buttons' letters.
TEST_P(HtTextSetTest, KeysReachTheMemoTheRemarkPickerAndTheButtons) {
    AddRemark(QStringLiteral("R01"), QStringLiteral("按月结算"));
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    EXPECT_EQ(e.bbtnOk->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(e.bbtnClose->text(), QStringLiteral("取消(&C)"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } toMemo[] = {{Qt::Key_T, Qt::AltModifier}, {Qt::Key_F6, Qt::NoModifier}},
      toPicker[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
    for (const auto& k : toMemo) {
        e.edtTxtName->setFocus();
        QTest::keyClick(e.edtTxtName, k.key, k.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), e.memTxtContent);
    }
    // The part after the bar is the picked code. The editor looks up its remark name and puts that
    // in, so R01 becomes the text added above.
    StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|R01"));
    for (const auto& k : toPicker) {
        // Emptied before each key, so a text left by the first round cannot pass for the work of
        // the second.
        e.edtZyName->SetText(QString());
        e.edtZyName->setFocus();
        QTest::keyClick(e.edtZyName, k.key, k.modifiers);
        EXPECT_EQ(e.edtZyName->Text(), QStringLiteral("按月结算"));
    }
    // The colon anchors the match to the start of the export name in "library:name". Two key
    // presses must give two calls, no more. The filter matches part of a string, so calls of
    // xtShowSelectGridMany would be counted too.
    EXPECT_EQ(StandinScript::CallNames().filter(QStringLiteral(":xtShowSelectGrid")).size(), 2);

    Keys(e.edtTxtCode, QStringLiteral("K1"));
    e.edtTxtName->setFocus();
    Keys(e.edtTxtName, QStringLiteral("键盘"));
    QTest::keyClick(e.edtTxtName, Qt::Key_O, Qt::AltModifier);
    // A button reached by its letter may finish its click after the key call has returned. Polling
    // Closed gives the click time to arrive and runs the pending deletes on each try.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Closed(); })) << "Alt+O saves and closes";
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("K1|键盘|按月结算")});
    TfrmHtTextSet& cancelled = Open(TfrmHtTextSet::AddOpen);
    Keys(cancelled.edtTxtCode, QStringLiteral("K2"));
    QTest::keyClick(cancelled.edtTxtCode, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Closed(); })) << "Alt+C cancels";
    // K2 is missing from the list, so the cancelled editor wrote nothing.
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("K1|键盘|按月结算")});
}

TEST_P(HtTextSetTest, ThePickerPutsTheRemarkNameForThePickedCode) {
    AddRemark(QStringLiteral("R01"), QStringLiteral("按月结算"));
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    e.edtZyName->SetText(QStringLiteral("typed"));

    // An answer without a bar and a code means that no row was picked; the typed remark must
    // survive it.
    StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1"));
    Click(e.bbtnSel);
    EXPECT_EQ(e.edtZyName->Text(), QStringLiteral("typed")) << "nothing chosen";
    EXPECT_EQ(QApplication::focusWidget(), e.edtZyName);
    // Read before the second pick on purpose: ArgsOfOnly gives the arguments while there is
    // exactly one call, and a count of the calls otherwise.
    EXPECT_EQ(
        StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")),
        (QStringList{StandinScript::Pointer(Application()), "vBmRemark", "ZyCode|ZyName", "备注编码|备注名称", "0"}));

    StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|R01"));
    // The focus is moved away so that finding it on the remark again is the picker's doing.
    e.edtTxtName->setFocus();
    Click(e.bbtnSel);
    EXPECT_EQ(e.edtZyName->Text(), QStringLiteral("按月结算")) << "the name, never the code";
    EXPECT_EQ(QApplication::focusWidget(), e.edtZyName);

    // R99 has no row. The lookup succeeds and finds nothing, which empties the remark, unlike a
    // lookup that fails.
    StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|R99"));
    Click(e.bbtnSel);
    EXPECT_EQ(e.edtZyName->Text(), QString()) << "a code without a remark row empties it";
    EXPECT_EQ(boxes->Texts(), QStringList());
    EXPECT_EQ(LogRows(), QStringList());
}

TEST_P(HtTextSetTest, AFailedRemarkLookupIsOnlyLogged) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    e.edtZyName->SetText(QStringLiteral("kept"));
    // Without the view the lookup raises an error instead of finding no row. The old text stays in
    // that case, no box is shown, and the log entry is the sole trace.
    Db().Exec(QStringLiteral("drop view vBmRemark"));
    StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|R01"));
    Click(e.bbtnSel);
    EXPECT_EQ(e.edtZyName->Text(), QStringLiteral("kept"));
    EXPECT_EQ(boxes->Texts(), QStringList());
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("合同范本设置|")) && log[0].endsWith(QStringLiteral("|E")))
        << log[0].toStdString();
}

TEST_P(HtTextSetTest, AnUnreadableDuplicateTestReachesTheApplicationsErrorBox) {
    TfrmHtTextSet& e = Open(TfrmHtTextSet::AddOpen);
    // Dropped after opening, so the first statement to fail is the lookup made on leaving the
    // code. That error is shown to the user in a box with the stop icon under the application's
    // title, unlike the remark lookup, whose failure goes to the log.
    Db().Exec(QStringLiteral("drop table tHtText"));
    Keys(e.edtTxtCode, QStringLiteral("A"));
    Enter();
    ASSERT_EQ(boxes->Messages().size(), 1);
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP);
    EXPECT_EQ(boxes->Last().caption, Application()->Title);
    EXPECT_FALSE(boxes->Last().text.isEmpty());
    // The error does not close the window, so TearDown has an editor to free here.
    EXPECT_FALSE(Closed());
}

// The TEST_P bodies above run through this instantiation, so a new test in this fixture needs no
// registration of its own. Its SQL has to be accepted by each backend listed there.
NV_INSTANTIATE_BACKENDS(HtTextSetTest);

}  // namespace
