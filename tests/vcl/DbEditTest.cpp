// The data-aware edit: it shows the current row and gives the field what is typed.
#include "testkit/BackendDatabase.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TDBEdit.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

// Follows one value both ways: from the row through the data source to the edit, and from the edit
// to the field when the focus leaves it.
TEST(DbEditTest, ShowsTheCurrentRowAndGivesTheFieldItsValueWhenLeft) {
    BackendDatabase db(QStringLiteral("sqlite"));
    db.Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A01','合同一')"));
    db.Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A02','合同二')"));
    TForm form;
    auto* query = new TQuery(&form);
    query->SetDatabaseName(db.AliasName());
    // The order is fixed so that A01 is the first row and Next goes to A02.
    query->SQL() = QStringList{QStringLiteral("select * from tHtText order by TxtCode")};
    auto* source = new TDataSource(&form);
    source->SetDataSet(query);
    auto* code = new TDBEdit(&form, QStringLiteral("dedtCode"));
    code->SetDataSource(source);
    // The edit is bound while the query is still closed, so opening it has to fill the edit.
    code->SetDataField(QStringLiteral("TxtCode"));
    auto* other = new TEdit(&form, QStringLiteral("edtOther"));
    other->move(0, 40);
    EXPECT_TRUE(code->Text().isEmpty()) << "closed: nothing to show";

    query->Open();
    EXPECT_EQ(code->Text(), QStringLiteral("A01"));
    query->Next();
    EXPECT_EQ(code->Text(), QStringLiteral("A02"));

    QStringList changes;
    // Attached after the moves between rows, so the list holds what the edit writes.
    query->FieldByName(QStringLiteral("TxtCode")).OnChange = [&](TField* f) { changes << f->AsString(); };
    form.Show();
    QApplication::setActiveWindow(&form);
    // The value is handed over on a change of focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    code->setFocus();
    // The first piece replaces the selected A02. Without the selection its 3 bytes would leave one
    // free, too little for a Chinese character.
    code->selectAll();
    // The field holds 4 bytes: two Chinese characters fill it, a third is refused.
    for (const QString& piece : {QStringLiteral("合"), QStringLiteral("同"), QStringLiteral("书")}) {
        QInputMethodEvent e;
        e.setCommitString(piece);
        QApplication::sendEvent(code, &e);
    }
    EXPECT_EQ(code->Text(), QStringLiteral("合同"));
    EXPECT_EQ(query->State(), TDataSetState::dsEdit) << "typing starts an edit";
    EXPECT_TRUE(changes.isEmpty()) << "the field gets the value when the edit is left";
    other->setFocus();
    // One entry for two accepted pieces: the field gets the finished value once.
    EXPECT_EQ(changes, QStringList{"合同"});
    EXPECT_EQ(query->FieldByName(QStringLiteral("TxtCode")).AsString(), QStringLiteral("合同"));

    // A value set by the program shows at once.
    query->FieldByName(QStringLiteral("TxtCode")).SetAsString(QStringLiteral("B01"));
    EXPECT_EQ(code->Text(), QStringLiteral("B01"));
    // Cancel drops both 合同 and B01, and the edit follows the row back to A02.
    query->Cancel();
    EXPECT_EQ(code->Text(), QStringLiteral("A02"));

    // Without automatic edit a row that is not being edited takes no typing.
    source->SetAutoEdit(false);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("x"));
    EXPECT_EQ(code->Text(), QStringLiteral("A02"));
    // The key did not start an edit this time, unlike the typing above.
    EXPECT_EQ(query->State(), TDataSetState::dsBrowse);
}
