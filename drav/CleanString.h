// CleanString: space removal and prefixed comparison of texts.
#pragma once

#include <string>
#include <string_view>

namespace DRAV {

class CleanString {
public:
    CleanString() = delete;
    // Removes every U+0020 space (tabs and line breaks stay), logs the result at information
    // level and returns it.
    static std::string CleanWhiteSpace(std::string_view s);
    // True when `og` is exactly `header_ontarget` followed by `target`.
    static bool Compare(std::string_view og, std::string_view header_ontarget, std::string_view target);
};

} // namespace DRAV
