#pragma once
#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Grundwerk::Scripts::UIModule::CommonScreen {

// Which button group of the notice popup shows.
enum class NotificationType : int32_t { Close = 0, Option = 1 };
BOOST_DESCRIBE_ENUM(NotificationType, Close, Option)

// What the caller of the notice popup fills in. Actions that are not set are skipped.
struct NotificationPopupModel {
    std::string Title;
    std::string Content;
    NotificationType Type = NotificationType::Close;
    // Run by the OK button after it has started closing the popup.
    std::function<void()> OkAction;
    // Run by the OK-notice button after it has started closing the popup.
    std::function<void()> OkNoticeAction;
    // Run whenever the popup's close operation runs, after CloseAction.
    std::function<void()> CancelAction;
    // Run whenever the popup's close operation runs, before CancelAction.
    std::function<void()> CloseAction;
};

}  // namespace Grundwerk::Scripts::UIModule::CommonScreen
