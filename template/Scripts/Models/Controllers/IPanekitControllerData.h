#pragma once
#include <boost/describe.hpp>

namespace Lorvane::Panekit::Panekit::Models::Controllers {

// Marks the controllers of saved records: the local-data installer binds every one of them.
class IPanekitControllerData {
public:
    // Pure: a marker is never a controller of its own.
    virtual ~IPanekitControllerData() = 0;

protected:
    IPanekitControllerData() = default;
    IPanekitControllerData(const IPanekitControllerData&) = default;
    IPanekitControllerData& operator=(const IPanekitControllerData&) = default;

    BOOST_DESCRIBE_CLASS(IPanekitControllerData, (), (), (), ())
};

inline IPanekitControllerData::~IPanekitControllerData() = default;

}  // namespace Lorvane::Panekit::Panekit::Models::Controllers
