#include "app/AppDir.h"
#include "app/gui/StartUp.h"
#include "render/gui/GLFuncs.h"
#include "ui/gui/ResourceModule.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
#ifdef __GLIBC__
    // Large blocks (decoded photos, layer copies, project bytes) each get a mapping of their
    // own and go back to the system when freed. Left to itself glibc raises this limit at the
    // first such free, and later large blocks then stay resident in the heap long after use.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Setting that limit also fixes the heap's trim threshold at 128 KB: the few hundred KB
    // a frame borrows and frees (the window system's copy of a pulsing veil's area) would go
    // back to the system and fault in again on every frame.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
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
