/*
 * Parses by recursive descent: Sum handles + and -, Term * and /, and Factor numbers, parentheses
 * and unary signs, each reading one character ahead through Next. Factor always advances first, so
 * each level is entered with the operator it follows still current. A depth counter shared by all
 * calls stops at 256 open factors and turns the whole result into 0.
 */
#include "foundation/expression_evaluator.h"

#include <limits>
#include <string>

#include "foundation/number_text.h"

namespace {

class Evaluator {
public:
    explicit Evaluator(std::string_view text) : text_(text) {}

    float Evaluate() {
        const float v = Sum();
        // Once too deep, whatever partial value came back is discarded.
        return too_deep_ ? 0.0f : v;
    }

private:
    static constexpr int kMaxDepth = 256;

    // Current character becomes the next non-space one; TAB past the end.
    void Next() {
        do {
            if (pos_ >= text_.size()) {
                current_ = '\t';
                return;
            }
            current_ = text_[pos_++];
        } while (current_ == ' ');
    }

    float Factor() {
        Next();
        if (too_deep_ || depth_ >= kMaxDepth) {
            too_deep_ = true;  // unwinds with 0 instead of overflowing the stack
            current_ = '\t';
            return 0.0f;
        }
        ++depth_;
        float v = 0.0f;
        if (current_ >= '0' && current_ <= '9') {
            std::string number;
            // Next skips the spaces between digits; the gathered text, which may hold several
            // points, goes to texte_vers_reel_prefixe.
            while ((current_ >= '0' && current_ <= '9') || current_ == '.') {
                number += current_;
                Next();
            }
            v = texte_vers_reel_prefixe(number);
        } else if (current_ == '(') {
            v = Sum();
            Next();  // the closing character, whatever it is
        } else if (current_ == '+') {
            v = Factor();
        } else if (current_ == '-') {
            v = -Factor();
        }
        // Only factors still open are counted, so a long flat sum never reaches the limit.
        --depth_;
        return v;
    }

    float Term() {
        float v = Factor();
        // Any other character, such as ')' or the closing TAB, ends the term.
        while (current_ == '*' || current_ == '/') {
            if (current_ == '*')
                v *= Factor();
            else
                v /= Factor();
        }
        return v;
    }

    float Sum() {
        float v = Term();
        while (current_ == '+' || current_ == '-') {
            if (current_ == '+')
                v += Term();
            else
                v -= Term();
        }
        return v;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    char current_ = '\t';
    int depth_ = 0;
    bool too_deep_ = false;
};

}  // namespace

float evaluer_expression(std::string_view texte) {
    return Evaluator(texte).Evaluate();
}

namespace {

// Single of a double; beyond the single range an infinity of its sign.
float ToSingle(double v) {
    if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

}  // namespace

float texte_vers_reel_prefixe(std::string_view texte) {
    double v = 0;
    const int bad = tv::ScanReal(texte, v);
    if (bad == 0) return ToSingle(v);
    v = 0;
    // A nonzero result is taken as the position of the bad character counted from 1, so bad - 1
    // characters precede it; when those fail too, the value is 0.
    if (tv::ScanReal(texte.substr(0, static_cast<std::size_t>(bad - 1)), v) != 0) return 0.0f;
    return ToSingle(v);
}
