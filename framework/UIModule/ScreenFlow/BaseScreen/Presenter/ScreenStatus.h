#pragma once
#include <boost/describe.hpp>

#include <cstdint>

namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

// The state of a screen or popup presenter.
enum class ScreenStatus : int32_t {
    Opened = 0,     // shown and on the stack
    Closed = 1,     // not shown; the state of a new presenter
    Hide = 2,       // hidden under another screen, still on the stack
    Destroyed = 3,  // its view was destroyed through DestroyView
};
BOOST_DESCRIBE_ENUM(ScreenStatus, Opened, Closed, Hide, Destroyed)

}  // namespace Grundwerk::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
