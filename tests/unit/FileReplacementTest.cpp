/*
 * Exercises FileReplacement, which opens a temporary file beside the target, takes the caller's
 * writes and on Commit puts it in the target's place, or reports a SaveProblem and leaves the
 * folder as it was. The Dir fixture gives each test a fresh folder under /tmp and removes it
 * afterwards, unmounting first when a test mounted a FAT image over it. save() drives the usual
 * order: check File(), write, then Commit, falling back to Problem() at either failure.
 * asOrdinaryUser lets a root test run its check as nobody in a forked child, since root would pass
 * permission checks an ordinary user meets.
 */
#include "photo/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The user and group id the root-only tests hand files and the folder to, and drop to in the
// child.
constexpr uid_t Nobody = 65534;

class Dir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the buffer must be writable, not a string
        // literal.
        char name[] = "/tmp/carstyler-replace-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        // Unmount first so remove_all deletes the mount point itself rather than the files on the
        // FAT image.
        if (mounted) ::umount(dir.c_str());
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string contents(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir))
            all.insert(entry.path().filename().string());
        return all;
    }
    // Writes `text` through a replacement of `name`; the problem it met, None on success.
    SaveProblem save(const std::string& name, const std::string& text) {
        FileReplacement out(path(name));
        if (!out.File()) return out.Problem();
        std::fputs(text.c_str(), out.File());
        // A failed Commit still reports through Problem(), so the caller sees why the replacement
        // did not land.
        return out.Commit() ? SaveProblem::None : out.Problem();
    }
    fs::path dir;
    bool mounted = false;
};

