/*
 * Starts the helper program, gathers its standard output in one buffer, and turns that buffer into
 * lines and an exit code. Waiting for a line and finishing both append to the buffer, so lines
 * read during a wait still appear in the final result.
 */
#include "Peer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

QStringList PeerResult::Boxes() const {
    QStringList texts;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("BOX\t")))
            texts.append(line.mid(4));
    return texts;
}

Peer::Peer(const QStringList& arguments) : process_(std::make_unique<QProcess>()) {
    // Error output goes to the test's own stderr and so never mixes with the lines that are
    // parsed.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QCoreApplication::applicationDirPath() + QStringLiteral("/reliab_peer"), arguments);
    process_->waitForStarted(30000);
}

Peer::~Peer() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(10000);
    }
}

bool Peer::WaitForLine(const QString& line) {
    const QByteArray wanted = line.toUtf8() + '\n';
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        output_ += process_->readAllStandardOutput();
        // The match must start a line and include its newline: "LOCKED" is not found in
        // "BOX<TAB>LOCKED" or in a half-received line.
        if (output_.startsWith(wanted) || output_.contains('\n' + wanted))
            return true;
        if (process_->state() == QProcess::NotRunning)
            return false;
        process_->waitForReadyRead(int(deadline.remainingTime()));
    }
    return false;
}

PeerResult Peer::Finish() {
    PeerResult result;
    if (!process_->waitForFinished(60000))
        process_->kill();
    process_->waitForFinished(10000);
    output_ += process_->readAllStandardOutput();
    // A crashed or killed process has no exit code of its own, so it yields -1.
    result.exitCode = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    for (const QByteArray& line : output_.split('\n'))
        if (!line.isEmpty())
            result.lines.append(QString::fromUtf8(line));
    return result;
}

PeerResult Peer::Run(const QStringList& arguments) {
    Peer peer(arguments);
    return peer.Finish();
}
