// The plain controls: byte limits of edits, memo line ends, combo box, page control,
// aligned panels and the animation.
#include "vcl/FindComputerClip.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TAnimate.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TMemo.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TTabSheet.h"
#include "win/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTabBar>
#include <QTest>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {
// Text arriving as an input method commits it, the way Chinese is typed.
void commit(QWidget* w, const QString& text) {
    // The text goes in as one event, so a piece of several characters meets the byte limit as a
    // whole and not key by key.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// One row drives one run of the test. The typed pieces are separate commits, so "abc/合" with limit
// 4 first brings 3 bytes and then asks for 2 more, which would make 5.
struct LimitCase {
    const char* name;
    // Counted in bytes: a Latin letter takes one and a Chinese character two. With 0 there is no
    // limit.
    int limit;
    const char* typed;  // committed piece by piece, split at '/'
    const char* expected;
    // A piece that is cut counts once, however much it loses: "合同范本" with limit 4 drops two
    // characters and gives one beep.
    int beeps;  // pieces that did not fit whole
};
// Names the case where the test is listed, instead of the struct's raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class EditLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(EditLimitTest, KeepsTheWholeCharactersThatFitAndBeepsForTheRest) {
    const LimitCase c = GetParam();
    int beeps = 0;
    // The beeper belongs to the application object, which outlives this test, so the old one is
    // kept for putting back. The replacement holds a reference to a local counter.
    const auto beeper = Application()->beeper();
    Application()->SetBeeper([&beeps] { ++beeps; });
    TEdit edit(nullptr);
    edit.SetMaxLength(c.limit);
    for (const QString& piece : QString::fromUtf8(c.typed).split(QLatin1Char('/')))
        commit(&edit, piece);
    // Must come before the body ends, or the application would keep a function that refers to a
    // counter that is gone.
    Application()->SetBeeper(beeper);
    EXPECT_EQ(edit.Text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(beeps, c.beeps);
}

// The rows lie on both sides of the limit. In "ab/c合d同" with limit 6 the first piece takes 2 bytes
// and "c合d" the other 4, so 同 would need bytes 7 and 8 and is dropped. The last argument turns the
// name of a row into the test's name, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditLimitTest,
    ::testing::Values(LimitCase{"TwoChineseCharactersFillFourBytes", 4, "合/同", "合同", 0},
                      LimitCase{"AFifthByteIsRefused", 4, "合/同/A", "合同", 1},
                      LimitCase{"HalfACharacterNeverGetsIn", 4, "abc/合", "abc", 1},
                      LimitCase{"FourLatinLettersFit", 4, "abc/d", "abcd", 0},
                      LimitCase{"TenChineseCharactersFillTwentyBytes", 20, "合同范本合同范本合同/a",
                                "合同范本合同范本合同", 1},
                      LimitCase{"TheTwentyFirstByteIsRefused", 20, "aaaaaaaaaaaaaaaaaaaa/b", "aaaaaaaaaaaaaaaaaaaa", 1},
                      LimitCase{"APhraseKeepsItsFirstCharactersThatFit", 4, "合同范本", "合同", 1},
                      LimitCase{"APhraseAfterTextKeepsWhatFits", 5, "abc/合同", "abc合", 1},
                      LimitCase{"MixedTextStopsBeforeTheCharacterThatDoesNotFit", 6, "ab/c合d同", "abc合d", 1},
                      LimitCase{"NoLimit", 0, "合同范本合同范本合同范本", "合同范本合同范本合同范本", 0}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Keys and the clipboard reach the edit by other ways than an input method, and the same byte
// limit has to hold for them.
TEST(EditTest, TypingAndPastingPastTheLimitAreRefused) {
    TEdit edit(nullptr);
    edit.SetMaxLength(4);
    edit.show();
    edit.setFocus();
    // The edit is empty and takes 4 bytes, so "e" would be the fifth.
    QTest::keyClicks(&edit, QStringLiteral("abcde"));
    EXPECT_EQ(edit.Text(), QStringLiteral("abcd"));

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral("合同"));
    // The clipboard holds 4 bytes but "ab" leaves room for 2, so the paste is cut after its first
    // character instead of being refused whole.
    edit.paste();
    EXPECT_EQ(edit.Text(), QStringLiteral("ab合")) << "of 6 bytes the first whole character fits in 4";
    edit.paste();
    EXPECT_EQ(edit.Text(), QStringLiteral("ab合")) << "nothing more fits";

    // Pasted into the middle, the kept part stays where it went and the cursor after it.
    edit.SetMaxLength(6);
    // Positions count characters and the limit counts bytes. "ab合" uses 4 of 6 bytes, so one more
    // 合 fits after "a", and the cursor moves from 1 to 2.
    edit.setCursorPosition(1);
    edit.paste();
    EXPECT_EQ(edit.Text(), QStringLiteral("a合b合"));
    EXPECT_EQ(edit.cursorPosition(), 2);
    // Lowered again so that the 8 bytes set next lie well over the limit.
    edit.SetMaxLength(4);

    // Text the program sets is kept whole, and the user may still shorten it.
    edit.SetText(QStringLiteral("合同范本"));
    EXPECT_EQ(edit.Text(), QStringLiteral("合同范本"));
    // The cursor goes to the end without a selection, so Backspace takes one character. The 6
    // bytes left are still over 4, yet the change is accepted because it shortens the text.
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), QStringLiteral("合同范"));
    // With 6 bytes in an edit limited to 4 there is no room for even one letter, and refusing it
    // must not cut the text already there.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.Text(), QStringLiteral("合同范"));
}

