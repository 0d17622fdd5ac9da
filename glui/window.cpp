// Building a control window: every add_* appends to a container, and the
// window re-packs and resizes to fit at once.
#include <algorithm>

#include "glui/dropdown.h"
#include "glui/events.h"
#include "glui/focus.h"
#include "glui/glui.h"
#include "glui/layout.h"
#include "glui/placement.h"
#include "glui/scrolling.h"
#include "glui/window_switch.h"

// The window's owned list takes the control, and the control is appended after its parent's
// existing children. It starts with the parent's enabled state, and a null name becomes an empty
// string.
template <class C>
static C* adopt(GLUI* glui, GLUI_Panel* parent, C* control, const char* name) {
    glui->owned.emplace_back(control);
    control->glui = glui;
    control->parent = parent;
    control->name = name != nullptr ? name : "";
    control->enabled = parent->enabled;
    parent->children.push_back(control);
    return control;
}

// Returns the same pointer, so it can wrap adopt in a single expression.
template <class C>
static C* withCallback(C* control, int id, GLUI_Update_CB cb) {
    control->id = id;
    control->callback = cb;
    return control;
}

GLUI_Rollout* GLUI::add_rollout(const char* name, int open) {
    return add_rollout_to_panel(&main_panel, name, open);
}

GLUI_Rollout* GLUI::add_rollout_to_panel(GLUI_Panel* parent, const char* name, int open) {
    auto* r = adopt(this, parent, new GLUI_Rollout, name);
    // Any nonzero value opens the rollout.
    r->is_open = open != 0;
    refresh();
    return r;
}

GLUI_Panel* GLUI::add_panel(const char* name, int type) {
    return add_panel_to_panel(&main_panel, name, type);
}

GLUI_Panel* GLUI::add_panel_to_panel(GLUI_Panel* parent, const char* name, int type) {
    auto* p = adopt(this, parent, new GLUI_Panel, name);
    p->type = type;
    refresh();
    return p;
}

GLUI_Column* GLUI::add_column(int draw_bar) { return add_column_to_panel(&main_panel, draw_bar); }

GLUI_Column* GLUI::add_column_to_panel(GLUI_Panel* parent, int draw_bar) {
    auto* c = adopt(this, parent, new GLUI_Column, "");
    c->draw_bar = draw_bar != 0;
    refresh();
    return c;
}

GLUI_EditText* GLUI::add_edittext(const char* name, int data_type, void* live_var, int id,
                                  GLUI_Update_CB cb) {
    return add_edittext_to_panel(&main_panel, name, data_type, live_var, id, cb);
}

GLUI_EditText* GLUI::add_edittext_to_panel(GLUI_Panel* parent, const char* name, int data_type,
                                           void* live_var, int id, GLUI_Update_CB cb) {
    auto* e = withCallback(adopt(this, parent, new GLUI_EditText, name), id, cb);
    e->data_type = data_type;
    e->live_var = live_var;
    e->requested_w = 130;
    // Called after live_var is set, so the field starts out showing the variable's current value.
    e->read_live();
    refresh();
    return e;
}

GLUI_Listbox* GLUI::add_listbox(const char* name, int* live_var, int id, GLUI_Update_CB cb) {
    return add_listbox_to_panel(&main_panel, name, live_var, id, cb);
}

GLUI_Listbox* GLUI::add_listbox_to_panel(GLUI_Panel* parent, const char* name, int* live_var,
                                         int id, GLUI_Update_CB cb) {
    auto* l = withCallback(adopt(this, parent, new GLUI_Listbox, name), id, cb);
    l->live_var = live_var;
    // int_val and last_live both take the variable's value, so sync_from_live sees no change until
    // the program changes the variable.
    if (live_var) l->int_val = l->last_live = *live_var;
    refresh();
    return l;
}

GLUI_Checkbox* GLUI::add_checkbox(const char* name, int* live_var, int id, GLUI_Update_CB cb) {
    return add_checkbox_to_panel(&main_panel, name, live_var, id, cb);
}

