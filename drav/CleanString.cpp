/*
 * Builds a text without its spaces, and tests a joined text without building the joined string.
 */
#include "drav/CleanString.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace DRAV {

std::string CleanString::CleanWhiteSpace(std::string_view s) {
    std::string out(s);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    engine::Log::Info(out);
    return out;
}

bool CleanString::Compare(std::string_view og, std::string_view header_ontarget, std::string_view target) {
    // The size test comes first: substr throws when its start lies past the end of `og`.
    return og.size() == header_ontarget.size() + target.size() && og.substr(0, header_ontarget.size()) == header_ontarget &&
           og.substr(header_ontarget.size()) == target;
}

} // namespace DRAV
