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

// The text the user is shown when reading `file` failed, whatever the
// failure: ErrorTextForUser's for the program's own errors, with the file on
// a line of its own when the text does not name it; "Cannot read file
// "<file>": <reason>" for any other (out of memory, for one).
std::string FileReadFailureText(std::string_view sender, const std::string& file,
                                const std::exception& error);

}  // namespace tv
