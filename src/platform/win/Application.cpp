/*
 * Holds the pointer to the current application object and finds the window that a box or dialog
 * belongs to. ShowMessage and ShowException go through the current object to MessageBox, which
 * hands everything to a replaceable presenter.
 */
#include "win/Application.h"

#include "win/QtMessageBox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace {
TApplication* current = nullptr;
}

TApplication::TApplication(QObject* parent) : QObject(parent), presenter_(&QtMessageBox::Show) {}

TApplication::~TApplication() {
    // Destroying an object that is not current leaves the pointer alone.
    if (current == this)
        current = nullptr;
}

QMdiArea* TApplication::MdiArea() const {
    // qobject_cast accepts null, so a main form without a central widget also gives nullptr.
    return mainForm_ ? qobject_cast<QMdiArea*>(mainForm_->centralWidget()) : nullptr;
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags) {
    return presenter_ ? presenter_(text, caption, flags) : 0;
}

void TApplication::SetMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }

QWidget* TApplication::OperationWindow() const {
    // Searches from the latest command back, passing over destroyed and hidden windows: with A,
    // then B begun and B hidden, the answer is A.
    for (auto it = operationWindows_.crbegin(); it != operationWindows_.crend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return nullptr;
}

QWidget* TApplication::DialogOwner() const {
    // A modal window blocks input to the windows behind it, so it takes precedence over the
    // running command's window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* window = OperationWindow())
        return window;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainForm_;
}

void TApplication::Beep() {
    if (beeper_)
        beeper_();
    else
        QApplication::beep();
}

TApplication* Application() { return current; }

void SetApplication(TApplication* app) { current = app; }

void ShowMessage(const QString& text) {
    if (TApplication* app = Application())
        app->MessageBox(text, app->Title, mb::OK);
}

void ShowException(const QString& text) {
    if (TApplication* app = Application())
        app->MessageBox(text, app->Title, mb::ICONSTOP);
}
