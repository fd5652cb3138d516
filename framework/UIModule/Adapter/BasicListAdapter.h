#pragma once
// A recycling list (vertical or horizontal, one cell layout: the view's item template) whose cells
// are driven by item presenters (see PresenterScrollAdapter). Scroll parameters: viewport, content,
// spacing, item template, default item size.
#include "engine/UI/RecyclingView.h"
#include "framework/UIModule/Adapter/ItemHolders.h"
#include "framework/UIModule/Adapter/PresenterScrollAdapter.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class TModel, class TView, class TPresenter>
class BasicListAdapter : public PresenterScrollAdapter<Engine::UI::RecyclingListView, ListItemHolder, TModel,
                                                       TView, TPresenter> {};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
