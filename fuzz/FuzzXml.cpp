// The XML storage's reader over any bytes; what it reads must write back to a document that
// reads the same.
#include "fuzz/FuzzSupport.h"

#include "drav/XmlJson.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<nlohmann::json> fields = DRAV::XmlDocumentToJson(fuzz::Text(data, size), "fuzz.xml", error);
    if (!fields) return 0;
    const std::string again = DRAV::JsonToXmlDocument(*fields, "Record");
    const std::optional<nlohmann::json> back = DRAV::XmlDocumentToJson(again, "again.xml", error);
    if (!back) std::abort();
    // A stored NaN is not equal to itself: such records compare by their text (whose strings may
    // hold any bytes, hence the replacement of what is not UTF-8).
    const auto text = [](const nlohmann::json& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (*back != *fields && text(*back) != text(*fields)) std::abort();
    return 0;
}
