#pragma once
// A 2-D box that marks an area of a scene object: its size and offset in the object's local
// units, and its world bounds. Data only: it takes no part in the physics of the 3-D colliders.
#include <boost/describe.hpp>

#include "engine/Math/Bounds.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

namespace Engine {

class BoxCollider2D : public Component {
public:
    Vector2 Size() const { return size; }
    void SetSize(Vector2 value) { size = value; }
    Vector2 Offset() const { return offset; }
    void SetOffset(Vector2 value) { offset = value; }

    // The world box: centred at the object's position plus the scaled offset, as large as the
    // size scaled by the object's world scale, flat in z.
    Bounds GetBounds() const;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Vector2 size = Vector2::One();
    Vector2 offset;

    BOOST_DESCRIBE_CLASS(BoxCollider2D, (Component), (), (), (size, offset))
};

}  // namespace Engine
