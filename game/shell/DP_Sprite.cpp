// The game's own sprite class.
#include "shell/DP_Sprite.h"

unsigned DP_Sprite::s_uiDP_SpriteType = 0;

DP_Sprite::DP_Sprite(unsigned const handle)
    : gfx::Sprite(handle), m_uiReserved0(0), m_uiReserved1(0) {}

DP_Sprite::~DP_Sprite() = default;
