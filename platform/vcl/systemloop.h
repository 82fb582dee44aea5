#pragma once
// The loops of the system's own: an open message box, or an open menu of a main window. Inside
// them no game tick runs, while everything else (the LED strip, the music's notifications) goes on.
#include <QObject>

namespace vcl {

class SystemLoops : public QObject {
    Q_OBJECT
public:
    static SystemLoops& Instance();

    int OpenBoxes() const { return boxes_; }
    int OpenMenus() const { return menus_; }
    bool AnyOpen() const { return boxes_ > 0 || menus_ > 0; }

    void BoxOpened();
    void BoxClosed();
    void MenuOpened();
    void MenuClosed();

signals:
    // A box or a menu opened or closed.
    void Changed();

private:
    int boxes_ = 0;
    int menus_ = 0;
};

} // namespace vcl
