// The game's own sprite class, taking part in the sprite entity registry as "DP_Sprite"; it
// does not animate.
#pragma once

#include "gfx/Sprite.h"

#include <cstdint>

class DP_Sprite : public gfx::Sprite {
public:
    explicit DP_Sprite(unsigned handle);
    ~DP_Sprite() override;

    char const* GetEntity() const override { return "DP_Sprite"; }
    unsigned GetEntityType() override { return s_uiDP_SpriteType; }
    // Does nothing: the sprite's animation does not advance.
    void Update(math::Fixed) override {}

    // Nothing assigns the type id; it stays 0.
    static unsigned s_uiDP_SpriteType;

private:
    [[maybe_unused]] std::uint32_t m_uiReserved0;
    [[maybe_unused]] std::uint32_t m_uiReserved1;
};
