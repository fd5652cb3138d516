#pragma once
// The contracts of the layout system (see LayoutRebuilder.h for the order of the calls).
namespace Engine::UI {

// Something that has a size to offer: minimum, preferred and flexible (share of extra space)
// per axis; a negative value means "no opinion". When several components of one object answer,
// the highest priority wins, and among equals the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up (children before parents) before the values are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

// Something that places rectangles; called top-down, horizontal pass first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children.
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// Lets an object ask to be left out of its parent's layout group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace Engine::UI
