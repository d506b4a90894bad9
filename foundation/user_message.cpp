/*
 * Routes user messages to a replaceable hook and builds the texts shown for errors. The hook is a
 * function-local static: SetUserMessageHook replaces it, and ShowUserMessage calls it or, while it
 * is empty, logs at the Warn level.
 */
#include "foundation/user_message.h"

#include <new>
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
    // The file is left out of the place line when the message already contains it. A
    // FileFormatError with no message is built only to format that place from the file, line and
    // offset.
    const bool named = !format->File().empty() && text.find(format->File()) != std::string::npos;
    const std::string place =
        FileFormatError({}, named ? std::string() : format->File(), format->Line(), format->Offset()).Place();
    if (!place.empty()) text += "\n" + place;
    return text;
}

std::string FileReadFailureText(std::string_view sender, const std::string& file,
                                const std::exception& error) {
    if (dynamic_cast<const Error*>(&error) != nullptr) {
        std::string text = ErrorTextForUser(sender, error);
        if (!file.empty() && text.find(file) == std::string::npos) text += "\n" + file;
        return text;
    }
    const std::string reason =
        dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "out of memory" : error.what();
    return "Cannot read file \"" + file + "\": " + reason;
}

}  // namespace tv
