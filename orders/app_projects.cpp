/*
 * Resets and deep-copies a project and everything it owns: forms own an icon and questions, and
 * questions and answers own media lists. Each TransfererFrom does nothing when given itself,
 * copies the plain fields, and rebuilds owned lists item by item, so the copy shares no owned
 * object with its source. Answers are the one exception: they only refer to a form and a question.
 * When copied against a form list, they are linked again by identifier to the forms of that list.
 * For this reason a project copies its forms before its answers.
 */
#include "orders/app_projects.h"

// ---- Media

void t_AppMedia::Reset() {
    f_mediaId = -1;
    f_mediaName.clear();
    f_path.clear();
    f_mediaType.clear();
    f_thumbnail.clear();
    f_MediaMemoryStream.reset();
    f_LocalFilename.clear();
    f_LocalThumbnail.clear();
}

void t_AppMedia::TransfererFrom(const t_AppMedia& p_source) {
    if (&p_source == this) return;
    f_mediaId = p_source.f_mediaId;
    f_mediaName = p_source.f_mediaName;
    f_path = p_source.f_path;
    f_mediaType = p_source.f_mediaType;
    f_thumbnail = p_source.f_thumbnail;
    f_LocalFilename = p_source.f_LocalFilename;
    f_LocalThumbnail = p_source.f_LocalThumbnail;
    // The content goes into a new memory stream built from the source's bytes, so each media ends
    // up with its own stream object. A source without content leaves this media without content
    // too.
    if (p_source.f_MediaMemoryStream)
        f_MediaMemoryStream = std::make_unique<tv::MemoryStream>(p_source.f_MediaMemoryStream->Bytes());
    else
        f_MediaMemoryStream.reset();
}

void t_AppMediaList::TransfererFrom(const t_AppMediaList& p_source) {
    if (&p_source == this) return;
    // The existing items are freed first, so after the copy the list holds exactly the source's
    // items, in the same order.
    vider();
    for (const auto& media : p_source) {
        auto copy = std::make_unique<t_AppMedia>();
        copy->TransfererFrom(*media);
        Add(std::move(copy));
    }
}

// ---- Questions

void t_AppQuestion::Reset() {
    f_questionId = -1;
    f_questionName.clear();
    f_description.clear();
    f_listeMedias.vider();
    f_questionType.clear();
    f_vorlaqData.clear();
    f_vorlaqDataSansUnite.clear();
    f_vorlaqDataUnite.clear();
}

void t_AppQuestion::TransfererFrom(const t_AppQuestion& p_source) {
    if (&p_source == this) return;
    f_questionId = p_source.f_questionId;
    f_questionName = p_source.f_questionName;
    f_description = p_source.f_description;
    // The media list is deep-copied through t_AppMediaList::TransfererFrom, which empties this
    // question's list first.
    f_listeMedias.TransfererFrom(p_source.f_listeMedias);
    f_questionType = p_source.f_questionType;
    f_vorlaqData = p_source.f_vorlaqData;
    f_vorlaqDataSansUnite = p_source.f_vorlaqDataSansUnite;
    f_vorlaqDataUnite = p_source.f_vorlaqDataUnite;
}

// Matching is by object identity. An answer linked to a copy of this question, even one with the
// same f_questionId, does not match.
t_AppReponse* t_AppQuestion::GetReponseQuestion(const t_AppReponseList* p_appReponseList) const {
    if (p_appReponseList == nullptr) return nullptr;
    for (const auto& answer : *p_appReponseList)
        if (answer->AppQuestion() == this) return answer.get();
    return nullptr;
}

void t_AppQuestionList::TransfererFrom(const t_AppQuestionList& p_source) {
    if (&p_source == this) return;
    vider();
    for (const auto& question : p_source) {
        auto copy = std::make_unique<t_AppQuestion>();
        copy->TransfererFrom(*question);
        Add(std::move(copy));
    }
}

// This is a linear search, so the first question in list order wins when identifiers repeat.
// Searching for -1 finds a question still at its reset identifier.
t_AppQuestion* t_AppQuestionList::FindQuestionByQuestionId(std::int32_t p_questionId) const {
    for (const auto& question : *this)
        if (question->f_questionId == p_questionId) return question.get();
    return nullptr;
}

// ---- Forms

void t_AppForm::Reset() {
    f_formId = -1;
    f_sailmakerFormId = -1;
    f_projectFormId = -1;
    f_formName.clear();
    f_description.clear();
    f_icon.Reset();
    f_listeQuestions.vider();
    f_VorlaqData.clear();
}

void t_AppForm::TransfererFrom(const t_AppForm& p_source) {
    if (&p_source == this) return;
    f_formId = p_source.f_formId;
    f_sailmakerFormId = p_source.f_sailmakerFormId;
    f_projectFormId = p_source.f_projectFormId;
    f_formName = p_source.f_formName;
    f_description = p_source.f_description;
    // The icon is an embedded media and is copied in place, content included.
    f_icon.TransfererFrom(p_source.f_icon);
    f_listeQuestions.TransfererFrom(p_source.f_listeQuestions);
    f_VorlaqData = p_source.f_VorlaqData;
}

