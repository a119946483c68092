#include "vcl/TForm.h"

#include "text/Exception.h"
#include "vcl/HandlerGuard.h"
#include "vcl/TDBGridEh.h"
#include "win/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {
QWidget* ownerWidget(QObject* owner) { return qobject_cast<QWidget*>(owner); }

// A message box, dialog or pop-up over a window is a window of its own, not a part of it.
bool foreignWindow(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow() && !qobject_cast<const TForm*>(widget);
}

// The window an object belongs to; a window belongs to itself.
TForm* windowOf(QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object))
        return form;
    if (foreignWindow(object))
        return nullptr;
    return TForm::FormOf(object);
}

bool isComponent(const QObject* object) {
    const QString name = object->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
        return true;
    return object->metaObject()->className()[0] == 'T';
}
}  // namespace

TForm::TForm(QObject* owner) : QWidget(ownerWidget(owner), Qt::Window) {
    installEventFilter(this);
    if (owner && !ownerWidget(owner))
        connect(owner, &QObject::destroyed, this, [this] { Free(); });
}

TForm::~TForm() {
    if (modalLoop_)
        modalLoop_->exit();
    // Owned windows go first, while they can still run their own destroy handlers.
    for (const QPointer<QObject>& c : components_)
        if (auto* form = qobject_cast<TForm*>(c.data()); form && form->parent() == this)
            form->Free();
}

void TForm::AfterConstruction() {
    if (created_)
        return;
    created_ = true;
    FormCreate();
    if (formStyle_ == TFormStyle::fsMDIChild)
        Show();
}

QList<QObject*> TForm::Components() const {
    QList<QObject*> list;
    for (const QPointer<QObject>& c : components_)
        if (c && isComponent(c) && !foreignWindow(c))
            list.append(c.data());
    return list;
}

QObject* TForm::FindComponent(const QString& name) const {
    for (QObject* c : Components())
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

int TForm::TagOf(const QObject* component) { return component ? component->property("Tag").toInt() : 0; }

TForm* TForm::FormOf(const QObject* object) {
    for (QObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        if (auto* form = qobject_cast<TForm*>(o))
            return form;
        if (foreignWindow(o))
            return nullptr;
    }
    return nullptr;
}

void TForm::record(QObject* child) {
    for (const QPointer<QObject>& c : components_)
        if (c == child)
            return;
    components_.emplace_back(child);
    child->installEventFilter(this);
}

void TForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
    if (subWindow_)
        subWindow_->setWindowTitle(caption);
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_)
        return;
    if (style == TFormStyle::fsMDIChild) {
        QMdiArea* area = Application() ? Application()->MdiArea() : nullptr;
        if (!area)
            throw Exception(QStringLiteral("无法创建窗口：当前没有多文档主窗口"));
        auto* sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWidget(this);
        sub->setWindowTitle(windowTitle());
        area->addSubWindow(sub);
        subWindow_ = sub;
        connect(this, &QObject::destroyed, sub, &QObject::deleteLater);
    }
    formStyle_ = style;
    applyWindowFlags();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    applyWindowFlags();
}

void TForm::applyWindowFlags() {
    if (subWindow_ || !isWindow())
        return;
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case TFormBorderStyle::bsSizeable:
        break;
    case TFormBorderStyle::bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::bsSingle:
        flags |=
            Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
        break;
    case TFormBorderStyle::bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    }
    if (formStyle_ == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (!isVisible())
        return;
    QWidget* frame = subWindow_ ? static_cast<QWidget*>(subWindow_.data()) : this;
    switch (state) {
    case TWindowState::wsNormal:
        frame->showNormal();
        break;
    case TWindowState::wsMinimized:
        frame->showMinimized();
        break;
    case TWindowState::wsMaximized:
        frame->showMaximized();
        break;
    }
}

void TForm::SetClientSize(int width, int height) {
    resize(width, height);
    if (subWindow_)
        subWindow_->adjustSize();
}

void TForm::placeOnScreen() {
    if (placed_ || subWindow_)
        return;
    placed_ = true;
    if (borderStyle_ == TFormBorderStyle::bsDialog || borderStyle_ == TFormBorderStyle::bsSingle)
        setFixedSize(size());
    QRect area;
    if (position_ == TPosition::poScreenCenter && screen())
        area = screen()->availableGeometry();
    else if (position_ == TPosition::poOwnerFormCenter && parentWidget())
        area = parentWidget()->window()->frameGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void TForm::Show() {
    AfterConstruction();
    if (subWindow_) {
        if (isVisible() && subWindow_->isVisible()) {
            subWindow_->raise();
            return;
        }
        // The frame shows and re-shows its widget while it takes its state; the window
        // runs its show handler once, when it is in place.
        placing_ = true;
        show();
        switch (windowState_) {
        case TWindowState::wsMaximized:
            subWindow_->showMaximized();
            break;
        case TWindowState::wsMinimized:
            subWindow_->showMinimized();
            break;
        case TWindowState::wsNormal:
            subWindow_->showNormal();
            break;
        }
        placing_ = false;
        if (isVisible())
            HandlerGuard::Run([this] { FormShow(); });
        return;
    }
    placeOnScreen();
    switch (windowState_) {
    case TWindowState::wsMaximized:
        showMaximized();
        break;
    case TWindowState::wsMinimized:
        showMinimized();
        break;
    case TWindowState::wsNormal:
        show();
        break;
    }
    raise();
}

void TForm::Hide() {
    hide();
    if (subWindow_)
        subWindow_->hide();
}

void TForm::Free() {
    runDestroy();
    delete this;
}

void TForm::runDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    FormDestroy();
}

