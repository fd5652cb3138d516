#pragma once
// Registers a table or record type with the kernel and describes everything it is built from
// for the cell converters. Chain the kernel's builder calls on the result:
//   RegisterBlueprintType<LevelBlueprint>().Attr(BlueprintReaderAttribute("Level"));
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/Converter/CellType.h"

namespace Rowcraft::BlueprintReader {

template <class T>
Engine::TypeBuilder<T> RegisterBlueprintType() {
    Engine::TypeBuilder<T> builder = Engine::Register<T>();
    Converter::DescribeCellType<T>();
    return builder;
}

}  // namespace Rowcraft::BlueprintReader