void t_AppFormList::TransfererFrom(const t_AppFormList& p_source) {
    if (&p_source == this) return;
    vider();
    for (const auto& form : p_source) {
        auto copy = std::make_unique<t_AppForm>();
        copy->TransfererFrom(*form);
        Add(std::move(copy));
    }
}

// Returns the first form in list order with that f_formId.
t_AppForm* t_AppFormList::FindFormByFormId(std::int32_t p_formId) const {
    for (const auto& form : *this)
        if (form->f_formId == p_formId) return form.get();
    return nullptr;
}

t_AppForm* t_AppFormList::FindFormByProjectFormId(std::int32_t p_projectFormId) const {
    for (const auto& form : *this)
        if (form->f_projectFormId == p_projectFormId) return form.get();
    return nullptr;
}

// Forms are searched in order, then questions in order within each form. An identifier reused in
// two forms therefore resolves to the earlier form's question.
t_AppQuestion* t_AppFormList::FindQuestionByQuestionId(std::int32_t p_questionId) const {
    for (const auto& form : *this)
        if (t_AppQuestion* question = form->f_listeQuestions.FindQuestionByQuestionId(p_questionId))
            return question;
    return nullptr;
}

// ---- Answers

void t_AppReponse::Reset() {
    f_reponseId = -1;
    f_value.clear();
    f_comments.clear();
    f_listeMedias.vider();
    // The form and question references are cleared along with the rest.
    f_appForm = nullptr;
    f_appQuestion = nullptr;
    f_UsedInVorlaq = false;
}

void t_AppReponse::TransfererFrom(const t_AppReponse& p_source, const t_AppFormList* p_formList) {
    if (&p_source == this) return;
    f_reponseId = p_source.f_reponseId;
    f_value = p_source.f_value;
    f_comments = p_source.f_comments;
    f_listeMedias.TransfererFrom(p_source.f_listeMedias);
    f_UsedInVorlaq = p_source.f_UsedInVorlaq;
    // Without a form list, the copy points at the very objects the source points at, which may
    // belong to another project.
    if (p_formList == nullptr) {
        f_appForm = p_source.AppForm();
        f_appQuestion = p_source.AppQuestion();
        return;
    }
    t_AppForm* form = nullptr;
    // Example: a source answer on form 4, question 12. Form 4 is looked up in p_formList, then
    // question 12 inside it. If question 12 is missing there, or form 4 is missing, the first
    // question 12 of any form is used. A source without a question leaves the copy's question null
    // even when its form was found.
    if (const t_AppForm* sourceForm = p_source.AppForm())
        form = p_formList->FindFormByFormId(sourceForm->f_formId);
    t_AppQuestion* question = nullptr;
    if (const t_AppQuestion* sourceQuestion = p_source.AppQuestion()) {
        if (form != nullptr)
            question = form->f_listeQuestions.FindQuestionByQuestionId(sourceQuestion->f_questionId);
        if (question == nullptr)
            question = p_formList->FindQuestionByQuestionId(sourceQuestion->f_questionId);
    }
    f_appForm = form;
    f_appQuestion = question;
}

void t_AppReponseList::TransfererFrom(const t_AppReponseList& p_source, const t_AppFormList* p_formList) {
    if (&p_source == this) return;
    vider();
    for (const auto& answer : p_source) {
        auto copy = std::make_unique<t_AppReponse>();
        copy->TransfererFrom(*answer, p_formList);
        Add(std::move(copy));
    }
}

// ---- Project

void t_AppProject::Reset() {
    f_projectId = -1;
    f_projectName.clear();
    f_boatName.clear();
    f_boatType.clear();
    f_creationDate.clear();
    f_updatedDate.clear();
    f_VorlaqData.clear();
    // Answers first: they refer to the forms.
    f_AppReponseList.vider();
    f_AppFormList.vider();
}

void t_AppProject::TransfererFrom(const t_AppProject& p_source) {
    if (&p_source == this) return;
    f_projectId = p_source.f_projectId;
    f_projectName = p_source.f_projectName;
    f_boatName = p_source.f_boatName;
    f_boatType = p_source.f_boatType;
    f_creationDate = p_source.f_creationDate;
    f_updatedDate = p_source.f_updatedDate;
    f_VorlaqData = p_source.f_VorlaqData;
    // &f_AppFormList is the freshly copied list, so the copied answers point into this project's
    // forms rather than the source's.
    f_AppFormList.TransfererFrom(p_source.f_AppFormList);
    f_AppReponseList.TransfererFrom(p_source.f_AppReponseList, &f_AppFormList);
}
