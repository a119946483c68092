#pragma once
// One transaction on a connection: rolled back unless committed.
class TDatabase;

class SuiteTransaction final {
public:
    explicit SuiteTransaction(TDatabase& database);  // raises EDatabaseError
    ~SuiteTransaction();
    SuiteTransaction(const SuiteTransaction&) = delete;
    SuiteTransaction& operator=(const SuiteTransaction&) = delete;

    void Commit();  // raises EDatabaseError

private:
    TDatabase& database_;
    bool open_ = true;
};
