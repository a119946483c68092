#pragma once
// The second user: reliab_peer, beside the test executable, in a process of its own that
// inherits this process's environment (the login block's directory and the alias file).
#include <QProcess>
#include <QStringList>

#include <memory>

struct PeerResult {
    int exitCode = -1;
    QStringList lines;  // what it printed, line by line
    // The texts of its message boxes, in order.
    QStringList Boxes() const;
    bool Has(const QString& line) const { return lines.contains(line); }
};

class Peer final {
public:
    explicit Peer(const QStringList& arguments);  // starts it
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Waits until it printed line (true) or ended or sixty seconds passed (false).
    bool WaitForLine(const QString& line);
    // Waits for its end (sixty seconds at most; then it is killed).
    PeerResult Finish();

    // Starts, waits and returns in one.
    static PeerResult Run(const QStringList& arguments);

private:
    std::unique_ptr<QProcess> process_;
    QByteArray output_;
};
