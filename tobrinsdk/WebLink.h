// Which partner addresses may be handed to the system's web handler: an http or https
// address with a host, and nothing else. Scripts ("javascript:"), local files, app intents,
// addresses with blanks or control characters, credentials before the host and empty hosts
// are refused, so that authored or downloaded links cannot make the handler run or open
// anything but a web page.
#pragma once

#include <string_view>

namespace TobrinSDK {

bool IsSafeWebLink(std::string_view link);

} // namespace TobrinSDK
