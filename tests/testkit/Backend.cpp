#include "Backend.h"

#include <QString>

namespace Backend {

bool PostgresConfigured() { return !qEnvironmentVariableIsEmpty("NIVORAL_TEST_PG_HOST"); }

bool InCi() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

// Both always: CTest lists the tests when they are built, before ./test starts the
// server, so the PostgreSQL cases must exist then; BackendTest skips or fails them later.
std::vector<std::string> Names() { return {"sqlite", "postgresql"}; }

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace Backend
