#pragma once
// The waiting window while a statement waits for another program that holds the database,
// unless a long operation already shows it. For the connection's lock-wait handler.
#include "db/DbDriver.h"

DbDriver::LockWaitHandler LockWaitNotice();
