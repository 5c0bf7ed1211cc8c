// Walk masks: pixel tests on a resident collision texture and the grid sweep of a box.
#include "gfx/Walk.h"

#include "gfx/Texture.h"
#include "gfx/TextureManager.h"

#include <cstdint>

namespace {

using math::Fixed;
using math::Vec2D;

int Floor(Fixed const value) {
    return value.ToInt();
}

// Rounds up by adding just under one (0xFFFF raw) before shifting off the fraction, and the 64-bit
// sum cannot overflow. For example, 1.5 (raw 0x18000) gives 0x27FFF >> 16 = 2, and 2.0 (raw
// 0x20000) stays 2.
int Ceil(Fixed const value) {
    return static_cast<int>((static_cast<std::int64_t>(value.Raw()) + 0xFFFF) >> 16);
}

Fixed Magnitude(Fixed const value) {
    return value < 0 ? -value : value;
}

int Clamp(int const value, int const low, int const high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

Walk::Walk(char const* const path)
    : m_pTexture(gfx::TextureManager::CreateTexture(path, false, false, false)) {
    // The mask is read, never drawn: it must not be uploaded, or its pixels would be freed.
    gfx::Texture::RemoveFromPreloaded(m_pTexture);
}

Walk::~Walk() {
    gfx::TextureManager::ReleaseTexture(m_pTexture);
}

unsigned Walk::GetWidth() const {
    return m_pTexture != nullptr ? m_pTexture->m_uiWidth : 0;
}

unsigned Walk::GetHeight() const {
    return m_pTexture != nullptr ? m_pTexture->m_uiHeight : 0;
}

bool Walk::IsSupported() const {
    // A missing texture reads as size 0 and so is unsupported, which lets IsCollision read the
    // texture once this test has passed.
    unsigned const bpp = m_pTexture != nullptr ? m_pTexture->m_uiBpp : 0;
    return bpp == 1 || bpp == 8 || bpp == 16 || bpp == 32;
}

bool Walk::IsCollision(unsigned const x, unsigned const y) const {
    gfx::Texture const* const texture = m_pTexture;
    // The short-circuit order matters: IsSupported rules out a null texture before any field is
    // read, and x and y are also held below m_uiStride and m_uiRows as well as the width and
    // height.
    if (!IsSupported() || texture->m_pData == nullptr || x >= texture->m_uiWidth ||
        y >= texture->m_uiHeight || x >= texture->m_uiStride || y >= texture->m_uiRows) {
        return true;
    }
    unsigned const bpp = texture->m_uiBpp;
    // The offset is computed in 64 bits so that y times the row size cannot wrap. At 16 bits a
    // pixel with x 5, y 2 and 64-byte rows, the offset is 128 + 10 = 138, and the data must hold
    // at least 140 bytes.
    std::uint64_t const offset = static_cast<std::uint64_t>(y) * texture->m_uiRowBytes +
                                 ((static_cast<std::uint64_t>(x) * bpp) >> 3);
    if (offset + (bpp < 8 ? 1 : bpp / 8) > texture->m_uiDataSize) {
        return true;
    }
    unsigned char const* const p = texture->m_pData + offset;
    switch (bpp) {
        case 1:
            // At 1 bit a pixel each byte holds eight pixels, lowest bit first, so x 11 reads bit 3
            // of byte 1 of the row.
            return ((p[0] >> (x % 8)) & 1) == 0;
        case 8:
            return p[0] == 0;
        case 16:
            return (p[0] | p[1]) == 0;
        default:
            return (p[0] | p[1] | p[2] | p[3]) == 0;
    }
}

bool Walk::IsEdge(unsigned const x, unsigned const y) const {
    if (!IsSupported()) {
        return true;
    }
    unsigned const width = GetWidth();
    unsigned const height = GetHeight();
    // Border pixels return before the neighbour tests, so x - 1 and y - 1 never wrap below zero.
    if (x == 0 || y == 0 || x + 1 == width || y + 1 == height) {
        return true;
    }
    return IsCollision(x - 1, y) || IsCollision(x + 1, y) || IsCollision(x, y - 1) ||
           IsCollision(x, y + 1);
}

bool Walk::HitLine(bool const acrossX, int const line, int const first, int const end, Vec2D& push,
                   Vec2D& farEnd) const {
    int const size = static_cast<int>(acrossX ? GetHeight() : GetWidth());
    // Clamping keeps the span on the mask. first itself stays unclamped, so a span that starts
    // above or left of the mask never reports a slide.
    int const low = Clamp(first, 0, size);
    int const high = Clamp(end, 0, size);
    auto const blocked = [this, acrossX, line](int const i) {
        return acrossX ? IsCollision(static_cast<unsigned>(line), static_cast<unsigned>(i))
                       : IsCollision(static_cast<unsigned>(i), static_cast<unsigned>(line));
    };
    for (int i = low; i < high; ++i) {
        if (!blocked(i)) {
            continue;
        }
        // farEnd is marked when the blocked pixel is the last of the clamped span, for example a
        // span [2, 5) blocked only at 4.
        if (i == high - 1) {
            (acrossX ? farEnd.y : farEnd.x) = -1;
        }
        // Only a pixel on the edge's very first row (column) can be slid past.
        bool alone = i == first;
        // alone survives only if no later pixel of the span is blocked. push is then one pixel
        // along the line's own axis, such as (0, 1) for a column blocked only at its first row.
        for (int j = i + 1; alone && j < high; ++j) {
            alone = !blocked(j);
        }
        Fixed const slide = alone ? 1 : 0;
        push = acrossX ? Vec2D(0, slide) : Vec2D(slide, 0);
        return true;
    }
    return false;
}

bool Walk::Move(Box const& box, Vec2D const delta, Fixed& t, Vec2D& normal, Vec2D& push,
                Vec2D& farEnd) const {
    farEnd = Vec2D::ZERO;
    // Components below the dead zone are zeroed, so a near-zero delta counts as no motion instead
    // of dividing a boundary distance into a huge time.
    Fixed const dx = Magnitude(delta.x) < Fixed::FromRaw(kDeadZone) ? Fixed() : delta.x;
    Fixed const dy = Magnitude(delta.y) < Fixed::FromRaw(kDeadZone) ? Fixed() : delta.y;
    if (dx == 0 && dy == 0) {
        return false;
    }
    tAxis ax{dx > 0 ? box.right : box.left, Fixed(), dx};
    tAxis ay{dy > 0 ? box.bottom : box.top, Fixed(), dy};
    if (ax.Moves()) {
        // This is the distance to the next pixel boundary ahead. An edge at 3.25 moving right has
        // 0.75 to go, while an edge exactly on 4.0 has 0, so the column just ahead is tested at
        // time 0.
        ax.m_fDistance = Fixed(dx > 0 ? Ceil(ax.m_fEdge) : Floor(ax.m_fEdge)) - ax.m_fEdge;
    }
    if (ay.Moves()) {
        ay.m_fDistance = Fixed(dy > 0 ? Ceil(ay.m_fEdge) : Floor(ay.m_fEdge)) - ay.m_fEdge;
    }
    t = 1;
    int const width = static_cast<int>(GetWidth());
    int const height = static_cast<int>(GetHeight());
    for (;;) {
        // Crossing times are fractions of delta. An axis that does not move gets 1, which never
        // counts as a crossing.
        Fixed const tx = ax.Moves() ? ax.m_fDistance / ax.m_fDelta : Fixed(1);
        Fixed const ty = ay.Moves() ? ay.m_fDistance / ay.m_fDelta : Fixed(1);
        bool const crossX = ax.Moves() && tx < 1;
        bool const crossY = ay.Moves() && ty < 1;
        if (!crossX && !crossY) {
            return false;
        }
        // The earlier crossing is handled first, and x wins a tie, so boundaries are visited in
        // the order the box meets them.
        bool const onX = crossX && (!crossY || tx <= ty);
        tAxis& axis = onX ? ax : ay;
        tAxis const& other = onX ? ay : ax;
        Fixed const time = onX ? tx : ty;
        // This is the pixel entered past the boundary. Moving right from an edge at 3.25, the
        // boundary is 4 and the column is 4; moving left from it, the boundary is 3 and the column
        // is 2.
        int const line = Floor(axis.m_fEdge + axis.m_fDistance) - (axis.m_fDelta < 0 ? 1 : 0);
        // Lines off the mask are skipped here rather than counted as blocked, so the box may sweep
        // past the mask's edges.
        if (line >= 0 && line < (onX ? width : height)) {
            // This is the box's shift along the other axis at that time, capped at that axis's own
            // next boundary, so the span never reaches pixels that axis has not yet crossed.
            Fixed offset = other.m_fDelta * time;
            if (other.Moves() && Magnitude(offset) > Magnitude(other.m_fDistance)) {
                offset = other.m_fDistance;
            }
            Fixed const low = onX ? box.top : box.left;
            Fixed const high = onX ? box.bottom : box.right;
            // A box from 2.5 to 4.5 with no shift tests rows [2, 5), the pixels it overlaps.
            if (HitLine(onX, line, Floor(low + offset), Ceil(high + offset), push, farEnd)) {
                t = time;
                Fixed const back = axis.m_fDelta > 0 ? -1 : 1;
                normal = onX ? Vec2D(back, 0) : Vec2D(0, back);
                return true;
            }
        }
        // With no hit on this line, the axis moves on one pixel. The loop ends once both crossings
        // fall at or past the full move.
        axis.m_fDistance += axis.m_fDelta > 0 ? 1 : -1;
    }
}