// Runs `check` as an ordinary user: as root, in a child process that becomes nobody and
// owns the folder meanwhile. The check's answer comes back through a pipe.
std::string asOrdinaryUser(const fs::path& folder, const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    // The folder goes to nobody so the dropped child can create and rename files in it.
    if (::chown(folder.c_str(), Nobody, Nobody) != 0) return "chown failed";
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string answer = "could not become nobody";
        // The group must be dropped before the user: once the uid is nobody, setgid is no longer
        // permitted.
        if (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0) answer = check();
        // The check's text is the only result the parent sees; _exit skips exit handlers, so the
        // child does not run the test framework's teardown a second time.
        const ssize_t written = ::write(fds[1], answer.data(), answer.size());
        ::_exit(written == ssize_t(answer.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chown(folder.c_str(), 0, 0);
    return answer;
}

// Each target must be refused both by the constructor and by CanWrite with the same reason, and no
// temporary file may be left: the listing after the loop must match the one taken before.
TEST_F(Dir, EachRefusalNamesItsReasonAndLeavesNothing) {
    std::ofstream(path("file")) << "a file, not a folder";
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    const std::set<std::string> listing = names();
    const struct {
        std::string target;
        SaveProblem problem;
    } cases[] = {
        {path("folder"), SaveProblem::NotRegularFile},
        {path("folder") + "/", SaveProblem::NotRegularFile},
        {path("pipe"), SaveProblem::NotRegularFile},
        {"/dev/null", SaveProblem::NotRegularFile},
        {path("missing/p.jpg"), SaveProblem::NoFolder},
        {path("file/p.jpg"), SaveProblem::NoFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        FileReplacement out(c.target);
        EXPECT_EQ(out.File(), nullptr);
        EXPECT_EQ(out.Problem(), c.problem);
        SaveProblem problem = SaveProblem::None;
        EXPECT_FALSE(FileReplacement::CanWrite(c.target, &problem));
        EXPECT_EQ(problem, c.problem);
    }
    EXPECT_EQ(names(), listing);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST_F(Dir, ANameAtTheFileSystemsLimitIsWrittenThroughAShortTemporaryName) {
    // 251 + 4 = 255 bytes; adding any suffix to this name would pass the limit, so the temporary
    // name must be built from TempPrefix alone and stay short.
    const std::string name = std::string(251, 'n') + ".jpg"; // 255 bytes, the usual limit
    FileReplacement out(path(name));
    ASSERT_NE(out.File(), nullptr) << "problem " << int(out.Problem());
    const std::string temp = fs::path(out.TempPath()).filename().string();
    EXPECT_EQ(temp.rfind(FileReplacement::TempPrefix, 0), 0u) << temp;
    EXPECT_LE(temp.size(), 32u);
    std::fputs("picture", out.File());
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(contents(name), "picture");
    // Only the target remains after Commit: the temporary file was renamed, not copied.
    EXPECT_EQ(names(), std::set<std::string>{name});
}

// Leftovers are recognised by the TempPrefix name and a modification time more than a day old; a
// younger one may belong to a save still running, and folders are never removed.
TEST_F(Dir, OurTemporaryFilesOlderThanADayGoOnTheNextSave) {
    const auto age = [this](const std::string& name, std::chrono::hours hours) {
        std::ofstream(path(name)) << "left over";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - hours);
    };
    const std::string ours = FileReplacement::TempPrefix;
    age(ours + "a1b2c3", std::chrono::hours(30));       // a killed save's, yesterday
    age(ours + "d4e5f6", std::chrono::hours(2));        // maybe a save still under way
    age(".picture.jpg.g7h8i9", std::chrono::hours(30)); // not named as ours: kept
    fs::create_directory(dir / (ours + "folder"));
    // Backdating the folder shows that age alone does not get it removed.
    fs::last_write_time(dir / (ours + "folder"),
                        fs::file_time_type::clock::now() - std::chrono::hours(30));

    EXPECT_EQ(save("new.jpg", "new"), SaveProblem::None);
    EXPECT_EQ(names(), (std::set<std::string>{"new.jpg", ours + "d4e5f6", ".picture.jpg.g7h8i9",
                                              ours + "folder"}));
}

// Renaming over a file would get round its protection and its owner; an ordinary user is
// refused where writing in place would be, and a link that points nowhere yet gets its file.
TEST_F(Dir, AnOrdinaryUserIsRefusedWhereWritingInPlaceWouldBe) {
    // As nobody, a 0444 file in a folder nobody can write to must still be refused with
    // NoPermission and keep "old", because a rename would bypass the file's own mode. Saving
    // through a dangling link creates the file it names and leaves the link a link; "files 3"
    // means no temporary file stayed behind.
    const std::string answer = asOrdinaryUser(dir, [this] {
        std::ostringstream out;
        std::ofstream(path("protected.jpg")) << "old";
        fs::permissions(dir / "protected.jpg", fs::perms(0444));
        out << "protected " << int(save("protected.jpg", "new")) << ' '
            << contents("protected.jpg");
        fs::create_symlink("made.jpg", dir / "dangling.jpg");
        out << "; link " << int(save("dangling.jpg", "new")) << ' ' << contents("made.jpg") << ' '
            << fs::is_symlink(dir / "dangling.jpg");
        out << "; files " << names().size();
        return out.str();
    });
    std::ostringstream want;
    want << "protected " << int(SaveProblem::NoPermission) << " old; link "
         << int(SaveProblem::None) << " new 1; files 3";
    EXPECT_EQ(answer, want.str());
}

// Only root can hand the old file to nobody; after the replacement the new file must have taken
// over its uid, gid and 0640 mode.
TEST_F(Dir, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    std::ofstream(path("theirs.jpg")) << "old";
    ASSERT_EQ(::chown(path("theirs.jpg").c_str(), Nobody, Nobody), 0);
    fs::permissions(dir / "theirs.jpg", fs::perms(0640));
    EXPECT_EQ(save("theirs.jpg", "new"), SaveProblem::None);
    struct stat st {};
    ASSERT_EQ(::stat(path("theirs.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(contents("theirs.jpg"), "new");
}

// FAT keeps neither owners nor modes and refuses to change them; the save goes ahead.
TEST_F(Dir, SavingOverAFileOnAFatStickWorks) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a loop device needs root";
    const std::string image = dir.string() + ".img";
    const std::string make =
        "truncate -s 2M " + image + " && mkfs.vfat " + image + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        std::remove(image.c_str());
        GTEST_SKIP() << "no mkfs.vfat here (package dosfstools) to make a FAT image";
    }
    const std::string mount =
        "mount -o loop,uid=0,gid=0,umask=022 " + image + " " + dir.string() + " 2>/dev/null";
    const bool loop = std::system(mount.c_str()) == 0;
    // Deleting the image file early is possible because the loop mount holds it open until
    // unmounted.
    std::remove(image.c_str()); // the mount keeps it while needed
    if (!loop)
        GTEST_SKIP() << "cannot mount a FAT image here (no loop devices or no vfat in the kernel)";
    // Set only after a successful mount, so that TearDown unmounts only then.
    mounted = true;
    std::ofstream(path("old.jpg")) << "old";
    EXPECT_EQ(save("old.jpg", "new"), SaveProblem::None);
    EXPECT_EQ(contents("old.jpg"), "new");
    EXPECT_EQ(save("fresh.jpg", "fresh"), SaveProblem::None);
    EXPECT_EQ(names(), (std::set<std::string>{"old.jpg", "fresh.jpg"}));
}

} // namespace
