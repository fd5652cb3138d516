#pragma once
// Anything that takes table rows: keyed tables and the sub-tables inside records.
#include <string>
#include <vector>

namespace Rowcraft::BlueprintReader {

class ICsvReader;

// Rows of cell texts, as a table is written back.
using RawRows = std::vector<std::vector<std::string>>;

class IBlueprintCollection {
public:
    virtual ~IBlueprintCollection() = default;
    // Takes the current row of the cursor.
    virtual void Add(ICsvReader& row) = 0;
    // The records as rows of cell texts, with a header row first when asked.
    virtual RawRows ToRawData(bool containHeader = false) const = 0;
    // Empties the collection and forgets where the last read stood.
    virtual void CleanUp() = 0;
};

}  // namespace Rowcraft::BlueprintReader
