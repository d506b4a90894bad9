#include "foundation/user_message.h"

#include <utility>

#include "foundation/logger.h"
#include "platform/error.h"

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

std::string ErrorTextForUser(std::string_view sender, const std::exception& error) {
    std::string text = error.what();
    const auto* format = dynamic_cast<const FileFormatError*>(&error);
    if (format == nullptr) return text;
    LogFileFormatError(sender, *format);
    const bool named = !format->File().empty() && text.find(format->File()) != std::string::npos;
    const std::string place =
        FileFormatError({}, named ? std::string() : format->File(), format->Line(), format->Offset()).Place();
    if (!place.empty()) text += "\n" + place;
    return text;
}

}  // namespace tv
