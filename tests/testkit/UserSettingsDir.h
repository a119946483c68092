#pragma once
// A temporary directory that the user-scope settings (native and INI format) point at from
// construction on, so that the layouts and choices a test stores are its own.
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class UserSettingsDir final {
public:
    UserSettingsDir() {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, dir_.path());
    }
    UserSettingsDir(const UserSettingsDir&) = delete;
    UserSettingsDir& operator=(const UserSettingsDir&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
