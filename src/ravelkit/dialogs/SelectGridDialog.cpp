/*
 * Turns a source text into a select statement and lets the user pick from the rows it reads. Parse
 * checks and splits the texts, Statement joins them into SQL, and the opened query then goes to
 * the dialog. There a QueryRowsModel, a filter proxy and the table view are stacked on it. Search
 * changes the proxy, so row numbers in the view are proxy rows and accept reads its codes through
 * the proxy.
 */
#include "dialogs/SelectGridDialog.h"

#include "core/SqlIdentifier.h"
#include "db/TQuery.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/QueryRowsModel.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

SelectSource SelectSource::Parse(const QString& source, const QString& fields, const QString& titles) {
    // The name is a run without blanks and the condition ends at its last non-blank character. "
    // v_item WHERE a = 1 " gives "v_item" and "a = 1", while "v_item a" does not match.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)(?:\\s+where\\s+(.*\\S))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(source);
    SelectSource parsed;
    parsed.Table = match.captured(1);
    parsed.Condition = match.captured(2);
    if (!match.hasMatch() || !IsPlainIdentifier(parsed.Table))
        throw Exception(QStringLiteral("数据来源“%1”不是一个表名或视图名。").arg(source));
    // Splitting an empty text still gives one empty entry, so the name check below sees it. After
    // Parse there is at least one field, which Statement needs for its order by.
    parsed.Fields = fields.split(QLatin1Char('|'));
    for (QString& field : parsed.Fields) {
        field = field.trimmed();
        if (!IsPlainIdentifier(field))
            throw Exception(QStringLiteral("字段名“%1”不正确。").arg(field));
    }
    // A field without a title of its own is titled by its name.
    const QStringList given = titles.split(QLatin1Char('|'));
    // value(i) is empty past the end of the list, so Titles gets as many entries as Fields. Fields
    // "code|name" with titles "编码" give "编码" and "name", and surplus titles are dropped.
    for (int i = 0; i < parsed.Fields.size(); ++i)
        parsed.Titles.append(given.value(i).isEmpty() ? parsed.Fields[i] : given.value(i));
    return parsed;
}

// Fields code and name of v_item with the condition a = 1 give "select code,name from v_item where
// a = 1 order by code".
QString SelectSource::Statement() const {
    QString sql = QStringLiteral("select ") + Fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + Table;
    if (!Condition.isEmpty())
        sql += QStringLiteral(" where ") + Condition;
    return sql + QStringLiteral(" order by ") + Fields.first();
}

SelectGridDialog::SelectGridDialog(const SelectSource& source, std::unique_ptr<TQuery> query, QWidget* parent,
                                   SelectMode mode)
    : QDialog(parent), query_(std::move(query)), mode_(mode) {
    setObjectName(QStringLiteral("SelectGridDialog"));
    setWindowTitle(mode == SelectMode::Many ? QStringLiteral("选择（可按Ctrl或Shift键多选）") : QStringLiteral("选择"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtSearch"));
    search_->setPlaceholderText(QStringLiteral("输入编码或名称的一部分"));
    search_->installEventFilter(this);
    // The parameter query was emptied by the move above, so the model has to be built on query_.
    auto* model = new QueryRowsModel(*query_, source.Titles, this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model);
    // Column -1 makes the proxy look for the text in all columns.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("grdRows"));
    view_->setModel(proxy_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(mode == SelectMode::Many ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    connect(view_, &QTableView::doubleClicked, this, [this] { accept(); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });

    auto* label = new QLabel(QStringLiteral("查找："), this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(search_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(view_, 1);
    QHBoxLayout* buttons = OkCancelRow(this);
    if (mode == SelectMode::Many)
        buttons->insertWidget(0, MakeButton(this, "btnSelectAll", QStringLiteral("全选"), [this] { SelectAll(); }));
    layout->addLayout(buttons);
    resize(480, 420);
    // Run once with no text, this makes the first row current, so OK has a row to answer before
    // the user types anything.
    Search({});
    search_->setFocus();
}

// Defined here because the header only declares TQuery, and unique_ptr needs the complete type to
// delete it.
SelectGridDialog::~SelectGridDialog() = default;

// Takes the rows the filter currently leaves in the view, not those it hides.
void SelectGridDialog::SelectAll() { view_->selectAll(); }

void SelectGridDialog::Search(const QString& text) {
    // The text is matched literally, so characters such as "*" or "." have no special meaning. The
    // first match then becomes the current row, since the former one may have been filtered out.
    proxy_->setFilterFixedString(text);
    if (proxy_->rowCount() > 0)
        view_->setCurrentIndex(proxy_->index(0, 0));
}

bool SelectGridDialog::eventFilter(QObject* watched, QEvent* event) {
    // Up and down in the search box move through the rows.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The view gets the key while the focus stays in the search box. Returning true keeps
            // the box from handling it as well.
            QCoreApplication::sendEvent(view_, event);
            return true;
        }
        // Many rows are picked from the search box as well: Ctrl+A there selects the rows.
        if (mode_ == SelectMode::Many && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
            SelectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectGridDialog::accept() {
    if (mode_ == SelectMode::Many) {
        // One index in column 0 comes back per selected row. With nothing selected the dialog
        // stays open.
        QModelIndexList selected = view_->selectionModel()->selectedRows(0);
        if (selected.isEmpty())
            return;
        // The selection comes in no promised order. Clicking row 5 and then row 2 with Ctrl must
        // still give the code of row 2 first.
        std::sort(selected.begin(), selected.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QStringList codes;
        for (const QModelIndex& index : selected)
            codes.append(index.data().toString());
        answer_ = QStringLiteral("1|") + codes.join(QLatin1Char('\n'));
        QDialog::accept();
        return;
    }
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    // The current cell may lie in another column, so the index is rebuilt for column 0 of its row.
    answer_ = QStringLiteral("1|") + proxy_->index(current.row(), 0).data().toString();
    QDialog::accept();
}
