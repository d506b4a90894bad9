#include "geometry/dxf_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <utility>

#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "geometry/arc_polylines.h"
#include "geometry/dxf_code_page.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"

namespace {

constexpr float kTwoPiSingle = 6.2831855f;
constexpr double kBulgeZero = 1e-8;

std::string_view StripCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

// True when no byte is above 0x7F: the text reads the same in every 8-bit
// code page.
bool IsAscii(std::string_view s) {
    unsigned char any = 0;
    for (const char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool Keyword(std::string_view value, std::string_view keyword) {
    // Most values differ in length or match exactly: only the rest is folded.
    return value.size() == keyword.size() && (value == keyword || tv::SameTextIgnoringCase(value, keyword));
}

}  // namespace

std::vector<std::string_view> tv::SplitDxfLines(std::string_view p_text) {
    std::vector<std::string_view> lines;
    lines.reserve(p_text.size() / 8 + 1);
    std::size_t start = 0;
    while (start < p_text.size()) {
        std::size_t end = p_text.find('\n', start);
        if (end == std::string_view::npos) end = p_text.size();
        lines.push_back(p_text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void LirePaireDXF(const std::vector<std::string_view>& p_lines, std::size_t& pv_indice, std::int32_t& pv_code,
                  std::string_view& pv_valeur) {
    pv_valeur = {};
    if (pv_indice >= p_lines.size()) {
        pv_code = -1;
        ++pv_indice;
        return;
    }
    std::string_view codeText = StripCr(p_lines[pv_indice]);
    while (!codeText.empty() && codeText.front() == ' ') codeText.remove_prefix(1);
    std::int32_t code = -1;
    int err = 0;
    essayer_texte_vers_entier(codeText, code, err);
    pv_code = err == 0 ? code : -1;
    ++pv_indice;
    if (pv_indice < p_lines.size()) {
        pv_valeur = StripCr(p_lines[pv_indice]);
        ++pv_indice;
    }
}

void RepereAxeArbitraire(const t_vect3& p_N, t_vect3& pv_Ax, t_vect3& pv_Ay) {
    t_vect3 n = p_N;
    if (normaliser_3d(n) == 0.0f || !std::isfinite(n[0] + n[1] + n[2])) n = vect3_Z;
    const t_vect3 w = (std::fabs(n[0]) < 1.0f / 64 && std::fabs(n[1]) < 1.0f / 64) ? vect3_Y : vect3_Z;
    pv_Ax = produit_vectoriel_3d(w, n);
    normaliser_3d(pv_Ax);
    pv_Ay = produit_vectoriel_3d(n, pv_Ax);
    normaliser_3d(pv_Ay);
}

t_vect3 ObjectToWorldPoint(const t_vect3& p_N, const t_vect3& p_point) {
    t_vect3 n = p_N;
    if (normaliser_3d(n) == 0.0f || !std::isfinite(n[0] + n[1] + n[2])) n = vect3_Z;
    t_vect3 ax, ay;
    RepereAxeArbitraire(n, ax, ay);
    t_vect3 out;
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(double(p_point[0]) * ax[c] + double(p_point[1]) * ay[c] +
                                    double(p_point[2]) * n[c]);
    return out;
}

namespace {

// Thrown when a streamed file taken as UTF-8 turns out not to be: the read
// starts again in Windows-1252.
struct RestartAsWindows1252 {};

// Decoded text of a file streamed in chunks (files too large to load whole).
class ChunkSource {
public:
    ChunkSource(std::FILE* file, tv::DxfEncoding encoding, std::size_t chunkBytes, std::string head)
        : f_file(file), f_encoding(std::move(encoding)), f_chunkBytes(chunkBytes), f_raw(std::move(head)) {}
    bool Exhausted() const { return f_eof && f_raw.empty(); }
    // Appends the next whole lines, decoded, to the window.
    void Append(std::string& window) {
        for (;;) {
            if (!f_eof) {
                const std::size_t old = f_raw.size();
                f_raw.resize(old + f_chunkBytes);
                const std::size_t got = std::fread(f_raw.data() + old, 1, f_chunkBytes, f_file);
                f_raw.resize(old + got);
                if (got < f_chunkBytes) {
                    if (std::ferror(f_file)) throw EReadError("Cannot read the DXF file");
                    f_eof = true;
                }
            }
            // Whole lines only, so no character is cut (a line end is never
            // part of a multi-byte character of these encodings).
            std::size_t cut = f_raw.size();
            if (!f_eof) {
                const std::size_t nl = f_raw.rfind('\n');
                if (nl == std::string::npos) continue;  // one long line: read on
                cut = nl + 1;
            }
            const std::string_view lines(f_raw.data(), cut);
            if (IsAscii(lines)) {
                window.append(lines);
            } else {
                if (f_encoding.kind == tv::DxfEncoding::Kind::Utf8OrAnsi && !tv::IsValidUtf8(lines))
                    throw RestartAsWindows1252{};
                tv::AppendDecodedDxfText(window, lines, f_encoding);
            }
            f_raw.erase(0, cut);
            return;
        }
    }

private:
    std::FILE* f_file;
    tv::DxfEncoding f_encoding;
    std::size_t f_chunkBytes;
    std::string f_raw;
    bool f_eof = false;
};

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The first line end of the bytes, or null. Most lines of a DXF file are a
// few bytes long: their end is looked for eight bytes at a time (on a
// little-endian machine, where the lowest byte the borrow trick flags is
// always a true '\n'). Every byte looked at, at least those up to the line
// end, is ORed into p_seen, so the caller learns of bytes above 0x7F
// without a pass of its own.
const void* FindLineEnd(const char* p_bytes, std::size_t p_size, std::uint64_t& p_seen) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; p_size - i >= 8; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p_bytes + i, 8);
            p_seen |= w;
            const std::uint64_t x = w ^ (kOnes * '\n');
            const std::uint64_t flagged = (x - kOnes) & ~x & kHighBits;
            if (flagged != 0) return p_bytes + i + static_cast<std::size_t>(std::countr_zero(flagged) / 8);
        }
    }
    for (; i < p_size; ++i) {
        p_seen |= static_cast<unsigned char>(p_bytes[i]);
        if (p_bytes[i] == '\n') return p_bytes + i;
    }
    return nullptr;
}

// The lines of a DXF text, read one at a time without a per-line
// allocation: from a list of lines, from a text held whole, or from a window
// over a streamed file that keeps the current pair readable.
class LineCursor {
public:
    explicit LineCursor(const std::vector<std::string_view>& lines) : f_list(&lines) {}
    explicit LineCursor(std::string_view text) : f_text(text) {}
    // The text of a file in the given 8-bit encoding, within the file's
    // bytes, read as it is while it is ASCII (the same text in every such
    // encoding). At the first byte above 0x7F the whole text is decoded
    // once, unless it is UTF-8 as the encoding allows, and reading goes on in
    // the decoded text: what lies before that byte reads the same there, at
    // the same places.
    LineCursor(std::unique_ptr<char[]> bytes, std::string_view text, tv::DxfEncoding encoding)
        : f_text(text), f_bytes(std::move(bytes)), f_encoding(std::move(encoding)), f_watch(kHighBits) {}
    explicit LineCursor(ChunkSource& source) : f_source(&source) {}

    bool AtEnd() {
        if (f_list) return f_pos >= f_list->size();
        if (f_pos < f_text.size()) return false;
        while (f_pos >= f_text.size() && f_source && !f_source->Exhausted()) Refill();
        return f_pos >= f_text.size();
    }
    // The next line without its CR; the caller checked AtEnd.
    std::string_view Next() {
        ++f_line;
        if (f_list) [[unlikely]]
            return StripCr((*f_list)[f_pos++]);
        std::uint64_t seen = 0;
        const void* nl = FindLineEnd(f_text.data() + f_pos, f_text.size() - f_pos, seen);
        if ((seen & f_watch) != 0) [[unlikely]]
            nl = GoOnDecoded();
        if (nl == nullptr && f_source) [[unlikely]]
            nl = RefillToLineEnd();
        const char* const text = f_text.data();
        const std::size_t start = f_pos;
        std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text) : f_text.size();
        f_pos = nl ? end + 1 : end;
        if (end > start && text[end - 1] == '\r') --end;
        return {text + start, end - start};
    }
    // The start of the current pair: Back returns to it.
    void Mark() {
        f_markPos = f_pos;
        f_markLine = f_line;
    }
    void Back() {
        f_aheadPos = f_pos;
        f_aheadLine = f_line;
        f_pos = f_markPos;
        f_line = f_markLine;
    }
    // Past the pair Back returned to again, without reading it.
    void Ahead() {
        f_pos = f_aheadPos;
        f_line = f_aheadLine;
    }
    // Lines before the marked pair.
    std::int64_t MarkedLine() const { return f_markLine; }

private:
    // The first byte above 0x7F lies in the current line or just after it:
    // every byte before the line was ASCII. The text goes on decoded (or
    // as it is, when it is valid UTF-8 and the encoding takes it so); the
    // end of the current line there.
    [[gnu::noinline]] const void* GoOnDecoded() {
        f_watch = 0;
        const std::string_view bytes = f_text;
        if (f_encoding.kind == tv::DxfEncoding::Kind::Utf8OrAnsi) {
            if (!tv::IsValidUtf8(bytes)) f_decoded = tv::Windows1252ToUtf8(bytes);
        } else {
            f_decoded.reserve(bytes.size() + bytes.size() / 4);
            tv::AppendDecodedDxfText(f_decoded, bytes, f_encoding);
        }
        if (!f_decoded.empty()) {
            // No view of the bytes outlives the pair being read (as with the
            // window of a streamed file): they are freed.
            f_text = f_decoded;
            f_bytes.reset();
        }
        std::uint64_t seen = 0;
        return FindLineEnd(f_text.data() + f_pos, f_text.size() - f_pos, seen);
    }
    // Reads on until the current line has its end or the file ends: the
    // line end, or null.
    [[gnu::noinline]] const void* RefillToLineEnd() {
        const void* nl = nullptr;
        while (nl == nullptr && !f_source->Exhausted()) {
            Refill();
            nl = std::memchr(f_text.data() + f_pos, '\n', f_text.size() - f_pos);
        }
        return nl;
    }
    // Drops what lies before the marked pair and appends the next chunk.
    [[gnu::noinline]] void Refill() {
        f_window.erase(0, f_markPos);
        f_pos -= f_markPos;
        f_markPos = 0;
        f_source->Append(f_window);
        f_text = f_window;
    }

    const std::vector<std::string_view>* f_list = nullptr;
    std::string_view f_text;
    ChunkSource* f_source = nullptr;
    std::string f_window;
    std::unique_ptr<char[]> f_bytes;  // the file's bytes, f_text within them
    tv::DxfEncoding f_encoding;
    std::uint64_t f_watch = 0;  // kHighBits while the text is read as ASCII
    std::string f_decoded;
    std::size_t f_pos = 0, f_markPos = 0, f_aheadPos = 0;
    std::int64_t f_line = 0, f_markLine = 0, f_aheadLine = 0;
};

// Block names compared as FindBloc does: trimmed, without regard to case.
std::string BlockKey(std::string_view name) {
    std::string key(tv::TrimDxfName(name));
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Index of the first block of each name.
class BlockIndex {
public:
    void Add(t_blocDxf2005* bloc) { f_map.emplace(BlockKey(bloc->f_identificateur), bloc); }
    t_blocDxf2005* Find(std::string_view name) const {
        const auto it = f_map.find(BlockKey(name));
        return it == f_map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, t_blocDxf2005*> f_map;
};

// What the name of a block definition makes of it.
enum class BlockRole { Ordinary, ModelSpace, PaperSpace };

BlockRole RoleOf(std::string_view name) {
    const std::string key = BlockKey(name);
    if (key == "*MODEL_SPACE" || key == "$MODEL_SPACE" || key == "DEFAULT_BLOC") return BlockRole::ModelSpace;
    if (key.rfind("*PAPER_SPACE", 0) == 0 || key == "$PAPER_SPACE") return BlockRole::PaperSpace;
    return BlockRole::Ordinary;
}

// A copy of an insertion's placement, for the other cells of a MINSERT grid.
std::unique_ptr<t_instanceBloc> CopyInsertion(const t_instanceBloc& from) {
    auto inst = std::make_unique<t_instanceBloc>(false);
    inst->f_identificateur = from.f_identificateur;
    inst->f_tag = from.f_tag;
    inst->f_layer = from.f_layer;
    inst->setBloc(from.bloc());
    inst->f_translation = from.f_translation;
    inst->f_rotation = from.f_rotation;
    inst->f_echelle = from.f_echelle;
    inst->f_symX = from.f_symX;
    inst->f_symY = from.f_symY;
    inst->f_instanceExtrusionDir = from.f_instanceExtrusionDir;
    inst->f_instanceExtrusionDirDefined = from.f_instanceExtrusionDirDefined;
    inst->f_visible = from.f_visible;
    return inst;
}

// Cells of MINSERT grids one file may ask for.
constexpr std::int64_t kMaxGridCells = 1'000'000;

// One pass over the lines into a fresh drawing.
class DxfReader {
public:
    DxfReader(LineCursor& cursor, bool lenient, t_fichierDxf2005& fresh, const t_listeInstanceBloc& existing,
              tv::DxfReadReport& report)
        : f_cursor(cursor), f_lenient(lenient), f_dxf(fresh), f_report(report) {
        for (const auto& inst : existing.items())
            if (inst->bloc()) f_index.Add(inst->bloc());
    }

    void Run();
    // Insertions of the ENTITIES section whose block was not defined yet.
    std::vector<std::pair<t_instanceBloc*, std::string>> f_pending;

private:
    // Reads a pair: code -1 and an empty value past the end, or for a code
    // line that is not an integer.
    void Pair(std::int32_t& code, std::string_view& value) {
        f_cursor.Mark();
        if (f_replay) {
            // The pair stepped back over, as it was read.
            f_replay = false;
            f_cursor.Ahead();
            code = f_code;
            value = f_value;
            return;
        }
        if (f_cursor.AtEnd()) {
            code = -1;
            value = {};
            f_pastEnd = true;
            return;
        }
        std::string_view codeText = f_cursor.Next();
        std::size_t blanks = 0;
        while (blanks < codeText.size() && codeText[blanks] == ' ') ++blanks;
        codeText.remove_prefix(blanks);
        // Up to three digits, the usual code, read here; anything else by
        // the general integer reading.
        std::int32_t c = 0;
        std::size_t digits = 0;
        for (; digits < codeText.size() && digits < 4; ++digits) {
            const unsigned d = static_cast<unsigned>(codeText[digits] - '0');
            if (d >= 10) break;
            c = c * 10 + static_cast<std::int32_t>(d);
        }
        if (digits == 0 || digits > 3 || digits != codeText.size()) {
            c = 0;
            int err = 0;
            essayer_texte_vers_entier(codeText, c, err);
            if (err != 0) c = -1;
        }
        const std::string_view v = f_cursor.AtEnd() ? std::string_view() : f_cursor.Next();
        // Stored from the locals: reading back the caller's just-written
        // value would stall on the store.
        f_code = c;
        f_value = v;
        code = c;
        value = v;
    }
    // Steps back to the start of the pair just read, so the caller reads it
    // again (without parsing it twice); nothing past the end.
    void Unread() {
        if (f_pastEnd) return;
        f_cursor.Back();
        f_replay = true;
    }
    std::int64_t ValueLine() const { return f_cursor.MarkedLine() + 2; }
    // Reads a record's groups up to the 0 group that starts the next one
    // (stepped back over, for the caller's loop), each through
    // p_group(code, value).
    template <class Group>
    void ReadGroups(Group&& p_group) {
        std::int32_t code = 0;
        std::string_view value;
        for (;;) {
            Pair(code, value);
            if (code <= 0) break;
            p_group(code, value);
        }
        Unread();
    }

    float Real(std::string_view value) const;
    std::int32_t Integer(std::string_view value) const;

    // What the groups every entity shares leave: its colour (the first 62
    // group counts; 256 for "by layer").
    struct SharedGroups {
        std::int32_t colour = 256;
        bool coloured = false;
    };
    // Takes the pair when it is a group every entity shares: the layer (8),
    // the colour (62) and, for an entity that has one (extrusion given), the
    // extrusion direction (210, 220, 230). False for any other group.
    bool SharedGroup(std::int32_t code, std::string_view value, t_elementDxf2005& e, SharedGroups& shared,
                     t_vect3* extrusion = nullptr) const {
        switch (code) {
            case 8:
                tv::AssignDxfString(e.f_layer, value);
                return true;
            case 62:
                if (!shared.coloured) {
                    shared.colour = Integer(value);
                    shared.coloured = true;
                }
                return true;
            case 210:
            case 220:
            case 230:
                if (!extrusion) return false;
                (*extrusion)[code / 10 - 21] = Real(value);
                return true;
            default:
                return false;
        }
    }
    // Takes the pair when it is a coordinate of the point whose x group is
    // xCode (y and z are 10 and 20 above it). False for any other group.
    bool PointGroup(std::int32_t code, std::string_view value, std::int32_t xCode, t_vect3& point) const {
        if (code != xCode && code != xCode + 10 && code != xCode + 20) return false;
        point[(code - xCode) / 10] = Real(value);
        return true;
    }

    t_blocDxf2005& CurrentBlock() const {
        return *f_dxf.f_listeBloc.get_instanceBloc(f_currentBlock)->bloc();
    }
    t_blocDxf2005* FindBloc(std::string_view name) const {
        if (name.find('\\') == std::string_view::npos) return f_index.Find(name);
        std::string decoded;
        tv::AssignDxfString(decoded, name);
        return f_index.Find(decoded);
    }
    void AddElement(std::unique_ptr<t_elementDxf2005> e, std::int32_t colour) {
        f_lastLayer = e->f_layer;
        if (f_discard) {
            ++f_report.paperSpaceEntities;
            return;
        }
        f_dxf.SetCoulElementDXF(colour, *e);
        CurrentBlock().ajouter(std::move(e));
    }

    void ReadSection();
    void EndBlockHeader();
    void EndInsertion();
    void ReadTable();
    void ReadLine();
    void ReadPoint();
    void ReadText();
    void ReadCircleOrArc(bool arc);
    void ReadEllipse();
    void Read3DFace();
    void ReadLWPolyline();
    void ReadPolyline();
    bool ReadVertex(t_vect3& point, t_facette& facet, float& bulge);
    void InsertionPair(std::int32_t code, std::string_view value);

    LineCursor& f_cursor;
    bool f_lenient;
    t_fichierDxf2005& f_dxf;
    tv::DxfReadReport& f_report;
    BlockIndex f_index;

    bool f_pastEnd = false;
    bool f_replay = false;  // the next Pair gives the last one again
    std::int32_t f_code = -1;
    std::string_view f_value;
    int f_section = -1;
    std::string f_currentName;
    std::int32_t f_currentBlock = 0;
    bool f_blockHeader = false;  // the pairs of a BLOCK record are being read
    bool f_discard = false;      // inside a paper-space block
    t_instanceBloc* f_insertion = nullptr;
    t_elementDxf2005* f_insertionElement = nullptr;  // stands for a nested insertion
    std::int32_t f_insertionIndex = -1;
    bool f_nested = false;
    std::string f_lastLayer;
    float f_held210 = 0.0f, f_held220 = 0.0f;
    // MINSERT grid of the current insertion.
    std::int32_t f_columns = 1, f_rows = 1;
    float f_columnSpacing = 0.0f, f_rowSpacing = 0.0f;
    std::int64_t f_gridCells = 0;
    std::unique_ptr<t_elementDxf2005> f_discarded;
};

// The bytes of w (the first text byte lowest) that are not decimal digits,
// as their high bits: the lowest flagged byte is the first non-digit (a
// carry only reaches bytes above it).
std::uint64_t NonDigitBytes(std::uint64_t w) {
    constexpr std::uint64_t kZeros = 0x3030303030303030u, kHighs = 0x8080808080808080u;
    const std::uint64_t t = w ^ kZeros;
    return ((t + 0x7676767676767676u) | t) & kHighs;
}

// The number written by the digit values in the bytes of w, the first text
// byte being the most significant digit; bytes of value 0 in front act as
// leading zeros.
std::uint64_t EightDigitsValue(std::uint64_t w) {
    w = w * 10 + (w >> 8);
    w = ((w & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32)) +
         ((w >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32))) >>
        32;
    return w & 0xFFFFFFFFu;
}

// The usual coordinate text ddd.dddddd, of at least eight bytes after its
// sign, with at most 7 integer and 8 decimal digits, read a word at a time:
// the mantissa and the division are those of PlainReal's digit loop.
bool PlainRealInWords(const char* p, const char* end, bool negative, double& v) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (std::endian::native != std::endian::little || end - p < 8) return false;
    std::uint64_t head, tail;
    std::memcpy(&head, p, 8);
    const std::uint64_t headFlags = NonDigitBytes(head);
    if (headFlags == 0) return false;
    const int digits = std::countr_zero(headFlags) / 8;
    if (digits == 0 || p[digits] != '.') return false;
    const std::ptrdiff_t decimals = end - (p + digits + 1);
    if (decimals < 1 || decimals > 8) return false;
    // The decimals are the top bytes of the word that ends the text.
    std::memcpy(&tail, end - 8, 8);
    const int lowBytes = 8 - static_cast<int>(decimals);
    const std::uint64_t kept = ~std::uint64_t{0} << (8 * lowBytes);
    if ((NonDigitBytes(tail) & kept) != 0) return false;
    const std::uint64_t integer = EightDigitsValue((head << (8 * (8 - digits))) & 0x0F0F0F0F0F0F0F0Fu);
    const std::uint64_t fraction = EightDigitsValue(tail & kept & 0x0F0F0F0F0F0F0F0Fu);
    const std::uint64_t mantissa = integer * static_cast<std::uint64_t>(kPowersOfTen[decimals]) + fraction;
    const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    v = negative ? -magnitude : magnitude;
    return true;
}

// A real of the plain form -ddd.ddd read directly (the common case), the
// same double as the general reading gives. With at most 19 digits and a
// mantissa of at most 2^53 (so at most 19 decimals), mantissa and power of
// ten are exact doubles and their one division is the correctly rounded
// value, as from_chars gives it; other plain texts go through from_chars.
bool PlainReal(std::string_view s, double& v) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    const auto readDigits = [&p, end, &mantissa] {
        for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    };
    if (PlainRealInWords(p, end, negative, v)) return true;
    const char* const integer = p;
    readDigits();
    std::size_t digits = static_cast<std::size_t>(p - integer), decimals = 0;
    if (digits == 0) return false;
    if (p != end) {
        if (*p != '.') return false;
        const char* const fraction = ++p;
        readDigits();
        decimals = static_cast<std::size_t>(p - fraction);
        digits += decimals;
        if (decimals == 0 || p != end) return false;
    }
    if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && decimals <= 22) {
        const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        v = negative ? -magnitude : magnitude;
        return true;
    }
    const auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

