/*
 * Builds a situation's JSON text by hand so that members keep a fixed order and numbers keep fixed
 * decimals. OrderedJson collects members in call order, putting a comma before every member after
 * the first. JsonQuoted escapes the strings, and a number JSON cannot hold becomes null.
 * SaveToJSONString writes date, time and comment, then each recorded entry according to its type,
 * then the SAILS array built from SailJson and StripeJson. It can then pass the compact text
 * through FormatJsonForReading, which re-indents it by tracking string state and nesting depth.
 */
#include "picking/situation_json_writer.h"

#include <cmath>
#include <cstdio>

#include "foundation/number_text.h"

namespace tv {

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

namespace {

// A JSON object or array built member by member, in call order.
class OrderedJson {
public:
    // Any opening character other than '{' gives an array that closes with ']'.
    explicit OrderedJson(char open) : close_(open == '{' ? '}' : ']') { text_ += open; }
    // In an array the name is dropped, so callers pass "". raw is appended as it stands and must
    // already be a complete JSON value.
    OrderedJson& Raw(std::string_view name, std::string_view raw) {
        Separate();
        if (close_ == '}') text_ += JsonQuoted(name) + ":";
        text_ += raw;
        return *this;
    }
    OrderedJson& Text(std::string_view name, std::string_view value) { return Raw(name, JsonQuoted(value)); }
    OrderedJson& Number(std::string_view name, double value, int decimals) {
        return Raw(name, NumberText(value, decimals));
    }
    // Close leaves text_ untouched, so it returns the same text each time it is called.
    std::string Close() { return text_ + close_; }

