#pragma once
// Windows virtual-key codes of Qt's keys: the programs' key handlers compare these numbers.
class QKeyEvent;

namespace vcl {

enum : int {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
    VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107,
    VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112, VK_NUMLOCK = 144,
};

// The virtual-key code of a Qt key (Qt::Key), `keypad` when the key is on the numeric keypad;
// 0 for a key without one.
int VirtualKeyOf(int qtKey, bool keypad);
int VirtualKeyOf(const QKeyEvent& event);

} // namespace vcl
