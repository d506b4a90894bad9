#include "picking/situation_json_reader.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "foundation/date_text.h"
#include "foundation/number_text.h"

namespace tv {

namespace {

using json = nlohmann::ordered_json;

// The member's value as text: a string's content, otherwise its JSON text.
std::string ValueText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

float NumberOf(const json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        const float f = static_cast<float>(d);
        return std::isfinite(f) ? f : 0.0f;
    }
    if (v.is_string()) {
        double d = 0;
        const std::string t = v.get<std::string>();
        if (!t.empty() && ScanReal(t, d) == 0 && std::isfinite(static_cast<float>(d)))
            return static_cast<float>(d);
    }
    return 0.0f;
}

void ReadFloat(const json& object, const char* name, float& field) {
    const auto it = object.find(name);
    if (it != object.end()) field = NumberOf(*it);
}

void ReadText(const json& object, const char* name, std::string& field) {
    const auto it = object.find(name);
    if (it != object.end()) field = ValueText(*it);
}

t_TWVSailData ReadSail(const json& o) {
    t_TWVSailData sail;
    ReadText(o, "sailcat", sail.f_SailCat);
    ReadText(o, "sailID", sail.f_SailID);
    ReadText(o, "tack", sail.f_Tack);
    ReadText(o, "camera", sail.f_Camera);
    ReadText(o, "side", sail.f_Side);
    const auto shape = o.find("shape");
    if (shape != o.end() && shape->is_array()) {
        for (const json& e : *shape) {
            if (!e.is_object()) continue;
            t_TWVStripeData s;
            ReadFloat(e, "stripe", s.f_stripeHeightPercent);
            ReadFloat(e, "camber", s.f_camber);
            ReadFloat(e, "draft", s.f_draft);
            ReadFloat(e, "twist", s.f_twist);
            ReadFloat(e, "front", s.f_front);
            ReadFloat(e, "back", s.f_back);
            ReadFloat(e, "entry", s.f_entry);
            ReadFloat(e, "exit", s.f_exit);
            ReadFloat(e, "girth", s.f_girth);
            ReadFloat(e, "x_luff", s.f_x_luff);
            ReadFloat(e, "y_luff", s.f_y_luff);
            ReadFloat(e, "z_luff", s.f_z_luff);
            sail.f_TWVStripeDataList.ajouter(s);
        }
    }
    auto sag = [&](const char* name) -> const json* {
        const auto it = o.find(name);
        if (it == o.end() || !it->is_object()) return nullptr;
        sail.f_SagDataOk = true;
        return &*it;
    };
    if (const json* f = sag("sag forestay")) {
        ReadFloat(*f, "F/A Camber", sail.f_SagForestayFACamber_Percent);
        ReadFloat(*f, "F/A Draft", sail.f_SagForestayFADraft_Percent);
        ReadFloat(*f, "Lat Camber", sail.f_SagForestayLatCamber_Percent);
        ReadFloat(*f, "Lat Draft", sail.f_SagForestayLatDraft_Percent);
    }
    if (const json* f = sag("sag luff")) {
        ReadFloat(*f, "F/A Camber", sail.f_SagLuffFACamber_Percent);
        ReadFloat(*f, "F/A Draft", sail.f_SagLuffFADraft_Percent);
        ReadFloat(*f, "Lat Camber", sail.f_SagLuffLatCamber_Percent);
        ReadFloat(*f, "Lat Draft", sail.f_SagLuffLatDraft_Percent);
    }
    if (const json* f = sag("sag Head pt")) {
        ReadFloat(*f, "F/A Sag", sail.f_SagHeadPtFA_Percent);
        ReadFloat(*f, "F/A Sag mm", sail.f_SagHeadPtFA_mm);
        ReadFloat(*f, "Lat Sag", sail.f_SagHeadPtLat_Percent);
        ReadFloat(*f, "Lat Sag mm", sail.f_SagHeadPtLat_mm);
    }
    if (const json* f = sag("sag Head anc (ref straight mast)")) {
        ReadFloat(*f, "F/A Sag mm", sail.f_SagHeadAncFA_refStraightMast_mm);
        ReadFloat(*f, "Lat Sag mm", sail.f_SagHeadAncLat_refStraightMast_mm);
    }
    if (const json* f = sag("sag Head anc (ref rotated mast)")) {
        ReadFloat(*f, "F/A Sag mm", sail.f_SagHeadAncFA_refRotatedMast_mm);
        ReadFloat(*f, "Lat Sag mm", sail.f_SagHeadAncLat_refRotatedMast_mm);
    }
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
        json& slot = parent[keys_.back()];
        slot = std::move(v);
        return &slot;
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
        return true;
    }
    bool Close() {
        if (!open_.empty()) {
            open_.pop_back();
            keys_.pop_back();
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
};

}  // namespace

bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData, SituationJsonFailure* pv_failure) {
    RootMemberCollector collector;
    if (!nlohmann::ordered_json::sax_parse(p_string.begin(), p_string.end(), &collector,
                                           nlohmann::json::input_format_t::json, true, false) ||
        !collector.RootWasObject()) {
        if (pv_failure) {
            pv_failure->offset = collector.ErrorOffset();
            pv_failure->reason = collector.ErrorOffset() ? collector.ErrorText()
                                 : collector.TooDeep()
                                     ? "values nested deeper than " +
                                           std::to_string(RootMemberCollector::kMaxDepth) + " levels"
                                     : std::string("not a JSON object");
        }
        return false;
    }

    t_TWVSituation fresh;
    fresh.TransfererFrom(situation);
    fresh.vider(p_loadSailData, p_loadParamsData);
    // Only the first "date", "time", "comment" and the first "SAILS" array
    // are the situation's own; a recorded entry of the same name (the writer
    // puts entries between them) stays an ordinary entry.
    bool seenDate = false, seenTime = false, seenComment = false, seenSails = false;
    for (const RootMember& member : collector.Members()) {
        const std::string& key = member.key;
        const json& value = member.value;
        if (key == "SAILS" && !seenSails && value.is_array()) {
            seenSails = true;
            if (p_loadSailData)
                for (const json& e : value)
                    if (e.is_object()) fresh.f_TWVSailDataList.ajouter(ReadSail(e));
            continue;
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
            for (const json& e : value) values.ajouter(NumberOf(e));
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
    return true;
}

}  // namespace tv