TEST(EditTest, KeepsItsSettings) {
    TEdit edit(nullptr, QStringLiteral("edtZyName"));
    edit.SetImeName(QStringLiteral("Chinese (Simplified) - Pinyin"));
    // Taking the edit out of the Tab order leaves it reachable by mouse, which is why the focus
    // policy below is ClickFocus and not NoFocus.
    edit.SetTabStop(false);
    edit.SetReadOnly(true);
    EXPECT_EQ(edit.ImeName(), QStringLiteral("Chinese (Simplified) - Pinyin"));
    EXPECT_FALSE(edit.TabStop());
    EXPECT_EQ(edit.focusPolicy(), Qt::ClickFocus);
    edit.show();
    edit.setFocus();
    // The edit can have the focus while read-only, and the key is then dropped.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_TRUE(edit.Text().isEmpty());
}

TEST(MemoTest, StoresTextWithCrLfAndShowsLines) {
    TMemo memo(nullptr);
    // Mixes the three kinds of line end, CR LF, LF and CR alone. Each must count as one break, so
    // the CR LF pair may not yield an empty line.
    memo.SetText(QStringLiteral("第一条\r\n第二条\nthird\rfourth"));
    EXPECT_EQ(memo.Lines(), (QStringList{"第一条", "第二条", "third", "fourth"}));
    EXPECT_EQ(memo.Text(), QStringLiteral("第一条\r\n第二条\r\nthird\r\nfourth"));
    // Qt's own text of the widget holds no CR. The CR LF pairs appear when Text() is read, so code
    // that goes round Text() gets other line ends.
    EXPECT_EQ(memo.toPlainText().count(QLatin1Char('\r')), 0);
    // The empty line in the middle has to survive, which shows as two CR LF pairs in a row. No
    // line end follows the last line.
    memo.SetLines({QStringLiteral("a"), QString(), QStringLiteral("b")});
    EXPECT_EQ(memo.Text(), QStringLiteral("a\r\n\r\nb"));
    memo.Clear();
    // An empty memo has no lines at all, and not one empty line.
    EXPECT_TRUE(memo.Lines().isEmpty());
    EXPECT_TRUE(memo.Text().isEmpty());
}