float DxfReader::Real(std::string_view value) const {
    double v = 0.0;
    const bool blanks = value.empty() || static_cast<unsigned char>(value.front()) <= ' ' ||
                        static_cast<unsigned char>(value.back()) <= ' ';
    const std::string_view trimmed = blanks ? tv::TrimBlanksView(value) : value;
    if (PlainReal(trimmed, v) || tv::ScanReal(trimmed, v) == 0) {
        const float f = static_cast<float>(v);
        if (std::isfinite(f)) return f;
    }
    if (f_lenient) return 1.0e9f;
    throw tv::DxfReadError("DXF line " + std::to_string(ValueLine()) + ": \"" +
                               std::string(value.substr(0, 40)) + "\" is not a number",
                           ValueLine());
}

std::int32_t DxfReader::Integer(std::string_view value) const {
    std::int32_t v = 0;
    int err = 0;
    essayer_texte_vers_entier(tv::TrimBlanksView(value), v, err);
    if (err != 0)
        throw tv::DxfReadError("DXF line " + std::to_string(ValueLine()) + ": \"" +
                                   std::string(value.substr(0, 40)) + "\" is not an integer",
                               ValueLine());
    return v;
}

void DxfReader::Run() {
    std::int32_t code = 0;
    std::string_view value;
    while (!f_cursor.AtEnd()) {
        Pair(code, value);
        if (code < 0) continue;
        if (code == 0) {
            if (f_blockHeader) EndBlockHeader();
            if (f_insertion) EndInsertion();
            f_insertionIndex = -1;
            f_nested = false;
            f_insertion = nullptr;
            f_insertionElement = nullptr;
            f_currentName.assign(value);
        }
        const bool inBlockHeader = f_blockHeader && f_section == 4 && Keyword(f_currentName, "BLOCK");
        if (code == 0 && Keyword(value, "SECTION")) {
            ReadSection();
        } else if (code == 0 && Keyword(value, "ENDSEC")) {
            f_section = -1;
        } else if (code == 0 && f_section == 3 && Keyword(value, "TABLE")) {
            ReadTable();
        } else if (code == 0 && f_section == 4 && Keyword(value, "BLOCK")) {
            auto inst = std::make_unique<t_instanceBloc>(true);
            inst->setBloc(std::make_unique<t_blocDxf2005>());
            f_currentBlock = f_dxf.f_listeBloc.Ajouter(std::move(inst));
            f_blockHeader = true;
            f_discard = false;
            f_nested = false;
        } else if ((code == 2 || code == 3) && inBlockHeader) {
            tv::AssignDxfString(CurrentBlock().f_identificateur, value);
        } else if (code == 8 && inBlockHeader) {
            tv::AssignDxfString(CurrentBlock().f_layer, value);
        } else if ((code == 10 || code == 20 || code == 30) && inBlockHeader) {
            CurrentBlock().f_BasePoint[code / 10 - 1] = Real(value);
        } else if (code == 0 && f_section == 4 && Keyword(value, "ENDBLK")) {
            f_currentBlock = 0;
            f_discard = false;
        } else if (code == 0 && f_section == 4 && Keyword(value, "INSERT")) {
            f_nested = true;
            auto element = std::make_unique<t_elementDxf2005>();
            element->f_fonction = F_INSTANCEBLOC2005;
            element->f_layer = "0";
            element->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
            f_insertion = element->f_instanceBloc.get();
            f_insertionElement = element.get();
            f_dxf.SetCoulElementDXF(256, *element);
            if (f_discard) {
                ++f_report.paperSpaceEntities;
                f_discarded = std::move(element);  // read through, then dropped
            } else {
                CurrentBlock().ajouter(std::move(element));
            }
            f_insertionIndex = -1;
        } else if (code == 0 && f_section == 5 && Keyword(value, "INSERT")) {
            auto inst = std::make_unique<t_instanceBloc>(false);
            f_insertion = inst.get();
            f_insertionIndex = f_dxf.f_listeInstanceBloc.Ajouter(std::move(inst));
        } else if (f_insertion &&
                   ((f_insertionIndex >= 0 && f_section == 5 && Keyword(f_currentName, "INSERT")) ||
                    f_nested)) {
            InsertionPair(code, value);
        } else if (code == 0) {
            if (Keyword(value, "LINE"))
                ReadLine();
            else if (Keyword(value, "POINT"))
                ReadPoint();
            else if (Keyword(value, "TEXT"))
                ReadText();
            else if (Keyword(value, "CIRCLE"))
                ReadCircleOrArc(false);
            else if (Keyword(value, "ARC"))
                ReadCircleOrArc(true);
            else if (Keyword(value, "ELLIPSE"))
                ReadEllipse();
            else if (Keyword(value, "3DFACE"))
                Read3DFace();
            else if (Keyword(value, "LWPOLYLINE"))
                ReadLWPolyline();
            else if (Keyword(value, "POLYLINE"))
                ReadPolyline();
        }
    }
    if (f_blockHeader) EndBlockHeader();
    if (f_insertion) EndInsertion();
}

