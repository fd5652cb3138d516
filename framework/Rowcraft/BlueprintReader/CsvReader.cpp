/*
 * Splits a table text into rows of cells without copying plain cells. Each row becomes a list of
 * spans that point into the text, or into a scratch buffer for cells whose doubled quotes had to
 * be collapsed. The first Read consumes the header and then moves on to the first data row. All
 * parsing advances one shared position, and both buffers are reused by the next row.
 */
#include "framework/Rowcraft/BlueprintReader/CsvReader.h"

#include <atomic>
#include <string>

#include "engine/Kernel/Errors.h"

namespace Rowcraft::BlueprintReader {

namespace {
// Starts at 1 because 0 means the cursor cannot tell. Only uniqueness matters, so relaxed ordering
// is enough.
std::atomic<uint64_t> nextHeaderId{1};
}

CsvReader::CsvReader(std::string_view text, CsvReaderOptions options) : text_(text), options_(options) {
    // Spreadsheet exports often start with a byte-order mark; it would stick to the first header.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    endsCell_[static_cast<unsigned char>(options_.Delimiter)] = true;
    endsCell_[static_cast<unsigned char>('\n')] = true;
    endsCell_[static_cast<unsigned char>('\r')] = true;
}

bool CsvReader::Read() {
    if (disposed_) return false;
    if (!headerRead_) {
        headerRead_ = true;
        if (!ReadRow()) return false;
        header_.reserve(fields_.size());
        for (int i = 0; i < FieldCount(); ++i) {
            header_.emplace_back(GetField(i));
            // Keeps the first of equal names, so the map agrees with the linear search in
            // GetFieldIndex.
            headerIndex_.try_emplace(header_.back(), i);
        }
        headerId_ = nextHeaderId.fetch_add(1, std::memory_order_relaxed);
    }
    return ReadRow();
}

int CsvReader::GetFieldIndex(std::string_view name) const {
    // A table has a handful of columns: comparing them beats hashing the name.
    if (header_.size() <= kLinearHeader) {
        for (size_t i = 0; i < header_.size(); ++i)
            if (header_[i] == name) return static_cast<int>(i);
    }
    // Reached for wide headers, and also when the short scan found nothing, so both cases share
    // one error.
    auto it = headerIndex_.find(name);
    if (it == headerIndex_.end())
        throw Engine::IndexOutOfRangeException("Field '" + std::string(name) +
                                               "' does not exist in the header record.");
    return it->second;
}

void CsvReader::FailIndex(int index) const {
    throw Engine::IndexOutOfRangeException("Field index " + std::to_string(index) +
                                           " is out of range: the row has " + std::to_string(fields_.size()) +
                                           " fields.");
}

void CsvReader::Dispose() {
    disposed_ = true;
    text_ = {};
    pos_ = 0;
    // With no fields left, GetField throws instead of reading the released text. The header names
    // and id remain.
    fields_.clear();
    scratch_.clear();
}

bool CsvReader::ReadRow() {
    fields_.clear();
    scratch_.clear();
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == '\n' || c == '\r') {
            SkipLineBreak();  // an empty line
            continue;
        }
        // Tested only where a row starts, so a '#' that begins a line inside a quoted cell stays
        // part of that cell.
        if (c == options_.Comment) {
            size_t end = text_.find_first_of("\r\n", pos_);
            pos_ = end == std::string_view::npos ? text_.size() : end;
            if (pos_ < text_.size()) SkipLineBreak();
            continue;
        }
        ReadCells();
        return true;
    }
    return false;
}

void CsvReader::ReadCells() {
    // Locals rather than members in the loop: the compiler cannot keep members in registers
    // across the stores into fields_.
    const char* const data = text_.data();
    const size_t size = text_.size();
    const char delimiter = options_.Delimiter;
    const char quote = options_.Quote;
    size_t pos = pos_;
    for (;;) {
        if (pos < size && data[pos] == quote) {
            pos_ = pos;
            ReadQuotedCell();
            pos = pos_;
        } else {
            size_t begin = pos;
            while (pos < size && !endsCell_[static_cast<unsigned char>(data[pos])]) ++pos;
            // An empty span is still a cell: "a," at the end of the text gives two cells, the
            // second empty.
            fields_.push_back({begin, pos - begin, false});
        }
        if (pos >= size) break;
        if (data[pos] == delimiter) {
            ++pos;
            continue;
        }
        if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ++pos;
        ++pos;
        break;
    }
    pos_ = pos;
}

// For "a""b" the first pass appends a and one quote, the second appends b, and the cell reads a"b
// from the scratch buffer. Without doubled quotes the span points straight into the text.
void CsvReader::ReadQuotedCell() {
    const char quote = options_.Quote;
    size_t open = pos_++;
    size_t begin = pos_;
    bool escaped = false;
    // An offset rather than a pointer, because the buffer may move as it grows and holds every
    // unescaped cell of the row.
    size_t scratchBegin = scratch_.size();
    for (;;) {
        size_t close = text_.find(quote, pos_);
        if (close == std::string_view::npos) {
            // Moves back to the opening quote so that the error names the line where the cell
            // starts.
            pos_ = open;
            Fail("a quoted field is not closed");
        }
        if (close + 1 < text_.size() && text_[close + 1] == quote) {
            // "" stands for one quote: the cell is built in the scratch buffer from here on.
            if (!escaped) {
                escaped = true;
                scratch_.append(text_.substr(begin, close + 1 - begin));
            } else {
                scratch_.append(text_.substr(pos_, close + 1 - pos_));
            }
            pos_ = close + 2;
            continue;
        }
        if (escaped) scratch_.append(text_.substr(pos_, close - pos_));
        pos_ = close + 1;
        if (escaped)
            fields_.push_back({scratchBegin, scratch_.size() - scratchBegin, true});
        else
            fields_.push_back({begin, close - begin, false});
        break;
    }
    if (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c != options_.Delimiter && c != '\n' && c != '\r')
            Fail("unexpected text after the closing quote of a field");
    }
}

// Expects pos_ to stand on a line break; "\r\n" is taken as one.
void CsvReader::SkipLineBreak() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
}

// Counts the breaks before pos_, header, comments and empty lines included. In "\r\n" only the
// '\n' counts.
void CsvReader::Fail(const std::string& what) const {
    size_t line = 1;
    for (size_t i = 0; i < pos_; ++i)
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line;
    throw Engine::FormatException("Line " + std::to_string(line) + ": " + what + ".");
}

}  // namespace Rowcraft::BlueprintReader
