#pragma once

#include "elements/PlacedElements.h"
#include "render/DrawingBuffer.h"
#include "state/ColourSet.h"
#include "state/LayerStack.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct EditorState;
class EditHistory;

// The values an edit can change besides pixels, each part's kept whole: the placed
// elements, the colour set's colours and the layer stack's settings.
struct EditValues {
    std::vector<TPlacedElement> Elements;
    ColourValues Colours;
    LayerSettings Layers;
    bool operator==(const EditValues&) const = default;
};

// Undo and redo of whole edits. A step lies between BeginStep and EndStep (nested pairs make
// one step); it keeps the before-image of every layer tile written meanwhile, copied at the
// first write, and the values before and after. Undo swaps the kept tiles back into their
// layers (which marks them dirty for upload) and restores the values; redo swaps again.
// Bounded by MaxSteps and MemoryBudget: the oldest steps go first.
class EditHistory final : public TileWriteGuard {
public:
    static constexpr size_t MaxSteps = 100;
    static constexpr size_t DefaultMemoryBudget = size_t(512) << 20;

    explicit EditHistory(size_t memoryBudget = DefaultMemoryBudget) : budget_(memoryBudget) {}

    void BeginStep(EditorState& s);
    void EndStep(EditorState& s);
    bool StepOpen() const { return depth_ > 0; }

    bool CanUndo() const { return undone_ < steps_.size(); }
    bool CanRedo() const { return undone_ > 0; }
    // False when there was nothing to undo or redo.
    bool Undo(EditorState& s);
    bool Redo(EditorState& s);
    // A fresh history, as after opening or closing a photo.
    void Clear();

    size_t StepCount() const { return steps_.size(); }
    // Names the state the edits have reached: every new step gets a new number, undo and redo
    // come back to the number of the state they restore, and Clear starts a new one. A saved
    // project remembers it to know whether anything changed since.
    uint64_t Revision() const;
    // Called whenever CanUndo or CanRedo may have changed.
    std::function<void()> Changed;
    size_t MemoryUsed() const { return used_; }

    void BeforeTileWrite(TBuffor_Rysowania& layer, int32_t column, int32_t row) override;

private:
    struct Tile {
        TBuffor_Rysowania* Layer;
        int32_t Column, Row;
        std::unique_ptr<uint8_t[]> Pixels;
    };
    struct Step {
        std::vector<Tile> Tiles;
        EditValues Before, After;
        size_t Bytes = 0;
        uint64_t Id = 0;
    };

    static EditValues capture(const EditorState& s);
    static void apply(EditorState& s, const EditValues& v);
    void swapTiles(Step& step);
    void trim();

    std::deque<Step> steps_; // oldest first; the last `undone_` of them are undone
    size_t undone_ = 0;
    size_t used_ = 0;
    size_t budget_;
    int depth_ = 0;
    uint64_t lastId_ = 0; // the last number given to a step or a fresh history
    uint64_t baseId_ = 0; // the state before the oldest step kept
    Step open_;
    std::vector<uint64_t> recorded_; // open step: one bit per tile, per layer in layers()
    std::vector<TBuffor_Rysowania*> layers_;
};

// Everything between construction and destruction is one step (or part of an enclosing one).
class EditStep {
public:
    explicit EditStep(EditorState& s);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

private:
    EditorState& s_;
};
