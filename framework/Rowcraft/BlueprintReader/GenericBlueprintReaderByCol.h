#pragma once
// The base of name-value tables: every data row sets the member of the table object named in
// its first cell to the value in its second. A derived class declares the members, is
// described with this class as its base and registered with RegisterBlueprintType.
#include <string>

#include "engine/Kernel/Task.h"
#include "engine/Kernel/TypeRegistry.h"
#include "framework/Rowcraft/BlueprintReader/IGenericBlueprintReader.h"

namespace Rowcraft::BlueprintReader {

class GenericBlueprintReaderByCol : public IGenericBlueprintReader {
public:
    // Rows naming no member are skipped; nothing is cleared first, and the last of two rows of
    // one name wins. A value that does not convert fails the task; earlier rows stay set.
    Engine::Task<> DeserializeFromCsv(std::string rawCsv) override;

protected:
    GenericBlueprintReaderByCol() = default;

    BOOST_DESCRIBE_CLASS(GenericBlueprintReaderByCol, (IGenericBlueprintReader), (), (), ())
};

}  // namespace Rowcraft::BlueprintReader
