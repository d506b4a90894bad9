#pragma once
// A prompter whose answers are scripted and which records every question:
// the window tests and the headless workflow tests ask through it.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "picking/prompter.h"

namespace tv::test {

class ScriptedPrompter : public Prompter {
public:
    ModalResult Message(const MessageRequest& request) override {
        messages.push_back(request);
        if (real != nullptr && request.text == realQuestion) return real->Message(request);
        if (messageAnswers.empty()) return ModalResult::Cancel;
        const ModalResult answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

    bool AskValue(ValueRequest& request) override {
        values.push_back(request);
        if (valueAnswers.empty() || !valueAnswers.front()) {
            if (!valueAnswers.empty()) valueAnswers.pop_front();
            return false;
        }
        request.value = *valueAnswers.front();
        valueAnswers.pop_front();
        return true;
    }

    std::optional<std::string> AskFileName(const FileRequest& request) override {
        files.push_back(request);
        if (fileAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    // The texts of the messages asked so far, for failure reports.
    std::string Texts() const {
        std::string all;
        for (const MessageRequest& m : messages) all += "[" + m.text + "] ";
        return all;
    }

    std::vector<MessageRequest> messages;
    std::vector<FileRequest> files;
    std::deque<std::optional<std::string>> fileAnswers;  // nullopt: cancelled
    std::vector<ValueRequest> values;
    std::deque<ModalResult> messageAnswers;               // default: Cancel
    std::deque<std::optional<std::string>> valueAnswers;  // nullopt: cancelled
    // The message of this text is asked through `real` (the program's own
    // dialog, answered by the test with real events), recorded as the others.
    Prompter* real = nullptr;
    std::string realQuestion;
};

}  // namespace tv::test
