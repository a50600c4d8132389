#include "state/EditHistory.h"

#include "state/EditorState.h"

#include <algorithm>

namespace {
constexpr int32_t Tiles = TBuffor_Rysowania::TileCount;

std::vector<TBuffor_Rysowania*> layersOf(EditorState& s) {
    std::vector<TBuffor_Rysowania*> out;
    for (TBuffor_Rysowania* layer : s.Layers.All())
        if (layer) out.push_back(layer);
    return out;
}

size_t valueBytes(const EditValues& v) {
    return sizeof(EditValues) + v.Elements.size() * sizeof(TPlacedElement);
}
} // namespace

EditValues EditHistory::capture(const EditorState& s) {
    EditValues v;
    v.Elements.assign(s.Elements.begin(), s.Elements.end());
    v.Colours = s.Colours.Values();
    v.Layers = s.Layers.Settings();
    return v;
}

void EditHistory::apply(EditorState& s, const EditValues& v) {
    s.Elements.Restore(v.Elements);
    s.Colours.RestoreValues(v.Colours);
    s.Layers.RestoreSettings(v.Layers);
}

void EditHistory::BeginStep(EditorState& s) {
    if (depth_++ > 0) return;
    layers_ = layersOf(s);
    for (TBuffor_Rysowania* layer : layers_)
        layer->WriteGuard = this;
    recorded_.assign(layers_.size(), 0);
    open_ = Step{};
    open_.Before = capture(s);
}

void EditHistory::BeforeTileWrite(TBuffor_Rysowania& layer, int32_t column, int32_t row) {
    if (depth_ == 0) return; // writes outside an edit (a photo being opened) are not steps
    const auto found = std::find(layers_.begin(), layers_.end(), &layer);
    if (found == layers_.end()) return;
    const uint64_t bit = uint64_t(1) << (row * Tiles + column);
    uint64_t& seen = recorded_[size_t(found - layers_.begin())];
    if (seen & bit) return;
    seen |= bit;
    const size_t bytes = TBuffor_Rysowania::TileBytes(column, row);
    Tile tile{&layer, column, row, std::make_unique_for_overwrite<uint8_t[]>(bytes)};
    layer.CopyTileTo(column, row, tile.Pixels.get());
    open_.Tiles.push_back(std::move(tile));
    open_.Bytes += bytes;
}

void EditHistory::EndStep(EditorState& s) {
    if (depth_ == 0 || --depth_ > 0) return;
    Step step = std::move(open_);
    open_ = Step{};
    step.After = capture(s);
    // Tiles written back to what they were (an eraser over bare paint) are no change.
    std::erase_if(step.Tiles, [&step](const Tile& t) {
        const size_t bytes = TBuffor_Rysowania::TileBytes(t.Column, t.Row);
        std::vector<uint8_t> now(bytes);
        t.Layer->CopyTileTo(t.Column, t.Row, now.data());
        if (!std::equal(now.begin(), now.end(), t.Pixels.get())) return false;
        step.Bytes -= bytes;
        return true;
    });
    if (step.Tiles.empty() && step.Before == step.After) return;
    step.Bytes += valueBytes(step.Before) + valueBytes(step.After);
    // A new edit after undoing drops the steps that could have been redone.
    while (undone_ > 0) {
        used_ -= steps_.back().Bytes;
        steps_.pop_back();
        --undone_;
    }
    used_ += step.Bytes;
    step.Id = ++lastId_;
    steps_.push_back(std::move(step));
    trim();
    if (Changed) Changed();
}

void EditHistory::trim() {
    while (!steps_.empty() && (steps_.size() > MaxSteps || used_ > budget_) &&
           steps_.size() > undone_) {
        used_ -= steps_.front().Bytes;
        baseId_ = steps_.front().Id; // the oldest state left is the one after it
        steps_.pop_front();
    }
}

uint64_t EditHistory::Revision() const {
    return steps_.size() > undone_ ? steps_[steps_.size() - 1 - undone_].Id : baseId_;
}

// Each tile is kept once per step, so the order does not matter; after the swap the step
// holds the other side's pixels, ready for the way back.
void EditHistory::swapTiles(Step& step) {
    for (Tile& t : step.Tiles)
        t.Layer->SwapTile(t.Column, t.Row, t.Pixels.get());
}

bool EditHistory::Undo(EditorState& s) {
    if (depth_ > 0 || !CanUndo()) return false;
    Step& step = steps_[steps_.size() - 1 - undone_];
    swapTiles(step);
    apply(s, step.Before);
    ++undone_;
    if (Changed) Changed();
    return true;
}

bool EditHistory::Redo(EditorState& s) {
    if (depth_ > 0 || !CanRedo()) return false;
    Step& step = steps_[steps_.size() - undone_];
    swapTiles(step);
    apply(s, step.After);
    --undone_;
    if (Changed) Changed();
    return true;
}

void EditHistory::Clear() {
    baseId_ = ++lastId_; // no earlier revision can be reached again
    steps_.clear();
    undone_ = 0;
    used_ = 0;
    depth_ = 0;
    open_ = Step{};
    recorded_.clear();
    if (Changed) Changed();
}

EditStep::EditStep(EditorState& s) : s_(s) {
    s_.History.BeginStep(s_);
}
EditStep::~EditStep() {
    s_.History.EndStep(s_);
}
