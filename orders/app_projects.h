#pragma once
// A measurement app's project held in memory: forms (one per sail, or for the
// boat) with their questions, the answers given, and photographs and other
// media. Forms and questions carry codes of the order service (VorlaqData) by
// which a measurement sheet finds the answer to a given question of a given
// form and reads it as a number in metres or radians.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream.h"
#include "foundation/value_types.h"
#include "orders/watched_ref.h"

class t_AppMedia;
class t_AppForm;
class t_AppQuestion;
class t_AppReponse;
class t_AppFormList;

namespace tv {

// The list shape shared by the four owning lists of a project.
template <class T>
class AppOwningList {
public:
    AppOwningList() = default;
    AppOwningList(const AppOwningList&) = delete;
    AppOwningList& operator=(const AppOwningList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // The item, or null outside 0 .. Count - 1.
    T* Get(int p_index) const {
        return p_index >= 0 && p_index < Count() ? items_[static_cast<std::size_t>(p_index)].get() : nullptr;
    }
    // Replaces the item and hands the one replaced back to the caller; an
    // index outside the list appends (nothing is handed back).
    std::unique_ptr<T> Set(int p_index, std::unique_ptr<T> p_item) {
        if (p_index < 0 || p_index >= Count()) {
            items_.push_back(std::move(p_item));
            return nullptr;
        }
        std::swap(items_[static_cast<std::size_t>(p_index)], p_item);
        return p_item;
    }
    int Add(std::unique_ptr<T> p_item) {
        items_.push_back(std::move(p_item));
        return Count() - 1;
    }
    // Frees and removes the item; an index out of range is ignored.
    void Remove(int p_index) {
        if (p_index >= 0 && p_index < Count()) items_.erase(items_.begin() + p_index);
    }
    // Frees every item, first to last.
    void vider() {
        for (auto& item : items_) item.reset();
        items_.clear();
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace tv

// A photograph or other file attached to a form, a question or an answer.
class t_AppMedia {
public:
    t_AppMedia() { Reset(); }
    void Reset();
    void TransfererFrom(const t_AppMedia& p_source);

    // The media record; read and written only for tags strictly later than
    // 25/06/2017, otherwise reading leaves the media reset and writing writes
    // nothing. p_reelType is not used. Texts longer than 255 bytes raise
    // EShortStringConvertError before anything is written; a record that
    // cannot be read whole raises EReadError and leaves the media reset.
    void LireFromStream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
    void WriteToStream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

    std::int32_t f_mediaId = -1;
    std::string f_mediaName, f_path, f_mediaType, f_thumbnail;
    std::unique_ptr<tv::MemoryStream> f_MediaMemoryStream;  // null when the media has no content
    std::string f_LocalFilename, f_LocalThumbnail;
};

class t_AppMediaList : public tv::AppOwningList<t_AppMedia> {
public:
    t_AppMedia* GetMedia(int p_index) const { return Get(p_index); }
    std::unique_ptr<t_AppMedia> SetMedia(int p_index, std::unique_ptr<t_AppMedia> p_media) {
        return Set(p_index, std::move(p_media));
    }
    int ajouterMedia(std::unique_ptr<t_AppMedia> p_media) { return Add(std::move(p_media)); }
    void supprimerMedia(int p_index) { Remove(p_index); }
    void TransfererFrom(const t_AppMediaList& p_source);
};

class t_AppQuestion {
public:
    t_AppQuestion() { Reset(); }
    void Reset();
    void TransfererFrom(const t_AppQuestion& p_source);
    // The first answer of the list whose question is this one; null for a
    // null list or when none.
    t_AppReponse* GetReponseQuestion(const class t_AppReponseList* p_appReponseList) const;

    std::int32_t f_questionId = -1;
    std::string f_questionName, f_description;
    t_AppMediaList f_listeMedias;
    std::string f_questionType;
    std::string f_vorlaqData;           // the question's code with its unit
    std::string f_vorlaqDataSansUnite;  // the code without the unit ("Mainsail_P"), the lookup key
    std::string f_vorlaqDataUnite;      // "mm", "°", "%" or another unit
    tv::Lifetime f_lifetime;
};

class t_AppQuestionList : public tv::AppOwningList<t_AppQuestion> {
public:
    t_AppQuestion* GetQuestion(int p_index) const { return Get(p_index); }
    std::unique_ptr<t_AppQuestion> SetQuestion(int p_index, std::unique_ptr<t_AppQuestion> p_question) {
        return Set(p_index, std::move(p_question));
    }
    int ajouterQuestion(std::unique_ptr<t_AppQuestion> p_question) { return Add(std::move(p_question)); }
    void supprimerQuestion(int p_index) { Remove(p_index); }
    void TransfererFrom(const t_AppQuestionList& p_source);
    t_AppQuestion* FindQuestionByQuestionId(std::int32_t p_questionId) const;
};

class t_AppForm {
public:
    t_AppForm() { Reset(); }
    void Reset();
    void TransfererFrom(const t_AppForm& p_source);

    std::int32_t f_formId = -1, f_sailmakerFormId = -1, f_projectFormId = -1;
    std::string f_formName, f_description;
    t_AppMedia f_icon;
    t_AppQuestionList f_listeQuestions;
    std::string f_VorlaqData;  // the form's code ("Mainsail", "Genoa", "Boat" ...)
    tv::Lifetime f_lifetime;
};

class t_AppFormList : public tv::AppOwningList<t_AppForm> {
public:
    t_AppForm* GetForm(int p_index) const { return Get(p_index); }
    std::unique_ptr<t_AppForm> SetForm(int p_index, std::unique_ptr<t_AppForm> p_form) {
        return Set(p_index, std::move(p_form));
    }
    int ajouterForm(std::unique_ptr<t_AppForm> p_form) { return Add(std::move(p_form)); }
    void supprimerForm(int p_index) { Remove(p_index); }
    void TransfererFrom(const t_AppFormList& p_source);
    t_AppForm* FindFormByFormId(std::int32_t p_formId) const;
    t_AppForm* FindFormByProjectFormId(std::int32_t p_projectFormId) const;
    // The first question with that identifier, form by form.
    t_AppQuestion* FindQuestionByQuestionId(std::int32_t p_questionId) const;
};

class t_AppReponse {
public:
    t_AppReponse() { Reset(); }
    void Reset();
    // Deep copy. With a form list the copy is linked to the form of that list
    // with the same f_formId and to the question with the same f_questionId in
    // that form (else the first such question of any form); without one the
    // references are copied as they are.
    void TransfererFrom(const t_AppReponse& p_source, const t_AppFormList* p_formList);

    // The form and question the answer belongs to; null when unset or removed since.
    t_AppForm* AppForm() const { return f_appForm.get(); }
    t_AppQuestion* AppQuestion() const { return f_appQuestion.get(); }
    void SetAppForm(t_AppForm* p_form) { f_appForm = p_form; }
    void SetAppQuestion(t_AppQuestion* p_question) { f_appQuestion = p_question; }

    std::int32_t f_reponseId = -1;
    std::string f_value, f_comments;  // the answer as typed
    t_AppMediaList f_listeMedias;
    bool f_UsedInVorlaq = false;  // a sheet has taken this answer

private:
    tv::WatchedRef<t_AppForm> f_appForm;
    tv::WatchedRef<t_AppQuestion> f_appQuestion;
};

class t_AppReponseList : public tv::AppOwningList<t_AppReponse> {
public:
    t_AppReponse* GetReponse(int p_index) const { return Get(p_index); }
    std::unique_ptr<t_AppReponse> SetReponse(int p_index, std::unique_ptr<t_AppReponse> p_answer) {
        return Set(p_index, std::move(p_answer));
    }
    int ajouterReponse(std::unique_ptr<t_AppReponse> p_answer) { return Add(std::move(p_answer)); }
    void supprimerReponse(int p_index) { Remove(p_index); }
    // Copies of the source's answers, linked into p_formList (see t_AppReponse::TransfererFrom).
    void TransfererFrom(const t_AppReponseList& p_source, const t_AppFormList* p_formList);

    // Answer lookups by form code and question code (without unit), both
    // compared ignoring case. p_AppForm, when given, restricts the first pass
    // to that form; p_AppForm2, when given, is searched alone in a second pass.
    // p_code: 0 found (and read), -1 not found, or for numbers the 1-based
    // position of the first character that is not part of the number. An
    // answer found and read is flagged f_UsedInVorlaq.
    std::string FindReponseAsText(std::string_view p_FormVorlaqData, std::string_view p_QuestionVorlaqData,
                                  int& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const;
    // The answer as a number in system units: "mm" / 1000, "°" x pi/180,
    // "%" / 100 (the unit of the question, ignoring case); 0 when not read.
    float FindReponseAsFloat(std::string_view p_FormVorlaqData, std::string_view p_QuestionVorlaqData,
                             int& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const;
    // The unit of the found answer's question ("mm", "\xC2\xB0" ...); p_code 0
    // when found, -1 when not. The answer is not flagged as taken.
    std::string FindReponseUnit(std::string_view p_FormVorlaqData, std::string_view p_QuestionVorlaqData,
                                int& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const;
    // The value only when read (p_code 0); otherwise p_var keeps its value.
    void FillWithReponseAsFloat(std::string_view p_FormVorlaqData, std::string_view p_QuestionVorlaqData,
                                int& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                float& p_var) const;
    // Rounded to the nearest integer, halves to even.
    void FillWithReponseAsInt(std::string_view p_FormVorlaqData, std::string_view p_QuestionVorlaqData,
                              int& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                              std::int32_t& p_var) const;
    // Appends "question name: value" for every answer of that form (null:
    // answers without a form) that no sheet has taken; answers without a
    // question are skipped.
    void FillListReponsesNotUsedInVorlaq(std::vector<std::string>& p_stringListReponsesOrphelines,
                                         const t_AppForm* p_AppForm) const;

private:
    t_AppReponse* TrouverReponse(std::string_view p_FormVorlaqData, std::string_view p_QuestionVorlaqData,
                                 int& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) const;
};

class t_AppProject {
public:
    t_AppProject() { Reset(); }
    void Reset();
    // Deep copy; the copied answers point into the copied forms and questions.
    void TransfererFrom(const t_AppProject& p_source);

    std::int32_t f_projectId = -1;
    std::string f_projectName, f_boatName, f_boatType, f_creationDate, f_updatedDate, f_VorlaqData;
    t_AppFormList f_AppFormList;
    t_AppReponseList f_AppReponseList;
};
