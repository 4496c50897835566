// CSVReader: comma-separated text into rows of string fields, into a table keyed by one
// column, or into records whose fields are filled by column name. Lines end at line feeds
// (a carriage return before one is dropped), fields end at commas, and there is no quoting: a
// field that must hold a comma carries a substitute character, turned back into ','.
//
// Malformed text never stops the reader: it logs, naming the source and the line, what it
// skipped (a row without the key column, a repeated key, a cell that names no enumeration
// value, a row shorter than the header) and returns what parsed.
//
// Text resources are files under the content folder's resources/ ("tables/fruit.csv").
//
// Records: a record type lists its fields once, in a Reflect function written as a template
// so that the engine's field table and the filler below read the same list:
//
//   struct FruitRow {
//       std::string title; std::int32_t score = 0; Kind kind = Kind::A;
//       template <class B> static void Reflect(B& t) {
//           t.template Field<&FruitRow::title>("title").template Field<&FruitRow::score>("score")
//            .template Field<&FruitRow::kind>("kind");
//       }
//   };
//
// Field kinds: 32-bit integers (0 when a cell does not parse), enumerations with names
// (DRAV::EnumInfo; an unknown name keeps the default and is logged) and strings. Any other
// kind raises std::runtime_error("unsupported format in parser!").
#pragma once

#include "drav/CSVRow.h"
#include "drav/EnumNames.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace DRAV {

class CSVReader final : public engine::Component {
    PP_COMPONENT(CSVReader, engine::Component)

    // The resource read by the debug dump at start.
    std::string path;
    char16_t commaCharacter = u',';

    static void Reflect(engine::TypeBuilder<CSVReader>& t);

    // Logs every row of `path` (header dropped) as "#field #field ".
    void Start() override;

    // Every line as a row; the first is dropped unless `keepHeader`. `label` names the text
    // in log lines.
    static std::vector<CSVRow> ReadCSVAsset(std::string_view csvAsset, char16_t commaCharacter, bool keepHeader,
                                            std::string_view label = "csv");
    // The resource's rows without the header; none (and an error) when it cannot be read.
    static std::vector<CSVRow> ReadFromResource(const std::string& path, char16_t commaCharacter);
    // Every data line keyed by its field `keyIndex`; the first row of a repeated key is kept.
    static std::map<std::string, CSVRow> ReadCSVAsset(std::string_view csvAsset, int keyIndex, char16_t commaCharacter,
                                                      std::string_view label = "csv");
    static std::map<std::string, CSVRow> ReadFromResource(const std::string& path, int keyIndex,
                                                          char16_t commaCharacter);

    // Replaces `targetList` with one record per data line (substitute '|', header kept as the
    // column names). A blank last line is no record.
    template <class T>
    static void Parse_toClassWithBasicConstructor(std::vector<T>& targetList, std::string_view csvAsset,
                                                  std::string_view label = "csv");

    // The text of a resource, or none with `error` set (a path leaving the content folder is
    // refused).
    static std::optional<std::string> LoadResourceText(const std::string& path, std::string& error);

private:
    template <class T>
    class ColumnBuilder;
    static void FillIntCell(std::string_view cell, std::int32_t& value);
    static void LogSkipped(std::string_view label, int line, std::string_view what);
};

// Collects, per column name, how a cell is stored into a record of T.
template <class T>
class CSVReader::ColumnBuilder {
public:
    using Setter = std::function<void(T&, const std::string&, std::string_view label, int line)>;
    std::map<std::string, Setter, std::less<>> setters;

    template <auto Member>
    ColumnBuilder& Field(const char* name) {
        setters[name] = [name](T& record, const std::string& cell, std::string_view label, int line) {
            SetCell(record.*Member, cell, label, line, name);
        };
        return *this;
    }

private:
    template <class F>
    static void SetCell(F& field, const std::string& cell, std::string_view label, int line, const char* name) {
        if constexpr (std::is_same_v<F, std::string>) {
            field = cell;
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            FillIntCell(cell, field);
        } else if constexpr (NamedEnum<F>) {
            if (auto v = EnumFromName<F>(cell)) field = *v;
            else LogSkipped(label, line, fmt::format("column \"{}\": \"{}\" is no {}", name, cell, EnumTypeName<F>()));
        } else {
            throw std::runtime_error("unsupported format in parser!");
        }
    }
};

template <class T>
void CSVReader::Parse_toClassWithBasicConstructor(std::vector<T>& targetList, std::string_view csvAsset,
                                                  std::string_view label) {
    std::vector<CSVRow> rows = ReadCSVAsset(csvAsset, u'|', true, label);
    if (rows.size() > 1 && rows.back().IsBlank()) rows.pop_back();
    targetList.clear();
    if (rows.empty()) return;
    targetList.resize(rows.size() - 1);
    ColumnBuilder<T> columns;
    T::Reflect(columns);
    const std::vector<std::string>& header = rows[0].fields;
    for (std::size_t c = 0; c < header.size(); ++c) {
        auto setter = columns.setters.find(header[c]);
        if (setter == columns.setters.end()) continue;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const int line = int(r) + 1;
            if (c >= rows[r].fields.size()) {
                LogSkipped(label, line, fmt::format("no cell for column \"{}\"", header[c]));
                continue;
            }
            setter->second(targetList[r - 1], rows[r].fields[c], label, line);
        }
    }
}

} // namespace DRAV
