// The passport screen of the host program.
#include "PassportScreen.h"

#include "gui/TextEdit.h"
#include "gui/View.h"

#include <cstdio>

namespace host {

// Opening an open screen keeps it as it is; the controller is set so that the layout's calls come
// to Call.
bool PassportScreen::Open() {
    if (m_pScreen != nullptr) {
        return true;
    }
    m_pScreen = gui::View::LoadFromXml("xml/game/passport.xml");
    if (m_pScreen == nullptr) {
        std::fprintf(stderr, "globetrotter-host: the passport layout could not be loaded\n");
        return false;
    }
    m_pScreen->m_pController = this;
    return true;
}

// Leaves the screen closed, so Update and Render do nothing and the next Open loads the layout
// again.
void PassportScreen::Close() {
    gui::View::Destroy(m_pScreen);
    m_pScreen = nullptr;
}

void PassportScreen::Update(math::Fixed const dt) {
    if (m_pScreen != nullptr) {
        m_pScreen->Process(dt);
    }
}

void PassportScreen::Render() const {
    if (m_pScreen != nullptr) {
        m_pScreen->Render(true);
    }
}

bool PassportScreen::Call(char const* const function, gui::Param const*, int) {
    // The parameters are not read: the line names the called function and the text of the "name"
    // subview, or empty text when that subview is not a TextEdit.
    auto const* const field = dynamic_cast<gui::TextEdit const*>(m_pScreen->GetSubview("name"));
    std::printf("globetrotter-host: passport calls %s, name \"%s\"\n", function,
                field != nullptr ? field->GetText() : "");
    return true;
}

}  // namespace host
