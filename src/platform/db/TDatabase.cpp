/*
 * Holds a connection that is opened when a statement first needs it, and decides what losing it
 * means. A statement passes RefuseNul, gets its driver from Driver() and ends in
 * NoteTransactionState. Outside a transaction a lost read is repeated on a new connection, while a
 * lost change is reported and not repeated. Inside one, the loss is remembered in
 * transactionLost_, and statements keep failing until Commit or Rollback ends the transaction.
 */
#include "db/TDatabase.h"

#include "db/DbDriver.h"
#include "db/EDbEngineError.h"
#include "text/Exception.h"

#include <algorithm>

namespace {

// Created on first use, so a database built during static initialization can register too. The
// pointers are not owned, and no lock guards the list.
QList<TDatabase*>& Registry() {
    static QList<TDatabase*> databases;
    return databases;
}

// PostgreSQL cannot hold a NUL in text and would take a value only up to it; SQLite would
// keep it. So that both backends store and find the same, a NUL reaches neither.
void RefuseNul(const QString& sql, const QStringList& values) {
    const QChar nul(u'\0');
    if (sql.contains(nul)
        || std::any_of(values.begin(), values.end(), [&](const QString& v) { return v.contains(nul); }))
        throw EDatabaseError(QStringLiteral("输入的内容含有空字符（代码为 0 的字符），数据库不能接受这样的内容。"));
}

}  // namespace

TDatabase::TDatabase(QObject* owner) : QObject(owner) { Registry().append(this); }

TDatabase::~TDatabase() { Registry().removeOne(this); }

TDatabase* TDatabase::Find(const QString& databaseName) {
    // An empty name matches nothing; of two databases with the same name, the one created first is
    // found.
    for (TDatabase* database : Registry())
        if (!databaseName.isEmpty() && database->databaseName_.compare(databaseName, Qt::CaseInsensitive) == 0)
            return database;
    return nullptr;
}

void TDatabase::SetAliasName(const QString& aliasName) {
    if (aliasName != aliasName_)
        SetConnected(false);
    aliasName_ = aliasName;
}

void TDatabase::SetDatabaseName(const QString& databaseName) { databaseName_ = databaseName; }

QString TDatabase::ParamValue(const QString& name) const {
    // The '=' belongs to the prefix, so "User" does not match "UserName=x". The value runs to the
    // end of the line: "Mode=a=b" gives "a=b".
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : params_)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

void TDatabase::SetParamValue(const QString& name, const QString& value) {
    const QString prefix = name + QLatin1Char('=');
    for (QString& line : params_)
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            line = prefix + value;
            return;
        }
    params_.append(prefix + value);
}

bool TDatabase::Connected() const { return driver_ && driver_->IsConnected(); }

void TDatabase::SetConnected(bool connected) {
    if (connected == Connected())
        return;
    if (connected)
        Connect();
    else
        driver_.reset();
}

QString TDatabase::DriverName() const { return driver_ ? driver_->Name() : QString(); }

void TDatabase::RaiseConnectFailure(const QString& cause) const {
    QString text = cause;
    const QString password = ParamValue(QStringLiteral("Password"));
    // Replacing an empty string would put the stars between all characters of the text.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    throw EDatabaseError(QStringLiteral("无法连接数据库“%1”：%2").arg(aliasName_, text));
}

void TDatabase::Connect() {
    const QString alias = aliasName_.isEmpty() ? databaseName_ : aliasName_;
    const DbAlias entry = DbAlias::Lookup(alias);
    // The new driver stays local until it has connected, so a failure leaves driver_ as it was.
    std::unique_ptr<DbDriver> driver = DbDriver::Create(entry.Driver);
    try {
        driver->Connect(entry, ParamValue(QStringLiteral("Password")));
    } catch (const EDatabaseError& error) {
        RaiseConnectFailure(error.Message);
    }
    driver->SetLockWaitHandler(lockWait_);
    driver_ = std::move(driver);
}

void TDatabase::SetLockWaitHandler(DbDriver::LockWaitHandler handler) {
    lockWait_ = std::move(handler);
    if (driver_)
        driver_->SetLockWaitHandler(lockWait_);
}

DbDriver& TDatabase::Driver() {
    // No reconnecting inside a transaction: on a new connection the remaining statements would
    // take effect without the earlier ones.
    if (inTransaction_) {
        if (transactionLost_)
            RaiseTransactionLost(lostCause_);
        if (!Connected() || driver_->ConnectionLost())
            RaiseTransactionLost(QString());
        return *driver_;
    }
    if (!Connected())
        Connect();
    else if (driver_->ConnectionLost()) {
        driver_.reset();
        Connect();
    }
    return *driver_;
}

