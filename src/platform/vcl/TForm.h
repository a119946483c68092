#pragma once
// TForm: a window of the program on Qt widgets.
//
// Creating a window. A window's constructor builds its components; the window's
// FormCreate must see all of them, including those a derived class builds, so creation
// has two steps:
//
//     auto* f = TForm::Create<TfrmHtText>(owner);   // constructors, then FormCreate
//
// Create<F> constructs F and then calls AfterConstruction(), which runs FormCreate once
// (and shows an MDI child). A window constructed with plain `new` gets the same step at its
// first Show or ShowModal, or when the caller invokes AfterConstruction() itself.
//
// Owner. A window owned by another window is a top-level window that goes with it; a
// window owned by the application object (or any other QObject) is freed when the owner
// goes. Every object created under the window (actions, queries, data sources, controls,
// owned windows) is one of its components, kept in creation order.
//
// Closing. Close() (or the title bar, or Esc through a cancel button) runs FormClose with
// the default close action (caHide, caMinimize for an MDI child); caFree destroys the
// window after the handler has returned. A modal window ends its run on every close.
//
// Destroying. Free(), caFree and deleteLater() run FormDestroy once before the window
// goes; so does the owner going. A plain `delete` cannot reach a derived handler from the
// base destructor: free windows through Free().
#include "vcl/VclTypes.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

class QEventLoop;

class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TForm(QObject* owner = nullptr);
    ~TForm() override;

    template <class F, class... Args>
    static F* Create(Args&&... args) {
        auto form = std::make_unique<F>(std::forward<Args>(args)...);
        form->AfterConstruction();
        return form.release();
    }
    // Runs FormCreate once; an MDI child is shown afterwards. A failing FormCreate frees
    // nothing here: Create<F> frees the half-made window and lets the error pass.
    void AfterConstruction();

    // Components in creation order: objects of the platform's and the windows' T-classes,
    // and any other object given a name. Internal parts of Qt widgets are left out.
    QList<QObject*> Components() const;
    int ComponentCount() const { return int(Components().size()); }
    QObject* FindComponent(const QString& name) const;
    template <class T>
    QList<T*> ComponentsOf() const {
        QList<T*> found;
        for (QObject* c : Components())
            if (T* t = qobject_cast<T*>(c))
                found.append(t);
        return found;
    }
    // The Tag of any component (its "Tag" property), 0 when it has none.
    static int TagOf(const QObject* component);
    // The window a widget or component belongs to: its nearest TForm ancestor; none when a
    // window of another kind (a message box, a dialog, a pop-up) lies in between.
    static TForm* FormOf(const QObject* object);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption);

    TFormStyle FormStyle() const { return formStyle_; }
    // fsMDIChild places the window in the main window's MDI area; raises Exception when
    // the main window is not an MDI frame.
    void SetFormStyle(TFormStyle style);
    QMdiSubWindow* MdiSubWindow() const { return subWindow_; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetPosition(TPosition position) { position_ = position; }
    void SetWindowState(TWindowState state);
    TWindowState WindowState() const { return windowState_; }
    void SetClientSize(int width, int height);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }

    void Show();
    void Hide();
    void Close() { close(); }
    bool Visible() const { return isVisible(); }
    void Free();

    // Shows the window modally and returns when it closes, with its modal result
    // (mrCancel when it was closed without one).
    TModalResult ShowModal();
    bool IsModal() const { return modalLoop_ != nullptr; }
    TModalResult ModalResult() const { return modalResult_; }
    // A result other than mrNone closes a modal window.
    void SetModalResult(TModalResult result);

    // The control of this window that has (or last had) the focus.
    QWidget* ActiveControl() const;
    // Moves the focus to the next (or previous) control of this window that is a tab stop.
    void SelectNext(QWidget* current = nullptr, bool forward = true);

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormClose(TCloseAction& Action) {}
    virtual void FormDestroy() {}
    // With KeyPreview on: every typed character of the window's controls comes here
    // first ('\r' for Enter). Setting Key to a null QChar swallows it. Keys typed into a
    // message box or dialog over the window are that window's own and never come here.
    virtual void FormKeyPress(QChar& Key) {}
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void record(QObject* child);
    void runDestroy();
    void applyWindowFlags();
    void placeOnScreen();
    bool previewKey(QObject* watched, QKeyEvent* event);
    // A window that becomes active takes the keys where the user left them, or else in its
    // first shown grid (the window manager or a closed dialog may leave the focus nowhere).
    void restoreFocus();

    std::vector<QPointer<QObject>> components_;
    int tag_ = 0;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TPosition position_ = TPosition::poDesigned;
    TWindowState windowState_ = TWindowState::wsNormal;
    bool keyPreview_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool placed_ = false;
    bool placing_ = false;
    QPointer<QMdiSubWindow> subWindow_;
    QEventLoop* modalLoop_ = nullptr;
    bool modalEnded_ = false;
    bool freeAfterModal_ = false;
    TModalResult modalResult_ = mrNone;
};
