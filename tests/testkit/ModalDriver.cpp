/*
 * Lets a test script what happens in modal dialogs that block its own call. Expect queues a step
 * and starts a zero-interval timer; the dialog's nested event loop then fires poll, which compares
 * the active modal widget with the front step and runs it. Steps must be queued before the call
 * that opens the dialog, in the order in which the dialogs appear.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

ModalDriver::ModalDriver() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
}

ModalDriver::~ModalDriver() {
    for (const Pending& p : steps_)
        ADD_FAILURE() << "expected modal " << p.className.constData() << " " << p.objectName.toStdString()
                      << " never showed";
}

ModalDriver& ModalDriver::Expect(const char* className, Step step, const QString& objectName) {
    steps_.push_back({QByteArray(className), objectName, std::move(step)});
    // Also restarts the timer after poll stopped it on an empty queue.
    timer_.start();
    return *this;
}

ModalDriver& ModalDriver::PressMessageBoxButton(int standardButton, QString* seenText) {
    return Expect("QMessageBox", [standardButton, seenText](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (seenText)
            *seenText = box->text();
        QAbstractButton* button = box->button(static_cast<QMessageBox::StandardButton>(standardButton));
        if (!button) {
            ADD_FAILURE() << "the box \"" << box->text().toStdString() << "\" has no such button";
            // Closing the box lets its event loop end; otherwise the test would hang after the
            // failure.
            box->reject();
            return;
        }
        button->click();
    });
}

ModalDriver& ModalDriver::PressKey(const char* className, int key, QString* seenText) {
    return Expect(className, [key, seenText](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && seenText)
            *seenText = box->text();
        // A user's key goes to the active window; the offscreen platform needs telling.
        if (!modal->isActiveWindow()) {
            QApplication::setActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal))
                ADD_FAILURE() << modal->metaObject()->className() << " never became active";
        }
        QWidget* target = QApplication::focusWidget();
        // The focus may be nowhere or in another window; the key then goes to the modal widget
        // itself.
        if (!target || target->window() != modal)
            target = modal;
        // The key may close and delete the widget, so it is looked at again only through this
        // guard.
        QPointer<QWidget> up(modal);
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        if (up && up->isVisible()) {
            ADD_FAILURE() << "the key " << key << " left " << modal->metaObject()->className() << " open";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
}

void ModalDriver::poll() {
    if (steps_.empty()) {
        timer_.stop();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A handled widget can still be up at later polls, for example while its step runs a nested
    // event loop. A QPointer turns null when its widget is deleted, so a new widget at the same
    // address is not mistaken for the old one.
    for (const QPointer<QWidget>& seen : handled_) {
        if (seen == modal)
            return;
    }
    const Pending& next = steps_.front();
    const bool match = modal->inherits(next.className.constData())
                       && (next.objectName.isEmpty() || modal->objectName() == next.objectName);
    // On a mismatch the step stays queued and waits for its own dialog.
    if (!match) {
        ADD_FAILURE() << "expected modal " << next.className.constData() << " " << next.objectName.toStdString()
                      << ", got " << modal->metaObject()->className() << " " << modal->objectName().toStdString();
        handled_.append(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // Taken off the queue first: the step may open the next modal and nest an event loop.
    Pending step = std::move(steps_.front());
    steps_.pop_front();
    handled_.append(modal);
    // Stopped before the step runs; a step that calls Expect starts the timer again.
    if (steps_.empty())
        timer_.stop();
    step.step(modal);
}
