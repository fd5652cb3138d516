#pragma once
// Fills a member straight from the text of its cell, without making a Value: the record reader
// asks the converters for one writer per member when it sets up a table, and uses it on every
// cell of that member.
#include <memory>
#include <string_view>

namespace Rowcraft::BlueprintReader::Converter {

// A writer holds all it uses, so it may outlive the converter that made it (a registration
// can replace that converter while a table is read).
class CellWriter {
public:
    virtual ~CellWriter() = default;
    // Stores what the converter's ConvertFromString gives for `text` in the object at `target`
    // (an object of the member type the writer was made for) and answers true. Answers false,
    // leaving the object as it was, for any text it does not read itself, every failing text
    // among them: the caller then converts that text with ConvertFromString.
    virtual bool Write(std::string_view text, void* target) const = 0;
};

using CellWriterPtr = std::unique_ptr<const CellWriter>;

}  // namespace Rowcraft::BlueprintReader::Converter
