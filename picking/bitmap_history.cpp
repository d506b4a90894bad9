/*
 * Keeps an undo history of pictures, each stored with the name of the action that made it, plus a
 * position that Step, SelectEntry and RestoreBitmapFromHistory move through and read. Every push
 * first truncates the entries after the insertion point, then MakeRoom removes the oldest entries
 * after entry 0 until the new picture fits the byte budget, and the removed count feeds the label
 * built by Actions. ApplyToolboxFilter and FlipBackgroundPicture change the caller's picture and
 * then record it here.
 */
#include "picking/bitmap_history.h"

#include <algorithm>
#include <utility>

#include "foundation/number_text.h"
#include "picking/image_filters.h"

namespace tv {

void BitmapHistory::PushBitmapHistory(const Bitmap32& p_bitmap, const std::string& p_action) {
    // A pushed picture that is itself an entry is shared into a local first, because MakeRoom's
    // erase or push_back's reallocation could invalidate the reference.
    const bool is_entry = std::any_of(entries_.begin(), entries_.end(),
                                      [&](const Entry_& e) { return &e.picture == &p_bitmap; });
    // Entries share the pushed picture's pixels until either side changes
    // (copy-on-write), so pushing a 50 MP photograph copies nothing.
    if (is_entry) {
        Bitmap32 copy = p_bitmap.SharePixels();
        MakeRoom(copy.ByteCount());
        entries_.push_back({std::move(copy), p_action});
    } else {
        // Room is made before adding, so the entries never exceed the budget
        // by more than the picture being pushed.
        MakeRoom(p_bitmap.ByteCount());
        entries_.push_back({p_bitmap.SharePixels(), p_action});
    }
    // Set after MakeRoom, whose erasures have already shifted the indices.
    position_ = Count() - 1;
}

void BitmapHistory::TruncateBitmapHistory(int p_index) {
    // For example, p_index -1 gives keep 0 and empties the history; p_index 2 on five entries
    // keeps entries 0 to 2.
    const int keep = std::max(0, p_index + 1);
    if (keep < Count()) entries_.resize(static_cast<std::size_t>(keep));
    // The dropped count describes the gap after entry 0, so it is reset once no entry follows
    // entry 0.
    if (Count() <= 1) dropped_ = 0;
    // When the history is empty this sets the position to -1.
    if (position_ > Count() - 1) position_ = Count() - 1;
}

void BitmapHistory::PushBitmapHistoryAt(const Bitmap32& p_bitmap, int p_position,
                                        const std::string& p_action) {
    // Entries before p_position are kept. A value of 0 clears everything, which is how a flip
    // restarts the history.
    TruncateBitmapHistory(p_position - 1);
    PushBitmapHistory(p_bitmap, p_action);
}

bool BitmapHistory::RestoreBitmapFromHistory(Bitmap32& pv_bitmap) const {
    if (position_ < 0 || position_ >= Count()) return false;
    pv_bitmap.Assign(entries_[static_cast<std::size_t>(position_)].picture);
    return true;
}

void BitmapHistory::ClearBitmapHistory() {
    entries_.clear();
    position_ = -1;
    dropped_ = 0;
}

bool BitmapHistory::Step(int p_delta) {
    // The sum is done in long long so that a large p_delta cannot overflow int.
    const long long next = static_cast<long long>(position_) + p_delta;
    if (next < 0 || next >= Count()) return false;
    position_ = static_cast<int>(next);
    return true;
}

bool BitmapHistory::SelectEntry(int p_index) {
    if (p_index < 0 || p_index >= Count()) return false;
    position_ = p_index;
    return true;
}

std::vector<std::string> BitmapHistory::Actions() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry_& e : entries_) names.push_back(e.action);
    // The marker goes on the entry right after the initial picture, where the gap is. For example,
    // with dropped_ 3: "(3 earlier steps dropped to save memory) Filter: …".
    if (dropped_ > 0 && names.size() > 1) {
        std::string marked = "(";
        marked += std::to_string(dropped_);
        marked += dropped_ == 1 ? " earlier step" : " earlier steps";
        marked += " dropped to save memory) ";
        marked += names[1];
        names[1] = std::move(marked);
    }
    return names;
}

std::size_t BitmapHistory::HeldBytes() const {
    std::size_t bytes = 0;
    for (const Entry_& e : entries_) bytes += e.picture.ByteCount();
    return bytes;
}

std::string BitmapHistory::PositionLabel() const {
    std::string label = " ";
    // An empty history reads " 0 / 0".
    label += std::to_string(position_ + 1);
    label += " / ";
    label += std::to_string(Count());
    return label;
}

