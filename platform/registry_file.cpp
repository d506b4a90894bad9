/*
 * Converts a registry key tree to and from a line-based text form: a header line, then for every
 * key a "key" line with its escaped path, followed by one "value" line per value. Writing walks
 * the tree depth first with an explicit stack and builds each path from its parent's. Reading
 * splits the text into lines and each line on single spaces, and uses LineParser to unescape
 * tokens and to raise RegistryFileError naming the source and line. Escaping keeps tokens free of
 * spaces, so splitting recovers them.
 */
#include "platform/registry_file.h"

#include <charconv>
#include <vector>

#include "platform/hex_digit.h"

namespace tv {

namespace {

constexpr std::string_view kHeader = "tervane-registry 1";

std::string Escape(std::string_view s) {
    // The empty string gets the token "%". No escaped non-empty string can equal it, because a
    // literal '%' is always written as %25.
    if (s.empty()) return "%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Control characters, space, DEL and '%' become %XX; for example, a space becomes %20.
        // Bytes above 0x7F pass through unchanged.
        if (c <= 0x20 || c == 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

void WriteValues(const RegistryKey& key, std::string& out) {
    for (const auto& v : key.Values()) {
        out += "value ";
        out += Escape(v.name);
        switch (v.type) {
            case RegistryValueType::String:
                out += " sz " + Escape(v.text);
                break;
            case RegistryValueType::ExpandString:
                out += " expand_sz " + Escape(v.text);
                break;
            case RegistryValueType::Dword:
                // A Dword is written from the low 32 bits of the number field.
                out += " dword " + std::to_string(static_cast<std::uint32_t>(v.number));
                break;
            case RegistryValueType::Qword:
                out += " qword " + std::to_string(v.number);
                break;
            case RegistryValueType::Binary:
                // Escape leaves hex digits unchanged, so it only matters when there are no bytes,
                // which gives "%".
                out += " binary " + Escape(HexBytes(v.bytes));
                break;
            case RegistryValueType::MultiString:
                // The count comes before the strings so the reader can check it against the tokens
                // left on the line.
                out += " multi_sz " + std::to_string(v.strings.size());
                for (const auto& s : v.strings) out += ' ' + Escape(s);
                break;
        }
        out += '\n';
    }
}

// Depth first, each key followed by its values, with an explicit stack: the
// depth is bounded, but the machine stack is not where it is kept.
void WriteTree(const RegistryKey& root, std::string& out) {
    struct Level {
        const RegistryKey* key;
        std::size_t next;        // next sub-key to visit
        std::size_t pathLength;  // length of the escaped path up to this key
    };
    std::string path;  // escaped path of the key on top of the stack
    std::vector<Level> stack;
    const auto enter = [&](const RegistryKey& key) {
        // The check runs before the push, so keys up to kMaxRegistryKeyDepth below the root are
        // written, and the stack holds at most one more level than that.
        if (stack.size() > kMaxRegistryKeyDepth)
            throw RegistryError("Registry key \"" + std::string(key.name()) + "\" lies deeper than " +
                                std::to_string(kMaxRegistryKeyDepth) + " levels");
        out += "key ";
        // The root's path is empty and is written as "%", matching Escape's token for the empty
        // string.
        out += path.empty() ? std::string_view("%") : std::string_view(path);
        out += '\n';
        WriteValues(key, out);
        stack.push_back({&key, 0, path.size()});
    };
    enter(root);
    while (!stack.empty()) {
        // top is only used before enter pushes, so growing the vector cannot leave it dangling
        // while it is in use.
        Level& top = stack.back();
        if (top.next == top.key->SubKeys().size()) {
            stack.pop_back();
            continue;
        }
        const RegistryKey& sub = *top.key->SubKeys()[top.next++];
        // Cutting the path back to the parent's length drops the previous sibling's name before
        // this one is appended.
        path.resize(top.pathLength);
        // The separator is never escaped: joining escaped names gives the escaped path.
        if (!path.empty()) path += '\\';
        path += Escape(sub.name());
        enter(sub);
    }
}

class LineParser {
public:
    LineParser(const std::string& source, std::size_t line) : source_(source), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw RegistryFileError(
            "Malformed registry file \"" + source_ + "\", line " + std::to_string(line_) + ": " + what,
            source_, line_);
    }

    std::string Unescape(std::string_view token) const {
        if (token == "%") return {};
        std::string out;
        for (std::size_t i = 0; i < token.size(); ++i) {
            if (token[i] != '%') {
                out += token[i];
                continue;
            }
            // A '%' needs two more characters, so an escape cut short by the end of the token is
            // refused.
            if (i + 2 >= token.size()) Fail("bad escape");
            const int hi = HexDigitValue(token[i + 1]), lo = HexDigitValue(token[i + 2]);
            if (hi < 0 || lo < 0) Fail("bad escape");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        return out;
    }

    template <class T>
    T Number(std::string_view token) const {
        T value{};
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // Trailing characters, an empty token, an out-of-range value and, for the unsigned types
        // used, a leading '-' are all refused.
        if (ec != std::errc() || end != token.data() + token.size() || token.empty()) Fail("bad number");
        return value;
    }

    std::vector<std::uint8_t> Bytes(std::string_view token) const {
        // The hex digits are unescaped first, so the token "%" gives no bytes.
        const std::string hex = Unescape(token);
        if (hex.size() % 2 != 0) Fail("bad binary data");
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
            if (hi < 0 || lo < 0) Fail("bad binary data");
            bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        return bytes;
    }

private:
    const std::string& source_;
    std::size_t line_;
};

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start <= line.size()) {
        // Splitting on every single space keeps empty tokens, so doubled spaces give an empty
        // token instead of being merged. A line always gives at least one token.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

}  // namespace

std::string FormatRegistryText(const RegistryKey& root) {
    std::string out(kHeader);
    out += '\n';
    WriteTree(root, out);
    return out;
}

void ParseRegistryText(std::string_view text, RegistryKey& root, const std::string& source) {
    std::size_t pos = 0;
    std::size_t lineNo = 0;
    RegistryKey* current = nullptr;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // A last line without a line end is still read; a trailing newline ends the loop without
        // an extra empty line.
        pos = end + 1;
        ++lineNo;
        const LineParser p(source, lineNo);
        // The first line must equal the header exactly, with no trailing carriage return.
        if (lineNo == 1) {
            if (line != kHeader) p.Fail("not a registry file");
            continue;
        }
        if (line.empty()) continue;
        const auto t = Tokens(line);
        // Tokens never returns an empty list, so t[0] always exists.
        if (t[0] == "key") {
            if (t.size() != 2) p.Fail("bad key line");
            const std::vector<std::string> path = SplitRegistryPath(p.Unescape(t[1]));
            if (path.size() > kMaxRegistryKeyDepth)
                p.Fail("key path deeper than " + std::to_string(kMaxRegistryKeyDepth) + " levels");
            try {
                // The result is the key that the following value lines go to; a RegistryError
                // raised here becomes a parse failure on this line.
                current = root.Descend(path, true);
            } catch (const RegistryError&) {
                p.Fail("bad key name");
            }
        } else if (t[0] == "value") {
            if (current == nullptr) p.Fail("value before any key");
            if (t.size() < 4) p.Fail("bad value line");
            std::string name = p.Unescape(t[1]);
            const std::string_view type = t[2];
            RegistryValue v;
            if (type == "sz" || type == "expand_sz") {
                if (t.size() != 4) p.Fail("bad value line");
                v = RegistryValue::MakeString(std::move(name), p.Unescape(t[3]), type == "expand_sz");
            } else if (type == "dword") {
                if (t.size() != 4) p.Fail("bad value line");
                v = RegistryValue::MakeDword(std::move(name), p.Number<std::uint32_t>(t[3]));
            } else if (type == "qword") {
                if (t.size() != 4) p.Fail("bad value line");
                v = RegistryValue::MakeQword(std::move(name), p.Number<std::uint64_t>(t[3]));
            } else if (type == "binary") {
                if (t.size() != 4) p.Fail("bad value line");
                v = RegistryValue::MakeBinary(std::move(name), p.Bytes(t[3]));
            } else if (type == "multi_sz") {
                const auto count = p.Number<std::size_t>(t[3]);
                // The count must match the strings left on the line. For example, "value n
                // multi_sz 2 a b" has 6 tokens, and 6 - 4 = 2. The earlier size check keeps the
                // subtraction from wrapping.
                if (count != t.size() - 4) p.Fail("bad string count");
                std::vector<std::string> strings;
                for (std::size_t i = 4; i < t.size(); ++i) strings.push_back(p.Unescape(t[i]));
                v = RegistryValue::MakeMultiString(std::move(name), std::move(strings));
            } else {
                p.Fail("unknown value type");
            }
            current->SetValue(std::move(v));
        } else {
            p.Fail("unknown line");
        }
    }
    if (lineNo == 0) LineParser(source, 1).Fail("empty file");
}

}  // namespace tv