// The BLOCK record read: the block's name decides where its entities go.
void DxfReader::EndBlockHeader() {
    f_blockHeader = false;
    if (f_currentBlock <= 0) return;
    const BlockRole role = RoleOf(CurrentBlock().f_identificateur);
    if (role == BlockRole::Ordinary) {
        f_index.Add(&CurrentBlock());
        return;
    }
    // Model space and the default block are the drawing's default block;
    // paper space is the standard block the writer writes: never ordinary.
    f_dxf.f_listeBloc.supprimer(f_currentBlock);
    f_currentBlock = 0;
    f_discard = role == BlockRole::PaperSpace;
}

// The insertion's pairs read: a MINSERT grid gives one insertion per cell,
// the first cell being the insertion itself.
void DxfReader::EndInsertion() {
    const std::int32_t columns = std::max(f_columns, 1), rows = std::max(f_rows, 1);
    f_columns = f_rows = 1;
    const float dx = f_columnSpacing, dy = f_rowSpacing;
    f_columnSpacing = f_rowSpacing = 0.0f;
    if (columns == 1 && rows == 1) return;
    const std::int64_t cells = std::int64_t{columns} * rows;
    f_gridCells += cells;
    if (f_gridCells > kMaxGridCells)
        throw tv::DxfReadError("DXF line " + std::to_string(f_cursor.MarkedLine() + 1) +
                                   ": MINSERT grids of " + "more than " + std::to_string(kMaxGridCells) +
                                   " cells",
                               f_cursor.MarkedLine() + 1);
    if (f_discard) return;
    const t_instanceBloc& first = *f_insertion;
    const double angle = double(first.f_rotation) * tv::geom::kPi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            if (row == 0 && column == 0) continue;
            auto cell = CopyInsertion(first);
            // The grid turns with the insertion, in its object coordinates.
            const double ox = double(column) * dx, oy = double(row) * dy;
            cell->f_translation[0] = static_cast<float>(first.f_translation[0] + c * ox - s * oy);
            cell->f_translation[1] = static_cast<float>(first.f_translation[1] + s * ox + c * oy);
            if (f_insertionElement) {
                auto element = std::make_unique<t_elementDxf2005>();
                element->f_fonction = F_INSTANCEBLOC2005;
                element->f_layer = f_insertionElement->f_layer;
                element->f_color = f_insertionElement->f_color;
                element->f_visible = f_insertionElement->f_visible;
                element->f_colorByLayer = f_insertionElement->f_colorByLayer;
                element->f_instanceBlocName = f_insertionElement->f_instanceBlocName;
                element->f_instanceBloc = std::move(cell);
                CurrentBlock().ajouter(std::move(element));
            } else {
                t_instanceBloc* added = cell.get();
                f_dxf.f_listeInstanceBloc.Ajouter(std::move(cell));
                if (!first.bloc())
                    for (const auto& [inst, name] : f_pending)
                        if (inst == &first) {
                            f_pending.emplace_back(added, name);
                            break;
                        }
            }
        }
    }
}

