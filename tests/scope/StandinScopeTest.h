#pragma once
// ScopeTest against the scripted stand-in companions, with a fresh script per test.
#include "ScopeFixture.h"
#include "StandinScript.h"

class StandinScopeTest : public ScopeTest {
protected:
    void SetUp() override {
        StandinScript::Reset();
        ScopeTest::SetUp();
    }
};
