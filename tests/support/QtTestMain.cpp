// gtest main for window and GL tests: a real QApplication on the X display.
#include "render/gui/GLFuncs.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    InitArtworkResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
