#pragma once
// The fixture of the end-to-end cases in this process, one per backend: a settings folder and a
// login block of their own and a demo database (DemoDatabase). A case signs in and keeps its
// session in `session`; TearDown ends it, frees what the module left connected and then drops
// the database. Instantiate with NV_INSTANTIATE_BACKENDS.
#include "DemoDatabase.h"
#include "HostSession.h"

#include "testkit/LoginBlockFixture.h"
#include "testkit/UserSettingsDir.h"
#include "win/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DemoSessionTest : public ::testing::TestWithParam<std::string> {
protected:
    // A derived SetUp calls this first and returns when it failed or skipped.
    void SetUp() override;
    void TearDown() override;
    bool SetUpStopped() const { return HasFatalFailure() || IsSkipped(); }

    QString BackendName() const { return QString::fromStdString(GetParam()); }
    BackendDatabase& Data() { return demo->Db(); }

    TApplication* const app = Application();
    UserSettingsDir settings;
    LoginBlockFixture block;
    std::unique_ptr<DemoDatabase> demo;
    std::unique_ptr<HostSession> session;
};
