// The content generator must give the same bytes on every run: no clock, seeded noise only,
// and an MP3 encoder run with fixed options.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QMap<QString, QByteArray> digests(const QString& root) {
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.insert(path.mid(root.size()), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

QMap<QString, QByteArray> generate(const QString& dir) {
    const char* artwork = std::getenv("CARSTYLER_ARTWORK_DIR");
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The generator runs as the build runs it: font and Qt caches live until exit.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    tool.setProcessEnvironment(env);
    tool.start(CONTENT_TOOL, {dir + "/out", dir + "/app", QString(artwork ? artwork : "") + "/res"});
    EXPECT_TRUE(tool.waitForFinished(300000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return digests(dir);
}

TEST(ContentGenerator, TwoRunsGiveTheSameBytes) {
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const auto a = generate(first.path());
    const auto b = generate(second.path());
    ASSERT_GT(a.size(), 100);
    EXPECT_EQ(a.keys(), b.keys());
    for (auto it = a.begin(); it != a.end(); ++it) EXPECT_EQ(it.value(), b.value(it.key())) << it.key().toStdString();
}

} // namespace
