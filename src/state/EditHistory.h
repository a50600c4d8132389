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
// Bounded by MaxSteps and the memory budget: the oldest steps go first. A step larger than
// the whole budget is kept alone; one larger than the step limit (or than the memory left)
// is not kept at all: it stays on top as a step whose undo is refused (UndoRefused), with
// everything older dropped, so the history never empties itself without a trace.
class EditHistory final : public TileWriteGuard {
public:
    static constexpr size_t MaxSteps = 100;
    // At most 512 MB and at most an eighth of the machine's memory.
    static size_t MachineBudget();
    // What one step may keep at most: a quarter of the machine's memory.
    static size_t MachineStepLimit();

    explicit EditHistory(size_t memoryBudget = MachineBudget(),
                         size_t stepLimit = MachineStepLimit())
        : budget_(memoryBudget), stepLimit_(stepLimit) {}

    void BeginStep(EditorState& s);
    void EndStep(EditorState& s);
    // Ends the outermost open step by putting back what it changed, keeping no step (a drag
    // cancelled half way). False, and the step ended as by EndStep, when it is nested or was
    // too large to keep its pixels.
    bool AbandonStep(EditorState& s);
    bool StepOpen() const { return depth_ > 0; }

    bool CanUndo() const { return undone_ < steps_.size(); }
    bool CanRedo() const { return undone_ > 0; }
    // False when there was nothing to undo or redo.
    bool Undo(EditorState& s);
    // True when the step undo would take back was too large to keep: Undo refuses it.
    bool UndoRefused() const;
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
    // The bytes the kept steps and the open one hold.
    size_t MemoryUsed() const { return used_ + open_.Bytes; }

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
        bool Unrecorded = false; // too large to keep: its tiles are gone, undo is refused
    };

    static EditValues capture(const EditorState& s);
    static void apply(EditorState& s, const EditValues& v);
    void swapTiles(Step& step);
    void trim();
    void dropAll();
    // Hands freed memory back to the system once enough has been freed.
    void released(size_t bytes);

    std::deque<Step> steps_; // oldest first; the last `undone_` of them are undone
    size_t undone_ = 0;
    size_t used_ = 0;
    size_t budget_;
    size_t stepLimit_;
    size_t freedSinceTrim_ = 0;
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