void DxfReader::ReadSection() {
    std::int32_t code = 0;
    std::string_view value;
    Pair(code, value);
    if (code == 0) {
        f_currentName.assign(value);
        return;
    }
    if (code != 2) return;
    static constexpr std::string_view kSections[] = {"HEADER",   "CLASSES", "TABLES",        "BLOCKS",
                                                     "ENTITIES", "OBJECTS", "THUMBNAILIMAGE"};
    for (int i = 0; i < 7; ++i)
        if (Keyword(value, kSections[i])) f_section = i + 1;
}

void DxfReader::InsertionPair(std::int32_t code, std::string_view value) {
    t_instanceBloc& inst = *f_insertion;
    switch (code) {
        case 2: {
            inst.setBloc(FindBloc(value));
            if (f_nested && f_insertionElement) {
                tv::AssignDxfString(f_insertionElement->f_instanceBlocName, value);
            } else if (!inst.bloc()) {
                std::string name;
                tv::AssignDxfString(name, value);
                f_pending.emplace_back(&inst, std::move(name));
            }
            break;
        }
        case 8:
            tv::AssignDxfString(inst.f_layer, value);
            f_dxf.SetCoulInstanceDXF(256, inst);
            // The element standing for a nested insertion lies on the
            // insertion's own layer.
            if (f_nested && f_insertionElement) {
                f_insertionElement->f_layer = inst.f_layer;
                f_dxf.SetCoulElementDXF(256, *f_insertionElement);
            }
            break;
        case 70:
            f_columns = Integer(value);
            break;
        case 71:
            f_rows = Integer(value);
            break;
        case 44:
            f_columnSpacing = Real(value);
            break;
        case 45:
            f_rowSpacing = Real(value);
            break;
        case 10:
        case 20:
        case 30:
            inst.f_translation[code / 10 - 1] = Real(value);
            break;
        case 41:
        case 42:
        case 43:
            inst.f_echelle[code - 41] = Real(value);
            break;
        case 50:
            inst.f_rotation = Real(value);
            break;
        case 210:
            f_held210 = Real(value);
            break;
        case 220:
            f_held220 = Real(value);
            break;
        case 230:
            inst.f_instanceExtrusionDir = {f_held210, f_held220, Real(value)};
            inst.f_instanceExtrusionDirDefined = true;
            break;
        default:
            break;
    }
}

