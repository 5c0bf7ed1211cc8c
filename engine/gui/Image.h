// gui::Image, the view that shows a picture: a whole texture, a rectangle of one, or a named
// entry of an atlas; "#LANGUAGE" in a layout's path names the picture of the text table's
// language.
#pragma once

#include "gui/View.h"

namespace gfx {
class Texture;
class TexturedQuad;
}  // namespace gfx

namespace gui {

class Image : public View {
public:
    // Not added to the parent's child list. The view takes the texture's size; "#LANGUAGE" is
    // not replaced on this path.
    Image(char const* path, char const* name, View* parent, bool fullPath);
    // From an "image" element; a null element gives an image with no quad and no texture, which
    // draws nothing.
    Image(xml::Element* element, View* parent);
    // Deletes the quad and releases the texture.
    ~Image() override;

    static View* CreateFromXML(xml::Element* element, View* parent);

    void Render(bool children) const override;
    char const* GetTypeName() const override { return "image"; }
    // Writing back: its own attributes, then the view's; its properties and the view's.
    void SaveAttributes(xml::Writer::Element* element) override;
    void Serialize(ent::PropertyStream* stream) override;
    void LoadToVRAM() override;
    void UnloadFromVRAM() override;
    // Reads "image", "atlas" and "subimage"; not the view attributes.
    void ParseXml(xml::Element* element) override;
    // "subimage" x, y, width, height selects a rectangle of the texture (the view keeps its
    // size); every event then goes to the view's own.
    void SetProperty(Event const* event) override;

    // The texture and quad of the image path, sized to the texture or to the sub-image.
    void CommonInit(bool fullPath);
    // Shows the whole of another texture; the view takes its size. No "#LANGUAGE" here.
    void SetImage(char const* path);

    char const* GetImagePath() const { return m_sImagePath; }
    gfx::Texture* GetTexture() const { return m_pTexture; }

    // Public: game code swaps the texture of its material.
    gfx::TexturedQuad* m_pQuad = nullptr;

private:
    // Reads an atlas entry: the image path becomes the atlas's texture and the sub-image the
    // entry's rectangle. Either may fail (a debug line); the image then shows the missing-image
    // texture at its own size.
    void ParseAtlas(char const* atlas, char const* entry);

    char* m_sImagePath = nullptr;  // heap copy; the atlas's texture path for an atlas entry
    gfx::Texture* m_pTexture = nullptr;
    math::Fixed m_fSubX = 0;  // the sub-image, texture pixels
    math::Fixed m_fSubY = 0;
    math::Fixed m_fSubWidth = 0;
    math::Fixed m_fSubHeight = 0;
    bool m_bHasSubImage = false;
};

// The text with every "#LANGUAGE" (all, or only the first) replaced by the text table's
// language, as a heap copy.
char* ReplaceLanguage(char const* text, bool all);

}  // namespace gui
