#pragma once
// The view of the notice popup (the asset "UIPopupNotice"): a title, a text, and two button
// groups, one per notification type. Everything is set in the view asset.
#include <boost/describe.hpp>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Handle.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "framework/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"

namespace Grundwerk::Scripts::UIModule::CommonScreen {

class NotificationPopupUIView final : public ScreenFlow::BaseScreen::View::BaseView {
public:
    const Engine::Handle<Engine::UI::Text>& TxtTitle() const { return txtTitle; }
    const Engine::Handle<Engine::UI::Text>& TxtContent() const { return txtContent; }
    const Engine::Handle<Engine::UI::Button>& BtnOk() const { return btnOk; }
    const Engine::Handle<Engine::UI::Button>& BtnOkNotice() const { return btnOkNotice; }
    const Engine::Handle<Engine::UI::Button>& BtnCancel() const { return btnCancel; }
    // The group shown in Option mode, and the one shown in Close mode.
    const Engine::Handle<Engine::GameObject>& NoticeObj() const { return noticeObj; }
    const Engine::Handle<Engine::GameObject>& CloseObj() const { return closeObj; }

private:
    Engine::Handle<Engine::UI::Text> txtTitle;
    Engine::Handle<Engine::UI::Text> txtContent;
    Engine::Handle<Engine::UI::Button> btnOk;
    Engine::Handle<Engine::UI::Button> btnOkNotice;
    Engine::Handle<Engine::UI::Button> btnCancel;
    Engine::Handle<Engine::GameObject> noticeObj;
    Engine::Handle<Engine::GameObject> closeObj;

    BOOST_DESCRIBE_CLASS(NotificationPopupUIView, (ScreenFlow::BaseScreen::View::BaseView), (), (),
                         (txtTitle, txtContent, btnOk, btnOkNotice, btnCancel, noticeObj, closeObj))
};

}  // namespace Grundwerk::Scripts::UIModule::CommonScreen
