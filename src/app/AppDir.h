#pragma once

#include <string>

// The executable's directory with a trailing "/"; every data path starts with it.
// Determined once at start by InitAppDir (before that it is empty).
const std::string& AppDir();
void InitAppDir();
void SetAppDirForTesting(const std::string& dir);
