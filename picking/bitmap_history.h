#pragma once
// The undo history of the background picture: every state the picture took
// (loaded, flipped, filtered) kept as an independent copy with the name of the
// action that made it, stepped through back and forth. The history is capped
// by memory: when its copies exceed the budget, the oldest entries after the
// initial picture are dropped, and the action list says how many.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap32.h"

namespace tv {

class BitmapHistory {
public:
    static constexpr std::size_t kDefaultByteBudget = std::size_t{1} << 30;  // 1 GiB of pictures

    explicit BitmapHistory(std::size_t p_byteBudget = kDefaultByteBudget) : byte_budget_(p_byteBudget) {}

    // Appends the picture with its action name, as an independent picture
    // that shares the pixels until one side changes; the position becomes
    // the last entry.
    void PushBitmapHistory(const Bitmap32& p_bitmap, const std::string& p_action);
    // Removes every entry after p_index (-1 empties the history).
    void TruncateBitmapHistory(int p_index);
    // Keeps entries 0..p_position-1, then pushes.
    void PushBitmapHistoryAt(const Bitmap32& p_bitmap, int p_position, const std::string& p_action);
    // pv_bitmap becomes a copy of the entry at the position; false (nothing
    // changed) when the history is empty.
    bool RestoreBitmapFromHistory(Bitmap32& pv_bitmap) const;
    void ClearBitmapHistory();

    // "<<" and ">>": moves by p_delta when the new position is inside the
    // history and answers whether it moved (the caller then restores).
    bool Step(int p_delta);
    // A click in the action list: makes p_index the position when it is an
    // entry.
    bool SelectEntry(int p_index);

    int Count() const { return static_cast<int>(entries_.size()); }
    // Index of the entry shown, -1 when empty.
    int Position() const { return position_; }
    const Bitmap32& Entry(int p_index) const {
        return entries_.at(static_cast<std::size_t>(p_index)).picture;
    }
    // The action names shown, one per entry.
    std::vector<std::string> Actions() const;
    // Bytes of pixels held by the entries.
    std::size_t HeldBytes() const;
    std::size_t ByteBudget() const { return byte_budget_; }
    // Entries dropped between the initial picture and the next entry.
    int DroppedCount() const { return dropped_; }

    bool PrevEnabled() const { return position_ > 0; }
    bool NextEnabled() const { return position_ < Count() - 1; }
    // " " + (position + 1) + " / " + count.
    std::string PositionLabel() const;

private:
    struct Entry_ {
        Bitmap32 picture;
        std::string action;
    };
    void MakeRoom(std::size_t p_incoming);

    std::vector<Entry_> entries_;
    int position_ = -1;
    int dropped_ = 0;
    std::size_t byte_budget_;
};

// The toolbox's choice when "Filter" is pressed.
struct ToolboxFilterChoice {
    int index = -1;                // catalogue index (-1: none)
    bool normalized = false;       // "Normalized filter"
    bool useInitialImage = false;  // "Use initial image"
    std::string param = "0";       // "Param": threshold of "FLUORED"
};

// What pressing "Filter" did.
struct ToolboxFilterResult {
    std::string action;
    bool timed = false;  // a convolution ran: the time label shows its times
    int prepareMs = 0;
    int filterMs = 0;
    // "Time : " + prepareMs + " / " + filterMs.
    std::string TimeLabel() const;
};

// "Filter" pressed: filters p_current (first reset to the loaded picture when
// asked), pushes the result after the current entry (dropping any undone
// entries) and gives the action name and times. An index outside the
// catalogue does nothing and gives an empty action.
ToolboxFilterResult ApplyToolboxFilter(Bitmap32& p_current, const Bitmap32& p_loaded,
                                       BitmapHistory& p_history, const ToolboxFilterChoice& p_choice);

// The toolbox's filter combo box changed: the size box, the normalise tick
// and, for "FLUORED", the parameter proposed ("45"; the box is left as it
// is for the other filters).
struct ToolboxFilterDefaults {
    int size = 0;
    bool normalized = false;
    std::optional<std::string> param;
};
ToolboxFilterDefaults ToolboxFilterSelected(int p_index);

// Action name of a toolbox filter: "Filter: " + name, then " / Normalized"
// and " / Initial image used" as ticked.
std::string ToolboxFilterActionName(int p_index, bool p_normalized, bool p_useInitialImage);

// "Load image: " + the file's name.
std::string LoadImageActionName(const std::string& p_fileName);

// Flips the background: the picture shown is mirrored as it is, filtered or
// not (top to bottom for "Flip vs X", left to right for "Flip vs Y"), the
// loaded picture becomes a copy of it, so that "Use initial image" starts
// from it, and the history restarts with it under "Flip image".
void FlipBackgroundPicture(Bitmap32& p_loaded, Bitmap32& p_current, BitmapHistory& p_history, bool p_inX,
                           bool p_inY);

}  // namespace tv
