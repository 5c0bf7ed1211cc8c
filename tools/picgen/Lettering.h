// TrueType lettering for picgen's pictures: text measured and drawn centred with FreeType,
// optionally over an outline, onto any canvas that blends a colour by coverage.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace picgen {

class Lettering {
public:
    ~Lettering() {
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }

    bool Open(char const* const font) {
        if (FT_Init_FreeType(&m_library) != 0 || FT_New_Face(m_library, font, 0, &m_face) != 0) {
            std::fprintf(stderr, "picgen: cannot read the font %s\n", font);
            return false;
        }
        return true;
    }

    // The advance of the text at a pixel size.
    int Width(char const* const text, unsigned const size) {
        FT_Set_Pixel_Sizes(m_face, 0, size);
        int width = 0;
        for (char const* c = text; *c != '\0'; ++c) {
            if (FT_Load_Char(m_face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT) == 0) {
                width += static_cast<int>(m_face->glyph->advance.x >> 6);
            }
        }
        return width;
    }

    // Draws the text centred on cx with its baseline at y; an outline of the given pixels in
    // the outline colour goes under it when outline is above 0. The canvas blends a colour into
    // a pixel by a coverage: Blend(x, y, colour, coverage).
    template <typename Canvas, typename Colour>
    void Draw(Canvas& canvas, char const* const text, unsigned const size, int const cx,
              int const y, Colour const& colour, int const outline = 0,
              Colour const& outlineColour = {0, 0, 0}) {
        int const left = cx - Width(text, size) / 2;
        for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
            int pen = left;
            for (char const* c = text; *c != '\0'; ++c) {
                if (FT_Load_Char(m_face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0) {
                    continue;
                }
                FT_GlyphSlot const glyph = m_face->glyph;
                FT_Bitmap const& bitmap = glyph->bitmap;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    for (unsigned column = 0; column < bitmap.width; ++column) {
                        double const coverage =
                            bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] /
                            255.0;
                        int const x = pen + glyph->bitmap_left + static_cast<int>(column);
                        int const py = y - glyph->bitmap_top + static_cast<int>(row);
                        if (pass == 0) {
                            for (int dy = -outline; dy <= outline; ++dy) {
                                for (int dx = -outline; dx <= outline; ++dx) {
                                    if (dx * dx + dy * dy <= outline * outline + 1) {
                                        canvas.Blend(x + dx, py + dy, outlineColour, coverage);
                                    }
                                }
                            }
                        } else {
                            canvas.Blend(x, py, colour, coverage);
                        }
                    }
                }
                pen += static_cast<int>(glyph->advance.x >> 6);
            }
        }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

}  // namespace picgen
