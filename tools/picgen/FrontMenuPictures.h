// The hangar menus' pictures: the monitor's glass, the main and game menus' row buttons with
// their words, a big picture per row for the monitor, the highlight arrow; the quit question's
// panel and its Yes and No buttons; the stand-in menus' card, sign and buttons. Written under
// root (which ends with '/'); the words are lettered in the title's font.
#pragma once

#include "Canvas.h"

#include <functional>
#include <string>

namespace picgen {

class Lettering;

bool DrawFrontMenuPictures(std::string const& root, char const* font);

// The menus' row pictures, shared with the other menus' picture files.
using MenuShape = std::function<bool(double, double)>;
// A picture around (cx, cy) at a scale (1: fits a disc of radius 11).
using MenuPicture = MenuShape (*)(double cx, double cy, double s);

struct MenuRow {
    char const* m_sName;  // file stem
    char const* m_sWord;  // the text table's English word
    Rgb m_face;
    Rgb m_edge;
    MenuPicture m_pPicture;
};

// width x height: a cream pill, the row's disc with its picture at the left, the word in navy.
AlphaCanvas RowButton(Lettering& lettering, MenuRow const& row, unsigned width, unsigned height);
// 120 x 150: the monitor's big card in the row's colour with the row's picture.
AlphaCanvas MonitorCard(MenuRow const& row);
MenuShape PlanePicture(double cx, double cy, double s);
MenuShape StarPicture(double cx, double cy, double s);

}  // namespace picgen
