// The view types of layout files, registered in the order the layout reader tries them.
#include "gui/Image.h"
#include "gui/SpriteView.h"
#include "gui/TextBox.h"
#include "gui/TextEdit.h"
#include "gui/View.h"

namespace gui {

void RegisterViewTypes() {
    View::RegisterType("view", View::CreateFromXML);
    View::RegisterType("image", Image::CreateFromXML);
    View::RegisterType("textbox", TextBox::CreateFromXML);
    View::RegisterType("textedit", TextEdit::CreateFromXML);
    View::RegisterType("sprite", SpriteView::CreateFromXML);
}

}  // namespace gui
