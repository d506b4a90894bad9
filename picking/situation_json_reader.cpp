#include "picking/situation_json_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/date_text.h"
#include "foundation/number_text.h"

namespace tv {

namespace {

using json = nlohmann::ordered_json;

// What the read changes is noted with the member's path ("SAILS[0].shape[1].camber").
class ChangeNotes {
public:
    explicit ChangeNotes(std::vector<SituationJsonChange>* out) : out_(out) {}
    void Add(const std::string& path, std::string what) {
        if (out_ != nullptr) out_->push_back({path, std::move(what)});
    }

private:
    std::vector<SituationJsonChange>* out_;
};

std::string MemberPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "." + name;
}

std::string ElementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// How a value is named in a note.
std::string KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a Boolean";
        case json::value_t::string:
            return "a text";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        default:
            return "a number";
    }
}

// The member's value as text: a string's content, otherwise its JSON text.
std::string ValueText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// A number member's value; anything but a number that fits a single reads
// as its number when its text is one, else 0, and is noted.
float NumberOf(const json& v, const std::string& path, ChangeNotes& notes) {
    if (v.is_number()) {
        const double d = v.get<double>();
        const float f = static_cast<float>(d);
        if (std::isfinite(f)) return f;
        notes.Add(path, "a number out of range, read as 0");
        return 0.0f;
    }
    float number = 0.0f;
    if (v.is_string()) {
        double d = 0;
        const std::string t = v.get<std::string>();
        if (!t.empty() && ScanReal(t, d) == 0 && std::isfinite(static_cast<float>(d)))
            number = static_cast<float>(d);
    }
    notes.Add(path, KindOf(v) + " where a number stands, read as " +
                        (number == 0.0f ? std::string("0") : double_vers_texte(number)));
    return number;
}

void ReadFloat(const json& object, const std::string& path, std::string_view name, float& field,
               ChangeNotes& notes) {
    const std::string key(name);
    const auto it = object.find(key);
    if (it != object.end()) field = NumberOf(*it, MemberPath(path, key), notes);
}

void ReadText(const json& object, const std::string& path, const char* name, std::string& field,
              ChangeNotes& notes) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    field = ValueText(*it);
    if (!it->is_string())
        notes.Add(MemberPath(path, name), KindOf(*it) + " where a text stands, read as " + field);
}

// Members of an object that the read does not know are noted as skipped.
template <typename Names>
void NoteUnknownMembers(const json& object, const std::string& path, const Names& known, ChangeNotes& notes) {
    for (const auto& [name, value] : object.items())
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            notes.Add(MemberPath(path, name), "not a member the program reads: skipped");
}

constexpr std::string_view kStripeMembers[] = {"stripe", "camber", "draft", "twist",  "front",  "back",
                                               "entry",  "exit",   "girth", "x_luff", "y_luff", "z_luff"};
constexpr std::string_view kSailMembers[] = {"sailcat",
                                             "sailID",
                                             "tack",
                                             "camera",
                                             "side",
                                             "shape",
                                             "sag forestay",
                                             "sag luff",
                                             "sag Head pt",
                                             "sag Head anc (ref straight mast)",
                                             "sag Head anc (ref rotated mast)"};

t_TWVStripeData ReadStripe(const json& e, const std::string& path, ChangeNotes& notes) {
    t_TWVStripeData s;
    float* const fields[] = {&s.f_stripeHeightPercent,
                             &s.f_camber,
                             &s.f_draft,
                             &s.f_twist,
                             &s.f_front,
                             &s.f_back,
                             &s.f_entry,
                             &s.f_exit,
                             &s.f_girth,
                             &s.f_x_luff,
                             &s.f_y_luff,
                             &s.f_z_luff};
    for (std::size_t i = 0; i < std::size(kStripeMembers); ++i)
        ReadFloat(e, path, kStripeMembers[i], *fields[i], notes);
    NoteUnknownMembers(e, path, kStripeMembers, notes);
    return s;
}

