#pragma once
// The prompter of the program: the real dialogs, modal over the active
// window (message and value dialogs in dialogs.cpp, file dialogs in
// file_dialogs.cpp).

#include "picking/prompter.h"

namespace tv {

class QtPrompter : public Prompter {
public:
    ModalResult Message(const MessageRequest& request) override;
    bool AskValue(ValueRequest& request) override;
    std::optional<std::string> AskFileName(const FileRequest& request) override;
};

}  // namespace tv