// Drops the oldest entries after the initial picture until p_incoming more
// bytes fit in the budget; the initial picture always stays.
void BitmapHistory::MakeRoom(std::size_t p_incoming) {
    // Entry 0 is never erased, so a picture larger than the whole budget stops the loop and is
    // still pushed. If the position was 3, removing entry 1 moves it to 2, which is the same
    // picture.
    while (Count() > 1 && HeldBytes() + p_incoming > byte_budget_) {
        entries_.erase(entries_.begin() + 1);
        ++dropped_;
        if (position_ >= 1) --position_;
    }
}

std::string ToolboxFilterResult::TimeLabel() const {
    return "Time : " + std::to_string(prepareMs) + " / " + std::to_string(filterMs);
}

namespace {

std::string FilterName(int p_index) {
    std::vector<std::string> names;
    FillLinePickingFilterNames(names);
    // An out-of-range index gives an empty name, and ApplyToolboxFilter treats that as "do
    // nothing".
    if (p_index < 0 || p_index >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(p_index)];
}

}  // namespace

std::string ToolboxFilterActionName(int p_index, bool p_normalized, bool p_useInitialImage) {
    std::string action = "Filter: " + FilterName(p_index);
    if (p_normalized) action += " / Normalized";
    if (p_useInitialImage) action += " / Initial image used";
    return action;
}

std::string LoadImageActionName(const std::string& p_fileName) {
    return "Load image: " + p_fileName;
}

ToolboxFilterDefaults ToolboxFilterSelected(int p_index) {
    ToolboxFilterDefaults defaults;
    TImageFilter kernel;
    GetLinePickingFilterKernel(p_index, kernel, defaults.size, defaults.normalized);
    // Only "FLUORED" fills param; for every other filter it stays unset.
    if (FilterName(p_index) == "FLUORED") defaults.param = "45";
    return defaults;
}

ToolboxFilterResult ApplyToolboxFilter(Bitmap32& p_current, const Bitmap32& p_loaded,
                                       BitmapHistory& p_history, const ToolboxFilterChoice& p_choice) {
    ToolboxFilterResult result;
    const std::string name = FilterName(p_choice.index);
    if (name.empty()) return result;
    // The reset happens before filtering, so the filter runs on the loaded picture.
    if (p_choice.useInitialImage) p_current.Assign(p_loaded);
    TImageFilter kernel;
    int size = 0;
    bool default_normalise = false;
    // Only the convolution branch below uses the kernel and size.
    GetLinePickingFilterKernel(p_choice.index, kernel, size, default_normalise);

    // Named filters are matched by their catalogue text. Any other name runs the kernel as a
    // convolution, and only that branch sets timed.
    if (name == "BINARISE S64") {
        FilterBinarise(p_current, 64);
    } else if (name == "BINARISE S128") {
        FilterBinarise(p_current, 128);
    } else if (name == "BINARISE S192") {
        FilterBinarise(p_current, 192);
    } else if (name == "LIGHTEN -20") {
        FilterLighten(p_current, -20);
    } else if (name == "LIGHTEN -10") {
        FilterLighten(p_current, -10);
    } else if (name == "LIGHTEN 10") {
        FilterLighten(p_current, 10);
    } else if (name == "LIGHTEN 20") {
        FilterLighten(p_current, 20);
    } else if (name == "FLUORED") {
        std::int32_t threshold = 0;
        int code = 0;
        essayer_texte_vers_entier(p_choice.param, threshold, code);
        // Not a whole number: the picture stays as it is (the step is still recorded).
        if (code == 0) FilterFluoRed(p_current, static_cast<std::uint8_t>(threshold & 0xFF));
    } else {
        ApplyConvolutionFilter(p_current, p_choice.normalized, kernel, size, size, result.prepareMs,
                               result.filterMs);
        result.timed = true;
    }
    result.action = ToolboxFilterActionName(p_choice.index, p_choice.normalized, p_choice.useInitialImage);
    // Position()+1 keeps the entries up to and including the shown one and drops any undone
    // entries after it.
    p_history.PushBitmapHistoryAt(p_current, p_history.Position() + 1, result.action);
    return result;
}

void FlipBackgroundPicture(Bitmap32& p_loaded, Bitmap32& p_current, BitmapHistory& p_history, bool p_inX,
                           bool p_inY) {
    // Both flags may be set, in which case the picture is mirrored on both axes.
    if (p_inX) p_current.FlipVertical();
    if (p_inY) p_current.FlipHorizontal();
    // Shared, not copied: a 50 MP photograph is 200 MB; the first write to
    // either side gives it pixels of its own.
    p_loaded = p_current.SharePixels();
    // Position 0 truncates the whole history, so the flipped picture becomes entry 0 and the
    // dropped count resets.
    p_history.PushBitmapHistoryAt(p_current, 0, "Flip image");
}

}  // namespace tv