// inTransaction_ stays true, so Driver() keeps refusing statements until Rollback clears the
// state. cause may be lostCause_ itself, so that must not be cleared before it is used.
void TDatabase::RaiseTransactionLost(const QString& cause) {
    driver_.reset();
    transactionLost_ = true;
    lostCause_ = cause;
    QString text = QStringLiteral("与数据库的连接已断开，这次操作中尚未提交的修改已全部撤销，没有写入数据库");
    if (!cause.isEmpty())
        text += QStringLiteral("（%1）").arg(cause);
    throw EDbEngineError(text, DbErrorKind::ConnectionLost, QString());
}

// Asking the driver also notices a "begin" or "commit" that was run as plain SQL. After a loss the
// flag is left for Rollback to clear.
void TDatabase::NoteTransactionState() {
    if (!transactionLost_)
        inTransaction_ = driver_ && driver_->InTransaction();
}

std::unique_ptr<DbResult> TDatabase::Select(const QString& sql, const RowValues& values) {
    RefuseNul(sql, values.text);
    try {
        std::unique_ptr<DbResult> rows = Driver().Select(sql, values);
        NoteTransactionState();
        return rows;
    } catch (const EDbEngineError& error) {
        if (error.Kind != DbErrorKind::ConnectionLost || transactionLost_)
            throw;
        if (inTransaction_)
            RaiseTransactionLost(error.DatabaseText);
    }
    // The read is repeated once; a second failure goes to the caller.
    driver_.reset();
    std::unique_ptr<DbResult> rows = Driver().Select(sql, values);
    NoteTransactionState();
    return rows;
}

int TDatabase::Execute(const QString& sql, const RowValues& values) {
    RefuseNul(sql, values.text);
    try {
        const int changed = Driver().Execute(sql, values);
        NoteTransactionState();
        return changed;
    } catch (const EDbEngineError& error) {
        if (error.Kind != DbErrorKind::ConnectionLost || transactionLost_) {
            // The error may have made the database end the transaction by itself, so the state is
            // read again.
            NoteTransactionState();
            throw;
        }
        if (inTransaction_)
            RaiseTransactionLost(error.DatabaseText);
        driver_.reset();
        try {
            Connect();
        } catch (const EDatabaseError&) {
            // The original failure is what the user needs to read.
        }
        // A statement the server did not finish is undone by the server.
        throw EDbEngineError(
            QStringLiteral("与数据库的连接已断开，这项修改没有写入数据库（%1）").arg(error.DatabaseText),
            DbErrorKind::ConnectionLost, error.NativeCode);
    }
}

void TDatabase::StartTransaction() {
    if (inTransaction_)
        throw EDatabaseError(QStringLiteral("数据库“%1”上已有一个未结束的事务").arg(databaseName_));
    Execute(QStringLiteral("begin"), {});
}

void TDatabase::Commit() {
    if (!inTransaction_)
        return;
    // Commit uses the driver directly, because Execute would report a lost connection as "not
    // written", which is not certain for a commit.
    DbDriver* driver = nullptr;
    try {
        driver = &Driver();
    } catch (const EDatabaseError&) {
        Rollback();  // the work is already lost: the transaction ends without a round trip
        throw;
    }
    try {
        driver->Execute(QStringLiteral("commit"), {});
    } catch (const EDbEngineError& error) {
        // A refused commit, on a busy file for instance, can leave the transaction open. It is
        // rolled back, and the caller gets the commit's error unless the rollback itself raises.
        if (error.Kind != DbErrorKind::ConnectionLost) {
            NoteTransactionState();
            if (inTransaction_)
                Rollback();
            throw;
        }
        // The commit was sent; whether the server wrote it before the connection went cannot be known here.
        driver_.reset();
        inTransaction_ = false;
        throw EDbEngineError(QStringLiteral("提交修改时与数据库的连接断开，无法确定修改是否已写入，请刷新后核对（%1）")
                                 .arg(error.DatabaseText),
                             DbErrorKind::ConnectionLost, error.NativeCode);
    }
    NoteTransactionState();
}

void TDatabase::Rollback() {
    if (!inTransaction_)
        return;
    // The transaction went with its connection, so there is nothing to send. Clearing the flags
    // lets Driver() connect again.
    if (transactionLost_ || !Connected()) {
        transactionLost_ = false;
        lostCause_.clear();
        inTransaction_ = false;
        driver_.reset();
        return;
    }
    try {
        driver_->Execute(QStringLiteral("rollback"), {});
    } catch (const EDbEngineError&) {
        // A connection that cannot roll back is not used again: its transaction goes with it.
        driver_.reset();
        inTransaction_ = false;
        throw;
    }
    NoteTransactionState();
}
