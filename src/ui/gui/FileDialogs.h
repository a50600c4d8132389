#pragma once

class QFileDialog;

// Runs a file dialog the way desktop users expect: the name field's old text is selected, so
// typing replaces it, and no completer popup stays on screen after the dialog has closed
// (it would swallow the next click on the editor). Returns what exec() returns.
int ExecFileDialog(QFileDialog& dialog);
