#pragma once
// Helpers shared by the measurement-sheet tests: the user messages shown
// while a test runs, the five leading sail-sheet values set to non-defaults,
// and the XML text of a sheet as written, and as written again after
// reading it back into a new sheet of the same class.

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/user_message.h"
#include "orders/app_projects.h"
#include "orders/sail_sheet.h"
#include "orders/sheet_xml.h"

namespace tv::test {

// Records the user messages shown while it lives.
struct RecordedMessages {
    RecordedMessages() {
        tv::SetUserMessageHook([this](const std::string& m) { texts.push_back(m); });
    }
    ~RecordedMessages() { tv::SetUserMessageHook(nullptr); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;
    std::vector<std::string> texts;
};

// A sail measurement of a measured sail, estimated, with a comment and an id.
inline void SetSailSheetHeader(tv::SailSheet& s, std::string comment, std::string ident) {
    s.f_ISBOATMEASUREMENT = 0;
    s.f_ISMEASUREDSAIL = 1;
    s.f_COMMENT = std::move(comment);
    s.f_ModeIJPE = 1;
    s.f_identificateur = std::move(ident);
}

// Sets the fields to first, first + step, first + 2 step ...
inline void SetRising(std::initializer_list<float*> fields, float first, float step) {
    float v = first;
    for (float* f : fields) {
        *f = v;
        v += step;
    }
}

inline std::string DocumentText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// The sheet's node as written, as an XML text.
inline std::string NodeText(const t_PriseCotesOD& sheet) {
    pugi::xml_document doc;
    sheet.SaveToNodeXML(doc.append_child("sheet"));
    return DocumentText(doc);
}

// The node written, read into a new sheet of the same class, written again.
template <class Sheet>
std::string ReloadedNodeText(const Sheet& sheet) {
    pugi::xml_document doc;
    sheet.SaveToNodeXML(doc.append_child("sheet"));
    Sheet loaded;
    loaded.LoadFromNodeXML(doc.child("sheet"));
    return NodeText(loaded);
}

// A node of the given (key, data) children, in order.
inline pugi::xml_node SheetNode(pugi::xml_document& doc,
                                std::initializer_list<std::pair<std::string_view, std::string_view>> infos) {
    pugi::xml_node node = doc.append_child("sheet");
    for (const auto& [key, data] : infos) tv::AddSheetInfo(node, key, data);
    return node;
}

// A measurement-app project built form by form, one question per answer.
class AppProjectBuilder {
public:
    // A new form with that code ("Boat", "Mainsail" ...).
    t_AppForm* AddForm(const char* code) {
        auto form = std::make_unique<t_AppForm>();
        form->f_formId = project.f_AppFormList.Count() + 1;
        form->f_VorlaqData = code;
        t_AppForm* raw = form.get();
        project.f_AppFormList.ajouterForm(std::move(form));
        return raw;
    }
    // An answer of the form to a new question with that code and unit.
    void Answer(t_AppForm* form, const char* code, const char* unit, const char* value) {
        auto question = std::make_unique<t_AppQuestion>();
        question->f_questionId = ++lastQuestion;
        question->f_vorlaqDataSansUnite = code;
        question->f_vorlaqDataUnite = unit;
        t_AppQuestion* q = question.get();
        form->f_listeQuestions.ajouterQuestion(std::move(question));
        auto answer = std::make_unique<t_AppReponse>();
        answer->f_value = value;
        answer->SetAppForm(form);
        answer->SetAppQuestion(q);
        project.f_AppReponseList.ajouterReponse(std::move(answer));
    }

    t_AppProject project;
    int lastQuestion = 0;
};

}  // namespace tv::test
