#include "picking/situation_csv_reader.h"

#include <array>
#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_streams.h"

namespace tv {

namespace {

// Names and values lose their surrounding spaces and control characters,
// DEL (0x7F) among them; TrimBlanks stops at the space, so it is not used here.
bool IsTrimmed(unsigned char c) {
    return c <= ' ' || c == 0x7F;
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// A plain decimal number with "." as the decimal point, exponent allowed.
bool ReadsAsNumber(const std::string& text, float& value) {
    if (text.empty()) return false;
    double v = 0;
    if (ScanReal(text, v) != 0 || !std::isfinite(v)) return false;
    value = static_cast<float>(v);
    return std::isfinite(value);
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct StripeRow {
    std::string key;
    std::array<float, 7> values{};
};

// Recognises a smart-batten row; fills the key and the quantity.
bool SmartBattenRow(const std::string& upperName, std::string& key, std::string& quantity) {
    static constexpr std::string_view kPrefix = "MAINSAIL";
    if (upperName.rfind(kPrefix, 0) != 0) return false;
    std::string side;
    if (EndsWith(upperName, "PORT"))
        side = "PORT";
    else if (EndsWith(upperName, "STBD"))
        side = "STBD";
    else
        return false;
    if (upperName.size() < kPrefix.size() + side.size()) return false;
    std::string middle = upperName.substr(kPrefix.size(), upperName.size() - kPrefix.size() - side.size());
    std::string digits;
    if (middle.size() > 1) {
        while (!middle.empty() && middle.back() >= '0' && middle.back() <= '9') {
            digits.insert(digits.begin(), middle.back());
            middle.pop_back();
        }
    }
    if (digits.empty() || middle.empty()) return false;
    key = "MAINSAIL" + digits + side;
    quantity = middle;
    return true;
}

}  // namespace

SituationCsvReport LoadSituationFromCsvText(t_TWVSituation& situation, std::string_view text) {
    SituationCsvReport report;
    t_TWVSituation fresh;
    fresh.f_CSVDateTime = situation.f_CSVDateTime;
    std::vector<std::string> quantities;
    FillStripeQuantityNames(quantities);
    std::vector<StripeRow> rows;

    const t_liste_lignes lines = SplitLines(text);
    for (std::size_t li = 1; li < lines.size(); ++li) {
        const std::string_view line = lines[li];
        const std::size_t comma = line.find(',');
        const std::string name = Trim(comma == std::string_view::npos ? line : line.substr(0, comma));
        const std::string value =
            comma == std::string_view::npos ? std::string() : Trim(line.substr(comma + 1));
        const std::string upper = UpperAscii(name);

        if (upper == "TIME") {
            int code = 0;
            const DateTime moment = lire_date_heure(value, code);
            fresh.f_CSVDateTime = moment;
            if (code != 0 && report.unreadableTimeLine == 0)
                report.unreadableTimeLine = static_cast<int>(li) + 1;
            continue;
        }
        if (upper.rfind("TELLTALE", 0) == 0) {
            int index = -1;
            for (int i = 0; i < fresh.EntryCount(); ++i)
                if (fresh.f_CSVDataNames[static_cast<std::size_t>(i)] == "TELLTALE" &&
                    fresh.f_CSVDataTypes.At(i) == kSituationEntrySeries) {
                    index = i;
                    break;
                }
            if (index < 0) {
                fresh.AddEntry("TELLTALE", 0.0f, t_liste_reels(), "", kSituationEntrySeries);
                index = fresh.EntryCount() - 1;
            }
            float v = 0;
            if (!ReadsAsNumber(value, v)) v = 0;
            fresh.f_CSVDataValuesList.get_liste_reels(index).ajouter(v);
            continue;
        }
        float number = 0;
        const bool isNumber = ReadsAsNumber(value, number);
        std::string key, quantity;
        if (isNumber && SmartBattenRow(upper, key, quantity)) {
            std::size_t r = 0;
            while (r < rows.size() && rows[r].key != key) ++r;
            if (r == rows.size()) rows.push_back(StripeRow{key, {}});
            for (std::size_t q = 0; q < quantities.size(); ++q)
                if (quantities[q] == quantity) rows[r].values[q] = number;
            continue;
        }
        t_liste_reels single;
        single.ajouter(isNumber ? number : 0.0f);
        fresh.AddEntry(name, isNumber ? number : 0.0f, single, value,
                       isNumber ? kSituationEntryNumber : kSituationEntryText);
    }

    // Tack: starboard unless an "AWA" entry says port.
    bool starboard = true;
    for (int i = 0; i < fresh.EntryCount(); ++i)
        if (SameTextIgnoringCase(fresh.f_CSVDataNames[static_cast<std::size_t>(i)], "AWA")) {
            starboard = fresh.f_CSVDataValues.At(i) > 0;
            break;
        }

    std::vector<std::string> keys;
    for (const StripeRow& r : rows) keys.push_back(r.key);
    static constexpr float kHeights[] = {12.5f, 25.0f, 50.0f, 75.0f, 87.5f};
    for (t_TWVSailType type : {TWVST_Jib, TWVST_MainWwd, TWVST_MainLwd}) {
        int sailIndex = -1;
        for (float h : kHeights) {
            int r = FindCSVStripeRow(keys, type, std::to_string(std::lround(h)), starboard);
            if (r < 0) r = FindCSVStripeRow(keys, type, std::to_string(std::lround(h - 0.1)), starboard);
            if (r < 0) continue;
            if (sailIndex < 0) {
                t_TWVSailData sail;
                sail.f_SailCat = type == TWVST_Jib ? "Jib" : "Main";
                sail.f_Side = type == TWVST_MainWwd ? "wwd" : type == TWVST_MainLwd ? "lwd" : "";
                sail.f_Tack = starboard ? "Starboard tack" : "Port tack";
                sail.f_Camera = kSmartBattensCamera;
                sailIndex = fresh.f_TWVSailDataList.ajouter(sail);
            }
            const auto& v = rows[static_cast<std::size_t>(r)].values;
            t_TWVStripeData stripe;
            stripe.f_stripeHeightPercent = h;
            stripe.f_camber = v[0];
            stripe.f_draft = v[1];
            stripe.f_twist = v[2];
            stripe.f_front = v[3];
            stripe.f_back = v[4];
            stripe.f_entry = v[5];
            stripe.f_exit = v[6];
            if (starboard) {
                stripe.f_camber = 0.0f - stripe.f_camber;  // no negative zero
                stripe.f_entry = 0.0f - stripe.f_entry;    // no negative zero
                stripe.f_exit = 0.0f - stripe.f_exit;      // no negative zero
            } else {
                stripe.f_twist = 0.0f - stripe.f_twist;  // no negative zero
            }
            fresh.f_TWVSailDataList.GetTWVSailData(sailIndex)->f_TWVStripeDataList.ajouter(stripe);
        }
    }
    situation.TransfererFrom(fresh);
    return report;
}

SituationCsvReport LoadDataFromCSVFile(t_TWVSituation& situation, const std::string& p_filename) {
    return LoadSituationFromCsvText(
        situation, DecodeTextToUtf8(ReadFileBytesOrRaise(p_filename, kMaxSituationFileBytes)));
}

}  // namespace tv