t_TWVSailData ReadSail(const json& o, const std::string& path, ChangeNotes& notes) {
    t_TWVSailData sail;
    ReadText(o, path, "sailcat", sail.f_SailCat, notes);
    ReadText(o, path, "sailID", sail.f_SailID, notes);
    ReadText(o, path, "tack", sail.f_Tack, notes);
    ReadText(o, path, "camera", sail.f_Camera, notes);
    ReadText(o, path, "side", sail.f_Side, notes);
    const auto shape = o.find("shape");
    if (shape != o.end()) {
        const std::string shapePath = MemberPath(path, "shape");
        if (!shape->is_array()) {
            notes.Add(shapePath, KindOf(*shape) + ", not an array: skipped");
        } else {
            std::size_t index = 0;
            for (const json& e : *shape) {
                const std::string stripePath = ElementPath(shapePath, index++);
                if (!e.is_object()) {
                    notes.Add(stripePath, KindOf(e) + ", not an object: skipped");
                    continue;
                }
                sail.f_TWVStripeDataList.ajouter(ReadStripe(e, stripePath, notes));
            }
        }
    }
    // Each sag object sets its values; one present is enough for the sags to count.
    auto sag = [&](const char* name, std::initializer_list<std::pair<std::string_view, float*>> members) {
        const auto it = o.find(name);
        if (it == o.end()) return;
        const std::string sagPath = MemberPath(path, name);
        if (!it->is_object()) {
            notes.Add(sagPath, KindOf(*it) + ", not an object: skipped");
            return;
        }
        sail.f_SagDataOk = true;
        std::vector<std::string_view> known;
        for (const auto& [member, field] : members) {
            ReadFloat(*it, sagPath, member, *field, notes);
            known.push_back(member);
        }
        NoteUnknownMembers(*it, sagPath, known, notes);
    };
    sag("sag forestay", {{"F/A Camber", &sail.f_SagForestayFACamber_Percent},
                         {"F/A Draft", &sail.f_SagForestayFADraft_Percent},
                         {"Lat Camber", &sail.f_SagForestayLatCamber_Percent},
                         {"Lat Draft", &sail.f_SagForestayLatDraft_Percent}});
    sag("sag luff", {{"F/A Camber", &sail.f_SagLuffFACamber_Percent},
                     {"F/A Draft", &sail.f_SagLuffFADraft_Percent},
                     {"Lat Camber", &sail.f_SagLuffLatCamber_Percent},
                     {"Lat Draft", &sail.f_SagLuffLatDraft_Percent}});
    sag("sag Head pt", {{"F/A Sag", &sail.f_SagHeadPtFA_Percent},
                        {"F/A Sag mm", &sail.f_SagHeadPtFA_mm},
                        {"Lat Sag", &sail.f_SagHeadPtLat_Percent},
                        {"Lat Sag mm", &sail.f_SagHeadPtLat_mm}});
    sag("sag Head anc (ref straight mast)", {{"F/A Sag mm", &sail.f_SagHeadAncFA_refStraightMast_mm},
                                             {"Lat Sag mm", &sail.f_SagHeadAncLat_refStraightMast_mm}});
    sag("sag Head anc (ref rotated mast)", {{"F/A Sag mm", &sail.f_SagHeadAncFA_refRotatedMast_mm},
                                            {"Lat Sag mm", &sail.f_SagHeadAncLat_refRotatedMast_mm}});
    NoteUnknownMembers(o, path, kSailMembers, notes);
    return sail;
}

// The root object's members in file order, duplicates kept (a DOM would
// merge members of the same name). Values below the root are built as
// ordinary JSON values, where a repeated member name keeps the last value.
struct RootMember {
    std::string key;
    json value;
    std::string numberAsWritten;  // a real's text as it stood in the file
};

class RootMemberCollector {
public:
    // A situation file nests five levels deep; a text nested far deeper is
    // refused rather than built (its values are later written out
    // recursively).
    static constexpr std::size_t kMaxDepth = 64;

    bool RootWasObject() const { return rootIsObject_; }
    const std::vector<RootMember>& Members() const { return members_; }

