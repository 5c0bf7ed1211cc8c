// The view types of layout files, registered in the order the layout reader tries them.
#include "gui/View.h"

namespace gui {

// The widget types follow "view" in this order as they are built: "image", "textbox",
// "textedit", "sprite".
void RegisterViewTypes() {
    View::RegisterType("view", View::CreateFromXML);
}

}  // namespace gui