GLUI_Checkbox* GLUI::add_checkbox_to_panel(GLUI_Panel* parent, const char* name, int* live_var,
                                           int id, GLUI_Update_CB cb) {
    auto* c = withCallback(adopt(this, parent, new GLUI_Checkbox, name), id, cb);
    c->live_var = live_var;
    if (live_var) c->int_val = c->last_live = *live_var;
    refresh();
    return c;
}

GLUI_Button* GLUI::add_button(const char* name, int id, GLUI_Update_CB cb) {
    return add_button_to_panel(&main_panel, name, id, cb);
}

GLUI_Button* GLUI::add_button_to_panel(GLUI_Panel* parent, const char* name, int id,
                                       GLUI_Update_CB cb) {
    auto* b = withCallback(adopt(this, parent, new GLUI_Button, name), id, cb);
    b->requested_w = 100;
    refresh();
    return b;
}

GLUI_StaticText* GLUI::add_statictext(const char* name) {
    return add_statictext_to_panel(&main_panel, name);
}

GLUI_StaticText* GLUI::add_statictext_to_panel(GLUI_Panel* parent, const char* name) {
    auto* s = adopt(this, parent, new GLUI_StaticText, name);
    refresh();
    return s;
}

void GLUI::set_main_gfx_window(int window_id_) { main_gfx_window_id = window_id_; }

// Every control is polled while collecting_changes is set, and the changed list is read
// afterwards. The list is cleared at the end of each pass, so one pass never redraws another
// pass's changes. When drawAlone reports false, the window falls back to a full redisplay.
void GLUI::sync_live() {
    collecting_changes = true;
    for (auto& control : owned) control->sync_from_live();
    collecting_changes = false;
    if (changed.empty()) return;
    // A repaint on its way draws the changes anyway; an open drop-down list
    // covers controls.
    if (!redisplay_pending && (open_list != nullptr || !drawAlone(this, changed))) post_redisplay();
    changed.clear();
}

// The size is the packed content widened by any drop-down extent. The height is capped by
// tallestWindow, and a capped window gets room for the scroll bar: content 300x900 with a 700 cap
// becomes 300+kScrollBarWidth by 700, with full_h 900. The window is reshaped and placed only when
// its size changes. The scroll offset is clamped afterwards because full_h may have shrunk.
void GLUI::refresh() {
    packWindow(this);
    int w = content_w, h = content_h;
    dropdownExtent(this, w, h);
    // This window is made current for the reshape and placement calls, and the previous window is
    // restored when refresh returns.
    WindowSwitch own(window_id);
    full_h = h;
    h = std::min(h, tallestWindow());
    if (h < full_h) w += kScrollBarWidth;
    if (w != needed_w || h != needed_h) {
        needed_w = w;
        needed_h = h;
        resize_refused = false;
        glutReshapeWindow(w, h);
        keepOnScreen(this);
    }
    clampScroll(this);
    post_redisplay();
}

void GLUI::post_redisplay() const {
    // The flag lets sync_live skip its own drawing while a full repaint is already queued.
    redisplay_pending = true;
    glutPostWindowRedisplay(window_id);
}

void GLUI::post_main_redisplay() const {
    // A zero or negative id means no main window was set, so nothing is posted.
    if (main_gfx_window_id > 0) glutPostWindowRedisplay(main_gfx_window_id);
}

// An uncommitted edit is dropped, not written: the variables behind a window
// being closed may already be gone.
void GLUI::close() {
    // The active control is dropped only if it belongs to this window. Clearing mouseHeld stops a
    // press in progress from carrying over.
    if (activeControl != nullptr && activeControl->glui == this) {
        activeControl = nullptr;
        mouseHeld = false;
    }
    auto& list = GLUI_Master.windows;
    // The window leaves the master list before it is destroyed, so find_glui can no longer return
    // it. delete this comes last, and nothing touches members after it.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    glutDestroyWindow(window_id);
    delete this;
}
