#pragma once
// The CSV reader under the data tables: a row cursor over a whole table text.
//
// Format: the first row names the columns; ',' separates cells; a cell that starts with '"' is
// quoted, may hold delimiters and line breaks, and "" inside it stands for one '"'; a row that
// starts with '#' is a comment and an empty line is skipped, wherever they stand; rows end at
// "\n", "\r\n" or "\r". Nothing is trimmed and a '"' inside an unquoted cell is kept as it is.
// A quoted cell that is never closed, or text after the closing quote of a cell, is refused
// with a FormatException naming the line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Rowcraft::BlueprintReader {

// The settings every table is read with (see CsvHelper::Options).
struct CsvReaderOptions {
    char Delimiter = ',';
    char Quote = '"';
    char Comment = '#';
};

// A cursor over the data rows of a table text.
class ICsvReader {
public:
    virtual ~ICsvReader() = default;
    // Moves to the next data row (the header row is taken on the first call); false at the end.
    virtual bool Read() = 0;
    // The column of a header name (exact match, the first of equal names); an
    // IndexOutOfRangeException when no column has that name.
    virtual int GetFieldIndex(std::string_view name) const = 0;
    // The text of a cell of the current row, valid until the next Read; an
    // IndexOutOfRangeException past the end of the row.
    virtual std::string_view GetField(int index) const = 0;
    virtual int FieldCount() const = 0;
    // Lets go of the text; Read answers false afterwards.
    virtual void Dispose() = 0;
    // A number, unique in the process, for the header row the cursor reads under, so that a
    // reader can find its columns once per table instead of on every row; 0 when the cursor
    // cannot tell (columns are then looked up by name on every row).
    virtual uint64_t HeaderId() const { return 0; }
};

// Reads a text held by the caller, which must outlive the reader.
class CsvReader final : public ICsvReader {
public:
    explicit CsvReader(std::string_view text, CsvReaderOptions options = {});

    bool Read() override;
    int GetFieldIndex(std::string_view name) const override;
    std::string_view GetField(int index) const override {
        if (index < 0 || static_cast<size_t>(index) >= fields_.size()) FailIndex(index);
        const Span& s = fields_[static_cast<size_t>(index)];
        return {(s.unescaped ? scratch_.data() : text_.data()) + s.begin, s.length};
    }
    int FieldCount() const override { return static_cast<int>(fields_.size()); }
    void Dispose() override;
    uint64_t HeaderId() const override { return headerId_; }

    const std::vector<std::string>& HeaderRecord() const { return header_; }

private:
    static constexpr size_t kLinearHeader = 16;
    struct Span {
        size_t begin = 0;
        size_t length = 0;
        bool unescaped = false;  // in scratch_ rather than in the text
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    bool ReadRow();
    void ReadCells();
    void ReadQuotedCell();
    void SkipLineBreak();
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailIndex(int index) const;

    std::string_view text_;
    CsvReaderOptions options_;
    size_t pos_ = 0;
    bool headerRead_ = false;
    bool disposed_ = false;
    uint64_t headerId_ = 0;
    // The bytes that end an unquoted cell: the delimiter and the line breaks.
    std::array<bool, 256> endsCell_{};
    std::vector<Span> fields_;
    std::string scratch_;
    std::vector<std::string> header_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> headerIndex_;
};

}  // namespace Rowcraft::BlueprintReader
