// Finding the answer to a question of a form by their order-service codes,
// and reading it as a number in system units.

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "orders/app_projects.h"

namespace {

// A response counts only if its form and question are both linked. A null restrictTo accepts any
// form, and an empty formCode skips the form test. Codes compare without case, and the question is
// matched on its code without unit.
bool IsCandidate(const t_AppReponse& reponse, std::string_view formCode, std::string_view questionCode,
                 const t_AppForm* restrictTo) {
    const t_AppForm* form = reponse.AppForm();
    const t_AppQuestion* question = reponse.AppQuestion();
    if (form == nullptr || question == nullptr) return false;
    if (restrictTo != nullptr && restrictTo != form) return false;
    if (!formCode.empty() && !tv::SameTextIgnoringCase(form->f_VorlaqData, formCode)) return false;
    return tv::SameTextIgnoringCase(question->f_vorlaqDataSansUnite, questionCode);
}

}  // namespace

// Answers from the first form pass are preferred to those from p_AppForm2, and within a pass the
// earliest response in the list wins. p_code is -1 when nothing is found and 0 on a match.
t_AppReponse* t_AppReponseList::TrouverReponse(std::string_view p_FormVorlaqData,
                                               std::string_view p_QuestionVorlaqData, int& p_code,
                                               const t_AppForm* p_AppForm,
                                               const t_AppForm* p_AppForm2) const {
    p_code = -1;
    for (const auto& reponse : *this) {
        if (IsCandidate(*reponse, p_FormVorlaqData, p_QuestionVorlaqData, p_AppForm)) {
            p_code = 0;
            return reponse.get();
        }
    }
    if (p_AppForm2 == nullptr) return nullptr;
    for (const auto& reponse : *this) {
        if (reponse->AppForm() == p_AppForm2 &&
            IsCandidate(*reponse, p_FormVorlaqData, p_QuestionVorlaqData, p_AppForm2)) {
            p_code = 0;
            return reponse.get();
        }
    }
    return nullptr;
}

std::string t_AppReponseList::FindReponseAsText(std::string_view p_FormVorlaqData,
                                                std::string_view p_QuestionVorlaqData, int& p_code,
                                                const t_AppForm* p_AppForm,
                                                const t_AppForm* p_AppForm2) const {
    t_AppReponse* reponse =
        TrouverReponse(p_FormVorlaqData, p_QuestionVorlaqData, p_code, p_AppForm, p_AppForm2);
    if (reponse == nullptr) return {};
    // Marks the answer as consumed, so FillListReponsesNotUsedInVorlaq leaves it out; a missing
    // answer gives the empty string with p_code -1.
    reponse->f_UsedInVorlaq = true;
    return reponse->f_value;
}

float t_AppReponseList::FindReponseAsFloat(std::string_view p_FormVorlaqData,
                                           std::string_view p_QuestionVorlaqData, int& p_code,
                                           const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const {
    t_AppReponse* reponse =
        TrouverReponse(p_FormVorlaqData, p_QuestionVorlaqData, p_code, p_AppForm, p_AppForm2);
    if (reponse == nullptr) return 0.0f;

    std::string text = reponse->f_value;
    for (char& c : text)
        if (c == ',') c = '.';  // the app may send a comma decimal; "." is the system's separator
    // A blank answer is not an answer: nothing read, nothing taken.
    if (tv::TrimBlanks(text).empty()) {
        // Any nonzero code marks failure; the answer stays unmarked, so it still shows among the
        // unused responses.
        p_code = static_cast<int>(text.size()) + 1;
        return 0.0f;
    }
    double value = 0.0;
    p_code = tv::ScanReal(text, value);
    if (p_code != 0) return 0.0f;

    // The question is non-null here, since TrouverReponse returns only responses that have one.
    const std::string unit = reponse->AppQuestion()->f_vorlaqDataUnite;
    // "mm" matches in any case, while the degree sign and "%" match only byte for byte. For
    // example, 1250 mm gives 1.25, 90° gives about 1.5708 and 35% gives 0.35; any other unit is
    // taken as is.
    if (tv::SameTextIgnoringCase(unit, "mm"))
        value /= 1000.0;
    else if (unit == "\xC2\xB0")  // degree sign
        value *= std::numbers::pi / 180.0;
    else if (unit == "%")
        value /= 100.0;
    const auto single = static_cast<float>(value);
    if (!std::isfinite(single)) {  // beyond what a measurement can hold: not read
        p_code = static_cast<int>(text.size()) + 1;
        return 0.0f;
    }
    reponse->f_UsedInVorlaq = true;
    return single;
}

std::string t_AppReponseList::FindReponseUnit(std::string_view p_FormVorlaqData,
                                              std::string_view p_QuestionVorlaqData, int& p_code,
                                              const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const {
    const t_AppReponse* reponse =
        TrouverReponse(p_FormVorlaqData, p_QuestionVorlaqData, p_code, p_AppForm, p_AppForm2);
    if (reponse == nullptr) return {};
    return reponse->AppQuestion()->f_vorlaqDataUnite;
}

void t_AppReponseList::FillWithReponseAsFloat(std::string_view p_FormVorlaqData,
                                              std::string_view p_QuestionVorlaqData, int& p_code,
                                              const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                              float& p_var) const {
    const float value =
        FindReponseAsFloat(p_FormVorlaqData, p_QuestionVorlaqData, p_code, p_AppForm, p_AppForm2);
    // On any failure, including an answer not found, p_var keeps its value.
    if (p_code == 0) p_var = value;
}

void t_AppReponseList::FillWithReponseAsInt(std::string_view p_FormVorlaqData,
                                            std::string_view p_QuestionVorlaqData, int& p_code,
                                            const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                            std::int32_t& p_var) const {
    const float value =
        FindReponseAsFloat(p_FormVorlaqData, p_QuestionVorlaqData, p_code, p_AppForm, p_AppForm2);
    if (p_code != 0) return;
    // For example, 2.5 rounds to 2 and 3.5 to 4.
    const double rounded = std::nearbyint(static_cast<double>(value));  // default rounding: halves to even
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        p_code = -1;  // no integer can hold it: the variable keeps its value
        return;
    }
    p_var = static_cast<std::int32_t>(rounded);
}

// Appends "question: value" for each answer of p_AppForm that was never marked used and has a
// question, in list order, without clearing the output list first. A null p_AppForm selects
// answers that have no form.
void t_AppReponseList::FillListReponsesNotUsedInVorlaq(
    std::vector<std::string>& p_stringListReponsesOrphelines, const t_AppForm* p_AppForm) const {
    for (const auto& reponse : *this) {
        if (reponse->f_UsedInVorlaq || reponse->AppForm() != p_AppForm) continue;
        const t_AppQuestion* question = reponse->AppQuestion();
        if (question == nullptr) continue;
        p_stringListReponsesOrphelines.push_back(question->f_questionName + ": " + reponse->f_value);
    }
}
