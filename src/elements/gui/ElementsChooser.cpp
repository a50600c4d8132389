/*
 * Shows the active catalogue group six thumbnails at a time, lets the user page through it and
 * pick a tile, and on OK places the picked picture as a new element. PageStart is the group index
 * of the first tile and SelectedTile the tile's place on the page, so the chosen picture is their
 * sum; the arrow zones, the scroll knob and LoadSettings on each showing change PageStart, tile
 * presses change SelectedTile. OK loads the big picture and its optional grey version into
 * textures the first time that picture is used, then adds and fits the element and closes.
 */
#include "elements/gui/ElementsChooser.h"

#include "app/AppDir.h"
#include "app/LangText.h"
#include "elements/ElementsChooserPaging.h"
#include "render/gui/GLFuncs.h"
#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MessageBoxes.h"
#include "ui/gui/ResourceModule.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>

#include <filesystem>

namespace {

// The user chose no file here: the message names the catalogue's own file that is missing
// or broken, so that it can be put back.
void showCatalogueError(const IniFile& langIni, const std::string& path) {
    // %1 in the language text is replaced by the path.
    ShowErrorText(langIni, QString::fromStdString(LangText(langIni, "BrakObrazkaKatalogu"))
                               .replace(QStringLiteral("%1"), QString::fromStdString(path)));
}

} // namespace

TElementsChooser::TElementsChooser(EditorState& state, const IniFile& langIni,
                                   const ResourceModule& resources)
    : ToolWindow(state, langIni, resources,
                 QString::fromStdString(LangText(langIni, "OknoKatalog")), 320, 240) {
    Image1 = addImage(0, 0, 320, 240);
    Image1->setPixmap(QPixmap::fromImage(
        resources_.ShownBitmap(QStringLiteral("FELGI_BACK"), devicePixelRatioF())));
    Image3 = addImage(8, 8, 96, 96);
    Image4 = addImage(104, 8, 96, 96);
    Image5 = addImage(200, 8, 96, 96);
    Image8 = addImage(8, 108, 96, 96);
    Image7 = addImage(104, 108, 96, 96);
    Image6 = addImage(200, 108, 96, 96);
    // Thumbnails show unscaled from the tile's corner, clipped to it.
    for (QLabel* tile : {Image3, Image4, Image5, Image8, Image7, Image6}) {
        tile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tile->installEventFilter(this);
    }
    Image10 = addImage(56, 64, 97, 97);
    Image10->setPixmap(QPixmap::fromImage(
        resources_.ShownPng(QStringLiteral("FELGI_SELECTED"), devicePixelRatioF())));
    Image10->setAttribute(Qt::WA_TransparentForMouseEvents); // the frame lies over the tiles
    // Image9 is the scroll track and Image2 the knob, both 12 pixels wide and starting at the same
    // top-left; Label2 above and Label3 below are the up and down zones.
    Image9 = addImage(302, 17, 12, 177);
    Image2 = addImage(302, 17, 12, 21);
    Image2->setPixmap(
        QPixmap::fromImage(resources_.ShownPng(QStringLiteral("FELGI_BAR"), devicePixelRatioF())));
    Label2 = addImage(296, 0, 25, 17);
    Label3 = addImage(295, 192, 25, 17);
    for (QLabel* zone : {Image9, Image2, Label2, Label3})
        zone->installEventFilter(this);
    Label1 = addImage(248, 218, 49, 17);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    font.setBold(true);
    Label1->setFont(font);
    ButtonImage1 = addButton(0, 212, 33, 33, "OK");
    ButtonImage2 = addButton(31, 212, 57, 25, "CANCEL");
    skinButtons(QString::fromLatin1(GroupName(ToolGroup::Rims)));
    connect(ButtonImage1, &TButtonImage::OnClick, this, &TElementsChooser::ButtonImage1Click);
    connect(ButtonImage2, &TButtonImage::OnClick, this, &ToolWindow::CloseWindow);
    dragWindowBy(Image1);

    // The frame starts on the first tile, matching SelectedTile 0.
    Image10->move(Image3->pos());
    Image10->raise();
    SelectedTile = 0;
}

TElementGroup* TElementsChooser::activeGroup() const {
    const int32_t layer = state_.Tool.ElementLayer();
    // A tool layer outside the catalogue gives no group; every caller treats that as an empty
    // group.
    if (layer < 0 || size_t(layer) >= state_.Catalogue.size()) return nullptr;
    return &state_.Catalogue[size_t(layer)];
}

void TElementsChooser::LoadSettings() {
    const TElementGroup* group = activeGroup();
    // The group keeps the page its knob was last dragged to.
    PageStart = group ? group->FirstVisible : 0;
    ShowElements();
}

void TElementsChooser::ShowElements() {
    const TElementGroup* group = activeGroup();
    QLabel* const tiles[] = {Image3, Image4, Image5, Image8, Image7, Image6};
    for (int k = 0; k < 6; ++k) {
        const size_t i = size_t(PageStart + k);
        // A small group leaves the tiles after its last picture empty.
        if (group && PageStart + k >= 0 && i < group->Pictures.size())
            tiles[k]->setPixmap(QPixmap::fromImage(group->Pictures[i].Thumbnail));
        else
            tiles[k]->clear();
    }
    // Label1 shows the chosen picture's 1-based number: PageStart 4 with tile 2 shows 7.
    Label1->setText(QString::number(PageStart + SelectedTile + 1));
}

void TElementsChooser::Image3MouseDown(QLabel* tile) {
    Image10->move(tile->pos());
    SelectedTile = TileIndex(tile->x(), tile->y());
    Label1->setText(QString::number(PageStart + SelectedTile + 1));
}

