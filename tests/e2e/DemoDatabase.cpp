#include "DemoDatabase.h"

#include "text/Exception.h"

#include <QProcess>

DemoDatabase::DemoDatabase(const QString& backend) : db_(std::make_unique<BackendDatabase>(backend, false)) {
    // The test's own connection goes by another name, so the module's statements, which find
    // their connection by the alias, run on the connection the module made.
    db_->Database().SetDatabaseName(QStringLiteral("e2e check ") + db_->AliasName());
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NIVORAL_ALIASES"), db_->AliasFilePath());
    environment.insert(QStringLiteral("NIVORAL_DB_PASSWORD"), db_->Password());
    demo.setProcessEnvironment(environment);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(QStringLiteral(NV_NVDEMO_PATH),
               {QStringLiteral("--alias"), db_->AliasName(), QStringLiteral("--scope-items"), QStringLiteral("40"),
                QStringLiteral("--templates"), QStringLiteral("6")});
    if (!demo.waitForFinished(120000) || demo.exitStatus() != QProcess::NormalExit || demo.exitCode() != 0)
        throw Exception(QStringLiteral("nvdemo failed: ") + QString::fromUtf8(demo.readAll()) + demo.errorString());
}
