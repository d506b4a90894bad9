#pragma once
// What every block of the study file shares: a cursor that takes the lines in
// order, parses the numbers and Booleans the way every block does, and tells
// which sections the file's version tag holds; and the texts the writers put
// on a line.
//
// Reading is by position: key lines are consumed without looking at them.
// When a line is needed and none is left, the cursor raises EndOfLines, which
// the block readers turn into a silent stop (what was read stays). A line
// that must hold a number or a Boolean and does not raises StudyFormatError:
// the study reader makes the whole file invalid, so nothing is half-applied
// and no later block is read out of step.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/errors.h"
#include "foundation/text_streams.h"
#include "foundation/value_types.h"

namespace tv {

// Version tags the study writer uses: the usual one, readable by every
// earlier version of the program, and a later one used only when a layer's
// vertical scale differs from its horizontal one, whose layer blocks then
// carry a "#ScaleY" line (present when the tag is later than the usual one).
inline constexpr std::string_view kStudyVersion = "13112024";
inline constexpr std::string_view kStudyVersionScaleY = "12122026";

// True for the one tag whose layer blocks carry "#ScaleY". Any other tag
// later than kStudyVersion is a format this program does not know.
inline bool CarriesScaleY(std::string_view p_version) {
    return p_version == kStudyVersionScaleY;
}

// A value line of a study block that does not hold what its field needs.
// Line() counts from 1, as the message does.
class StudyFormatError : public FileFormatError {
public:
    // p_line is zero-based.
    StudyFormatError(std::size_t p_line, std::string_view p_text);
};

class StudyLineCursor {
public:
    // Raised when a line is needed past the last one.
    struct EndOfLines {};

    // Over a list of lines, from the line numbered p_position (from 0).
    StudyLineCursor(const t_liste_lignes& p_lines, std::size_t p_position, std::string p_version);
    // Over a decoded text, whose lines are those SplitLines would make, taken
    // one at a time where they lie, without the list being built: from the
    // byte p_offset, which begins the line numbered p_position. The text
    // must outlive the cursor.
    StudyLineCursor(std::string_view p_text, std::size_t p_offset, std::size_t p_position,
                    std::string p_version);

    bool AtEnd() const { return lines_ ? position_ >= lines_->size() : offset_ >= text_.size(); }
    // The most lines that can be left: each takes at least one byte of a text.
    std::size_t LinesLeftAtMost() const {
        if (lines_) return position_ >= lines_->size() ? 0 : lines_->size() - position_;
        return text_.size() - offset_;
    }
    std::size_t Position() const { return position_; }
    // Over a text: the byte where the next line begins.
    std::size_t Offset() const { return offset_; }
    const std::string& Version() const { return version_; }
    // True when the file's tag is strictly later than the date the section
    // was introduced.
    bool Since(std::string_view p_date) const;

