#pragma once

// The window's stored layout: where each control stands, in logical pixels of the client
// area, the window's outer size, and what names the controls. Read by the window, and by the
// tests and benchmarks that click it, press its buttons or draw what it shows; plain values,
// so the page reads them too.

#include <iterator>

namespace Layout {
// Columns [x, x + width) by rows [y, y + height).
struct Rect {
    int x, y, width, height;
};
struct Size {
    int width, height;
};

inline constexpr Rect ImagePaint{32, 32, 410, 394};
inline constexpr Rect Label1{464, 88, 113, 16};
inline constexpr Rect Label_Numbers{579, 88, 21, 16};
inline constexpr Rect Label_area{467, 160, 119, 16};
inline constexpr Rect Label2{464, 144, 122, 16};
inline constexpr Rect Button_createRecht{464, 32, 137, 25};
inline constexpr Rect Button_delete{464, 208, 137, 25};
inline constexpr Rect Button_Overlap{464, 112, 137, 25};
inline constexpr Rect ScrollBar_Numbers{464, 64, 137, 16};
inline constexpr Size Window{626, 513};
// What a button's bevel and the air around its caption take of its width.
inline constexpr int ButtonBevelAndAir = 16;

// The controls that take the focus, in the order Tab moves it, from the one that has it at
// start.
enum class Control { CreateButton, DeleteButton, OverlapButton, CountBar };
inline constexpr Control TabOrder[] = {Control::CreateButton, Control::DeleteButton,
                                       Control::OverlapButton, Control::CountBar};

// What names each control on the screen and to screen readers, in UTF-8: a button's caption,
// the count bar's label's.
constexpr const char* captionOf(Control control)
{
    switch (control) {
    case Control::CreateButton:
        return "Rechtecke erstellen";
    case Control::DeleteButton:
        return "Rechtecke löschen";
    case Control::OverlapButton:
        return "Überlagerungsflächen";
    case Control::CountBar:
        return "generate per Click: ";
    }
    return "";
}
// The title of the area sum, which screen readers read before it.
inline constexpr char AreaTitle[] = "Überlagerungsfläche:";

// How many times Tab moves the focus from one control to another.
constexpr int tabsBetween(Control from, Control to)
{
    constexpr int controls = static_cast<int>(std::size(TabOrder));
    int at = 0, goal = 0;
    for (int i = 0; i < controls; ++i) {
        at = TabOrder[i] == from ? i : at;
        goal = TabOrder[i] == to ? i : goal;
    }
    return (goal - at + controls) % controls;
}
} // namespace Layout
