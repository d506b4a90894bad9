#pragma once
// Records the messages shown to the user while it lives, instead of showing
// them.

#include <string>
#include <vector>

#include "foundation/user_message.h"

namespace tv::test {

struct MessageCatcher {
    std::vector<std::string> shown;
    MessageCatcher() {
        tv::SetUserMessageHook([this](const std::string& m) { shown.push_back(m); });
    }
    ~MessageCatcher() { tv::SetUserMessageHook(nullptr); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;
};

}  // namespace tv::test