void DxfReader::ReadTable() {
    std::int32_t code = 0;
    std::string_view value;
    bool named = false, layerTable = false, inEntry = false;
    std::string name;
    std::int32_t colour = 7;
    const auto store = [&] {
        f_dxf.f_liste_Layers.push_back(name);
        f_dxf.f_listeColor.ajouter(colour);
    };
    for (;;) {
        Pair(code, value);
        if (code < 0 && f_pastEnd) break;
        if (code == 0 && Keyword(value, "ENDTAB")) break;
        if (code == 0 && (Keyword(value, "TABLE") || Keyword(value, "ENDSEC") || Keyword(value, "SECTION") ||
                          Keyword(value, "EOF"))) {
            Unread();
            break;  // a table left open: let the main loop go on
        }
        if (code == 2 && !named) {
            named = true;
            layerTable = tv::TrimBlanksView(value) == "LAYER";
            continue;
        }
        if (!layerTable) continue;
        if (code == 0) {
            if (!Keyword(tv::TrimBlanksView(value), "LAYER")) continue;
            if (inEntry) store();
            inEntry = true;
            name.clear();
            colour = 7;  // an entry without a colour is white
        } else if (code == 2 && inEntry) {
            tv::AssignDxfString(name, tv::TrimDxfName(value));
        } else if (code == 62 && inEntry) {
            colour = Integer(value);
        }
    }
    if (inEntry) store();
}

