#pragma once
// Windows virtual-key codes of Qt's keys: the programs' key handlers compare these numbers.
class QKeyEvent;

namespace vcl {

// The virtual-key code of a Qt key (Qt::Key), `keypad` when the key is on the numeric keypad;
// 0 for a key without one.
int VirtualKeyOf(int qtKey, bool keypad);
int VirtualKeyOf(const QKeyEvent& event);

} // namespace vcl
