#pragma once

#include "photo/PhotoImport.h"
#include "project/ProjectDocument.h"
#include "project/ProjectReader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

class IniFile;
class QLabel;
class QTimer;
class RecoveryStore;
class TMainEditor;
class ToolFeedback;
struct Bitmap24;
struct EditorState;

// The project file as the user meets it: Save project (Ctrl+S) and Save as (Ctrl+Shift+S),
// opening .ora files, the question before work is thrown away, the name in the title, and the
// recovery copy written in the background while there are unsaved changes.
class ProjectActions : public QObject {
    Q_OBJECT
public:
    // `frame` draws one frame of the panel; `feedback` shows hints (may be null).
    ProjectActions(TMainEditor& editor, EditorState& state, const IniFile& langIni,
                   ToolFeedback* feedback, std::function<void()> frame,
                   const QString& recoveryFolder = {});
    ~ProjectActions() override;

    // False when cancelled or failed.
    bool SaveProject();
    bool SaveProjectAs();
    // Asked before anything throws the work away (close, open, drop, quit): true to go on.
    // Unchanged work goes on without a question.
    bool ConfirmDiscard();
    bool Modified() const;

    // Opens an OpenRaster file: a project of this program with every layer and element, one
    // of another program as a photo from its merged image.
    void OpenProjectFile(const QString& path, const ShrinkQuestion& askShrink);
    // A photo was opened (its path) or closed (empty): no project file yet, nothing changed.
    void StartedFresh(const QString& photoPath);
    // A picture was saved: the question before discarding mentions it.
    void PictureSaved(const QString& path);

    // At start: offers the recovery copies runs that did not end cleanly left behind.
    void OfferRecovery();
    // Writes the recovery copy now if the work changed since the last one (the timer's work).
    void WriteRecoveryCopy();
    // Waits for a recovery copy being written; the tests' way to know it is there.
    void WaitForRecoveryCopy();
    QString RecoveryCopyPath() const;
    // The session ends without a chance to ask: the work goes to the recovery copy, which
    // stays for the next start.
    void KeepRecoveryCopy();
    // The longest time the event loop was held by taking a recovery copy, in ms.
    double LongestRecoveryStallMs() const { return longestStallMs_; }

    const QString& ProjectPath() const { return path_; }
    const QString& PhotoPath() const { return photoPath_; }

    // Replaceable so that tests can answer.
    enum class Answer { Save, DontSave, Cancel };
    std::function<QString(const QString& suggested)> ChooseProjectFile;
    std::function<Answer(const QString& text)> AskSaveChanges;
    std::function<bool(const QString& text)> AskRestore;
    std::function<void(const QString& text)> ShowError;

    static constexpr const char* ProjectFilter = "OpenRaster project (*.ora)|*.ora";
    static constexpr int RecoveryEveryMs = 30000;
    static constexpr int RecoveryCheckMs = 5000;

private:
    bool writeTo(const QString& path);
    bool renderMerged(Bitmap24& merged, const std::function<void(int, int)>& progress);
    void makeElementTextures(const ProjectDocument& doc);
    void applyDocument(const ProjectDocument& doc, const QString& path, bool modified);
    void refreshTitle();
    void showOpenError(ProjectError error, const std::string& detail, const QString& path);
    QString text(std::string_view key) const;
    QString suggestedPath() const;
    void recoveryWritten(uint64_t revision, bool ok);
    void captureStep();
    void joinWorker();

    QString askProjectFile(const QString& suggested);
    Answer askSaveChanges(const QString& question);
    bool askRestore(const QString& question);

    TMainEditor& editor_;
    EditorState& state_;
    const IniFile& langIni_;
    ToolFeedback* feedback_;
    std::function<void()> frame_;

    QString path_;      // the project file; empty until saved or opened
    QString photoPath_; // the photo the work started from, for the suggested name
    uint64_t savedRevision_ = 0;
    bool forceModified_ = false; // restored from a recovery copy: changed until saved
    QString pictureSaved_;
    uint64_t pictureRevision_ = 0;
    QString shownTitle_;
    QLabel* titleLabel_ = nullptr;

    std::unique_ptr<RecoveryStore> recovery_;
    QTimer* recoveryTimer_ = nullptr;
    qint64 lastRecoveryMs_ = -RecoveryEveryMs;
    uint64_t recoveryRevision_ = 0; // what the copy on disk holds
    bool hasCopy_ = false;
    int captureNext_ = -1; // the layer the copy under way takes next; -1 none
    uint64_t captureRevision_ = 0;
    std::thread worker_;
    std::atomic<bool> working_{false};
    std::unique_ptr<ProjectDocument> workerDoc_;
    double longestStallMs_ = 0;
    bool keepCopy_ = false;
};