    // Fixed decimals; a value JSON cannot hold (NaN, infinity) is null.
    static std::string NumberText(double value, int decimals) {
        if (!std::isfinite(value)) return "null";
        return FormatSituationNumber(value, decimals);
    }

private:
    // The post-increment is what keeps a comma off the first member: the first call sees 0 and
    // writes nothing, and the second and later calls write ','.
    void Separate() {
        if (count_++ > 0) text_ += ',';
    }
    std::string text_;
    char close_;
    int count_ = 0;
};

// Shape values take 2 decimals, while girth and the luff coordinates take 3.
std::string StripeJson(const t_TWVStripeData& s) {
    OrderedJson o('{');
    o.Number("stripe", s.f_stripeHeightPercent, 2)
        .Number("camber", s.f_camber, 2)
        .Number("draft", s.f_draft, 2)
        .Number("twist", s.f_twist, 2)
        .Number("front", s.f_front, 2)
        .Number("back", s.f_back, 2)
        .Number("entry", s.f_entry, 2)
        .Number("exit", s.f_exit, 2)
        .Number("girth", s.f_girth, 3)
        .Number("x_luff", s.f_x_luff, 3)
        .Number("y_luff", s.f_y_luff, 3)
        .Number("z_luff", s.f_z_luff, 3);
    return o.Close();
}

std::string FourSags(float faCamber, float faDraft, float latCamber, float latDraft) {
    OrderedJson o('{');
    o.Number("F/A Camber", faCamber, 2)
        .Number("F/A Draft", faDraft, 2)
        .Number("Lat Camber", latCamber, 2)
        .Number("Lat Draft", latDraft, 2);
    return o.Close();
}

std::string SailJson(const t_TWVSailData& s) {
    OrderedJson o('{');
    o.Text("sailcat", s.f_SailCat)
        .Text("sailID", s.f_SailID)
        .Text("tack", s.f_Tack)
        .Text("camera", s.f_Camera)
        .Text("side", s.f_Side);
    // "shape" is always written, even as [] when the sail has no stripes.
    OrderedJson shape('[');
    for (int i = 0; i < s.f_TWVStripeDataList.Count(); ++i)
        shape.Raw("", StripeJson(*s.f_TWVStripeDataList.GetTWVStripeData(i)));
    o.Raw("shape", shape.Close());
    // Without f_SagDataOk the sail object ends after "shape" and none of the sag members appear.
    // The mm values are written with 0 decimals.
    if (s.f_SagDataOk) {
        o.Raw("sag forestay", FourSags(s.f_SagForestayFACamber_Percent, s.f_SagForestayFADraft_Percent,
                                       s.f_SagForestayLatCamber_Percent, s.f_SagForestayLatDraft_Percent));
        o.Raw("sag luff", FourSags(s.f_SagLuffFACamber_Percent, s.f_SagLuffFADraft_Percent,
                                   s.f_SagLuffLatCamber_Percent, s.f_SagLuffLatDraft_Percent));
        OrderedJson head('{');
        head.Number("F/A Sag", s.f_SagHeadPtFA_Percent, 2)
            .Number("F/A Sag mm", s.f_SagHeadPtFA_mm, 0)
            .Number("Lat Sag", s.f_SagHeadPtLat_Percent, 2)
            .Number("Lat Sag mm", s.f_SagHeadPtLat_mm, 0);
        o.Raw("sag Head pt", head.Close());
        OrderedJson straight('{');
        straight.Number("F/A Sag mm", s.f_SagHeadAncFA_refStraightMast_mm, 0)
            .Number("Lat Sag mm", s.f_SagHeadAncLat_refStraightMast_mm, 0);
        o.Raw("sag Head anc (ref straight mast)", straight.Close());
        OrderedJson rotated('{');
        rotated.Number("F/A Sag mm", s.f_SagHeadAncFA_refRotatedMast_mm, 0)
            .Number("Lat Sag mm", s.f_SagHeadAncLat_refRotatedMast_mm, 0);
        o.Raw("sag Head anc (ref rotated mast)", rotated.Close());
    }
    return o.Close();
}

// Recorded entries always take 3 decimals, whatever their size.
std::string EntryNumber(double value) {
    // As in NumberText, NaN and infinity become null.
    if (!std::isfinite(value)) return "null";
    return formater_reel(value, 3, true, 4, 0.0f, 0.0f, false, false);
}

}  // namespace

// Date, time and comment come first, and SAILS comes last. The reader treats only the first
// "date", "time" and "comment" as the situation's own, so a recorded entry with one of those
// names, written later, reads back as an entry.
std::string SaveToJSONString(const t_TWVSituation& situation, bool p_withCariageReturns) {
    OrderedJson root('{');
    root.Text("date", date_vers_texte_aaaammjj(situation.f_CSVDateTime))
        .Text("time", heure_vers_texte_hhmmss(situation.f_CSVDateTime))
        .Text("comment", situation.f_Comment);
    for (int i = 0; i < situation.EntryCount(); ++i) {
        // Entry names are written unchanged, so two entries with the same name give two members of
        // that name.
        const std::string& name = situation.f_CSVDataNames[static_cast<std::size_t>(i)];
        const int type = situation.f_CSVDataTypes.At(i);
        // The entry type picks the encoding: a single number, an array taken from
        // f_CSVDataValuesList at the same index, or otherwise the text value.
        if (type == kSituationEntryNumber) {
            root.Raw(name, EntryNumber(situation.f_CSVDataValues.At(i)));
        } else if (type == kSituationEntrySeries) {
            OrderedJson series('[');
            const t_liste_reels& values = situation.f_CSVDataValuesList.get_liste_reels(i);
            for (int k = 0; k < values.Count(); ++k) series.Raw("", EntryNumber(values.At(k)));
            root.Raw(name, series.Close());
        } else {
            const std::string& text = situation.f_CSVDataStringValues[static_cast<std::size_t>(i)];
            // The text "---" is written as JSON null rather than as a string.
            if (text == "---")
                root.Raw(name, "null");
            else
                root.Text(name, text);
        }
    }
    OrderedJson sails('[');
    for (int i = 0; i < situation.f_TWVSailDataList.Count(); ++i)
        sails.Raw("", SailJson(*situation.f_TWVSailDataList.GetTWVSailData(i)));
    root.Raw("SAILS", sails.Close());
    const std::string compact = root.Close();
    // The compact form, with no whitespace at all, is returned unless readable text is asked for.
    return p_withCariageReturns ? FormatJsonForReading(compact) : compact;
}

// Whitespace outside strings is dropped, so text that is already indented is laid out again from
// scratch.
std::string FormatJsonForReading(std::string_view compact) {
    std::string out;
    int depth = 0;
    bool inString = false;
    auto newline = [&] {
        out += "\r\n";
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    };
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        // Inside a string every character is copied. The character after a backslash is copied
        // without being tested, so an escaped quote does not end the string.
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < compact.size())
                out += compact[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                out += c;
                break;
            case '{':
            case '[': {
                const char close = c == '{' ? '}' : ']';
                out += c;
                // An empty container stays on one line and leaves the depth unchanged; for
                // example, "shape":[] becomes "shape": [].
                if (i + 1 < compact.size() && compact[i + 1] == close) {
                    out += close;
                    ++i;
                } else {
                    ++depth;
                    newline();
                }
                break;
            }
            case '}':
            case ']':
                // Clamping at 0 keeps a stray closer from making depth negative, which would turn
                // into a huge indent count when cast to size_t.
                if (depth > 0) --depth;
                newline();
                out += c;
                break;
            // Each member or element after a comma starts its own line at the current depth.
            case ',':
                out += c;
                newline();
                break;
            case ':':
                out += ": ";
                break;
            default:
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
        }
    }
    // The text always ends with CR LF, even when compact is empty.
    return out + "\r\n";
}

}  // namespace tv
