#pragma once
// A recycling grid (equal cells made from the view's item template, filled line by line) whose
// cells are driven by item presenters (see PresenterScrollAdapter). Scroll parameters: viewport,
// content, cell size, spacing, cells per line, item template.
#include "engine/UI/RecyclingView.h"
#include "framework/UIModule/Adapter/ItemHolders.h"
#include "framework/UIModule/Adapter/PresenterScrollAdapter.h"

namespace Grundwerk::Scripts::UIModule::Adapter {

template <class TModel, class TView, class TPresenter>
class BasicGridAdapter : public PresenterScrollAdapter<Engine::UI::RecyclingGridView, GridItemHolder, TModel,
                                                       TView, TPresenter> {};

}  // namespace Grundwerk::Scripts::UIModule::Adapter
