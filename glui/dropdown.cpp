/*
 * Shows a list box's items as a drop-down list over its window and runs it until an item is chosen
 * or it is dismissed. The window holds the state: open_list is the box whose list is showing,
 * list_hover is the highlighted row and list_opening_press marks the press that opened it.
 * listRect works out the list's place from the box, the content size and the scroll each time it
 * is needed, so drawing, hit tests and window sizing always agree. While open_list is set, the
 * window's mouse and key handlers hand events here.
 */
#include "glui/dropdown.h"

#include <algorithm>

#include "glui/glui.h"
#include "glui/look.h"

// Rows are 3 pixels taller than a text line, and text sits 1 pixel lower, so it is centred in the
// taller row.
static constexpr int kItemHeight = kLineHeight + 3;
static constexpr int kItemBaseline = kLineBaseline + 1;

namespace {
struct ListRect {
    int x, y, w, h;
};
}  // namespace

// Below the box if the content in view leaves room there, else above it in
// view, else below with the window growing (or its content, once it scrolls).
static ListRect listRect(const GLUI* glui) {
    const GLUI_Listbox* box = glui->open_list;
    int widest = 0;
    for (const GLUI_Listbox::Item& item : box->items)
        widest = std::max(widest, box->string_width(item.text.c_str()));
    ListRect r;
    // At least as wide as the box, from its left edge to the control's right edge, and wide enough
    // for the widest item plus its inset on both sides and the 2 border pixels.
    r.w = std::max(box->x_abs + box->w - box->box_x(), widest + 2 * kBoxTextInset + 2);
    r.h = static_cast<int>(box->items.size()) * kItemHeight + 2;
    // Shifted left so it stays inside the content; a list wider than the content starts at 0.
    r.x = std::max(0, std::min(box->box_x(), glui->content_w - r.w));
    r.y = box->y_abs + box->h;
    const int top = glui->scroll_y, bottom = std::min(glui->content_h, glui->scroll_y + glui->needed_h);
    // For example, with the box at y_abs 200 and h 20, r.h 80, top 0 and bottom 260: 220 + 80 >
    // 260 and 200 - 80 >= 0, so the list goes up to start at 120.
    if (r.y + r.h > bottom && box->y_abs - r.h >= top) r.y = box->y_abs - r.h;
    return r;
}

static bool insideList(const GLUI* glui, int x, int y) {
    ListRect r = listRect(glui);
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

static int itemAt(const GLUI* glui, int x, int y) {
    ListRect r = listRect(glui);
    // The 1-pixel border rows at top and bottom belong to no item, so y = r.y + 1 is the first row
    // of item 0.
    if (!insideList(glui, x, y) || y < r.y + 1 || y >= r.y + r.h - 1) return -1;
    return (y - r.y - 1) / kItemHeight;
}

// Returns -1 when int_val matches no item's id, so no row starts highlighted.
static int chosenIndex(const GLUI_Listbox* box) {
    for (size_t i = 0; i < box->items.size(); ++i)
        if (box->items[i].id == box->int_val) return static_cast<int>(i);
    return -1;
}

void openDropdown(GLUI_Listbox* box) {
    GLUI* glui = box->glui;
    // Reopening would reset the hover and the opening-press flag.
    if (box->items.empty() || glui->open_list == box) return;
    glui->open_list = box;
    glui->list_hover = chosenIndex(box);
    // This lets the release of this same press leave the list open.
    glui->list_opening_press = true;
    // refresh is needed because the window size asked for includes the drop-down.
    glui->refresh();
}

void closeDropdown(GLUI* glui) {
    glui->open_list = nullptr;
    glui->list_hover = -1;
    glui->refresh();
}

// Only widens w and h to take in the list; they are left as they are while no list is open.
void dropdownExtent(const GLUI* glui, int& w, int& h) {
    if (glui->open_list == nullptr) return;
    ListRect r = listRect(glui);
    w = std::max(w, r.x + r.w);
    h = std::max(h, r.y + r.h);
}

void drawDropdown(const GLUI* glui) {
    if (glui->open_list == nullptr) return;
    ListRect r = listRect(glui);
    setGrey(255);
    fillRect(r.x, r.y, r.x + r.w, r.y + r.h);
    outlineRect(r.x, r.y, r.w, r.h, 0);
    const GLUI_Listbox* box = glui->open_list;
    for (int i = 0; i < static_cast<int>(box->items.size()); ++i) {
        int top = r.y + 1 + i * kItemHeight;
        bool hover = i == glui->list_hover;
        if (hover) {
            setColour(0, 0, 153);
            fillRect(r.x + 1, top, r.x + r.w - 1, top + kItemHeight);
        }
        setGrey(hover ? 255 : 0);
        glRasterPos2i(r.x + 1 + kBoxTextInset, top + kItemBaseline);
        _glutBitmapString(glui->font, box->items[i].text.c_str());
    }
}

static void chooseAndClose(GLUI* glui, int index) {
    // open_list is read before closeDropdown clears it.
    GLUI_Listbox* box = glui->open_list;
    closeDropdown(glui);
    box->choose(box->items[index].id);
}

// A press outside the list closes it unchanged and is left to the window,
// unless it is on the list box itself, which only closes the list. A release
// on an item chooses it, so both click-click and press-drag-release work.
bool dropdownMouse(GLUI* glui, int state, int x, int y) {
    int index = itemAt(glui, x, y);
    if (state == GLUT_DOWN) {
        glui->list_opening_press = false;
        if (insideList(glui, x, y)) return true;
        bool onBox = glui->open_list->hit(x, y);
        closeDropdown(glui);
        return onBox;
    }
    // A release that is not on an item closes the list only when it ends a later press, so a plain
    // click on the box leaves the list showing.
    bool openingRelease = glui->list_opening_press;
    glui->list_opening_press = false;
    if (index >= 0) {
        chooseAndClose(glui, index);
    } else if (!openingRelease) {
        closeDropdown(glui);
    }
    return true;
}

void dropdownMotion(GLUI* glui, int x, int y) {
    int index = itemAt(glui, x, y);
    // Off-item positions keep the last highlight.
    if (index < 0 || index == glui->list_hover) return;
    glui->list_hover = index;
    glui->post_redisplay();
}

void dropdownKey(GLUI* glui, unsigned char key) {
    // Key 27 is Escape.
    if (key == 27) {
        closeDropdown(glui);
    } else if ((key == '\r' || key == ' ') && glui->list_hover >= 0) {
        chooseAndClose(glui, glui->list_hover);
    }
}

void dropdownSpecial(GLUI* glui, int key) {
    int last = static_cast<int>(glui->open_list->items.size()) - 1;
    // If nothing is highlighted (-1), Up gives max(0, -2) = 0 and Down gives 0, so either key
    // lands on the first item.
    if (key == GLUT_KEY_UP)
        glui->list_hover = std::max(0, glui->list_hover - 1);
    else if (key == GLUT_KEY_DOWN)
        glui->list_hover = std::min(last, glui->list_hover + 1);
    else
        return;
    glui->post_redisplay();
}
