#pragma once
// The window messages the product family's programs exchange, registered by
// name at start-up: the same name always gives the same identifier, names
// compared without regard to case as the desktop does; identifiers are
// handed out from 0xC000 up.

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The identifier of a message name, registered on first use (thread-safe).
unsigned int RegisterWindowMessage(std::string_view p_name);

struct SuiteMessage {
    std::string name;
    unsigned int id;
};

// The suite's names (acquisition and vision programs, fluid-structure
// software, outside solvers), registered in their start-up order on the
// first call.
const std::vector<SuiteMessage>& SuiteMessages();

}  // namespace tv
