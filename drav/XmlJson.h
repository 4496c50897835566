// The XML form of the JSON that the engine's field reflection reads and writes: the storage
// layout of GXMLSerializer (see there). Kept apart so that the layout has one home.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace DRAV {

// A whole document: the declaration and one root element named `rootName` (a name that is no
// XML name becomes "Record") holding the fields of `fields`, a JSON object.
std::string JsonToXmlDocument(const nlohmann::json& fields, std::string_view rootName);
// The fields of the root element, or none with `error` naming `label` and the line.
std::optional<nlohmann::json> XmlDocumentToJson(std::string_view xml, std::string_view label, std::string& error);

// True when `text` is valid UTF-8 that XML 1.0 carries unchanged as element text.
bool IsXmlSafeText(std::string_view text);

} // namespace DRAV
