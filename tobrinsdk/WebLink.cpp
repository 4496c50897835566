// The partner link check.
#include "tobrinsdk/WebLink.h"

#include <algorithm>
#include <cctype>

namespace TobrinSDK {
namespace {

constexpr std::size_t MAX_LINK_LENGTH = 2048;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
}

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// "host" or "host:port": letters, digits, '-' and '.', not starting or ending with a dot.
bool IsHost(std::string_view authority) {
    std::string_view host = authority;
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return false;
    }
    return !host.empty() && host.front() != '.' && host.back() != '.' && host.front() != '-' &&
           std::all_of(host.begin(), host.end(), IsHostChar);
}

} // namespace

bool IsSafeWebLink(std::string_view link) {
    if (link.empty() || link.size() > MAX_LINK_LENGTH) return false;
    // Blanks, control characters and bytes outside ASCII have no place in a link we open.
    if (!std::all_of(link.begin(), link.end(), [](char c) { return c > ' ' && c < 0x7f; })) return false;
    std::string_view rest;
    if (StartsWithIgnoringCase(link, "https://"))
        rest = link.substr(8);
    else if (StartsWithIgnoringCase(link, "http://"))
        rest = link.substr(7);
    else
        return false;
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    return IsHost(authority); // '@' (credentials before the host) is not a host character
}

} // namespace TobrinSDK
