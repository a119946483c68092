#pragma once
// The child object of a window or dialog with the given object name; a test failure that
// names it (and nullptr) when there is none.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

template <class T>
T* Child(const QObject* parent, const char* name) {
    T* child = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(child, nullptr) << "no " << name;
    return child;
}

template <class T>
T* Child(const QObject& parent, const char* name) {
    return Child<T>(&parent, name);
}
