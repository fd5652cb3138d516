#pragma once
#include <boost/describe.hpp>

#include "engine/Kernel/TypeRegistry.h"

namespace Lorvane::Panekit::Panekit::Models::LocalDatas {

// A saved record of the template: it names the one controller that owns (and alone changes) it.
class IPanekitLocalData {
public:
    virtual ~IPanekitLocalData() = default;
    // The owning controller's type; none for a record that has no controller yet.
    virtual Engine::Type ControllerType() const = 0;

protected:
    IPanekitLocalData() = default;
    IPanekitLocalData(const IPanekitLocalData&) = default;
    IPanekitLocalData& operator=(const IPanekitLocalData&) = default;

    BOOST_DESCRIBE_CLASS(IPanekitLocalData, (), (), (), ())
};

}  // namespace Lorvane::Panekit::Panekit::Models::LocalDatas