TEST(ComboBoxTest, ProgramChangesRunNoChangeHandler) {
    TComboBox cbo(nullptr, QStringLiteral("cboManaType"));
    cbo.SetItems(
        {QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    int changes = 0;
    cbo.OnChange = [&](QObject*) { ++changes; };
    // Filling the list selects nothing, whereas Qt's combo box by default selects the first item
    // when an empty list is filled.
    EXPECT_EQ(cbo.ItemIndex(), -1);
    // Setting the text also looks for the item with that text and takes its index; a text that no
    // item has leaves the index at -1.
    cbo.SetText(QStringLiteral("1-品类"));
    EXPECT_EQ(cbo.ItemIndex(), 1);
    cbo.SetText(QStringLiteral("9-其它"));
    EXPECT_EQ(cbo.ItemIndex(), -1);
    cbo.SetItemIndex(2);
    EXPECT_EQ(cbo.Text(), QStringLiteral("2-品牌"));
    EXPECT_EQ(changes, 0);
    // Qt sends this signal when the user picks an item, so emitting it stands in for a choice. A
    // handler tied to changes of the index would have run for the calls above too.
    emit cbo.activated(3);
    EXPECT_EQ(changes, 1);
}

TEST(PageControlTest, ChangeRunsWhenTheUserSwitchesPages) {
    TForm form;
    auto* pages = new TPageControl(&form, QStringLiteral("PageControl1"));
    auto* sheet1 = new TTabSheet(pages, QStringLiteral("TabSheet1"), QStringLiteral("基本信息"));
    auto* sheet2 = new TTabSheet(pages, QStringLiteral("TabSheet2"), QStringLiteral("合同文本"));
    pages->resize(300, 200);
    form.resize(300, 200);
    QList<TTabSheet*> seen;
    // The handler switches pages itself. If that ran the handler again, a second page would be
    // added to the list, so the list also shows whether the calls nest.
    pages->OnChange = [&](QObject*) {
        seen << pages->ActivePage();
        // Going back at once, as a window does when the page cannot be entered.
        pages->SetActivePage(sheet1);
    };
    // The first sheet becomes the active page without being told to.
    EXPECT_EQ(pages->ActivePage(), sheet1);
    // There and back by program, so the handler would have had two chances to run.
    pages->SetActivePage(sheet2);
    pages->SetActivePage(sheet1);
    EXPECT_TRUE(seen.isEmpty());
    form.Show();
    // The click needs a real tab position, so the form is shown first. Tab 1 is the second sheet,
    // as tabs count from 0.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    // One entry: the click ran the handler and the way back to the first sheet did not.
    EXPECT_EQ(seen, QList<TTabSheet*>{sheet2});
    EXPECT_EQ(pages->ActivePage(), sheet1);
    EXPECT_EQ(sheet2->Caption(), QStringLiteral("合同文本"));
    EXPECT_EQ(sheet2->PageIndex(), 1);
}

// The fixed sizes give exact numbers: 600 wide for the top and bottom panels, and 400 - 35 - 20 =
// 345 high for the one that fills the rest.
TEST(PanelTest, AlignedControlsShareTheirParentsSpace) {
    TForm form;
    form.SetClientSize(600, 400);
    auto* top = new TPanel(&form, QStringLiteral("CoolBar"));
    top->setFixedHeight(35);
    top->SetAlign(TAlign::alTop);
    auto* status = new TPanel(&form, QStringLiteral("Panel1"));
    status->setFixedHeight(20);
    status->SetBevelOuter(TBevelCut::bvLowered);
    status->SetAlign(TAlign::alBottom);
    // Its parent is the status panel and not the form, so it is aligned to the left edge of that
    // panel.
    auto* count = new TPanel(status, QStringLiteral("pnlRecordcount"));
    count->setFixedWidth(256);
    count->SetBevelOuter(TBevelCut::bvNone);
    count->SetCaption(QStringLiteral("记录数：0"));
    count->SetAlign(TAlign::alLeft);
    auto* client = new TPanel(&form, QStringLiteral("pnlClient"));
    client->SetAlign(TAlign::alClient);
    form.Show();
    // Lets pending layout and resize events run before positions are read.
    QApplication::processEvents();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 600, 35));
    EXPECT_EQ(status->geometry(), QRect(0, 380, 600, 20));
    EXPECT_EQ(client->geometry(), QRect(0, 35, 600, 345));
    // Inside the status bar's bevel, as its other children are.
    EXPECT_EQ(count->geometry(), QRect(status->contentsRect().topLeft(), QSize(256, status->contentsRect().height())));
    // The alignment can be read back from the control alone, without naming its layout.
    EXPECT_EQ(TAlignLayout::AlignOf(client), TAlign::alClient);
    EXPECT_EQ(status->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(count->frameShape(), QFrame::NoFrame);
}

TEST(AnimateTest, PlaysTheFindComputerClipInALoop) {
    TAnimate anim(nullptr, QStringLiteral("anmWait"));
    anim.SetCommonAVI(TCommonAVI::aviFindComputer);
    EXPECT_FALSE(anim.Active()) << "inactive at creation";
    // Frames count from 0, so the last one is 8, the stop frame set below.
    EXPECT_EQ(anim.FrameCount(), 9);
    anim.SetStartFrame(0);
    anim.SetStopFrame(8);
    anim.SetRepetitions(0);
    anim.SetActive(true);
    EXPECT_TRUE(anim.Active());
    QList<int> frames;
    // The frame is read before the step, so entry 0 is the start frame and entry 9 is the first
    // after the wrap. Twenty steps wrap twice, at 9 and at 18, enough to tell an endless run from
    // a single one.
    for (int i = 0; i < 20; ++i) {
        frames << anim.CurrentFrame();
        anim.Step();
    }
    EXPECT_EQ(frames.mid(0, 11), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
    EXPECT_TRUE(anim.Active()) << "0 repetitions: without end";
    anim.SetActive(false);
    EXPECT_FALSE(anim.Active());

    // Frames 0 to 2 are three frames, and two rounds of them take six steps. Play starts the
    // animation itself, without SetActive.
    anim.Play(0, 2, 2);
    for (int i = 0; i < 6; ++i)
        anim.Step();
    EXPECT_FALSE(anim.Active()) << "stops after its repetitions";

    // Every frame is drawn and each differs from the one before.
    QImage previous;
    for (int i = 0; i < FindComputerClip::FrameCount; ++i) {
        // Taken as an image because images compare by their pixels.
        const QImage frame = FindComputerClip::Frame(i).toImage();
        EXPECT_FALSE(frame.isNull());
        EXPECT_NE(frame, previous) << i;
        previous = frame;
    }
}
