/*
 * Cuts CSV text into lines, then fields, then CSVRow objects, and optionally gathers the rows into
 * a map keyed by one column. The ReadFromResource overloads load a file's text through
 * LoadResourceText and pass it to the matching ReadCSVAsset, with the path as the label for log
 * lines. A failed load is logged there and gives an empty result. Start dumps the rows of the
 * component's own resource to the log.
 */
#include "drav/CSVReader.h"

#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"

#include <fstream>
#include <sstream>

namespace DRAV {

PP_DEFINE_TYPE(CSVReader)

void CSVReader::Reflect(engine::TypeBuilder<CSVReader>& t) {
    t.Field<&CSVReader::path>("path").Field<&CSVReader::commaCharacter>("commaCharacter");
}

namespace {

// Text that ends in a line feed yields one more, empty line: "a\nb\n" gives "a", "b" and "". Empty
// text gives a single empty line, so the result is never empty.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Files saved on Windows end their lines in CR LF; the CR is no part of the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Empty fields are kept, so "a,,b" gives three. An empty line gives one empty field, the form
// CSVRow::IsBlank looks for.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(',', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

} // namespace

void CSVReader::LogSkipped(std::string_view label, int line, std::string_view what) {
    engine::Log::Warning("{0}: line {1}: {2}", label, line, what);
}

void CSVReader::FillIntCell(std::string_view cell, std::int32_t& value) {
    std::int32_t parsed = 0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), parsed);
    // The number must fill the whole cell: "12" gives 12, while "12x", " 12", an empty cell or a
    // value beyond 32 bits gives 0.
    value = (ec == std::errc() && end == cell.data() + cell.size()) ? parsed : 0;
}

std::vector<CSVRow> CSVReader::ReadCSVAsset(std::string_view csvAsset, char16_t commaCharacter, bool keepHeader,
                                            std::string_view) {
    std::vector<std::string> lines = SplitLines(csvAsset);
    std::vector<CSVRow> rows;
    // Fields are split before CSVRow turns the substitute back into commas, so a restored comma
    // cannot split a field.
    for (std::size_t i = keepHeader ? 0 : 1; i < lines.size(); ++i)
        rows.emplace_back(SplitFields(lines[i]), commaCharacter);
    return rows;
}

std::map<std::string, CSVRow> CSVReader::ReadCSVAsset(std::string_view csvAsset, int keyIndex, char16_t commaCharacter,
                                                      std::string_view label) {
    std::map<std::string, CSVRow> table;
    std::vector<CSVRow> rows = ReadCSVAsset(csvAsset, commaCharacter, false, label);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int line = int(i) + 2;
        CSVRow& row = rows[i];
        // A blank row elsewhere is treated like any other; with keyIndex 0 it is stored under the
        // empty key.
        if (row.IsBlank() && i + 1 == rows.size()) break; // the line after a final line feed
        if (keyIndex < 0 || std::size_t(keyIndex) >= row.fields.size()) {
            LogSkipped(label, line, fmt::format("no key column {}, row skipped", keyIndex));
            continue;
        }
        // A copy, because the row is moved into the table below while the warning still needs the
        // key.
        const std::string key = row.fields[std::size_t(keyIndex)];
        if (!table.emplace(key, std::move(row)).second)
            LogSkipped(label, line, fmt::format("key \"{}\" repeated, row skipped", key));
    }
    return table;
}

std::optional<std::string> CSVReader::LoadResourceText(const std::string& path, std::string& error) {
    const std::filesystem::path file = engine::Assets::Resolve("resources/" + path);
    // An empty path is refused by itself, since "resources/" alone would name the folder and not a
    // file.
    if (path.empty() || file.empty()) {
        error = fmt::format("resource path \"{}\" is not inside the content folder", path);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored; SplitLines deals with carriage returns.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("missing resource \"{}\"", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<CSVRow> CSVReader::ReadFromResource(const std::string& path, char16_t commaCharacter) {
    std::string error;
    const std::optional<std::string> text = LoadResourceText(path, error);
    if (!text) {
        engine::Log::Error(error);
        return {};
    }
    return ReadCSVAsset(*text, commaCharacter, false, path);
}

std::map<std::string, CSVRow> CSVReader::ReadFromResource(const std::string& path, int keyIndex,
                                                          char16_t commaCharacter) {
    std::string error;
    const std::optional<std::string> text = LoadResourceText(path, error);
    if (!text) {
        engine::Log::Error(error);
        return {};
    }
    return ReadCSVAsset(*text, keyIndex, commaCharacter, path);
}

void CSVReader::Start() {
    for (const CSVRow& row : ReadFromResource(path, commaCharacter)) {
        std::string line;
        for (const std::string& field : row.fields) line += "#" + field + " ";
        engine::Log::Info(line);
    }
}

} // namespace DRAV
