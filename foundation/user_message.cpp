#include "foundation/user_message.h"

#include <utility>

#include "foundation/logger.h"

namespace tv {

namespace {
std::function<void(const std::string&)>& Hook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void SetUserMessageHook(std::function<void(const std::string&)> hook) {
    Hook() = std::move(hook);
}

void ShowUserMessage(const std::string& text) {
    if (Hook()) {
        Hook()(text);
        return;
    }
    Logger()->Warn(text);
}

}  // namespace tv
