// Tool groups: switching, releasing toggles, and the group buttons.
#include "ui/gui/MainEditor.h"

#include "render/DrawingBuffer.h"
#include "retouch/PolygonTool.h"
#include "state/EditorState.h"
#include "state/ToolGroups.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ButtonSkin.h"
#include "ui/gui/ResourceModule.h"
#include "ui/ToolSlots.h"

#include <QLabel>

// When the group changes, state_.Tool still holds the old group until SwitchGroup below, so the
// selection step sees the group being left. The marking and release at the end run even when the
// same group is chosen again.
void TMainEditor::LoadTools(ToolGroup group) {
    if (group != state_.Tool.Group()) {
        const bool lacquer = group == ToolGroup::Lacquer;
        for (QLabel* slider : {Image3, Image4, Image5, Image6})
            slider->setVisible(lacquer);

        // Leaving the selection group passes the selection layer into the photo's alpha through
        // InvertAlphaFrom, then uploads the photo's tiles; this needs a photo.
        if (state_.Tool.Group() == ToolGroup::Selection && state_.Layers.Photo()) {
            state_.Layers.Photo()->InvertAlphaFrom(*state_.Layers.Selection());
            state_.Layers.Photo()->UploadTiles(false);
        }

        // Slots 10 and 11 are in place only in groups with a tool there; elsewhere they sit
        // outside the window. The paint group's sliders hold their usual place, so its fill
        // and smart area sit side by side above the title.
        const bool slot10 = SlotActionFor(group, 10).Command != SlotCommand::None;
        const bool slot11 = SlotActionFor(group, 11).Command != SlotCommand::None;
        // In the lacquer group its sliders take the rows from 672 down, so the wide row moves up
        // to 299; elsewhere it sits at 672, less the rise in both cases.
        const int wideRowTop = (lacquer ? 299 : 672) - growth_.Rise;
        // With both slots in use, ButtonImage29 sits at x 0 and is 72 wide, and SmartAreaSlot sits
        // at x 72. With slot 11 empty, ButtonImage29 widens to 145. An empty slot goes to x -200.
        ButtonImage29->setGeometry(slot10 ? 0 : -200, wideRowTop, slot11 ? 72 : 145, 33);
        SmartAreaSlot->move(slot11 ? 72 : -200, wideRowTop);

        state_.Tool.SwitchGroup(group);
        for (int n = 1; n <= ToolSlotCount; ++n) {
            TButtonImage& slot = *ToolSlot(n);
            // Skin sections are named per group and slot: EDITMAIN_, then the group name, then 3
            // for slot 3.
            const QString skinGroup = QString::fromStdString(
                "EDITMAIN_" + std::string(GroupName(group)) + std::to_string(n));
            if (!BindButtonSkin(slot, resources_, langIni_, skinGroup)) {
                // A blank picture keeps the slot's current size and leaves it clickable.
                const QImage blank = resources_.ShownBitmap(QStringLiteral("RES_EDITMAIN_TOOL_") +
                                                                QString::number(n % 2),
                                                            slot.devicePixelRatioF());
                slot.PictureHoverRef() = blank;
                slot.PictureOnRef() = blank;
                slot.PictureOffRef() = blank;
            }
            slot.update();
        }
    }
    for (const ToolGroupRow& g : ToolGroups)
        if (TButtonImage* button = GroupButton(g)) button->SetMarked(g.Group == group);
    BounceUpAll(nullptr);
}

// Releases every pressed image button except `except`, repainting each one it changed.
void TMainEditor::BounceUpAll(TButtonImage* except) {
    for (TButtonImage* button : imageButtons_)
        if (button != except && button->ButtonState()) {
            button->SetButtonState(false);
            button->update();
        }
}

void TMainEditor::EnabledTrue() {
    setEnabled(true);
    if (state_.Tool.Group() == ToolGroup::Tint && state_.Layers.Tint()) {
        const uint32_t rgb = state_.Colours.Tint().Rgb;
        // The low byte of the stored colour goes first: 0x00336699 gives 0x99, 0x66, 0x33.
        state_.Layers.Tint()->SetInteriorRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        state_.Layers.Tint()->UploadTiles(false);
    }
}

// Matched by caption, so the first button with the group's caption wins; nullptr when no button
// has it.
TButtonImage* TMainEditor::GroupButton(const ToolGroupRow& group) const {
    for (TButtonImage* button : imageButtons_)
        if (button->Caption().toStdString() == group.ButtonCaption) return button;
    return nullptr;
}

void TMainEditor::groupButtonClick(const ToolGroupRow& group) {
    AbandonPolygon(state_);
    // Without a photo only the photo group loads its tools, yet the commit target, mode and
    // element layer below change for any group.
    if (group.Group == ToolGroup::Photo || state_.View.HasPhoto()) LoadTools(group.Group);

    switch (group.Target) {
    case PolygonTarget::Selection:
        state_.Polygon.SetCommitTarget(state_.Layers.Selection(), false);
        break;
    case PolygonTarget::PaintArea:
        state_.Polygon.SetCommitTarget(state_.Layers.PaintArea(), false);
        state_.Colours.TargetPaint();
        break;
    case PolygonTarget::Tint:
        state_.Polygon.SetCommitTarget(state_.Layers.Tint(), true);
        state_.Colours.TargetTint();
        break;
    case PolygonTarget::None:
        break;
    }
    state_.Tool.EndMode();
    state_.Tool.SetElementLayer(group.ElementLayer);
}
