#pragma once
// Messages the model shows the user and carries on ("File not found: ...").
// The windows install a hook that shows a message box; without one the
// message goes to the shared logger at the Warn level.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

void SetUserMessageHook(std::function<void(const std::string&)> hook);
void ShowUserMessage(const std::string& text);

// The text the user is shown for an error: its message and, for a file a
// reader refused (tv::FileFormatError), the place on a line of its own: the
// file (unless the message names it already, as the file errors of the
// system do) and the line or byte. Such an error is also logged from
// `sender` with its place (LogFileFormatError).
std::string ErrorTextForUser(std::string_view sender, const std::exception& error);

}  // namespace tv
