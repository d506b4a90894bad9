/*
 * Checks the app project model: forms that hold questions, and an answer list whose answers point
 * at a form and a question. The fixture builds a mainsail form and a genoa form with question
 * codes and units as the app sends them. Answer links each new answer to its form and to that
 * form's question of the given id. The cases cover reading answers as text, floats and rounded
 * integers in system units, lookup by code scoped by form code or form, marking answers taken and
 * listing the others, deep copies that relink references, clearing references when a form is
 * removed, and list search and replace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orders/app_projects.h"

namespace {

// A project with a mainsail form and a genoa form, each with questions in
// the units the app sends, and one answer per question.
class AppProjectTest : public ::testing::Test {
protected:
    // Question 21 repeats the code Mainsail_P in the genoa form, so lookups must use the form to
    // tell the two apart; Genoa_LP's unit is upper case to show that unit matching ignores case.
    void SetUp() override {
        mainsail = AddForm(1, "Mainsail");
        genoa = AddForm(2, "Genoa");
        AddQuestion(*mainsail, 10, "Mainsail_P", "mm");
        AddQuestion(*mainsail, 11, "Mainsail_Twist", "\xC2\xB0");
        AddQuestion(*mainsail, 12, "Mainsail_Batten", "%");
        AddQuestion(*mainsail, 13, "Mainsail_Reefs", "");
        AddQuestion(*genoa, 20, "Genoa_LP", "MM");
        AddQuestion(*genoa, 21, "Mainsail_P", "mm");  // the same code in another form
    }

    // The list takes ownership and the raw pointer handed back stays valid only while the form
    // remains in the list.
    t_AppForm* AddForm(int id, const char* code) {
        auto form = std::make_unique<t_AppForm>();
        form->f_formId = id;
        form->f_VorlaqData = code;
        t_AppForm* raw = form.get();
        project.f_AppFormList.ajouterForm(std::move(form));
        return raw;
    }
    t_AppQuestion* AddQuestion(t_AppForm& form, int id, const char* code, const char* unit) {
        auto question = std::make_unique<t_AppQuestion>();
        question->f_questionId = id;
        question->f_questionName = std::string("Q") + std::to_string(id);
        question->f_vorlaqDataSansUnite = code;
        question->f_vorlaqDataUnite = unit;
        t_AppQuestion* raw = question.get();
        form.f_listeQuestions.ajouterQuestion(std::move(question));
        return raw;
    }
    // The answer is linked to the form and to the question of that id in the form, then handed to
    // the project's answer list.
    t_AppReponse* Answer(t_AppForm* form, int questionId, const char* value) {
        auto answer = std::make_unique<t_AppReponse>();
        answer->f_value = value;
        answer->SetAppForm(form);
        answer->SetAppQuestion(form->f_listeQuestions.FindQuestionByQuestionId(questionId));
        t_AppReponse* raw = answer.get();
        project.f_AppReponseList.ajouterReponse(std::move(answer));
        return raw;
    }

    t_AppProject project;
    t_AppForm* mainsail = nullptr;
    t_AppForm* genoa = nullptr;
};

TEST_F(AppProjectTest, AnswersReadAsNumbersInSystemUnits) {
    struct Case {
        int question;
        const char* code;
        const char* value;
        float expected;
        bool read;
    };
    // Units scale to system units: mm divides by 1000 (1250 gives 1.25) and % by 100, with a comma
    // accepted as decimal separator (2,5 gives 0.025). Question 11's unit turns degrees into
    // radians (90 gives about 1.5708), an empty unit leaves the value, and exponents are accepted.
    // Text that is not wholly a finite number is refused, including a trailing unit, nan and empty
    // or blank text.
    const Case cases[] = {
        {10, "Mainsail_P", "1250", 1.25f, true},
        {12, "Mainsail_Batten", "2,5", 0.025f, true},
        {11, "Mainsail_Twist", "90", 1.5707964f, true},
        {13, "Mainsail_Reefs", "2", 2.0f, true},
        {10, "Mainsail_P", "-1.5e3", -1.5f, true},
        {10, "Mainsail_P", "abc", 0.0f, false},
        {10, "Mainsail_P", "12 m", 0.0f, false},
        {10, "Mainsail_P", "nan", 0.0f, false},
        {10, "Mainsail_P", "", 0.0f, false},
        {10, "Mainsail_P", "   ", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Emptying the list each round keeps an earlier answer from being found first.
        project.f_AppReponseList.vider();
        t_AppReponse* answer = Answer(mainsail, c.question, c.value);
        // The code starts at 99, so a call that left it untouched fails the check; 0 means the
        // answer was read.
        int code = 99;
        const float value =
            project.f_AppReponseList.FindReponseAsFloat("Mainsail", c.code, code, nullptr, nullptr);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(code == 0, c.read) << code;
        // An answer is marked used only when its text is read as a number.
        EXPECT_EQ(answer->f_UsedInVorlaq, c.read) << "only an answer read is taken";

        float var = 7.0f;
        // On a refused answer FillWithReponseAsFloat leaves the variable at its prior 7.
        project.f_AppReponseList.FillWithReponseAsFloat("Mainsail", c.code, code, nullptr, nullptr, var);
        EXPECT_FLOAT_EQ(var, c.read ? c.expected : 7.0f);
    }
}

TEST_F(AppProjectTest, IntegerAnswersRoundHalvesToEven) {
    // Halves round to the even integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 1e12 does not
    // fit an int32 and leaves the variable at 7.
    const std::pair<const char*, int> cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.6", 3}, {"1e12", 7}};
    for (const auto& [text, expected] : cases) {
        project.f_AppReponseList.vider();
        Answer(mainsail, 13, text);
        int code = 0;
        std::int32_t var = 7;
        project.f_AppReponseList.FillWithReponseAsInt("Mainsail", "Mainsail_Reefs", code, nullptr, nullptr,
                                                      var);
        EXPECT_EQ(var, expected) << text;
    }
    std::int32_t var = 7;
    int code = 0;
    // No question has the code Mainsail_Clew, so the lookup reports -1.
    project.f_AppReponseList.FillWithReponseAsInt("Mainsail", "Mainsail_Clew", code, nullptr, nullptr, var);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(var, 7) << "an unanswered question leaves the variable";
}

TEST_F(AppProjectTest, LookupComparesCodesIgnoringCaseAndHonoursTheForms) {
    // The genoa answer goes in first, so list order decides the unscoped lookup below.
    Answer(genoa, 21, "100");     // genoa form, code Mainsail_P
    Answer(mainsail, 10, "200");  // mainsail form, same code
    auto& answers = project.f_AppReponseList;
    int code = 0;

    EXPECT_EQ(answers.FindReponseAsText("", "mainsail_p", code, nullptr, nullptr), "100")
        << "without a form code or form, the first matching answer wins";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answers.FindReponseAsText("MAINSAIL", "Mainsail_P", code, nullptr, nullptr), "200");
    EXPECT_EQ(answers.FindReponseAsText("", "Mainsail_P", code, mainsail, nullptr), "200");
    // Genoa_LP has no answer yet, so the text is empty and the code is -1.
    EXPECT_EQ(answers.FindReponseAsText("Genoa", "Genoa_LP", code, nullptr, nullptr), "");
    EXPECT_EQ(code, -1);

    // The second form is searched only when the first pass finds nothing.
    auto boat = std::make_unique<t_AppForm>();
    boat->f_VorlaqData = "Boat";
    // The boat form owns no answers, so Mainsail_P comes from the genoa form.
    EXPECT_EQ(answers.FindReponseAsText("", "Mainsail_P", code, boat.get(), genoa), "100");
    EXPECT_EQ(code, 0);
    // Here the mainsail form matches first, so genoa's 100 is never reached.
    EXPECT_EQ(answers.FindReponseAsText("", "Mainsail_P", code, mainsail, genoa), "200");

    // A unit in upper case converts the same.
    Answer(genoa, 20, "4500");
    EXPECT_FLOAT_EQ(answers.FindReponseAsFloat("Genoa", "Genoa_LP", code, nullptr, nullptr), 4.5f);
}

TEST_F(AppProjectTest, AnswersNotTakenAreListedPerForm) {
    Answer(mainsail, 10, "1250");
    Answer(mainsail, 12, "3");
    Answer(genoa, 20, "4500");
    auto orphan = std::make_unique<t_AppReponse>();  // no form, no question
    orphan->f_value = "x";
    project.f_AppReponseList.ajouterReponse(std::move(orphan));
    int code = 0;
    // Only the mainsail answer to question 10 is read, so only it is marked taken.
    project.f_AppReponseList.FindReponseAsFloat("Mainsail", "Mainsail_P", code, nullptr, nullptr);

    std::vector<std::string> lines;
    // Listing is filtered by form, which leaves out the genoa answer; each line is the question
    // name, a colon and the value.
    project.f_AppReponseList.FillListReponsesNotUsedInVorlaq(lines, mainsail);
    EXPECT_EQ(lines, std::vector<std::string>{"Q12: 3"});
    lines.clear();
    // With a null form nothing is listed, although question 12's answer and the genoa answer are
    // still untaken.
    project.f_AppReponseList.FillListReponsesNotUsedInVorlaq(lines, nullptr);
    EXPECT_TRUE(lines.empty()) << "an answer without a question has no text to list";
}

TEST_F(AppProjectTest, DeepCopyLinksAnswersIntoTheCopiedForms) {
    t_AppReponse* original = Answer(mainsail, 12, "3");
    original->f_UsedInVorlaq = true;
    Answer(genoa, 20, "4500");
    auto stray = std::make_unique<t_AppReponse>();  // question of another form than its own
    stray->SetAppForm(genoa);
    stray->SetAppQuestion(mainsail->f_listeQuestions.FindQuestionByQuestionId(11));
    project.f_AppReponseList.ajouterReponse(std::move(stray));
    project.f_projectName = "Regatta";

    t_AppProject copy;
    // The deep copy relinks answers to the copy's forms and questions at the same positions;
    // question 12 is index 2 of form 0.
    copy.TransfererFrom(project);
    EXPECT_EQ(copy.f_projectName, "Regatta");
    ASSERT_EQ(copy.f_AppReponseList.Count(), 3);
    const t_AppReponse* first = copy.f_AppReponseList.GetReponse(0);
    EXPECT_EQ(first->AppForm(), copy.f_AppFormList.GetForm(0));
    EXPECT_EQ(first->AppQuestion(), copy.f_AppFormList.GetForm(0)->f_listeQuestions.GetQuestion(2));
    // The used flag travels with the copied answer.
    EXPECT_TRUE(first->f_UsedInVorlaq);
    EXPECT_EQ(copy.f_AppReponseList.GetReponse(1)->AppForm(), copy.f_AppFormList.GetForm(1));
    const t_AppReponse* third = copy.f_AppReponseList.GetReponse(2);
    EXPECT_EQ(third->AppForm(), copy.f_AppFormList.GetForm(1));
    EXPECT_EQ(third->AppQuestion(), copy.f_AppFormList.GetForm(0)->f_listeQuestions.GetQuestion(1))
        << "a question missing from its form is found in any form";

    // The copy lives on its own.
    project.Reset();
    int code = 0;
    // The copy's own answers still give 4.5 for Genoa_LP after the source is reset.
    EXPECT_FLOAT_EQ(copy.f_AppReponseList.FindReponseAsFloat("Genoa", "Genoa_LP", code, nullptr, nullptr),
                    4.5f);
}

TEST_F(AppProjectTest, RemovingAFormNeverLeavesAnAnswerDangling) {
    t_AppReponse* answer = Answer(genoa, 20, "4500");
    t_AppReponse copyWithoutForms;
    // With no form list the form and question pointers are copied as they are, so this copy still
    // points into the project.
    copyWithoutForms.TransfererFrom(*answer, nullptr);
    EXPECT_EQ(copyWithoutForms.AppForm(), genoa) << "without a form list the references are copied";

    // Index 1 is the genoa form; removing it clears the form and question both in the listed
    // answer and in the copy held outside the list.
    project.f_AppFormList.supprimerForm(1);
    EXPECT_EQ(answer->AppForm(), nullptr);
    EXPECT_EQ(answer->AppQuestion(), nullptr);
    EXPECT_EQ(copyWithoutForms.AppForm(), nullptr);
    int code = 0;
    // With its references cleared the answer no longer matches, so the lookup reports -1.
    EXPECT_EQ(project.f_AppReponseList.FindReponseAsText("Genoa", "Genoa_LP", code, nullptr, nullptr), "");
    EXPECT_EQ(code, -1);
}

TEST_F(AppProjectTest, ListsSearchAndReplace) {
    EXPECT_EQ(project.f_AppFormList.FindFormByFormId(2), genoa);
    EXPECT_EQ(project.f_AppFormList.FindFormByFormId(3), nullptr);
    genoa->f_projectFormId = 77;
    // Forms are also found by f_projectFormId, a key separate from f_formId.
    EXPECT_EQ(project.f_AppFormList.FindFormByProjectFormId(77), genoa);
    // The question search spans all forms, so id 21 is found in the genoa form.
    EXPECT_EQ(project.f_AppFormList.FindQuestionByQuestionId(21)->f_vorlaqDataSansUnite, "Mainsail_P");
    EXPECT_EQ(project.f_AppFormList.FindQuestionByQuestionId(99), nullptr);
    // Indexes outside 0 to Count - 1 give null.
    EXPECT_EQ(project.f_AppFormList.GetForm(2), nullptr);
    EXPECT_EQ(project.f_AppFormList.GetForm(-1), nullptr);

    t_AppReponse* answer = Answer(mainsail, 10, "1");
    // GetReponseQuestion returns the answer in the given list that is linked to this question; an
    // unanswered question or a null list gives null.
    EXPECT_EQ(mainsail->f_listeQuestions.GetQuestion(0)->GetReponseQuestion(&project.f_AppReponseList),
              answer);
    EXPECT_EQ(mainsail->f_listeQuestions.GetQuestion(1)->GetReponseQuestion(&project.f_AppReponseList),
              nullptr);
    EXPECT_EQ(mainsail->f_listeQuestions.GetQuestion(0)->GetReponseQuestion(nullptr), nullptr);

    t_AppFormList list;
    for (int i = 0; i < 3; ++i) list.ajouterForm(std::make_unique<t_AppForm>());
    auto extra = std::make_unique<t_AppForm>();
    t_AppForm* raw = extra.get();
    // On a three-form list index 10 appends, and null comes back because nothing was replaced.
    EXPECT_EQ(list.SetForm(10, std::move(extra)), nullptr);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetForm(3), raw) << "an index outside the list appends";
    auto replaced = list.SetForm(0, std::make_unique<t_AppForm>());
    EXPECT_NE(replaced, nullptr) << "the item replaced is handed back, not freed";
    // Removing at an index past the end leaves the list unchanged.
    list.supprimerForm(7);
    EXPECT_EQ(list.Count(), 4);
    list.supprimerForm(0);
    EXPECT_EQ(list.Count(), 3);
}

}  // namespace
