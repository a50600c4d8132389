#include "state/EditHistory.h"

#include "state/EditorState.h"

#include <algorithm>
#include <new>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
constexpr int32_t Tiles = TBuffor_Rysowania::TileCount;
constexpr size_t MaxBudget = size_t(512) << 20;
// Freed tiles sit in the heap's free lists; handing them back costs a walk over the heap,
// so it waits until this much has been freed.
constexpr size_t TrimAfter = size_t(32) << 20;

// Zero when the system does not say.
size_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && page > 0 ? size_t(pages) * size_t(page) : 0;
}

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

size_t EditHistory::MachineBudget() {
    const size_t memory = physicalMemory();
    return memory ? std::min(MaxBudget, memory / 8) : MaxBudget;
}

size_t EditHistory::MachineStepLimit() {
    const size_t memory = physicalMemory();
    return memory ? memory / 4 : 2 * MaxBudget;
}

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
    // Writes outside an edit (a photo being opened) are not steps; a step too large to keep
    // keeps nothing more.
    if (depth_ == 0 || open_.Unrecorded) return;
    const auto found = std::find(layers_.begin(), layers_.end(), &layer);
    if (found == layers_.end()) return;
    const uint64_t bit = uint64_t(1) << (row * Tiles + column);
    uint64_t& seen = recorded_[size_t(found - layers_.begin())];
    if (seen & bit) return;
    seen |= bit;
    const size_t bytes = TBuffor_Rysowania::TileBytes(column, row);
    std::unique_ptr<uint8_t[]> pixels;
    if (open_.Bytes + bytes <= stepLimit_) pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!pixels) {
        const size_t freed = open_.Bytes;
        open_.Tiles.clear();
        open_.Bytes = 0;
        open_.Unrecorded = true;
        released(freed);
        return;
    }
    layer.CopyTileTo(column, row, pixels.get());
    open_.Tiles.push_back(Tile{&layer, column, row, std::move(pixels)});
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
    if (!step.Unrecorded && step.Tiles.empty() && step.Before == step.After) return;
    step.Bytes += valueBytes(step.Before) + valueBytes(step.After);
    // A new edit after undoing drops the steps that could have been redone.
    size_t freed = 0;
    while (undone_ > 0) {
        used_ -= steps_.back().Bytes;
        freed += steps_.back().Bytes;
        steps_.pop_back();
        --undone_;
    }
    released(freed);
    // Older steps cannot be reached past one whose pixels were not kept.
    if (step.Unrecorded) dropAll();
    used_ += step.Bytes;
    step.Id = ++lastId_;
    steps_.push_back(std::move(step));
    trim();
    if (Changed) Changed();
}

bool EditHistory::AbandonStep(EditorState& s) {
    if (depth_ != 1 || open_.Unrecorded) {
        EndStep(s);
        return false;
    }
    depth_ = 0;
    Step step = std::move(open_);
    open_ = Step{};
    swapTiles(step);
    apply(s, step.Before);
    released(step.Bytes);
    return true;
}

// The newest step stays even when it alone is over the budget.
void EditHistory::trim() {
    size_t freed = 0;
    while (steps_.size() > std::max<size_t>(undone_, 1) &&
           (steps_.size() > MaxSteps || used_ > budget_)) {
        used_ -= steps_.front().Bytes;
        freed += steps_.front().Bytes;
        baseId_ = steps_.front().Id; // the oldest state left is the one after it
        steps_.pop_front();
    }
    released(freed);
}

void EditHistory::dropAll() {
    size_t freed = 0;
    while (!steps_.empty()) {
        used_ -= steps_.front().Bytes;
        freed += steps_.front().Bytes;
        baseId_ = steps_.front().Id;
        steps_.pop_front();
    }
    released(freed);
}

void EditHistory::released(size_t bytes) {
    freedSinceTrim_ += bytes;
    if (freedSinceTrim_ < TrimAfter) return;
    freedSinceTrim_ = 0;
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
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

bool EditHistory::UndoRefused() const {
    return CanUndo() && steps_[steps_.size() - 1 - undone_].Unrecorded;
}

bool EditHistory::Undo(EditorState& s) {
    if (depth_ > 0 || !CanUndo() || UndoRefused()) return false;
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
    const size_t freed = MemoryUsed();
    steps_.clear();
    undone_ = 0;
    used_ = 0;
    depth_ = 0;
    open_ = Step{};
    recorded_.clear();
    released(freed);
    if (Changed) Changed();
}

EditStep::EditStep(EditorState& s) : s_(s) {
    s_.History.BeginStep(s_);
}
EditStep::~EditStep() {
    s_.History.EndStep(s_);
}