    // Consumes a key line without looking at it.
    void SkipKey() { Next(); }
    // The same, for a line the writer puts there as p_key: when the line is
    // that text, it is passed over without its end being searched for, so
    // reading the line after it does not wait on it. Any other line is
    // consumed all the same.
    template <std::size_t N>
    void SkipKey(const char (&p_key)[N]) {
        constexpr std::size_t kSize = N - 1;
        if (lines_ == nullptr && text_.size() - offset_ > kSize) {
            const char* const begin = text_.data() + offset_;
            const char after = begin[kSize];
            if ((after == '\r' || after == '\n') &&
                std::char_traits<char>::compare(begin, p_key, kSize) == 0) {
                ++position_;
                last_ = std::string_view(begin, kSize);
                offset_ += kSize + 1;
                if (after == '\r' && offset_ < text_.size() && text_[offset_] == '\n') ++offset_;
                return;
            }
        }
        Next();
    }
    std::string Text() {
        // An empty line ended by "\r\n" (a tool without a name, say) is
        // taken as Next would take it, without the search for its end.
        if (text_.size() - offset_ >= 2 && text_[offset_] == '\r' && text_[offset_ + 1] == '\n') {
            ++position_;
            last_ = text_.substr(offset_, 0);
            offset_ += 2;
            return {};
        }
        return std::string(Next());
    }
    std::int32_t Int32() {
        std::int64_t digit = 0;
        if (TakeOneDigit(digit)) return static_cast<std::int32_t>(digit);
        return Int32Line();
    }
    std::int64_t Int64() {
        std::int64_t digit = 0;
        if (TakeOneDigit(digit)) return digit;
        return Int64Line();
    }
    // A 64-bit integer divided by 1,000,000, in single precision.
    float RealE6();
    // Up to p_count points, each two RealE6 lines (x, then y), into p_out
    // while both lines of a point are plain decimal numbers (as the writers
    // put them); returns how many were taken. Stops before a point that one
    // of its lines would make anything but a plain number, or that the lines
    // left cannot complete, so that RealE6 reads it the general way. Over a
    // list of lines, takes none.
    std::size_t RealE6Points(t_vect2* p_out, std::size_t p_count);
    // Any integer (non-zero is true) or the words "true" / "false" in any case.
    bool StrictBoolean();
    // A decimal text with "." as separator ("nan" and "inf" refused).
    float DecimalReal();
    // True when the line is exactly "1" (flags written 1/0); never malformed.
    bool IsOne() { return Next() == "1"; }

private:
    std::string_view Next();
    // Over a text: takes the next line as Next does when it is one digit
    // ended by "\r\n", as counts, types and flags mostly are, without the
    // call and digit-run arithmetic of the lines below; false, nothing
    // taken, otherwise (and always over a list of lines, whose text is empty).
    bool TakeOneDigit(std::int64_t& pv_value) {
        if (text_.size() - offset_ < 3) return false;
        const char* const begin = text_.data() + offset_;
        const auto digit = static_cast<unsigned char>(begin[0] - '0');
        if (digit > 9 || begin[1] != '\r' || begin[2] != '\n') return false;
        pv_value = digit;
        ++position_;
        last_ = std::string_view(begin, 1);
        // From the line's address rather than offset_ + 3: the compiler
        // otherwise adds to both counters in one 16-byte load, which waits on
        // the two separate stores that wrote them.
        offset_ = static_cast<std::size_t>(begin + 3 - text_.data());
        return true;
    }
    // Int32 and Int64 for any other line.
    std::int32_t Int32Line();
    std::int64_t Int64Line();
    // Over a text: takes the next line as Next does when it is a plain
    // decimal number (an optional "-", 1 to 18 digits); false, nothing
    // taken, otherwise.
    bool TakePlainDecimal(std::int64_t& pv_value);
    [[noreturn]] void Malformed() const;

    const t_liste_lignes* lines_ = nullptr;
    std::string_view text_;
    std::size_t offset_ = 0;
    std::size_t position_;
    std::string_view last_;  // the line Next gave last
    std::string version_;
    mutable std::optional<std::int64_t> versionNumber_;  // read at the first Since
};

// The platform's integer parsing: leading blanks, an optional sign, decimal
// digits and nothing after them; false when the text is not such a number or
// does not fit.
bool ParseInt64(std::string_view p_text, std::int64_t& pv_value);
bool ParseInt32(std::string_view p_text, std::int32_t& pv_value);
bool ParseStrictBoolean(std::string_view p_text, bool& pv_value);

// A real as the integer nearest to value x 1,000,000 (halves to even). NaN is
// written 0 and values beyond the 64-bit range are clamped to it, so the
// integer writer never sees a value it cannot hold.
std::int64_t RealToE6(float p_value);
std::string RealE6Text(float p_value);
// The real a study file gives back for p_value once written and read again
// (rounded to the millionth, a zero as +0); nullopt when the file cannot
// hold it: beyond the 64-bit range of millionths, where RealToE6 clamps.
// The layer value commands take a typed real only through this, so that
// what is shown is what a save writes.
std::optional<float> RealHeldInStudy(float p_value);
// Flags written 1/0 and -1/0.
inline std::string_view FlagB10(bool p_value) {
    return p_value ? "1" : "0";
}
inline std::string_view FlagBMinus1(bool p_value) {
    return p_value ? "-1" : "0";
}
// The decimal text of the value (as std::to_chars writes it) at p_out, which
// has room for 20 characters; returns the end. The writers format several
// numbers per point, so values of up to 16 digits go through 32-bit steps
// whose halves do not wait on each other.
char* WriteDecimal(char* p_out, std::int64_t p_value);
// The writers' lines, each made once in its place at the end of the list: a
// number is formatted into a small buffer, never into a string of its own.
void AddDecimalLine(t_liste_lignes& p_lines, std::int64_t p_value);
// A text written on a line of its own: line breaks inside it would shift
// every line after it, so they become spaces.
inline void AddTextLine(t_liste_lignes& p_lines, std::string_view p_text) {
    for (char& c : p_lines.emplace_back(p_text))
        if (c == '\r' || c == '\n') c = ' ';
}

// Where the study's writers put their lines, in order. Each block of the
// study is written once, over this interface; the lines go to a list of
// lines (StudyLineList) or, as the text of a file, straight into pieces of
// bytes (StudyTextPieces), so a file is written without the list being built.
class StudyLineSink {
public:
    StudyLineSink() = default;
    StudyLineSink(const StudyLineSink&) = delete;
    StudyLineSink& operator=(const StudyLineSink&) = delete;
    virtual ~StudyLineSink() = default;

