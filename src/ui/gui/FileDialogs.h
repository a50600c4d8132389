#pragma once

class QFileDialog;

// Runs a file dialog the way desktop users expect: the name field's old text is selected, so
// typing replaces it, and no completer popup stays on screen after the dialog has closed
// (it would swallow the next click on the editor). Returns what exec() returns.
int ExecFileDialog(QFileDialog& dialog);

class QString;

// The folders the dialogs remember, kept in the user's settings from one run to the next.
QString RememberedFolder(const char* key);
void RememberFolderOf(const char* key, const QString& file);
inline constexpr const char* OpenFolderKey = "dialogs/openFolder";
inline constexpr const char* SaveFolderKey = "dialogs/saveFolder";

// The open dialog's start: the last folder opened from, else the pictures folder, else home;
// the samples folder, when there is one, as an entry of the sidebar.
void StartOpenDialog(QFileDialog& dialog, const QString& samplesFolder);
// The save dialog's start: the last folder saved to, else the photo's, with the photo's name
// and the extension of the selected type filled in.
void StartSaveDialog(QFileDialog& dialog, const QString& photoPath);
// A save dialog whose type filter ("(*.png)") also changes the name's extension.
void FollowTypeWithExtension(QFileDialog& dialog);
