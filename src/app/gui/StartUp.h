#pragma once

#include "app/gui/CursorTable.h"
#include "app/IniFile.h"
#include "state/EditorState.h"

#include <QString>

#include <memory>

class TColorChooser;
class TElementsChooser;
class TFormBack;
class TMainEditor;
class TNapisEditor;
class PanelInput;
class ProjectActions;
class ToolDispatch;
class ResourceModule;

// Everything that lives for the whole run, owned in one place.
struct Program {
    explicit Program(const ResourceModule& resources);
    ~Program();

    const ResourceModule& Resources;
    EditorState State;
    IniFile LangIni;
    CursorTable Cursors;
    std::unique_ptr<TFormBack> FormBack;
    std::unique_ptr<TColorChooser> ColorChooser;
    std::unique_ptr<TElementsChooser> ElementsChooser;
    std::unique_ptr<TNapisEditor> NapisEditor;
    std::unique_ptr<TMainEditor> MainEditor;
    ToolDispatch* Dispatch = nullptr;  // owned by the main editor
    PanelInput* Input = nullptr;       // owned by the main editor
    ProjectActions* Project = nullptr; // owned by the main editor

    // Start-up up to the message loop: backdrop, cursors, backdrop shown.
    void Start();
    // The start timer's work: texts, the four windows, cursors, the editor shown; then the
    // photo named on the command line, if any.
    void CreateWindows();

    // A photo to open once the editor is up (the program started with a file name).
    QString StartPhoto;
};
