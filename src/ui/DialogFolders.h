#pragma once

#include <string>

// Where the file dialogs start. Every folder is checked when it is used: a remembered folder
// that was deleted or unmounted since is passed over.

// Open: the folder of the last photo or project opened; the first time the user's pictures
// folder when there is one, else home.
std::string OpenDialogFolder(const std::string& lastOpenedFolder, const std::string& pictures,
                             const std::string& home);

// Save: the folder of the last picture saved, else the photo's folder, else home; the name is
// the photo's with the extension of the chosen type (1 JPEG, 2 BMP, 3 PNG), "picture" without
// a photo.
struct SaveDialogStart {
    std::string Folder, Name;
};
SaveDialogStart SaveDialogFolder(const std::string& lastSavedFolder, const std::string& photoPath,
                                 const std::string& home, int filterIndex);
// Save project: the folder of the last save (a picture's or a project's), else the project's
// own folder, else the photo's, else home; named after the project, else the photo, else
// `untitled`, always ".ora".
SaveDialogStart ProjectSaveDialogFolder(const std::string& lastSavedFolder,
                                        const std::string& projectPath,
                                        const std::string& photoPath, const std::string& home,
                                        const std::string& untitled);

// The folder a chosen file lies in, to be remembered.
std::string FolderOf(const std::string& file);
