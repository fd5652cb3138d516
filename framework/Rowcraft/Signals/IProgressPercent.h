/*
 * Lets listeners read any progress signal as one fraction, however it stores its progress.
 */
#pragma once
#include <boost/describe.hpp>

namespace Rowcraft::Signals {

// A progress step: complete at 1.
class IProgressPercent {
public:
    virtual ~IProgressPercent() = default;
    // From 0 to 1.
    virtual float Percent() const = 0;

protected:
    // Protected so that copying through the base cannot slice a signal.
    IProgressPercent() = default;
    IProgressPercent(const IProgressPercent&) = default;
    IProgressPercent& operator=(const IProgressPercent&) = default;

    BOOST_DESCRIBE_CLASS(IProgressPercent, (), (), (), ())
};

}  // namespace Rowcraft::Signals
