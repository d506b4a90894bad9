#pragma once
// Finding a child element by tag and "Name" attribute without scanning the
// siblings each time: a section written key after key would otherwise cost
// a scan per write, quadratic in its size. Parents with few children are
// scanned; past that, a hash index of the parent's children is built once
// and kept up to date as children are appended. The first child of a name
// wins, as a scan in document order finds it.

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tv {

class XmlChildIndex {
public:
    // The first child of `parent` with this tag whose "Name" is `name` (a
    // child without one has the empty name); empty when there is none.
    pugi::xml_node Find(pugi::xml_node parent, const char* element, std::string_view name);
    // Tells the index of a child appended to `parent` by the caller.
    void Added(pugi::xml_node parent, const char* element, pugi::xml_node child);
    // Forgets everything: after any removal, rename, copy or reload.
    void Clear() { byElement_.clear(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Names = std::unordered_map<std::string, pugi::xml_node_struct*, NameHash, std::equal_to<>>;
    std::map<std::string, std::unordered_map<pugi::xml_node_struct*, Names>, std::less<>> byElement_;
};

}  // namespace tv
