#include "foundation/errors.h"

namespace tv {

std::string ListIndexMessage(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

}  // namespace tv
