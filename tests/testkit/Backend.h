#pragma once
// The backends every database test runs on: "sqlite", and "postgresql" on the server that
// NIVORAL_TEST_PG_HOST, _PORT, _USER and _PASSWORD name. Without a server the PostgreSQL
// cases skip, except in CI (CI=true), where they fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Backend {
std::vector<std::string> Names();
bool PostgresConfigured();
bool InCi();
// For INSTANTIATE_TEST_SUITE_P: the backend's name as the test's suffix.
std::string ParamName(const ::testing::TestParamInfo<std::string>& info);
}  // namespace Backend

// Runs a parameterised suite on every backend.
#define NV_INSTANTIATE_BACKENDS(Suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(Backend::Names()), Backend::ParamName)

// Runs a parameterised suite on PostgreSQL only, for what SQLite does not have (a server, a
// password).
#define NV_INSTANTIATE_POSTGRES(Suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Postgres, Suite, ::testing::Values(std::string("postgresql")), Backend::ParamName)

// Runs a parameterised suite on SQLite only, for what a server does not have (a database file
// that another program locks).
#define NV_INSTANTIATE_SQLITE(Suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Sqlite, Suite, ::testing::Values(std::string("sqlite")), Backend::ParamName)

// In a fixture's SetUp, for the backend it runs on: a PostgreSQL case without a configured
// server skips, and fails in CI.
#define NV_REQUIRE_BACKEND(backend)                                                                                    \
    if ((backend) == "postgresql" && !Backend::PostgresConfigured()) {                                                 \
        if (Backend::InCi())                                                                                           \
            FAIL() << "no PostgreSQL server";                                                                          \
        GTEST_SKIP() << "no PostgreSQL server";                                                                        \
    }
