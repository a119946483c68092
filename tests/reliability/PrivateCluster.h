#pragma once
// A PostgreSQL cluster of one test's own, which the test may stop and start again without
// disturbing the shared test server: initdb into a temporary directory with the server
// programs of NIVORAL_TEST_PG_BIN, a Unix socket in that directory, password login with a
// password the test chooses. While it exists, NIVORAL_TEST_PG_HOST, _PORT, _USER and
// _PASSWORD name it, so BackendDatabase makes its databases there; the previous values come
// back when it goes. Run as root, the server programs run as the user postgres.
#include <QString>
#include <QTemporaryDir>

#include <optional>

class PrivateCluster final {
public:
    // True when NIVORAL_TEST_PG_BIN names the server programs.
    static bool Available();

    // Creates and starts the cluster; Error() tells what failed.
    explicit PrivateCluster(const QString& password);
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    bool Start();  // waits until the server accepts connections
    bool Stop();   // fast shutdown: sessions are dropped
    bool Running() const { return running_; }
    const QString& Error() const { return error_; }

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir dir_;
    QString bin_;
    QString error_;
    bool running_ = false;
    std::optional<QByteArray> saved_[4];
};
