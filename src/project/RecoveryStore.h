#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// Where recovery copies of unsaved work live ($XDG_STATE_HOME/carstyler/, by default
// ~/.local/state/carstyler/), one per running editor. Each editor holds a lock file beside
// its copy while it runs; a copy whose lock nobody holds was left by a run that did not end
// cleanly.
class RecoveryStore {
public:
    // Takes this run's lock; `folder` empty: the standard place.
    explicit RecoveryStore(QString folder = {});
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    static QString StandardFolder();
    const QString& Folder() const { return folder_; }
    // This run's copy.
    QString OwnCopy() const;
    // Removes this run's copy (saved work, a clean exit).
    void RemoveOwnCopy() const;

    struct Leftover {
        QString Path;
        QDateTime Written;
    };
    // Copies of runs that ended without cleaning up, newest first; each one's lock is taken,
    // so that another editor starting now does not offer it too.
    std::vector<Leftover> ClaimLeftovers();
    // Deletes a claimed copy and its lock.
    void Discard(const Leftover& leftover);

private:
    QString folder_;
    qint64 pid_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> claimed_; // by lock file name
};
