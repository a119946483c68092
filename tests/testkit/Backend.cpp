#include "Backend.h"

#include <QString>

namespace Backend {

bool PostgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("NIVORAL_TEST_PG_HOST");
}

bool InCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

std::vector<std::string> Names()
{
    std::vector<std::string> names{"sqlite"};
    if (PostgresConfigured() || InCi())
        names.push_back("postgresql");
    return names;
}

std::string ParamName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

}  // namespace Backend
