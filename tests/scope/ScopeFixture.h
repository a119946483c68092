#pragma once
// A business-scope test: a database on one backend filled with a few contracts, suppliers,
// lookup rows and scope items; a login block naming it; the module attached (dbMain
// connected); and a host application whose main window is an MDI frame, with a message
// recorder on it. Helpers open the window and drive its modal editor.
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"

#include "scope/HtManaItem.h"
#include "scope/HtSetManaItem.h"
#include "win/Application.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class TComboBox;
class TDBEdit;

class ScopeTest : public BackendTest {
public:
    // Calls of the close procedure, and whether frmHtManaItem was already clear at the last.
    static int closeCalls;
    static bool clearedBeforeClose;

protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window as SetHtManaItem does, with a close procedure that counts its calls.
    TfrmHtManaItem& OpenWindow();
    // Runs the action, which is to open the editor, and runs step inside the editor's modal
    // run. The step must leave the editor closing (a check asked it to close, or it closes
    // it); a step that does neither fails the test and the editor is closed for it.
    void WithEditor(TAction* action, const std::function<void(TfrmHtSetManaItem&)>& step);

    // What a user typing into a box and leaving it does.
    static void Enter(TDBEdit* box, const QString& text);
    // What a user choosing an item of the combo box does.
    static void Choose(TComboBox* box, int index);

    // The listed rows as "HtCode/ManaType/ManaCode", in list order: of frmHtManaItem, or of
    // the given window.
    QStringList ListedKeys() const;
    static QStringList ListedKeys(const TfrmHtManaItem& window);
    // The stored rows of tHtManaItem as "HtCode/ManaType/ManaCode", sorted.
    QStringList StoredKeys();
    MessageRecorder& Boxes() { return *boxes_; }
    // The host's application object, as the module's exports get it.
    TApplication* Host() { return host_.get(); }
    QMainWindow& Frame() { return frame_; }

private:
    void Seed();

    std::optional<LoginBlockFixture> block_;
    TApplication* previous_ = nullptr;
    QMainWindow frame_;
    std::unique_ptr<TApplication> host_;
    std::optional<MessageRecorder> boxes_;
    bool attached_ = false;
};
