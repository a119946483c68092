#pragma once
// Drives modal widgets without sleeping: a zero-time timer watches
// QApplication::activeModalWidget() and runs the first queued step once a modal widget
// of the expected class (and object name, when given) is up. A modal widget that no
// step expects fails the test and is rejected, so a step meant for one dialog never
// answers another. Steps that were never run fail the test when the driver goes.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class QMessageBox;

class ModalDriver final : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(QWidget*)>;

    ModalDriver();
    ~ModalDriver() override;

    // Queues step for the next modal widget, which must inherit className.
    ModalDriver& Expect(const char* className, Step step, const QString& objectName = {});
    // Queues a press of the standard button of the next QMessageBox; text, when given,
    // is stored in *seenText.
    ModalDriver& PressMessageBoxButton(int standardButton, QString* seenText = nullptr);

    // Queues a real key press (QTest::keyClick) for the next modal widget inheriting
    // className, sent to the widget that has the focus in it, as a user's key goes. A modal
    // widget still up after the key fails the test and is closed. seenText, when given, gets
    // the text of a message box.
    ModalDriver& PressKey(const char* className, int key, QString* seenText = nullptr);

    // True when every queued step has run.
    bool Done() const { return steps_.empty(); }

private:
    struct Pending {
        QByteArray className;
        QString objectName;
        Step step;
    };

    void poll();

    QTimer timer_;
    std::deque<Pending> steps_;
    // Widgets a step has acted on: still up afterwards is not a stranger.
    QList<QPointer<QWidget>> handled_;
};
