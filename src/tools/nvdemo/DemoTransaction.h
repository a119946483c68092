#pragma once
// One transaction around the demo load: rolled back unless committed.
class TDatabase;

class DemoTransaction final {
public:
    explicit DemoTransaction(TDatabase& database);  // raises EDatabaseError
    ~DemoTransaction();
    DemoTransaction(const DemoTransaction&) = delete;
    DemoTransaction& operator=(const DemoTransaction&) = delete;

    void Commit();  // raises EDatabaseError

private:
    TDatabase& database_;
    bool open_ = true;
};
