// Describes a caught exception for a log line when there is no stack trace to print: C++
// exceptions carry none, so the dynamic type and the message are the most we can tell.
#pragma once

#include <exception>
#include <string>

namespace engine {

// "<demangled dynamic type>: <what()>", e.g. "std::runtime_error: boom".
std::string DescribeException(const std::exception& e);

} // namespace engine
