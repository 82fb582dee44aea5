#pragma once
// What the skin chooser and the level-set chooser share: their layout (a list of the files
// found and the buttons "OK" and "Zrušit"), the list built from a file search, Cancel, and the
// keys of the list.
#include <QPushButton>
#include <cstdint>
#include <string>

#include "platform/vcl/forms.h"

namespace vcl {
class TListBox;
}

class TChooserForm : public vcl::TForm {
public:
    vcl::TListBox* ListBox;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    virtual void FormShow() = 0;
    virtual void btnOKClick() = 0;
    void btnCancelClick();
    void ListBoxKeyDown(uint16_t& Key);

protected:
    enum class TabOrder { ListFirst, ButtonsFirst };
    TChooserForm(const QString& caption, TabOrder order);

    // FormShow's list: emptied, then the entry of every name the search finds for `pattern`, in
    // the order of the search, where `keep` accepts it.
    void BuildList(const std::string& pattern, bool (*keep)(const std::string& entry));
    // The selected entry; false when none is selected.
    bool SelectedEntry(std::string& entry) const;

    void showEvent(QShowEvent* event) override;   // the list has the focus when shown
};
