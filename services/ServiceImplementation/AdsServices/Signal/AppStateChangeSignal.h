#pragma once
#include <boost/describe.hpp>

namespace ServiceImplementation::AdsServices::Signal {

// The application went to the background or came back. Declared by the ad installer; nothing
// fires or handles it.
struct AppStateChangeSignal {
    explicit AppStateChangeSignal(bool isBackground) : IsBackground(isBackground) {}

    bool IsBackground;
};
BOOST_DESCRIBE_STRUCT(AppStateChangeSignal, (), (IsBackground))

}  // namespace ServiceImplementation::AdsServices::Signal