void TElementsChooser::moveKnobToPage() {
    const TElementGroup* group = activeGroup();
    // The knob is placed for the new PageStart between the track's top and bottom, then the tiles
    // are redrawn.
    const int32_t last = LastPageStart(group ? group->PictureCount : 0);
    Image2->move(Image2->x(), KnobTopForPage(PageStart, last, Image9->y(), Image9->height()));
    ShowElements();
}

void TElementsChooser::Label2MouseUp() {
    // The zones step one picture, not a page, clamped between 0 and LastPageStart; only dragging
    // the knob writes FirstVisible back to the group.
    PageStart = std::max(0, PageStart - 1);
    moveKnobToPage();
}

void TElementsChooser::Label3MouseUp() {
    const TElementGroup* group = activeGroup();
    PageStart = std::min(PageStart + 1, LastPageStart(group ? group->PictureCount : 0));
    moveKnobToPage();
}

void TElementsChooser::Image9MouseMove(int y) {
    TElementGroup* group = activeGroup();
    const KnobScroll scroll = ScrollByKnob(y, LastPageStart(group ? group->PictureCount : 0),
                                           Image9->y(), Image9->height());
    Image2->move(Image2->x(), scroll.KnobTop);
    // ScrollByKnob gives both the knob's top and the page for y, so the two stay in step.
    PageStart = scroll.PageStart;
    if (group) group->FirstVisible = PageStart;
    ShowElements();
}

void TElementsChooser::ButtonImage1Click() {
    TElementGroup* group = activeGroup();
    const int32_t i = PageStart + SelectedTile;
    if (!group || i < 0 || size_t(i) >= group->Pictures.size()) return; // an empty tile
    TElementPicture& p = group->Pictures[size_t(i)];
    if (!p.TexturesReady) {
        // Both pictures are read before any texture is made: a failure leaves nothing behind
        // and the next OK tries again.
        const std::string dataDir = AppDir() + "data/";
        const std::string bigPath = BigPicturePath(dataDir, *group, p);
        CataloguePicture big = LoadCataloguePng(bigPath);
        if (big.Error != PictureError::None) return showCatalogueError(langIni_, bigPath);
        CataloguePicture gray;
        const std::string grayPath = GrayPicturePath(dataDir, *group, p);
        const GreyVersion grey = GreyVersionOf(state_.Tool.Group());
        std::error_code missing;
        // Required always loads the grey picture; IfShipped loads it only if the file exists, and
        // exists with an error code reports false rather than throwing when the path cannot be
        // checked.
        const bool withGray =
            grey == GreyVersion::Required ||
            (grey == GreyVersion::IfShipped && std::filesystem::exists(grayPath, missing));
        if (withGray) {
            gray = LoadCataloguePng(grayPath);
            if (gray.Error != PictureError::None) return showCatalogueError(langIni_, grayPath);
        }
        // The GL context must be current before textures are made from the pictures.
        MakeGLCurrent();
        p.BigWidth = big.Picture.width();
        p.BigHeight = big.Picture.height();
        p.Texture = TextureFromGraphic(big.Picture, true);
        // Without a grey picture the grey texture is the same as the normal one, so both slots of
        // the element hold a texture.
        p.GrayTexture = withGray ? TextureFromGraphic(gray.Picture, true) : p.Texture;
        // Set only after both textures exist, so a later OK reuses them instead of loading again.
        p.TexturesReady = 1;
        auto art = std::make_shared<ElementArt>();
        art->Picture = big.Picture;
        if (withGray) art->Grey = gray.Picture;
        p.Art = std::move(art);
    }
    // UseCount rises on each placement, the first included.
    p.UseCount += 1;
    const SurfaceSize panel = GLSurfaceSize();
    TPlacedElement& e =
        AddElement(state_, p.Texture, p.GrayTexture, i, float(p.Width), float(p.Height),
                   float(p.BigWidth), float(p.BigHeight), panel.Width, panel.Height, p.Art);
    FitNewElement(state_, e, panel.Width, panel.Height);
    CloseWindow();
}

QLabel* TElementsChooser::tileAt(QPoint windowPos) const {
    for (QLabel* tile : {Image3, Image4, Image5, Image8, Image7, Image6})
        if (tile->geometry().contains(windowPos)) return tile;
    return nullptr;
}

bool TElementsChooser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return ToolWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint inWindow = widget->mapTo(this, mouse->position().toPoint());
    const bool leftHeld = mouse->buttons() & Qt::LeftButton;
    // The watched label counts as a tile when the tile found at its centre is the label itself;
    // every mouse event on a tile stops here.
    if (tileAt(widget->geometry().center()) == widget) {
        // The pressed tile keeps the pointer while the button is held: select the tile the
        // pointer is over now, so that a drag selects every tile it passes.
        if (leftHeld)
            if (QLabel* tile = tileAt(inWindow)) Image3MouseDown(tile);
        return true;
    }
    if (watched == Label2 || watched == Label3) {
        if (type == QEvent::MouseButtonRelease)
            watched == Label2 ? Label2MouseUp() : Label3MouseUp();
        return true;
    }
    if ((watched == Image9 || watched == Image2) && type == QEvent::MouseMove && leftHeld) {
        // On the knob the track position is taken a little above the pointer.
        Image9MouseMove(watched == Image9 ? inWindow.y() - Image9->y() : inWindow.y() - 15);
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TElementsChooser::showEvent(QShowEvent* event) {
    // Reloading on each show picks up the tool's current layer and that group's stored page.
    LoadSettings();
    ToolWindow::showEvent(event);
}
