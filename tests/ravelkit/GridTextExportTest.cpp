// The text export of a grid over a real query: stored values go to the file as the bytes the
// dataset holds, and every cell still reads as the grid shows it (a calculated caption, a row
// changed in the cache, the row being edited, awkward characters, empty and NULL values).
#include "core/TableExport.h"
#include "core/TextTableWriter.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "grid/GridRowSource.h"
#include "testkit/BackendDatabase.h"
#include "vcl/TDBGridEh.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

class GridTextExport : public BackendTest {
protected:
    void Insert(const QString& code, const QString& name, const QString& content, const QString& remark) {
        TQuery insert;
        insert.SetDatabaseName(Db().AliasName());
        insert.SQL() << QStringLiteral("insert into tHtText (TxtCode, TxtName, TxtContent, ZyName)")
                     << QStringLiteral("values (:TxtCode, :TxtName, :TxtContent, :ZyName)");
        const auto bind = [&](const char* name, const QString& value) {
            if (value.isNull())
                insert.ParamByName(QLatin1String(name)).Clear();
            else
                insert.ParamByName(QLatin1String(name)).SetAsString(value);
        };
        bind("TxtCode", code);
        bind("TxtName", name);
        bind("TxtContent", content);
        bind("ZyName", remark);
        insert.ExecSQL();
    }

    // The grid's columns in an order of their own: a caption, then stored fields.
    void Open() {
        query_.SetDatabaseName(Db().AliasName());
        query_.AddField(QStringLiteral("TxtCode"), TFieldKind::fkData, 4, QStringLiteral("编码"));
        query_.AddField(QStringLiteral("TxtName"), TFieldKind::fkData, 20, QStringLiteral("名称"));
        query_.AddField(QStringLiteral("TxtContent"), TFieldKind::fkData, 0, QStringLiteral("内容"));
        query_.AddField(QStringLiteral("ZyName"), TFieldKind::fkData, 0, QStringLiteral("备注"));
        query_.AddField(QStringLiteral("Caption"), TFieldKind::fkCalculated, 20, QStringLiteral("标题"));
        query_.OnCalcFields = [](TDataSet* rows) {
            rows->FieldByName(QStringLiteral("Caption"))
                .SetAsString(QStringLiteral("名:") + rows->FieldByName(QStringLiteral("TxtName")).AsString());
        };
        query_.SQL() << QStringLiteral("select TxtCode, TxtName, TxtContent, ZyName from tHtText order by TxtCode");
        query_.SetCachedUpdates(true);
        query_.Open();
        source_.SetDataSet(&query_);
        grid_ = std::make_unique<TDBGridEh>(nullptr, QStringLiteral("grdText"));
        grid_->SetDataSource(&source_);
        for (const char* field : {"Caption", "TxtCode", "TxtContent", "TxtName", "ZyName"})
            grid_->AddColumn(QLatin1String(field));
    }

    // The file's text after its byte-order mark, which it must start with.
    QByteArray Export() {
        const QString path = dir_.filePath(QStringLiteral("文本.txt"));
        TextTableWriter writer;
        EXPECT_TRUE(ExportRows(GridRowSource(*grid_), writer, path, QStringLiteral("文本"), {}));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        return bytes.mid(3);
    }

    TQuery query_;
    TDataSource source_;
    std::unique_ptr<TDBGridEh> grid_;
    QTemporaryDir dir_;
};

TEST_P(GridTextExport, StoredValuesChangedRowsAndTheRowBeingEditedReadAsTheGridShowsThem) {
    Insert(QStringLiteral("A1"), QStringLiteral("甲方\"乙方\""), QStringLiteral("第一行\r\n第二行"), QString());
    Insert(QStringLiteral("B2"), QStringLiteral(""), QStringLiteral("tab\there"), QString::fromUtf8("\U0001F600 笑"));
    Insert(QStringLiteral("C3"), QStringLiteral("plain"), QString(), QStringLiteral("末"));
    Insert(QStringLiteral("D4"), QStringLiteral("最后一行"), QStringLiteral("x"), QStringLiteral("尾"));
    Open();
    // C3 changed and posted into the cache; B2 is being edited.
    query_.SetRecNo(3);
    query_.Edit();
    query_.FieldByName(QStringLiteral("TxtName")).SetAsString(QStringLiteral("改过"));
    query_.Post();
    query_.SetRecNo(2);
    query_.Edit();
    query_.FieldByName(QStringLiteral("TxtName")).SetAsString(QStringLiteral("编辑中é"));

    EXPECT_EQ(QString::fromUtf8(Export()),
              QStringLiteral("标题\t编码\t内容\t名称\t备注\r\n"
                             "\"名:甲方\"\"乙方\"\"\"\tA1\t\"第一行\r\n第二行\"\t\"甲方\"\"乙方\"\"\"\t\r\n"
                             "名:编辑中é\tB2\t\"tab\there\"\t编辑中é\t")
                  + QString::fromUtf8("\U0001F600 笑")
                  + QStringLiteral("\r\n"
                                   "名:改过\tC3\t\t改过\t末\r\n"
                                   "名:最后一行\tD4\tx\t最后一行\t尾\r\n"));
}

TEST_P(GridTextExport, AFilteredListWritesOnlyItsRows) {
    Insert(QStringLiteral("A1"), QStringLiteral("一"), QStringLiteral("x"), QStringLiteral("甲"));
    Insert(QStringLiteral("B2"), QStringLiteral("二"), QStringLiteral("y"), QStringLiteral("乙"));
    Insert(QStringLiteral("C3"), QStringLiteral("三"), QStringLiteral("z"), QStringLiteral("甲"));
    Open();
    query_.SetFilter(QStringLiteral("ZyName = '甲'"));
    query_.SetFiltered(true);
    EXPECT_EQ(QString::fromUtf8(Export()), QStringLiteral("标题\t编码\t内容\t名称\t备注\r\n"
                                                          "名:一\tA1\tx\t一\t甲\r\n"
                                                          "名:三\tC3\tz\t三\t甲\r\n"));
}

NV_INSTANTIATE_BACKENDS(GridTextExport);

// Only SQLite keeps bytes that are not UTF-8 in a text column: the file has the text the grid
// shows (a replacement character for each bad byte), never the stored bytes.
class GridTextExportOfOddBytes : public GridTextExport {};

TEST_P(GridTextExportOfOddBytes, CellsThatAreNotPlainUtf8AreWrittenAsTheirText) {
    Db().Exec(QStringLiteral("insert into tHtText (TxtCode, TxtName, TxtContent, ZyName) values "
                             "('A1', cast(X'41FF42' as text), cast(X'EFBBBF41' as text), cast(X'E5908D' as text))"));
    Open();
    const auto shown = [](const char* bytes) { return QString::fromUtf8(bytes).toUtf8(); };
    EXPECT_EQ(Export(), QByteArray("标题\t编码\t内容\t名称\t备注\r\n")
                            + shown("名:A\xFF"
                                    "B")
                            + "\tA1\t"
                            + shown("\xEF\xBB\xBF"
                                    "A")
                            + "\t"
                            + shown("A\xFF"
                                    "B")
                            + "\t名\r\n");
}

NV_INSTANTIATE_SQLITE(GridTextExportOfOddBytes);

}  // namespace
