#pragma once
// Pick a row: the rows of a table or view (optionally narrowed by a condition) with the
// given fields, shown under the given titles, with a search box that narrows the rows
// as the user types. OK (or a double click, or Enter) answers "1|" and the first field
// of the chosen row; Cancel answers "0". In the mode for many rows the user selects with
// Ctrl and Shift, Ctrl+A or "全选", and OK answers "1|" and the first fields of every
// selected row in the rows' order, one per line.
#include <QDialog>
#include <memory>

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class TQuery;

struct SelectSource {
    QString Table;
    QString Condition;  // empty: every row
    QStringList Fields;
    QStringList Titles;

    // Parses "name [where condition]" and the "|"-separated fields and titles. Raises
    // Exception when the name or a field is not a plain identifier or no field is given.
    static SelectSource Parse(const QString& source, const QString& fields, const QString& titles);
    // The statement that reads the rows.
    QString Statement() const;
};

enum class SelectMode { One, Many };

class SelectGridDialog final : public QDialog {
    Q_OBJECT
public:
    // query is open and owned by the dialog from now on.
    SelectGridDialog(const SelectSource& source, std::unique_ptr<TQuery> query, QWidget* parent = nullptr,
                     SelectMode mode = SelectMode::One);
    ~SelectGridDialog() override;

    QString Answer() const { return answer_; }
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(const QString& text);
    void SelectAll();

    std::unique_ptr<TQuery> query_;
    QLineEdit* search_;
    QTableView* view_;
    QSortFilterProxyModel* proxy_;
    SelectMode mode_;
    QString answer_ = QStringLiteral("0");
};
