#pragma once
// Makes a directory the process's current one until the object goes.
#include <QDir>
#include <QString>

class ScopedCurrentDir final {
public:
    explicit ScopedCurrentDir(const QString& path) : previous_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~ScopedCurrentDir() { QDir::setCurrent(previous_); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    QString previous_;
};
