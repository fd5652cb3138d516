#pragma once
// A table row of cell conversion: a cell text of a type with the value it reads as, or the exact
// error kind and text it fails with. Each case also goes through the converter's cell writer,
// where it has one.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <ostream>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"
#include "framework/Rowcraft/BlueprintReader/CsvHelper.h"

namespace Rowcraft::BlueprintReader::Converter::Testing {

struct CellCase {
    std::string name;
    Engine::Type type;
    std::string text;
    std::function<void(const Value&)> check;  // for a case that reads
    std::function<void(const void*)> holds;   // the member it reads into, after the read
    std::string errorKind, error;             // for a case that fails
};

inline void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
CellCase ReadsWhere(std::string name, std::string text, std::function<bool(const T&)> holds) {
    DescribeCellType<T>();
    return {std::move(name),
            Engine::TypeOf<T>(),
            std::move(text),
            [holds](const Value& v) {
                ASSERT_TRUE(v.HasValue());
                EXPECT_TRUE(holds(v.As<T>()));
            },
            [holds](const void* member) { EXPECT_TRUE(holds(*static_cast<const T*>(member))); },
            "",
            ""};
}

template <class T>
CellCase Reads(std::string name, std::string text, T expected) {
    DescribeCellType<T>();
    return {std::move(name),
            Engine::TypeOf<T>(),
            std::move(text),
            [expected](const Value& v) {
                ASSERT_TRUE(v.HasValue());
                EXPECT_EQ(v.As<T>(), expected);
            },
            [expected](const void* member) { EXPECT_EQ(*static_cast<const T*>(member), expected); },
            "",
            ""};
}

template <class T>
CellCase ReadsNoValue(std::string name, std::string text) {
    DescribeCellType<T>();
    return {std::move(name),
            Engine::TypeOf<T>(),
            std::move(text),
            [](const Value& v) { EXPECT_FALSE(v.HasValue()); },
            [](const void* member) { EXPECT_EQ(*static_cast<const T*>(member), T{}); },
            "",
            ""};
}

template <class T>
CellCase Fails(std::string name, std::string text, std::string kind, std::string error) {
    DescribeCellType<T>();
    return {std::move(name), Engine::TypeOf<T>(), std::move(text), nullptr,
            nullptr,         std::move(kind),     std::move(error)};
}

// The writer fills a member as storing the converted value would, or refuses the text; it must
// refuse every text the converter fails on, which the converter then reports.
inline void CheckCellWriter(const CellCase& c, const ITypeConverter& converter) {
    CellWriterPtr writer = converter.MakeWriter(c.type);
    if (!writer) return;
    auto member = c.type->Create();
    bool written = writer->Write(c.text, member.get());
    if (!c.check) {
        EXPECT_FALSE(written) << "the writer took a text the converter refuses";
    } else if (written) {
        c.holds(member.get());
    }
}

// Converts the case's text with the converter the cache picks for its type.
inline void CheckCellCase(const CellCase& c) {
    auto converter = CsvHelper::GetTypeConverter(c.type);
    CheckCellWriter(c, *converter);
    if (c.check) {
        c.check(converter->ConvertFromString(c.text, c.type));
        return;
    }
    try {
        converter->ConvertFromString(c.text, c.type);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(Engine::ExceptionKindName(e), c.errorKind);
        EXPECT_EQ(e.what(), c.error);
    }
}

}  // namespace Rowcraft::BlueprintReader::Converter::Testing
