// The attributes of a layout element being written (View::SaveAttributes and its overrides,
// Animation::SaveAttributes), each in a text that the layout reader turns back into the same
// value.
#pragma once

#include "math/Color.h"
#include "math/Fixed.h"
#include "xml/Writer.h"

namespace gui {

// Every value is a heap copy; whoever writes the element frees them with FreeAttributeValues.
void AddAttribute(xml::Writer::Element* element, char const* name, char const* value);
// "true" or "false".
void AddFlag(xml::Writer::Element* element, char const* name, bool value);
void AddInteger(xml::Writer::Element* element, char const* name, int value);
void AddDecimal(xml::Writer::Element* element, char const* name, math::Fixed value);
// Decimals with a separator between them: the vector readers take "12, -3.5".
void AddDecimals(xml::Writer::Element* element, char const* name, math::Fixed const* values,
                 int count, char const* separator = ", ");
// An angle kept in radians, written in the degrees the reader converts back.
void AddDegrees(xml::Writer::Element* element, char const* name, math::Fixed radians);
// The first count channels (red, green, blue, alpha) on the reader's 0 to 255 scale.
void AddColor(xml::Writer::Element* element, char const* name, gfx::Color4 const& color, int count);

// A value that no text gives back as it is: a debug line naming the attribute and the view (by
// view, or else by the element's "name" when it has one yet), and the element marked refused,
// so that the writer reports failure. The adders above call it themselves for an angle or a
// colour channel that they can only write approximately.
void RefuseAttribute(xml::Writer::Element* element, char const* name, char const* reason,
                     char const* view = nullptr);

// Frees the values and empties both lists.
void FreeAttributeValues(xml::Writer::Element* element);

}  // namespace gui
