#include "picking/situation_csv_reader.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_file_lines.h"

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

// A line split as the reader splits it: the name before the first comma,
// the value after it (none without a comma), both trimmed.
struct NameAndValue {
    std::string name;
    std::string value;
    std::string upper;  // the name in upper case
};

NameAndValue SplitLine(std::string_view line) {
    const std::size_t comma = line.find(',');
    NameAndValue out;
    out.name = Trim(comma == std::string_view::npos ? line : line.substr(0, comma));
    if (comma != std::string_view::npos) out.value = Trim(line.substr(comma + 1));
    out.upper = UpperAscii(out.name);
    return out;
}

// A "time" line gives the moment of the situation; the code is
// lire_date_heure's (0 when the value reads).
bool TimeLine(const NameAndValue& line, DateTime& moment, int& code) {
    if (line.upper != "TIME") return false;
    code = 0;
    moment = lire_date_heure(line.value, code);
    return true;
}

// The situation a CSV file gives, built one line at a time: the entries as
// they come; the smart-batten rows gathered by key, made into sails at the
// end.
class SituationCsvBuilder {
public:
    explicit SituationCsvBuilder(DateTime moment) {
        fresh_.f_CSVDateTime = moment;
        FillStripeQuantityNames(quantities_);
    }

    // A line after the header; `lineNumber` counts the header as line 1.
    void AddLine(std::string_view line, std::size_t lineNumber) {
        const NameAndValue nv = SplitLine(line);
        const std::string& value = nv.value;
        const std::string& upper = nv.upper;
        int code = 0;
        if (TimeLine(nv, fresh_.f_CSVDateTime, code)) {
            if (code != 0 && report_.unreadableTimeLine == 0)
                report_.unreadableTimeLine = static_cast<int>(lineNumber);
            return;
        }
        if (upper.rfind("TELLTALE", 0) == 0) {
            // The series is the first entry of that name and type, which only
            // this reader makes: found once.
            if (telltale_ < 0) {
                fresh_.AddEntry("TELLTALE", 0.0f, t_liste_reels(), "", kSituationEntrySeries);
                telltale_ = fresh_.EntryCount() - 1;
            }
            float v = 0;
            if (!ReadsAsNumber(value, v)) v = 0;
            fresh_.f_CSVDataValuesList.get_liste_reels(telltale_).ajouter(v);
            return;
        }
        float number = 0;
        const bool isNumber = ReadsAsNumber(value, number);
        std::string key, quantity;
        if (isNumber && SmartBattenRow(upper, key, quantity)) {
            const auto [row, added] = rowIndex_.try_emplace(key, rows_.size());
            if (added) rows_.push_back(StripeRow{key, {}});
            for (std::size_t q = 0; q < quantities_.size(); ++q)
                if (quantities_[q] == quantity) rows_[row->second].values[q] = number;
            return;
        }
        t_liste_reels single;
        single.ajouter(isNumber ? number : 0.0f);
        fresh_.AddEntry(nv.name, isNumber ? number : 0.0f, single, value,
                        isNumber ? kSituationEntryNumber : kSituationEntryText);
    }

    // The sails of the rows, then the whole into `situation`.
    SituationCsvReport Finish(t_TWVSituation& situation);

private:
    t_TWVSituation fresh_;
    SituationCsvReport report_;
    std::vector<std::string> quantities_;
    std::vector<StripeRow> rows_;
    std::unordered_map<std::string, std::size_t> rowIndex_;
    int telltale_ = -1;
};

SituationCsvReport SituationCsvBuilder::Finish(t_TWVSituation& situation) {
    t_TWVSituation& fresh = fresh_;
    const std::vector<StripeRow>& rows = rows_;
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
    // Taken over whole, not copied: the entries may be many.
    situation = std::move(fresh);
    return report_;
}

}  // namespace

SituationCsvReport LoadSituationFromCsvText(t_TWVSituation& situation, std::string_view text) {
    SituationCsvBuilder builder(situation.f_CSVDateTime);
    std::size_t number = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (++number > 1) builder.AddLine(line, number);
    });
    return builder.Finish(situation);
}

void ForEachSituationCsvLine(const std::string& p_filename,
                             const std::function<void(std::string_view line, std::size_t number)>& p_line) {
    std::size_t number = 0;
    ForEachTextFileLine(p_filename, kMaxSituationFileBytes, [&](std::string_view line) {
        if (++number > 1) p_line(line, number);
    });
}

SituationCsvReport LoadDataFromCSVFile(t_TWVSituation& situation, const std::string& p_filename) {
    SituationCsvBuilder builder(situation.f_CSVDateTime);
    try {
        ForEachSituationCsvLine(
            p_filename, [&](std::string_view line, std::size_t number) { builder.AddLine(line, number); });
    } catch (const FileReadError& e) {
        RaiseAsSystemFileError(e);
    }
    return builder.Finish(situation);
}

bool ReadSituationCsvTime(std::string_view line, DateTime& moment, int& code) {
    return TimeLine(SplitLine(line), moment, code);
}

}  // namespace tv