void DxfReader::ReadLine() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_LINE2005;
    SharedGroups shared;
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (!SharedGroup(code, value, *e, shared) && !PointGroup(code, value, 10, e->f_pt1))
            PointGroup(code, value, 11, e->f_pt2);
    });
    AddElement(std::move(e), shared.colour);
}

void DxfReader::ReadPoint() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POINT2005;
    SharedGroups shared;
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (!SharedGroup(code, value, *e, shared)) PointGroup(code, value, 10, e->f_pt1);
    });
    AddElement(std::move(e), shared.colour);
}

void DxfReader::ReadText() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_TEXT2005;
    e->f_layer = f_lastLayer;
    SharedGroups shared;
    t_vect3 n{0.0f, 0.0f, 1.0f};
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (SharedGroup(code, value, *e, shared, &n) || PointGroup(code, value, 10, e->f_pt1)) return;
        switch (code) {
            case 40:
                e->f_textHeight = Real(value);
                break;
            case 50:
                e->f_textRot = Real(value);
                break;
            case 1:
                tv::AssignDxfString(e->f_text, value);
                break;
            default:
                break;
        }
    });
    // The insertion point is in the object coordinates of the extrusion.
    if (n[0] != 0.0f || n[1] != 0.0f || n[2] != 1.0f) e->f_pt1 = ObjectToWorldPoint(n, e->f_pt1);
    AddElement(std::move(e), shared.colour);
}

void DxfReader::ReadCircleOrArc(bool arc) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = arc ? F_ARC2005 : F_CIRCLE2005;
    SharedGroups shared;
    t_vect3 centre{}, n{0.0f, 0.0f, 1.0f};
    float r = 0.0f, a0 = 0.0f, a1 = 0.0f;
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (SharedGroup(code, value, *e, shared, &n) || PointGroup(code, value, 10, centre)) return;
        switch (code) {
            case 40:
                r = Real(value);
                break;
            case 50:
                a0 = Real(value);
                break;
            case 51:
                a1 = Real(value);
                break;
            default:
                break;
        }
    });
    const double s = double(a0) / 180.0 * tv::geom::kPi, t = double(a1) / 180.0 * tv::geom::kPi;
    const auto onCircle = [&](double angle) {
        return ObjectToWorldPoint(n, {static_cast<float>(centre[0] + r * std::cos(angle)),
                                      static_cast<float>(centre[1] + r * std::sin(angle)), centre[2]});
    };
    e->f_pt1 = ObjectToWorldPoint(n, centre);
    e->f_pt4 = n;
    if (arc) {
        e->f_pt2 = onCircle(s);
        e->f_pt3 = onCircle(t);
    } else {
        e->f_pt2 = e->f_pt3 = onCircle(0.0);
    }
    AddElement(std::move(e), shared.colour);
}

void DxfReader::ReadEllipse() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_ELLIPSE2005;
    SharedGroups shared;
    t_vect3 centre{}, major{}, n{0.0f, 0.0f, 1.0f};
    float ratio = 1.0f, start = 0.0f, end = kTwoPiSingle;
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (SharedGroup(code, value, *e, shared, &n) || PointGroup(code, value, 10, centre) ||
            PointGroup(code, value, 11, major))
            return;
        switch (code) {
            case 40:
                ratio = Real(value);
                break;
            case 41:
                start = Real(value);
                break;
            case 42:
                end = Real(value);
                break;
            default:
                break;
        }
    });
    e->f_pt1 = centre;
    e->f_pt2 = e->f_pt3 = somme_3d(centre, major);
    e->f_pt4 = n;
    e->f_param1 = ratio;
    e->f_param2 = start;
    e->f_param3 = end;
    AddElement(std::move(e), shared.colour);
}

void DxfReader::Read3DFace() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    SharedGroups shared;
    t_vect3 corners[4]{};
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (SharedGroup(code, value, *e, shared)) return;
        for (std::int32_t k = 0; k < 4; ++k)
            if (PointGroup(code, value, 10 + k, corners[k])) break;
    });
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const t_vect3& p : corners) e->f_listePoint->ajouter(p);
    e->f_listeFacette = std::make_unique<t_liste_facette>();
    e->f_listeFacette->ajouter({0, 1, 2, 3});
    AddElement(std::move(e), shared.colour);
}

// Appends to out the arc from its last point to p with the bulge (the arc's
// first point, already there, is not repeated), or p itself for no bulge.
void AppendBulged(t_liste_vect3& out, const t_vect3& p, float bulge, const t_vect3& axis) {
    if (out.Count() == 0 || std::fabs(double(bulge)) < kBulgeZero) {
        out.ajouter(p);
        return;
    }
    const auto arc = CalcPolyArc3DBulge(out.dernier(), p, axis, bulge);
    for (std::int32_t k = 1; k < arc->Count(); ++k) out.ajouter(arc->points()[static_cast<std::size_t>(k)]);
}

