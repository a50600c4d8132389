// The content generator must give the same bytes on every run: no clock, seeded noise only,
// and an MP3 encoder run with fixed options. The build has already run it once, so one more
// run compared with the build's own output is enough.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every file below root, by its path relative to root.
QMap<QString, QByteArray> digests(const QString& root) {
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path.mid(root.size()), digestOf(path));
    }
    return out;
}

TEST(ContentGenerator, ARunGivesTheBytesTheBuildStaged) {
    const char* artwork = std::getenv("CARSTYLER_ARTWORK_DIR");
    const char* appDir = std::getenv("CARSTYLER_APP_DIR");
    ASSERT_TRUE(artwork && appDir) << "run through ctest";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The generator runs as the build runs it: font and Qt caches live until exit.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    tool.setProcessEnvironment(env);
    tool.start(CONTENT_TOOL, {dir.path() + "/out", dir.path() + "/app", QString(artwork) + "/res"});
    ASSERT_TRUE(tool.waitForFinished(300000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    // The build's content folder holds exactly what the generator writes, plus its stamp.
    QMap<QString, QByteArray> staged = digests(CONTENT_OUT);
    staged.remove("/stamp");
    const QMap<QString, QByteArray> out = digests(dir.path() + "/out");
    EXPECT_EQ(out.keys(), staged.keys());
    for (auto it = out.begin(); it != out.end(); ++it)
        EXPECT_EQ(it.value(), staged.value(it.key())) << "content" << it.key().toStdString();

    // The app folder also holds the program and its other data; only the generated files count.
    const QMap<QString, QByteArray> app = digests(dir.path() + "/app");
    ASSERT_GT(out.size() + app.size(), 100);
    for (auto it = app.begin(); it != app.end(); ++it)
        EXPECT_EQ(it.value(), digestOf(QString(appDir) + it.key()))
            << "app" << it.key().toStdString();
}

} // namespace