TModalResult TForm::ShowModal() {
    AfterConstruction();
    if (modalLoop_ || isVisible() || subWindow_)
        throw Exception(QStringLiteral("已显示的窗口不能再以模态显示"));
    QEventLoop loop;
    QPointer<TForm> self(this);
    const QPointer<QWidget> cameFrom = QApplication::activeWindow();
    modalLoop_ = &loop;
    modalEnded_ = false;
    freeAfterModal_ = false;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    if (self && !modalEnded_)
        loop.exec(QEventLoop::DialogExec);
    if (!self)
        return mrCancel;
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    // The window the run came from is active again, as a window manager makes it when a dialog goes.
    if (cameFrom && cameFrom != this && cameFrom->isVisible()
        && (!QApplication::activeWindow() || QApplication::activeWindow() == this))
        cameFrom->activateWindow();
    if (freeAfterModal_)
        deleteLater();
    return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (modalLoop_ && result != mrNone)
        close();
}

QWidget* TForm::ActiveControl() const {
    QWidget* w = focusWidget();
    return w && FormOf(w) == this ? w : nullptr;
}

void TForm::SelectNext(QWidget* current, bool forward) {
    QWidget* start = current ? current : ActiveControl();
    if (!start)
        start = this;
    QWidget* w = start;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return;
        if (w != this && FormOf(w) == this && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible()
            && w->isEnabled()) {
            // A move by the keyboard, as Tab is: the control shows its focus frame.
            w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TForm::restoreFocus() {
    // Only the active child of an MDI frame takes the keys when the frame becomes active.
    if (subWindow_ && subWindow_->mdiArea() && subWindow_->mdiArea()->currentSubWindow() != subWindow_)
        return;
    if (const QWidget* last = focusWidget(); last && last->isVisible() && last->isEnabled())
        return;
    for (TDBGridEh* grid : ComponentsOf<TDBGridEh>())
        if (grid->isVisible() && grid->isEnabled()) {
            grid->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
}

bool TForm::previewKey(QObject* watched, QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus && !(focus == nullptr && watched == this))
        return false;
    if (windowOf(watched) != this)
        return false;
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QLatin1Char('\r');
    else if (!event->text().isEmpty())
        key = event->text().at(0);
    else
        return false;
    HandlerGuard::Run([this, &key] { FormKeyPress(key); });
    return key.isNull();
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (windowOf(watched) == this)
            record(static_cast<QChildEvent*>(event)->child());
        else if (watched != this)
            watched->removeEventFilter(this);
        break;
    case QEvent::KeyPress:
        if (keyPreview_ && previewKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::DeferredDelete:
        HandlerGuard::Run([this] { runDestroy(); });
        break;
    case QEvent::WindowActivate:
        restoreFocus();
        HandlerGuard::Run([this] { FormActivate(); });
        break;
    case QEvent::WindowDeactivate:
        HandlerGuard::Run([this] { FormDeactivate(); });
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An MDI child's frame hides and shows it again around minimising; Show() runs its
    // show handler itself.
    if (!event->spontaneous() && !placing_ && !subWindow_)
        HandlerGuard::Run([this] { FormShow(); });
}

void TForm::closeEvent(QCloseEvent* event) {
    TCloseAction action = !modalLoop_ && subWindow_ ? TCloseAction::caMinimize : TCloseAction::caHide;
    HandlerGuard::Run([this, &action] { FormClose(action); });
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        if (modalLoop_)
            modalResult_ = mrNone;
        return;
    case TCloseAction::caMinimize:
        event->ignore();
        if (subWindow_)
            subWindow_->showMinimized();
        else
            showMinimized();
        return;
    case TCloseAction::caHide:
    case TCloseAction::caFree:
        break;
    }
    event->accept();
    if (subWindow_)
        subWindow_->hide();
    if (modalLoop_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        freeAfterModal_ = action == TCloseAction::caFree;
        modalEnded_ = true;
        modalLoop_->exit();
    } else if (action == TCloseAction::caFree) {
        deleteLater();
    }
}
