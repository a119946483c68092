#pragma once
// The contract program's main window: an MDI frame with the menu "合同" whose two
// entries open the module's windows once the module is loaded.
#include <QMainWindow>

class QAction;
class QMdiArea;

class MainFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return mdiArea_; }
    // "合同范本设置" (object name actTemplates); disabled until the module is loaded.
    QAction* TemplateAction() const { return actTemplates_; }
    // "合同经营范围" (object name actScope); disabled until the module is loaded.
    QAction* ScopeAction() const { return actScope_; }

private:
    QMdiArea* mdiArea_;
    QAction* actTemplates_;
    QAction* actScope_;
};
