#pragma once
// The whole program started as at run time (backdrop, start timer's windows), for window
// tests, and clicks as the platform reports them.
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "project/gui/ProjectActions.h"
#include "state/ToolGroups.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QTest>

#include <cstdlib>

// The pointer enters, presses, releases and leaves.
inline void ClickButton(TButtonImage* button) {
    button->PointerEnter();
    button->LeftPress();
    button->LeftRelease();
    button->PointerLeave();
}

class RunningEditor : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppDirForTesting(std::getenv("CARSTYLER_APP_DIR"));
        program.Start();
        program.FormBack->StartTimerTimer();
        editor = program.MainEditor.get();
        // A test that throws work away does so without a modal question; tests of the
        // question answer it themselves.
        program.Project->AskSaveChanges = [](const QString&) {
            return ProjectActions::Answer::DontSave;
        };
        program.Project->AskRestore = [](const QString&) { return false; };
        program.Project->ChooseProjectFile = [](const QString&) { return QString(); };
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }

    void clickGroup(const char* caption) {
        ClickButton(editor->GroupButton(*GroupByButton(caption)));
    }

    Program program{ProgramResources()};
    TMainEditor* editor = nullptr;
};
