#pragma once
// What the bridge tests share: a fresh script, a message recorder, and a grid over a small
// dataset (names with an integer quantity) with three columns of its own.
#include "FixedRowsDataSet.h"
#include "StandinScript.h"
#include "testkit/MessageRecorder.h"

#include "db/TDataSource.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"
#include "win/Application.h"

#include <gtest/gtest.h>

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest()
        : data({DbColumn{QStringLiteral("Name")}, DbColumn{QStringLiteral("Qty"), TFieldType::ftInteger}},
               {{"Apple", "3"}, {"apricot", "5"}, {"Banana", "7"}, {"Cherry", "9"}}),
          grid(nullptr, QStringLiteral("dbgSample")) {
        StandinScript::Reset();
        source.SetDataSet(&data);
        grid.SetDataSource(&source);
        data.Open();
    }

    static QString app() { return StandinScript::Pointer(Application()); }
    QString gridArg() const { return StandinScript::Pointer(&grid); }

    MessageRecorder boxes;
    FixedRowsDataSet data;
    TDataSource source;
    TDBGridEh grid;
};