void DxfReader::ReadLWPolyline() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    SharedGroups shared;
    bool closed = false;
    t_vect3 n{0.0f, 0.0f, 1.0f};
    float elevation = 0.0f;
    struct Vertex {
        float x = 0, y = 0, z = 0, bulge = 0;
        bool hasZ = false;
    };
    std::vector<Vertex> vertices;
    ReadGroups([&](std::int32_t code, std::string_view value) {
        if (SharedGroup(code, value, *e, shared, &n)) return;
        switch (code) {
            case 70: {
                std::int32_t flags = 0;
                int err = 0;
                essayer_texte_vers_entier(tv::TrimBlanksView(value), flags, err);
                closed = err == 0 && (flags & 1) != 0;
                break;
            }
            case 38:
                elevation = Real(value);
                break;
            case 10:
                vertices.emplace_back();
                vertices.back().x = Real(value);
                break;
            case 20:
                if (vertices.empty()) vertices.emplace_back();
                vertices.back().y = Real(value);
                break;
            case 30:
                if (vertices.empty()) vertices.emplace_back();
                vertices.back().z = Real(value);
                vertices.back().hasZ = true;
                break;
            case 42:
                if (!vertices.empty()) vertices.back().bulge = Real(value);
                break;
            default:
                break;
        }
    });
    // The vertices are object coordinates at the elevation; arcs are built
    // there, then everything goes to world coordinates with the extrusion,
    // wherever the file placed the extrusion and elevation groups.
    t_liste_vect3 ocs;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        const t_vect3 p{v.x, v.y, v.hasZ ? v.z : elevation};
        AppendBulged(ocs, p, i > 0 ? vertices[i - 1].bulge : 0.0f, vect3_Z);
    }
    if (closed && !vertices.empty()) {
        const Vertex& f = vertices.front();
        AppendBulged(ocs, {f.x, f.y, f.hasZ ? f.z : elevation}, vertices.back().bulge, vect3_Z);
    }
    const bool defaultAxis = n[0] == 0.0f && n[1] == 0.0f && n[2] == 1.0f;
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    e->f_listePoint->reserver(ocs.Count());
    for (const t_vect3& p : ocs.points())
        e->f_listePoint->ajouter(defaultAxis ? p : ObjectToWorldPoint(n, p));
    AddElement(std::move(e), shared.colour);
}

bool DxfReader::ReadVertex(t_vect3& point, t_facette& facet, float& bulge) {
    bool face = false;
    point = vect3_nul;
    facet = t_facette{};
    bulge = 0.0f;
    const auto corner = [&](std::string_view value) {
        const std::int64_t v = Integer(value);
        const std::int64_t id = (v < 0 ? -v : v) - 1;  // a negative number flags an invisible edge
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(id, std::numeric_limits<std::int32_t>::max()));
    };
    ReadGroups([&](std::int32_t code, std::string_view value) {
        switch (code) {
            case 70: {
                std::int32_t flags = 0;
                int err = 0;
                essayer_texte_vers_entier(tv::TrimBlanksView(value), flags, err);
                // Bit 128 without bit 64: a face record of a polyface mesh.
                face = err == 0 && (flags & 128) != 0 && (flags & 64) == 0;
                break;
            }
            case 71:
                if (face) facet.id1 = corner(value);
                break;
            case 72:
                if (face) facet.id2 = corner(value);
                break;
            case 73:
                if (face) facet.id3 = corner(value);
                break;
            case 74:
                if (face) facet.id4 = corner(value);
                break;
            case 10:
            case 20:
            case 30:
                point[code / 10 - 1] = Real(value);
                break;
            case 42:
                bulge = Real(value);
                break;
            default:
                break;
        }
    });
    return face;
}

void DxfReader::ReadPolyline() {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    t_liste_vect3& pts = *e->f_listePoint;
    std::unique_ptr<t_liste_facette> facets;
    SharedGroups shared;
    bool closed = false, started = false, transform = false;
    std::int32_t flags = 0;
    float elevation = 0.0f;  // z of a 2D polyline's vertices, from its own z
    t_vect3 n{0.0f, 0.0f, 1.0f};
    float previousBulge = 0.0f;
    std::int32_t code = 0;
    std::string_view value;
    for (;;) {
        Pair(code, value);
        if (code < 0) break;
        if (code == 0) {
            if (!Keyword(value, "VERTEX")) {
                // No SEQEND: the polyline ends where the next entity starts.
                if (!Keyword(value, "SEQEND")) Unread();
                break;
            }
            t_vect3 p;
            t_facette f;
            float bulge = 0.0f;
            started = true;
            if (ReadVertex(p, f, bulge)) {
                if (!facets) facets = std::make_unique<t_liste_facette>();
                facets->ajouter(f);
            } else {
                // A 2D polyline (neither 3D, nor a mesh) lies at its elevation.
                if ((flags & (8 | 16 | 64)) == 0) p[2] = elevation;
                if (transform) p = ObjectToWorldPoint(n, p);
                AppendBulged(pts, p, previousBulge, n);
            }
            previousBulge = bulge;
            continue;
        }
        if (SharedGroup(code, value, *e, shared)) continue;
        switch (code) {
            case 70:
                if (!started) {
                    int err = 0;
                    essayer_texte_vers_entier(tv::TrimBlanksView(value), flags, err);
                    if (err != 0) flags = 0;
                    closed = (flags & 1) != 0;
                }
                break;
            case 30:
                if (!started) elevation = Real(value);
                break;
            case 71:
            case 72:
                if (!started) Integer(value);
                break;
            case 210:
                n[0] = Real(value);
                break;
            case 220:
                n[1] = Real(value);
                break;
            case 230:
                n[2] = Real(value);
                transform = true;
                break;
            default:
                break;
        }
    }
    if (closed && pts.Count() > 1 && distance_3d(pts.premier(), pts.dernier()) > 1e-7f)
        AppendBulged(pts, pts.premier(), previousBulge, n);
    if (facets) {
        // Facets naming a point the polyline does not have are dropped.
        std::vector<t_facette> valid;
        valid.reserve(facets->items().size());
        for (const t_facette& f : facets->items()) {
            if (f.id1 >= pts.Count() || f.id2 >= pts.Count() || f.id3 >= pts.Count() || f.id4 >= pts.Count())
                ++f_report.droppedFacets;
            else
                valid.push_back(f);
        }
        facets->items() = std::move(valid);
        e->f_listeFacette = std::move(facets);
    }
    AddElement(std::move(e), shared.colour);
}

}  // namespace

