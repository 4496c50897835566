// CSVRow: one line of a CSV text as string fields in column order.
#pragma once

#include <string>
#include <vector>

namespace DRAV {

class CSVRow {
public:
    std::vector<std::string> fields;

    CSVRow() = default;
    // With a substitute other than ',', every occurrence of it (an ASCII character) in every
    // field becomes ','; a substitute outside ASCII cannot occur in the byte text and changes
    // nothing.
    CSVRow(std::vector<std::string> fieldList, char16_t commaSubstitute) : fields(std::move(fieldList)) {
        if (commaSubstitute == u',' || commaSubstitute > 0x7F) return;
        const char sub = char(commaSubstitute);
        for (std::string& f : fields)
            for (char& ch : f)
                if (ch == sub) ch = ',';
    }

    // A line with nothing on it (one empty field).
    bool IsBlank() const { return fields.size() == 1 && fields[0].empty(); }
};

} // namespace DRAV
