/*
 * Sets the surface format before Qt's application exists, prepares the app folder and artwork,
 * builds the program object, starts it and runs the event loop.
 */
#include "app/AppDir.h"
#include "app/StartUp.h"
#include "render/GLFuncs.h"
#include "ui/ResourceModule.h"

#include <QApplication>

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InitAppDir();
    InitArtworkResources();
    QApplication::setWindowIcon(ProgramIcon());

    Program program(ProgramResources());
    program.Start();
    return QApplication::exec();
}
