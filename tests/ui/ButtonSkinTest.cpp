#include "ui/gui/ButtonSkin.h"
#include "app/IniFile.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A resource set made of plain pictures whose sizes tell them apart.
class FakeResources : public ResourceModule {
public:
    void add(const QString& name, int w, int h) {
        QImage img(w, h, QImage::Format_RGB888);
        img.fill(Qt::darkGray);
        bitmaps[name] = img;
    }
    QImage Bitmap(const QString& name) const override {
        auto it = bitmaps.find(name);
        return it == bitmaps.end() ? QImage() : it->second;
    }
    QImage Png(const QString&) const override { return {}; }
    std::map<QString, QImage> bitmaps;
};

IniFile lang(const std::string& text) {
    IniFile ini;
    ini.LoadFromText("[Strings]\n" + text);
    return ini;
}

TEST(BindButtonSkin, GroupNameFirstThenWithoutGroup) {
    FakeResources res;
    res.add("RES_EDITMAIN_ZOOM_OFF", 72, 60);
    res.add("RES_ZOOM_OFF", 10, 10);   // shadowed by the group name
    res.add("RES_ZOOM_HOVER", 11, 11); // found through the second name
    TButtonImage b;
    b.SetCaption("ZOOM");
    EXPECT_TRUE(BindButtonSkin(b, res, lang(""), "EDITMAIN"));
    EXPECT_EQ(b.PictureOff().size(), QSize(72, 60));
    EXPECT_EQ(b.PictureHover().size(), QSize(11, 11));
    EXPECT_EQ(b.PictureOn().size(), QSize(72, 60)); // on copied from off
    EXPECT_EQ(b.size(), QSize(72, 60));
}

TEST(BindButtonSkin, OnAndOffFillEachOtherHoverStaysEmpty) {
    FakeResources res;
    res.add("RES_COLOR_OK_ON", 31, 25);
    TButtonImage b;
    b.SetCaption("OK");
    EXPECT_TRUE(BindButtonSkin(b, res, lang(""), "COLOR"));
    EXPECT_EQ(b.PictureOff().size(), QSize(31, 25));
    EXPECT_TRUE(b.PictureHover().isNull());
    EXPECT_EQ(b.size(), QSize(31, 25)); // size from the on picture when there is no off
}

TEST(BindButtonSkin, SizeComesFromOffThenOnThenHover) {
    FakeResources res;
    res.add("RES_G_A_HOVER", 5, 6);
    TButtonImage b;
    b.SetCaption("A");
    BindButtonSkin(b, res, lang(""), "G");
    EXPECT_EQ(b.size(), QSize(5, 6));
    EXPECT_TRUE(b.PictureOff().isNull());

    res.add("RES_G_A_ON", 7, 8);
    res.add("RES_G_A_OFF", 9, 10);
    BindButtonSkin(b, res, lang(""), "G");
    EXPECT_EQ(b.size(), QSize(9, 10));
}

TEST(BindButtonSkin, NothingFoundKeepsSizeAndPicturesButSetsTheHint) {
    FakeResources res;
    TButtonImage b;
    b.SetCaption("TOOLS");
    b.resize(70, 58);
    EXPECT_FALSE(BindButtonSkin(b, res, lang("TOOLS=fallback hint\n"), "EDITMAIN_ZDJECIE4"));
    EXPECT_EQ(b.size(), QSize(70, 58));
    EXPECT_TRUE(b.PictureOff().isNull());
    EXPECT_EQ(b.toolTip(), "fallback hint");
}

TEST(BindButtonSkin, HintWithGroupFirstThenCaptionAlone) {
    FakeResources res;
    TButtonImage b;
    // A caption the built-in texts do not know: a key missing from the file stays missing.
    b.SetCaption("TESTONLY");
    BindButtonSkin(b, res, lang("EDITMAIN_TESTONLY=one to one\nTESTONLY=plain\n"), "EDITMAIN");
    EXPECT_EQ(b.toolTip(), "one to one");
    BindButtonSkin(b, res, lang("TESTONLY=plain\n"), "EDITMAIN");
    EXPECT_EQ(b.toolTip(), "plain");
    BindButtonSkin(b, res, lang(""), "EDITMAIN");
    EXPECT_EQ(b.toolTip(), "");
}

// The real compiled pictures: 1:1 has no picture named with the group.
TEST(BindButtonSkin, CompiledJedenFoundWithoutGroup) {
    TButtonImage b;
    b.SetCaption("JEDEN");
    ASSERT_TRUE(BindButtonSkin(b, ProgramResources(), lang(""), "EDITMAIN"));
    EXPECT_EQ(b.size(), QSize(27, 26));
    EXPECT_FALSE(b.PictureHover().isNull());
}

} // namespace
