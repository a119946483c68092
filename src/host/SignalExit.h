#pragma once
// Ends the program through its normal exit path on SIGTERM, SIGINT and SIGHUP, so that what
// the session leaves behind (the login block with the database password) goes as at any end.
// The handler only ends a statement's wait for the database (DbInterrupt) and writes the
// signal's number into a pipe; the event loop reads it and leaves every running loop with the
// exit code 128 + the signal's number.
#include <QObject>

class QSocketNotifier;

class SignalExit final : public QObject {
    Q_OBJECT
public:
    // One per process, made on the thread of the event loop after the application object.
    explicit SignalExit(QObject* parent = nullptr);
    ~SignalExit() override;

    // The signal that ended the loops, 0 while none came.
    int Received() const { return received_; }

private:
    void readSignal();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};
