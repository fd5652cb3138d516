#pragma once
#include <boost/describe.hpp>

namespace Grundwerk::Scripts::Interfaces {

// A saved record. Record types are plain data described with Boost.Describe (listing
// ILocalData among their bases), creatable without arguments and registered with
// Json::RegisterRecord, so that one description serves JSON, tables and CopyTo.
class ILocalData {
public:
    virtual ~ILocalData() = default;
    // Gives a freshly created record its first-run values.
    virtual void Init() = 0;

protected:
    ILocalData() = default;
    ILocalData(const ILocalData&) = default;
    ILocalData& operator=(const ILocalData&) = default;

    BOOST_DESCRIBE_CLASS(ILocalData, (), (), (), ())
};

}  // namespace Grundwerk::Scripts::Interfaces
