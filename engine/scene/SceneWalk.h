// Swept movement of a box through a 2D scene: keep-in zones it cannot leave, keep-out zones it
// cannot enter and walk masks that stop it at their blocked pixels. The earliest contact stops
// the box, and the rest of the move slides along it, step after step.
#pragma once

#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

class c2DTree;

class SceneWalk {
public:
    // Contact sides: the mover's right, left, bottom or top edge against a zone, or a mask.
    enum eSide {
        SIDE_RIGHT = 0,
        SIDE_LEFT = 1,
        SIDE_BOTTOM = 2,
        SIDE_TOP = 3,
        SIDE_MASK = 4,
    };

    // The steps one Move may take. A contact at fraction 0 whose mask keeps pushing the box
    // aside repeats the whole move on every step; the move stops here, with a debug line.
    static constexpr unsigned kMaxSteps = 64;

    // One sweep of box along move against the nodes whose leaves meet its path. fraction is the
    // free part of the move (1 when nothing is met), index the contact's position in the tree's
    // result and side its eSide; normal and push are what the last mask reporting a contact
    // wrote (push stays zero without one); farEnd goes to the masks and is not read. A move
    // inside the dead zone on both axes writes fraction, index and side only. Replaces the
    // tree's query result, which the scene shares.
    void OneMove(Box const& box, math::Vec2D move, math::Vec2D& normal, math::Vec2D& push,
                 unsigned int& index, unsigned int& side, math::Fixed& fraction,
                 math::Vec2D& farEnd);
    // Moves box in place by move, sliding along contacts. normal receives the last contact's
    // normal and is left alone when nothing blocked. True when a contact blocked any part of
    // the move.
    bool Move(Box& box, math::Vec2D const& move, math::Vec2D& normal);

    c2DTree* m_pTree;  // the scene's tree; set by the user

private:
    // Move's step number step (1 for the first).
    bool Step(Box& box, math::Vec2D const& move, math::Vec2D& normal, unsigned step);
    // The next step of a move, unless the steps are used up.
    bool Further(Box& box, math::Vec2D const& move, math::Vec2D& normal, unsigned step);
};
