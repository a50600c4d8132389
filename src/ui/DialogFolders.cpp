/*
 * Picks the folder and file name that the open and save dialogs start with. Each candidate folder
 * is checked on disk when the function is called, and the first existing one in a fixed order
 * wins, falling back to home. FolderOf takes a chosen file's parent so that callers can pass it
 * back as the remembered folder next time.
 */
#include "ui/DialogFolders.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool isFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a path counts
    // as no folder.
    return !path.empty() && fs::is_directory(fs::path(path), error);
}
} // namespace

std::string OpenDialogFolder(const std::string& lastOpenedFolder, const std::string& pictures,
                             const std::string& home) {
    if (isFolder(lastOpenedFolder)) return lastOpenedFolder;
    if (isFolder(pictures)) return pictures;
    return home;
}

SaveDialogStart SaveDialogFolder(const std::string& lastSavedFolder, const std::string& photoPath,
                                 const std::string& home, int filterIndex) {
    // Any index other than 2 or 3, such as 0 or an out-of-range value, gives ".jpg".
    const char* extension = filterIndex == 2 ? ".bmp" : filterIndex == 3 ? ".png" : ".jpg";
    const fs::path photo(photoPath);
    // For "/photos/car.jpg" and index 3 the name is "car.png"; an empty photo path gives
    // "picture.png".
    const std::string stem = photo.stem().empty() ? std::string("picture") : photo.stem().string();
    SaveDialogStart start{home, stem + extension};
    if (isFolder(lastSavedFolder))
        start.Folder = lastSavedFolder;
    else if (isFolder(photo.parent_path().string()))
        start.Folder = photo.parent_path().string();
    return start;
}

SaveDialogStart ProjectSaveDialogFolder(const std::string& lastSavedFolder,
                                        const std::string& projectPath,
                                        const std::string& photoPath, const std::string& home,
                                        const std::string& untitled) {
    const fs::path project(projectPath), photo(photoPath);
    // The photo is used for the name only when the project path has no stem.
    const fs::path& named = project.stem().empty() ? photo : project;
    SaveDialogStart start{home, (named.stem().empty() ? untitled : named.stem().string()) + ".ora"};
    // Candidates are tried in this order and the first existing folder wins; an empty parent path
    // fails isFolder, so a bare file name never sets the folder.
    for (const std::string& folder :
         {lastSavedFolder, project.parent_path().string(), photo.parent_path().string()})
        if (isFolder(folder)) {
            start.Folder = folder;
            break;
        }
    return start;
}

std::string FolderOf(const std::string& file) {
    return fs::path(file).parent_path().string();
}
