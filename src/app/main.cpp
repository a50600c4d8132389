#include "app/AppDir.h"
#include "app/StartUp.h"
#include "ui/ResourceModule.h"

#include <QApplication>
#include <QSurfaceFormat>

int main(int argc, char** argv) {
    // The drawing panel uses fixed-function GL; the format must be set before the app exists.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InitAppDir();
    InitArtworkResources();

    Program program(ProgramResources());
    program.Start();
    return QApplication::exec();
}
