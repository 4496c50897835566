// Exception descriptions for log lines, through the C++ ABI's demangler.
#include "engine/utility/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

std::string DescribeException(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string typeName = status == 0 && demangled ? demangled.get() : mangled;
    return typeName + ": " + e.what();
}

} // namespace engine
