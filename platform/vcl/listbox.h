#pragma once
// The list box: one entry per line, at most one of them selected. Entries are byte strings, as
// the programs' texts are, and shown as the system's text (they are file names).
#include <QListWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    void Clear();                          // also leaves no entry selected
    void Add(const std::string& entry);
    int Count() const;
    std::string Item(int index) const;     // index 0 .. Count() - 1
    int ItemIndex() const;                 // the selected entry, -1 when none is
    void SetItemIndex(int index);          // -1 selects none
    void SetItemHeight(int pixels);

    // Both run through the dispatcher. OnKeyDown gets the key's virtual-key code; a handler
    // that sets it to 0 keeps the list from acting on the key.
    std::function<void()> OnDblClick;
    std::function<void(uint16_t& Key)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool SelectFirstFromNone(int qtKey);

    int itemHeight_ = 13;
};

} // namespace vcl
