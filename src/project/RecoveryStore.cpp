/*
 * Keeps per-process recovery copies and lock files in one folder, each named by the process id.
 * The constructor creates the folder and takes this run's lock. ClaimLeftovers takes the locks of
 * copies whose owner process is gone and holds them in claimed_. They are released by Discard,
 * which also deletes the copy, or when the store is destroyed.
 */
#include "project/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace {
QString lockName(const QString& folder, const QString& id) {
    return folder + QStringLiteral("/session-") + id + QStringLiteral(".lock");
}
QString copyName(const QString& folder, const QString& id) {
    return folder + QStringLiteral("/recovery-") + id + QStringLiteral(".ora");
}
} // namespace

QString RecoveryStore::StandardFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/carstyler");
}

RecoveryStore::RecoveryStore(QString folder)
    : folder_(folder.isEmpty() ? StandardFolder() : std::move(folder)),
      pid_(QCoreApplication::applicationPid()) {
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(lockName(folder_, QString::number(pid_)));
    // Held for the whole run: its age says nothing about whether its owner still runs.
    lock_->setStaleLockTime(0);
    lock_->tryLock(0);
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::OwnCopy() const {
    return copyName(folder_, QString::number(pid_));
}

void RecoveryStore::RemoveOwnCopy() const {
    QFile::remove(OwnCopy());
}

std::vector<RecoveryStore::Leftover> RecoveryStore::ClaimLeftovers() {
    std::vector<Leftover> found;
    const QFileInfoList copies =
        QDir(folder_).entryInfoList({QStringLiteral("recovery-*.ora")}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        // For example, recovery-4711.ora has completeBaseName recovery-4711, which gives the id
        // 4711.
        const QString id = copy.completeBaseName().mid(int(std::strlen("recovery-")));
        // Skips this run's own copy, whose lock this store already holds.
        if (id == QString::number(pid_)) continue;
        const QString lockPath = lockName(folder_, id);
        auto lock = std::make_unique<QLockFile>(lockPath);
        lock->setStaleLockTime(0);
        // Taken only when its owner is gone: a lock of a process that no longer runs is stale.
        if (!lock->tryLock(0)) continue;
        found.push_back({copy.absoluteFilePath(), copy.lastModified()});
        // The claimed lock is kept, so no other editor can claim the same copy while this one
        // offers it.
        claimed_.emplace_back(lockPath, std::move(lock));
    }
    return found;
}

void RecoveryStore::Discard(const Leftover& leftover) {
    QFile::remove(leftover.Path);
    const QString id =
        QFileInfo(leftover.Path).completeBaseName().mid(int(std::strlen("recovery-")));
    const QString lock = lockName(folder_, id);
    // Finds the claimed lock by its file name, the same name lockName built when it was claimed.
    for (auto it = claimed_.begin(); it != claimed_.end(); ++it)
        if (it->first == lock) {
            it->second->unlock(); // removes the lock file
            claimed_.erase(it);
            break;
        }
}
