#include "picking/situation_json_reader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/date_text.h"
#include "foundation/number_text.h"

namespace tv {

namespace {

using nlohmann::json;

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
        if (!t.empty() && ScanReal(t, d) == 0 && std::isfinite(static_cast<float>(d))) return static_cast<float>(d);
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

}  // namespace

bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData) {
    // ordered_json keeps the members in file order; duplicates are kept too.
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(p_string.begin(), p_string.end(), nullptr, true, false);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    if (!root.is_object()) return false;

    t_TWVSituation fresh;
    fresh.TransfererFrom(situation);
    fresh.vider(p_loadSailData, p_loadParamsData);
    bool seenDate = false, seenTime = false, seenComment = false, seenSails = false;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const json value = *it;
        if (key == "SAILS" && !seenSails) {
            seenSails = true;
            if (p_loadSailData && value.is_array())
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
            fresh.f_CSVDateTime += (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
        } else if (key == "comment" && !seenComment) {
            seenComment = true;
            fresh.f_Comment = ValueText(value);
        } else if (key == "TELLTALE" && value.is_array()) {
            t_liste_reels values;
            for (const json& e : value) values.ajouter(NumberOf(e));
            fresh.AddEntry("TELLTALE", 0.0f, values, "", kSituationEntrySeries);
        } else {
            const std::string text = ValueText(value);
            double d = 0;
            const bool isNumber = !text.empty() && ScanReal(text, d) == 0 && std::isfinite(static_cast<float>(d));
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
