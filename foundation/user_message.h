#pragma once
// Messages the model shows the user and carries on ("File not found: ...").
// The windows install a hook that shows a message box; without one the
// message goes to the shared logger at the Warn level.

#include <functional>
#include <string>

namespace tv {

void SetUserMessageHook(std::function<void(const std::string&)> hook);
void ShowUserMessage(const std::string& text);

}  // namespace tv
