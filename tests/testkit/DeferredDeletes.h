#pragma once
// Runs the deletes that deleteLater() and caFree have queued, as the event loop would.
#include <QCoreApplication>
#include <QEvent>

inline void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
