#pragma once

#include "project/ProjectDocument.h"

#include <cstdint>
#include <string>
#include <vector>

// A project as an OpenRaster file in memory: `mimetype` first and stored, `stack.xml`, the
// visible layers under data/, Thumbnails/thumbnail.png, mergedimage.png, and the editor's own
// layers, pictures and description under carstyler/. Empty on failure (no memory).
std::vector<uint8_t> WriteProjectBytes(const ProjectDocument& doc);

// Writes the file through a safe replacement: an existing file changes only when the new
// one is complete. False on any failure.
bool WriteProjectFile(const ProjectDocument& doc, const std::string& path);
