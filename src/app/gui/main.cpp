#include "app/AppDir.h"
#include "app/gui/StartUp.h"
#include "render/gui/GLFuncs.h"
#include "ui/gui/ResourceModule.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace {
// The photo named on the command line: a path (made absolute) or a file URL, as desktops pass.
QString photoArgument(const QStringList& args) {
    if (args.size() < 2 || args[1].isEmpty()) return {};
    const QUrl url(args[1]);
    if (url.isLocalFile()) return url.toLocalFile();
    return QFileInfo(args[1]).absoluteFilePath();
}
} // namespace

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InitAppDir();
    InitArtworkResources();
    QApplication::setWindowIcon(ProgramIcon());

    Program program(ProgramResources());
    program.StartPhoto = photoArgument(QApplication::arguments());
    program.Start();
    return QApplication::exec();
}
