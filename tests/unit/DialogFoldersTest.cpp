/*
 * Tests where the open, save and project-save dialogs start and what file name they suggest,
 * worked out from the remembered folder, a photo or project path, and the home folder. Each test
 * builds a fresh tree under the temp directory (home/Pictures, photos, saved) and runs table cases
 * against it. Every path under "gone" never exists, so each case shows a fallback: a remembered or
 * derived folder is used only when it exists on disk, otherwise the next choice is tried, ending
 * at home.
 */
#include "ui/DialogFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DialogFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test's name go into the folder name, so two tests, or two runs
        // with different seeds, never share a tree.
        root =
            fs::temp_directory_path() /
            ("dialog-folders-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run that stopped before TearDown left behind, so every case
        // starts from the same three folders.
        fs::remove_all(root);
        fs::create_directories(root / "home" / "Pictures");
        fs::create_directories(root / "photos");
        fs::create_directories(root / "saved");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const char* sub) const { return (root / sub).string(); }
    fs::path root;
};

TEST_F(DialogFolders, OpenStartsInTheLastFolderThenPicturesThenHome) {
    const std::string home = at("home"), pictures = at("home/Pictures");
    struct Case {
        std::string last, pictures, expected;
    };
    // A pictures folder that is named but absent counts as no pictures folder at all, so the
    // fourth case falls back to home just like the fifth.
    const Case cases[] = {
        {at("photos"), pictures, at("photos")}, // remembered
        {"", pictures, pictures},               // first time: the pictures folder
        {at("gone"), pictures, pictures},       // remembered, since deleted
        {"", at("home/NoPictures"), home},      // no pictures folder
        {"", "", home},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenDialogFolder(c.last, c.pictures, home), c.expected) << c.last;
}

TEST_F(DialogFolders, SaveStartsInTheLastSaveFolderElseThePhotos) {
    const std::string home = at("home"), photo = at("photos") + "/red car.jpeg";
    struct Case {
        std::string last, photo;
        int filter;
        std::string folder, name;
    };
    // The filter number picks the suggested extension, replacing the photo's own: 1 gives jpg, 2
    // bmp, 3 png, so "red car.jpeg" with filter 3 becomes "red car.png".
    const Case cases[] = {
        {at("saved"), photo, 1, at("saved"), "red car.jpg"},
        {"", photo, 3, at("photos"), "red car.png"},
        {at("gone"), photo, 2, at("photos"), "red car.bmp"},
        {"", at("gone") + "/car.png", 1, home, "car.jpg"}, // the photo's folder is gone
        {"", "", 1, home, "picture.jpg"},                  // no photo: a name still
    };
    for (const Case& c : cases) {
        const SaveDialogStart s = SaveDialogFolder(c.last, c.photo, home, c.filter);
        EXPECT_EQ(s.Folder, c.folder) << c.last << " " << c.photo;
        EXPECT_EQ(s.Name, c.name);
    }
    // The folder of a path comes back without a trailing separator, the same form the cases
    // compare against.
    EXPECT_EQ(FolderOf(photo), at("photos"));
}

TEST_F(DialogFolders, ProjectSaveStartsInTheLastSaveFolderNamedAfterTheWork) {
    const std::string home = at("home"), photo = at("photos") + "/red car.jpeg";
    const std::string project = at("projects") + "/blue.ora";
    fs::create_directories(root / "projects");
    struct Case {
        std::string last, project, photo, folder, name;
    };
    // The traced order is: an existing last save folder first, then the project's folder, then the
    // photo's, then home; the name comes from the project if there is one, else from the photo
    // with ".ora", else from the given default with ".ora".
    const Case cases[] = {
        {at("saved"), "", photo, at("saved"), "red car.ora"},          // after a picture's save
        {at("saved"), project, photo, at("saved"), "blue.ora"},        // a project keeps its name
        {"", project, photo, at("projects"), "blue.ora"},              // never saved this run
        {at("gone"), "", photo, at("photos"), "red car.ora"},          // the last folder is gone
        {"", at("gone") + "/old.ora", photo, at("photos"), "old.ora"}, // the project's too
        {"", "", at("gone") + "/car.png", home, "car.ora"},
        {"", "", "", home, "Untitled.ora"}, // no photo: a name still
    };
    for (const Case& c : cases) {
        const SaveDialogStart s =
            ProjectSaveDialogFolder(c.last, c.project, c.photo, home, "Untitled");
        EXPECT_EQ(s.Folder, c.folder) << c.last << " " << c.project << " " << c.photo;
        EXPECT_EQ(s.Name, c.name) << c.last << " " << c.project << " " << c.photo;
    }
}

} // namespace
