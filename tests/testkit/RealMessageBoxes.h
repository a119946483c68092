#pragma once
// Shows an application's boxes as real QMessageBoxes for its lifetime, in place of the
// presenter it had (a recorder, say), so that a test can press real keys in them. The
// previous presenter comes back when it goes.
#include "win/Application.h"
#include "win/QtMessageBox.h"

class RealMessageBoxes final {
public:
    explicit RealMessageBoxes(TApplication* app = Application()) : app_(app), previous_(app->messagePresenter()) {
        app_->SetMessagePresenter(&QtMessageBox::Show);
    }
    ~RealMessageBoxes() { app_->SetMessagePresenter(previous_); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

private:
    TApplication* app_;
    MessagePresenter previous_;
};