    // A line written as it is: keys, flags, tags, ready-made lines.
    virtual void Line(std::string_view p_text) = 0;
    // A text on a line of its own, its line breaks made spaces (as AddTextLine).
    virtual void TextLine(std::string_view p_text) = 0;
    // The decimal text of the value (as WriteDecimal writes it).
    virtual void DecimalLine(std::int64_t p_value) = 0;

    template <class Int>
    void IntegerLine(Int p_value) {
        static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
        if constexpr (std::is_unsigned_v<Int> && sizeof(Int) >= sizeof(std::int64_t)) {
            if (p_value > static_cast<Int>(std::numeric_limits<std::int64_t>::max())) {
                char text[24];
                const char* const end = std::to_chars(text, text + sizeof text, p_value).ptr;
                Line(std::string_view(text, static_cast<std::size_t>(end - text)));
                return;
            }
        }
        DecimalLine(static_cast<std::int64_t>(p_value));
    }
    void RealE6Line(float p_value) { DecimalLine(RealToE6(p_value)); }
};

// Appends the lines to a list.
class StudyLineList final : public StudyLineSink {
public:
    explicit StudyLineList(t_liste_lignes& p_lines) : lines_(p_lines) {}
    void Line(std::string_view p_text) override { lines_.emplace_back(p_text); }
    void TextLine(std::string_view p_text) override { AddTextLine(lines_, p_text); }
    void DecimalLine(std::int64_t p_value) override { AddDecimalLine(lines_, p_value); }

private:
    t_liste_lignes& lines_;
};

template <class Int>
void AddIntegerLine(t_liste_lignes& p_lines, Int p_value) {
    StudyLineList(p_lines).IntegerLine(p_value);
}
inline void AddRealE6Line(t_liste_lignes& p_lines, float p_value) {
    AddDecimalLine(p_lines, RealToE6(p_value));
}

// The lines as the text of a study file, each followed by "\r\n", laid into
// one reusable piece of kPieceSize bytes; each full piece goes to the
// consumer, and Finish hands over the rest. A line longer than a piece spans
// several. The bytes the consumer receives, joined, are exactly the lines
// joined with "\r\n" after each.
class StudyTextPieces final : public StudyLineSink {
public:
    static constexpr std::size_t kPieceSize = std::size_t{1} << 16;
    using Consumer = std::function<void(std::string_view)>;

    // p_consumer must outlive this object.
    explicit StudyTextPieces(const Consumer& p_consumer);
    void Line(std::string_view p_text) override { Put(p_text, false); }
    void TextLine(std::string_view p_text) override { Put(p_text, true); }
    void DecimalLine(std::int64_t p_value) override;
    // Hands the bytes still held to the consumer. Bytes left unfinished (an
    // exception in the writer) are dropped.
    void Finish();

private:
    void Put(std::string_view p_text, bool p_breaksToSpaces);
    void Hand();

    const Consumer& consumer_;
    std::unique_ptr<char[]> piece_;
    std::size_t used_ = 0;
};

}  // namespace tv
