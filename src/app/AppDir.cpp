/*
 * Holds the program directory in one function-local string, filled by InitAppDir from Qt or by
 * SetAppDirForTesting; AppDir returns it.
 */
#include "app/AppDir.h"

#include <QCoreApplication>

namespace {
std::string& appDirValue() {
    static std::string dir;
    return dir;
}
} // namespace

const std::string& AppDir() {
    return appDirValue();
}

void InitAppDir() {
    appDirValue() = QCoreApplication::applicationDirPath().toStdString() + "/";
}

void SetAppDirForTesting(const std::string& dir) {
    // An empty dir is stored as is, with no slash added.
    appDirValue() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}
