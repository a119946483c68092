#pragma once
// A test database on one backend, and a login block naming it (alias and password), opened
// as the module's initialisation opens it.
#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"

#include <optional>

class ModuleDatabaseTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    LoginBlockFixture& Block() { return *block_; }
    // The operator the block names.
    static const LoginFields& Operator();

private:
    std::optional<LoginBlockFixture> block_;
};