namespace {

// Reads the lines into a fresh drawing, then adds it to the target: a read
// that fails leaves the target as it was.
bool ReadInto(t_fichierDxf2005& target, LineCursor& cursor, bool lenient, tv::DxfReadReport* p_report) {
    tv::DxfReadReport report;
    t_fichierDxf2005 fresh;
    DxfReader reader(cursor, lenient, fresh, target.f_listeBloc, report);
    reader.Run();

    target.f_liste_Layers = std::move(fresh.f_liste_Layers);
    target.f_listeColor.transfererFrom(fresh.f_listeColor);
    for (auto& e : fresh.blocDefaut().elements()) target.blocDefaut().ajouter(std::move(e));
    auto& defs = fresh.f_listeBloc.items();
    for (std::size_t i = 1; i < defs.size(); ++i) target.f_listeBloc.Ajouter(std::move(defs[i]));
    for (auto& inst : fresh.f_listeInstanceBloc.items()) target.f_listeInstanceBloc.Ajouter(std::move(inst));

    // Blocks defined after their use.
    BlockIndex index;
    for (const auto& def : target.f_listeBloc.items())
        if (def->bloc()) index.Add(def->bloc());
    for (const auto& def : target.f_listeBloc.items()) {
        if (!def->bloc()) continue;
        for (const auto& e : def->bloc()->elements()) {
            if (!e->f_instanceBloc || e->f_instanceBloc->bloc() || e->f_instanceBlocName.empty()) continue;
            e->f_instanceBloc->setBloc(index.Find(e->f_instanceBlocName));
            if (!e->f_instanceBloc->bloc()) ++report.unresolvedInsertions;
        }
    }
    for (auto& [inst, name] : reader.f_pending) {
        inst->setBloc(index.Find(name));
        if (!inst->bloc()) ++report.unresolvedInsertions;
    }
    if (p_report) *p_report = report;
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool t_fichierDxf2005::LireDXFFromLines(const std::vector<std::string_view>& p_lines, bool p_lenient,
                                        tv::DxfReadReport* p_report) {
    LineCursor cursor(p_lines);
    return ReadInto(*this, cursor, p_lenient, p_report);
}

bool t_fichierDxf2005::LireDXFFromStringList(const t_liste_lignes* p_StringList,
                                             tv::DxfReadReport* p_report) {
    if (!p_StringList) return false;
    std::vector<std::string_view> lines(p_StringList->begin(), p_StringList->end());
    return LireDXFFromLines(lines, false, p_report);
}

bool t_fichierDxf2005::LireDXFFromFile(const std::string& p_filename, tv::DxfReadReport* p_report) {
    return tv::ReadDxfFile(*this, p_filename, p_report, tv::DxfFileReading{});
}

namespace {

// The text of the bytes: a view of them when they are ASCII or UTF-8 as the
// file says, else decoded into p_decoded.
std::string_view DxfTextOf(std::string_view p_bytes, std::string& p_decoded) {
    const tv::DxfEncoding encoding = tv::DxfEncodingOf(p_bytes);
    const std::string_view text = p_bytes.substr(encoding.bomBytes);
    const bool eightBit =
        encoding.kind != tv::DxfEncoding::Kind::Utf16LE && encoding.kind != tv::DxfEncoding::Kind::Utf16BE;
    if (eightBit &&
        (IsAscii(text) || (encoding.kind == tv::DxfEncoding::Kind::Utf8OrAnsi && tv::IsValidUtf8(text))))
        return text;
    if (encoding.kind == tv::DxfEncoding::Kind::Utf8OrAnsi) {
        p_decoded = tv::Windows1252ToUtf8(text);
    } else {
        p_decoded.reserve(text.size() + text.size() / 4);
        tv::AppendDecodedDxfText(p_decoded, text, encoding);
    }
    return p_decoded;
}

}  // namespace

std::string tv::DecodeDxfBytes(std::string p_bytes) {
    std::string decoded;
    const std::string_view text = DxfTextOf(p_bytes, decoded);
    if (text.data() == decoded.data()) return decoded;
    p_bytes.erase(0, static_cast<std::size_t>(text.data() - p_bytes.data()));
    return p_bytes;
}

bool tv::ReadDxfFile(t_fichierDxf2005& p_dxf, const std::string& p_filename, DxfReadReport* p_report,
                     const DxfFileReading& p_reading) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p_filename, ec)) {
        if (std::filesystem::exists(p_filename, ec)) throw EFOpenError("Cannot open file " + p_filename);
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(p_filename.c_str(), "rb"));
    if (!file) throw EFOpenError("Cannot open file " + p_filename);
    const std::uintmax_t size = std::filesystem::file_size(p_filename, ec);
    if (ec) throw EFOpenError("Cannot open file " + p_filename);
    const auto readError = [&] { return EReadError("Cannot read file " + p_filename); };
    try {
        if (size <= p_reading.streamAbove) {
            // One read of the whole file; UTF-8 (or ASCII) text is read where
            // it lies, other encodings are decoded once.
            const std::size_t length = static_cast<std::size_t>(size);
            std::unique_ptr<char[]> bytes(new char[length]);  // not cleared: fread fills it
            if (std::fread(bytes.get(), 1, length, file.get()) != length) throw readError();
            const std::string_view all(bytes.get(), length);
            DxfEncoding encoding = DxfEncodingOf(all);
            const std::string_view text = all.substr(encoding.bomBytes);
            if (encoding.kind == DxfEncoding::Kind::Utf16LE || encoding.kind == DxfEncoding::Kind::Utf16BE) {
                std::string decoded;
                decoded.reserve(text.size() + text.size() / 4);
                AppendDecodedDxfText(decoded, text, encoding);
                bytes.reset();
                LineCursor cursor{std::string_view(decoded)};
                return ReadInto(p_dxf, cursor, false, p_report);
            }
            // 8-bit text is read as it is until a byte above 0x7F asks for
            // decoding: an ASCII file takes no pass of its own.
            LineCursor cursor(std::move(bytes), text, std::move(encoding));
            return ReadInto(p_dxf, cursor, false, p_report);
        }
        // Too large to load whole: streamed through a window of whole lines,
        // decoded as the start of the file (its HEADER) says.
        std::string head(std::min<std::uintmax_t>(size, std::uintmax_t{1} << 20), '\0');
        head.resize(std::fread(head.data(), 1, head.size(), file.get()));
        DxfEncoding encoding = DxfEncodingOf(head);
        std::string().swap(head);
        if (encoding.kind == DxfEncoding::Kind::Utf16LE || encoding.kind == DxfEncoding::Kind::Utf16BE)
            throw EFOpenError("Cannot read file " + p_filename +
                              ": a DXF file this large must be 8-bit text");
        const std::size_t chunk = std::max<std::size_t>(p_reading.chunkBytes, 1);
        const auto stream = [&] {
            if (std::fseek(file.get(), static_cast<long>(encoding.bomBytes), SEEK_SET) != 0)
                throw readError();
            ChunkSource source(file.get(), encoding, chunk, {});
            LineCursor cursor(source);
            return ReadInto(p_dxf, cursor, false, p_report);
        };
        try {
            return stream();
        } catch (const RestartAsWindows1252&) {
            // Taken as UTF-8, it was not: the whole file again in Windows-1252.
            encoding.kind = DxfEncoding::Kind::Windows1252;
            return stream();
        }
    } catch (const DxfReadError& err) {
        throw DxfReadError(p_filename + ": " + err.what(), err.Line().value_or(0), p_filename);
    }
}
