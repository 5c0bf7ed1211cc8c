// Elements of the older set: their rectangle and hit tests (scaled, touch rectangles, cropped
// pictures, corner alphas, the touch manager's point) and what they hand their quads to draw.
#include "gfx/ColorQuad.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "io/IO_TouchManager.h"
#include "ui/Image.h"
#include "ui/Quad.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using math::Fixed;
using math::Vec2D;

// A picture of the given size known to the renderer, never uploaded.
std::unique_ptr<gfx::Texture> Picture(unsigned const width, unsigned const height) {
    auto texture = std::make_unique<gfx::Texture>();
    texture->m_uiWidth = width;
    texture->m_uiHeight = height;
    texture->m_uiStride = width;
    texture->m_uiRows = height;
    return texture;
}

void SetAlphas(ui::Element& element, Fixed const a, Fixed const b, Fixed const c, Fixed const d) {
    Fixed const alphas[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        element.m_aCornerColors[i].a = alphas[i];
    }
}

TEST(ElementTest, ScaledImageRectangleAndHits) {
    auto const texture = Picture(100, 50);
    ui::Image image(texture.get(), false, nullptr);
    image.m_vPosition = {160, 120, 0};
    image.m_vScale = {2, 2};
    Box const rect = image.GetRect();
    EXPECT_EQ(rect.left, Fixed(60));
    EXPECT_EQ(rect.top, Fixed(70));
    EXPECT_EQ(rect.right, Fixed(260));
    EXPECT_EQ(rect.bottom, Fixed(170));
    struct Case {
        Vec2D point;
        bool hit;
    };
    Case const cases[] = {
        {{259, 169}, true}, {{261, 120}, false}, {{60, 70}, true},
        {{260, 170}, true}, {{59, 120}, false},  {{160, 171}, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(image.BeingTouched(c.point), c.hit)
            << c.point.x.ToFloat() << ", " << c.point.y.ToFloat();
        EXPECT_EQ(image.TouchedLastCheck(), c.hit);
        EXPECT_EQ(image.TouchInside(c.point), c.hit);
    }
}

// Touchable while one corner's alpha is at least 0.5; hidden elements are not touched, though
// the plain rectangle test still finds the point inside.
TEST(ElementTest, CornerAlphasAndHiding) {
    ui::Quad quad(20, 20, nullptr);
    quad.m_vPosition = {50, 50, 0};
    Vec2D const centre(50, 50);
    SetAlphas(quad, 0.4, 0.4, 0.4, 0.4);
    EXPECT_FALSE(quad.BeingTouched(centre));
    EXPECT_FALSE(quad.TouchInside(centre));
    SetAlphas(quad, 0.4, 0.4, 0.4, 0.5);
    EXPECT_TRUE(quad.BeingTouched(centre));
    quad.Hide();
    EXPECT_FALSE(quad.Visible());
    EXPECT_FALSE(quad.BeingTouched(centre));
    EXPECT_FALSE(quad.TouchedLastCheck());
    EXPECT_TRUE(quad.TouchInside(centre));
    quad.Show();
    EXPECT_TRUE(quad.BeingTouched(centre));
}

// Cropped, a 30 by 20 picture shows and hit-tests 31 by 21 pixels; a sub-image replaces the
// picture's touch rectangle with its own size.
TEST(ElementTest, CroppedAndSubImages) {
    auto const texture = Picture(30, 20);
    ui::Image cropped(texture.get(), true, nullptr);
    EXPECT_EQ(cropped.m_fWidth, Fixed(31));
    EXPECT_EQ(cropped.m_fHeight, Fixed(21));
    EXPECT_EQ(cropped.m_pQuad->m_fWidth, Fixed(31));
    EXPECT_TRUE(cropped.m_bHasSubImage);
    EXPECT_FALSE(cropped.m_bHasTouchRect);
    EXPECT_TRUE(cropped.BeingTouched({15.5, 10.5}));
    EXPECT_FALSE(cropped.BeingTouched({15.6, 0}));

    ui::Image image(texture.get(), false, nullptr);
    EXPECT_TRUE(image.m_bHasTouchRect);
    image.UseSubImage(0, 0, 10, 10, false);
    EXPECT_EQ(image.m_fWidth, Fixed(30));
    EXPECT_FALSE(image.m_bHasTouchRect);
    EXPECT_TRUE(image.BeingTouched({5, 5}));
    EXPECT_FALSE(image.BeingTouched({6, 0}));
    image.UseSubImage(0, 0, 10, 10, true);
    EXPECT_EQ(image.m_fWidth, Fixed(10));
}

TEST(ElementTest, TouchManagerPoint) {
    ui::Quad quad(20, 20, nullptr);
    quad.m_vPosition = {50, 50, 0};
    EXPECT_FALSE(quad.BeingTouched());  // no touch manager
    io::TouchManager touch;
    io::TouchManager::m_pInstance = &touch;
    touch.m_vTouchPosition = {55, 45};
    EXPECT_FALSE(quad.BeingTouched());  // not touched
    touch.m_uiTouchCount = 1;
    EXPECT_TRUE(quad.BeingTouched());
    touch.m_vTouchPosition = {70, 45};
    EXPECT_FALSE(quad.BeingTouched());
    io::TouchManager::m_pInstance = nullptr;
}

// Drawing places the quad at the position plus the bounce offset, in the first corner's colour,
// turned by the rotation; the picture is scaled, the coloured quad resized.
TEST(ElementTest, DrawingSetsUpTheQuads) {
    auto const texture = Picture(16, 8);
    ui::Image image(texture.get(), false, nullptr);
    ui::Quad quad(10, 4, nullptr);
    for (ui::Element* const element :
         {static_cast<ui::Element*>(&image), static_cast<ui::Element*>(&quad)}) {
        element->m_vPosition = {100, 80, 3};
        element->m_vBounceOffset = {5, -5};
        element->m_vScale = {2, 3};
        element->m_vStretch = {1.5, 1};
        element->m_fRotation = 0.5;
        element->m_aCornerColors[0] = {1, 0.5, 0.25, 0.75};
        element->Render();
    }
    for (gfx::BaseQuad const* const drawn : {static_cast<gfx::BaseQuad const*>(image.m_pQuad),
                                             static_cast<gfx::BaseQuad const*>(quad.m_pQuad)}) {
        EXPECT_EQ(drawn->m_vPosition, math::Vec3D(105, 75, 3));
        EXPECT_EQ(drawn->m_color, (gfx::Color4{1, 0.5, 0.25, 0.75}));
        EXPECT_EQ(drawn->m_fTilt, Fixed(0.5));
        EXPECT_TRUE(drawn->m_bCentered);
    }
    EXPECT_EQ(image.m_pQuad->m_vScale, Vec2D(3, 3));
    EXPECT_EQ(quad.m_pQuad->m_fWidth, Fixed(30));
    EXPECT_EQ(quad.m_pQuad->m_fHeight, Fixed(12));
    EXPECT_TRUE(image.m_pQuad->m_pMaterial->m_bAlphaTest);
    EXPECT_FALSE(quad.m_pQuad->m_pMaterial->m_bAlphaTest);
    image.Hide();
    image.m_vPosition = {0, 0, 0};
    image.Render();
    EXPECT_EQ(image.m_pQuad->m_vPosition, math::Vec3D(105, 75, 3));
}

}  // namespace