    bool null() { return Add(json(nullptr)); }
    bool boolean(bool v) { return Add(json(v)); }
    bool number_integer(json::number_integer_t v) { return Add(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(json(v)); }
    bool number_float(json::number_float_t v, const std::string& text) { return Add(json(v), text); }
    bool string(std::string& v) { return Add(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        if (!started_) {
            started_ = true;
            rootIsObject_ = true;
            return true;
        }
        return Open(json::object());
    }
    bool key(std::string& k) {
        if (open_.empty())
            rootKey_ = std::move(k);
        else
            keys_.back() = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) {
        // A root that is not an object is refused at once.
        if (!started_) return false;
        return Open(json::array());
    }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) {
        // The parser counts the bytes from 1; offsets here count from 0.
        errorOffset_ = position > 0 ? position - 1 : 0;
        errorText_ = e.what();
        // The library's own tag ("[json.exception.parse_error.101] ") says nothing to a user.
        if (!errorText_.empty() && errorText_.front() == '[') {
            const std::size_t close = errorText_.find("] ");
            if (close != std::string::npos) errorText_.erase(0, close + 2);
        }
        // Nor its place ("parse error at line 1, column 12: "): the offset says where.
        static constexpr std::string_view kAt = "parse error at ";
        if (std::string_view(errorText_).substr(0, kAt.size()) == kAt) {
            const std::size_t colon = errorText_.find(": ");
            if (colon != std::string::npos) errorText_.replace(0, colon, "parse error");
        }
        return false;
    }
    bool TooDeep() const { return tooDeep_; }
    std::optional<std::uint64_t> ErrorOffset() const { return errorOffset_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    // Places a value in the innermost open container (or as a root member)
    // and returns where it now lives.
    json* Place(json&& v, const std::string& text) {
        if (open_.empty()) {
            members_.push_back(RootMember{rootKey_, std::move(v), text});
            return &members_.back().value;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // The ordered object finds a key by walking its members: each open
        // object keeps its own index instead, so a wide object reads in
        // linear time. A repeated key keeps its first place and its last value.
        json::object_t& members = parent.get_ref<json::object_t&>();
        auto& index = indexes_.back();
        const auto [at, added] = index.try_emplace(keys_.back(), members.size());
        if (!added) {
            json& slot = members.Container::operator[](at->second).second;
            slot = std::move(v);
            return &slot;
        }
        members.Container::emplace_back(keys_.back(), std::move(v));
        return &members.Container::back().second;
    }
    bool Add(json&& v, const std::string& text = std::string()) {
        if (!started_) return false;  // a scalar root
        Place(std::move(v), text);
        return true;
    }
    bool Open(json&& container) {
        if (!started_) return false;
        if (open_.size() >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        json* placed = Place(std::move(container), std::string());
        open_.push_back(placed);
        keys_.emplace_back();
        indexes_.emplace_back();
        return true;
    }
    bool Close() {
        if (!open_.empty()) {
            open_.pop_back();
            keys_.pop_back();
            indexes_.pop_back();
        }
        return true;
    }

    bool started_ = false;
    bool rootIsObject_ = false;
    bool tooDeep_ = false;
    std::optional<std::uint64_t> errorOffset_;
    std::string errorText_;
    std::string rootKey_;
    std::vector<RootMember> members_;
    std::vector<json*> open_;  // containers below the root being filled
    std::vector<std::string> keys_;
    // Per open container: where each key of an object stands among its members.
    std::vector<std::unordered_map<std::string, std::size_t>> indexes_;
};

// The byte where the value nested at `depth` (the root at 1) opens: the
// first "{" or "[" so deep outside strings; the end of the text if none.
std::uint64_t NestedOpeningAt(std::string_view text, std::size_t depth) {
    std::size_t level = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++level == depth) return i;
        } else if ((c == '}' || c == ']') && level > 0) {
            --level;
        }
    }
    return text.size();
}

// Where a text that parses but is not an object has its value.
std::uint64_t ValueStart(std::string_view text) {
    const std::size_t at = text.find_first_not_of(" \t\r\n");
    return at == std::string_view::npos ? text.size() : at;
}

}  // namespace

bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData, SituationJsonFailure* pv_failure,
                            std::vector<SituationJsonChange>* pv_changes) {
    RootMemberCollector collector;
    if (!nlohmann::ordered_json::sax_parse(p_string.begin(), p_string.end(), &collector,
                                           nlohmann::json::input_format_t::json, true, false) ||
        !collector.RootWasObject()) {
        if (pv_failure) {
            if (collector.ErrorOffset()) {
                pv_failure->offset = collector.ErrorOffset();
                pv_failure->reason = collector.ErrorText();
            } else if (collector.TooDeep()) {
                // The root and the containers the reader keeps, then the one refused.
                pv_failure->offset = NestedOpeningAt(p_string, RootMemberCollector::kMaxDepth + 2);
                pv_failure->reason =
                    "values nested deeper than " + std::to_string(RootMemberCollector::kMaxDepth) + " levels";
            } else {
                pv_failure->offset = ValueStart(p_string);
                pv_failure->reason = "not a JSON object";
            }
        }
        return false;
    }

    std::vector<SituationJsonChange> changes;
    ChangeNotes notes(&changes);
    t_TWVSituation fresh;
    fresh.TransfererFrom(situation);
    fresh.vider(p_loadSailData, p_loadParamsData);
    // Only the first "date", "time", "comment" and the first "SAILS" array
    // are the situation's own; a recorded entry of the same name (the writer
    // puts entries between them) stays an ordinary entry.
    bool seenDate = false, seenTime = false, seenComment = false, seenSails = false;
    // A "SAILS" that is no array is a recorded entry when an array follows
    // it (the writer puts the entries first); alone, it was the sails.
    bool hasSailsArray = false;
    for (const RootMember& member : collector.Members())
        hasSailsArray = hasSailsArray || (member.key == "SAILS" && member.value.is_array());
    for (const RootMember& member : collector.Members()) {
        const std::string& key = member.key;
        const json& value = member.value;
        if (key == "SAILS" && !seenSails && value.is_array()) {
            seenSails = true;
            if (p_loadSailData) {
                std::size_t index = 0;
                for (const json& e : value) {
                    const std::string path = ElementPath("SAILS", index++);
                    if (e.is_object())
                        fresh.f_TWVSailDataList.ajouter(ReadSail(e, path, notes));
                    else
                        notes.Add(path, KindOf(e) + ", not an object: skipped");
                }
            }
            continue;
        }
        if (key == "SAILS" && p_loadSailData) {
            if (seenSails && value.is_array())
                notes.Add("SAILS", "a second sail list: skipped");
            else if (!hasSailsArray)
                notes.Add("SAILS", KindOf(value) + ", not an array: its sails were skipped");
        }
        if (!p_loadParamsData) continue;
        if (key == "date" && !seenDate) {
            seenDate = true;
            fresh.f_CSVDateTime = texte_aaaammjj_vers_date(ValueText(value));
        } else if (key == "time" && !seenTime) {
            seenTime = true;
            const DateTime t = texte_hhmmss_vers_heure(ValueText(value));
            const DateParts p = DecodeDateTime(t);
            // Before 1899 the time of day is subtracted from the (negative) date.
            fresh.f_CSVDateTime =
                CombineDateTime(fresh.f_CSVDateTime, (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0);
        } else if (key == "comment" && !seenComment) {
            seenComment = true;
            fresh.f_Comment = ValueText(value);
        } else if (key == "TELLTALE" && value.is_array()) {
            t_liste_reels values;
            std::size_t index = 0;
            for (const json& e : value) values.ajouter(NumberOf(e, ElementPath("TELLTALE", index++), notes));
            fresh.AddEntry("TELLTALE", 0.0f, values, "", kSituationEntrySeries);
        } else {
            const std::string text =
                member.numberAsWritten.empty() ? ValueText(value) : member.numberAsWritten;
            double d = 0;
            const bool isNumber =
                !text.empty() && ScanReal(text, d) == 0 && std::isfinite(static_cast<float>(d));
            const float number = isNumber ? static_cast<float>(d) : 0.0f;
            t_liste_reels single;
            single.ajouter(number);
            fresh.AddEntry(UpperAscii(key), number, single, text,
                           isNumber ? kSituationEntryNumber : kSituationEntryText);
        }
    }
    situation.TransfererFrom(fresh);
    if (pv_changes != nullptr) *pv_changes = std::move(changes);
    return true;
}

}  // namespace tv
