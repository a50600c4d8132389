#pragma once

#include "project/ProjectDocument.h"

#include <cstdint>
#include <string>
#include <vector>

// Why a project file could not be opened. The window turns each into its message.
enum class ProjectError {
    None,
    Missing,       // no such file, or not a regular file
    NotOpenRaster, // not a ZIP, truncated, or no "image/openraster" mimetype first
    Damaged,  // stack.xml or the description malformed, a layer missing, damaged or of the wrong
              // size
    TooLarge, // larger than the editor's layers, or an entry claiming more than a layer needs
    Newer,    // made by a newer version of this program
};

struct ProjectReadResult {
    ProjectError Error = ProjectError::None;
    std::string Detail; // which entry or value was at fault, for the message
    // A file of this program: the whole project (its merged image is not read).
    bool OwnProject = false;
    ProjectDocument Document;
    // A file of another program: its merged image as a PNG file, opened as a photo.
    std::vector<uint8_t> MergedPng;

    bool Ok() const { return Error == ProjectError::None; }
};

// Reads an OpenRaster file into memory, entry by entry; nothing is extracted to disk. Every
// size is checked before anything is inflated or decoded.
ProjectReadResult ReadProjectFile(const std::string& path);
ProjectReadResult ReadProjectBytes(const uint8_t* data, size_t size);

// True for a name ending in ".ora", in any letter case.
bool IsProjectFileName(const std::string& path);
