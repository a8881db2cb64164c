// Forms written as one marked-up string: form_layout opens the window,
// prints the visible text and records the fields the tags declare;
// form_run runs the keyboard interaction one step per call.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/screen.h"

constexpr int MAX_FORM_FIELDS = 64;
constexpr int MAX_FORM_LINES = 32;
constexpr int MAX_FORM_STACK = 16;

enum form_field_kind { FIELD_BUTTON = 0, FIELD_TEXT = 1, FIELD_NUMBER = 2, FIELD_EDIT_AREA = 3 };

constexpr std::uint16_t FIELD_NE = 0x8000;  // echo '*'
constexpr std::uint16_t FIELD_NN = 0x4000;  // must not be empty
constexpr std::uint16_t FIELD_MC = 0x2000;  // focus leaves the hardware cursor
constexpr std::uint16_t FIELD_UC = 0x1000;  // typed letters upper-cased
constexpr std::uint16_t FIELD_NV = 0x0800;  // ends the form without the checks
constexpr std::uint16_t FIELD_DT = 0x0400;
constexpr std::uint16_t FIELD_HX = 0x0200;  // hexadecimal digits only

struct form_field {
    int start_column = 0;
    int row = 0;
    int end_column = 0;
    int value_column = 0;
    int width = 0;
    int kind = FIELD_BUTTON;
    char* text = nullptr;   // text field: at least width + 1 bytes
    int* number = nullptr;  // number field
    int hot_key = 0;
    std::uint16_t flags = 0;
    int up = 0, down = 0, left = 0, right = 0;
    int enter = 0;
    int partner = 0;
    int flag_index = 0;
    int edit_column = 0, edit_row = 0;
};

struct list_area_state {
    int left = 0, top = 0, right = 0, bottom = 0;
    text_rect up_arrow{}, down_arrow{};
    const std::vector<std::string>* items = nullptr;
    int count = 0;
    int selected = 0;
    int top_index = 0;
};

struct edit_area_state {
    int left = 0, top = 0, right = 0, bottom = 0;
    int length = 0;
    int current_line = 0;
    int scroll = 0;
    int line_width = 1;
    int capacity = 1;
};

struct form_state {
    int x = 0, y = 0;
    std::string text;
    int style = 2;
    int widest = 1;
    int lines = 1;
    std::array<int, MAX_FORM_LINES> line_width{};
    int open_field = 0;
    int last_field = 0;
    int last_button = 0;
    int escape_field = 0;
    int accept_field = 0;
    int group_count = 0;
    bool list_mode = false;
    list_area_state list;
    bool edit_mode = false;
    bool edit_open = false;
    edit_area_state edit;
    int focus = 1;
    int previous_focus = 0;
    int loop_state = 1;
    std::array<int, 4> selection_slots{};
    colour_scheme colours;
    std::array<form_field, MAX_FORM_FIELDS> fields{};
};

// The one current form.
extern form_state form;

// What the forms share: the forms under the current one, the flags and
// the typing mode.
struct form_shared_state {
    std::vector<form_state> stack;  // at most MAX_FORM_STACK
    // 64 flags that select the flagged colours (never set by the program).
    std::array<std::uint8_t, 64> flag_states{};
    // Insert mode of typing.
    bool insert_mode = true;
};
extern form_shared_state forms;

void form_layout(int x, int y, const std::string& text, int style);
void form_push();
void form_pop();

// 2 or 1: call again; 0: a button ended the form; -1: cancelled.
int form_run();
// Runs form_run until it ends.
int form_run_to_end();

void list_draw_rows();
int list_scroll_down();
int list_scroll_up();
void field_focus(int n);
void field_unfocus(int n);
void field_flash(int n);
int button_select();
int parse_number(const char* text, int radix, int* stop = nullptr);
void edit_redraw();

// The frame of a list box with a title in its header row (driver and
// video mode lists) and the report list of the Windows 95 view.
std::string form_list_box(const std::string& title);
std::string form_report_box();
