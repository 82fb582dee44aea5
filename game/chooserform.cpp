/*
 * Builds the layout and behaviour the two choosers share. The constructor places the list and both
 * buttons and sets the tab order. It routes double clicks and list keys to the handlers, and sends
 * button clicks through vcl::Dispatch. Subclasses fill the list in FormShow through BuildList,
 * read the choice with SelectedEntry and supply btnOKClick.
 */
#include "game/chooserform.h"

#include <QKeyEvent>

#include "game/misc.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/virtualkey.h"

namespace {

// Neither button is the dialog's default: a button presses on Enter only while it has the
// focus, as on Space.
class ChooserButton : public QPushButton {
public:
    ChooserButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
    {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return and the keypad's Enter click this button; every other key gets the button's usual
        // handling.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

TChooserForm::TChooserForm(const QString& caption, TabOrder order)
{
    setWindowTitle(caption);
    SetDialogBorder();
    SetClientSize(370, 190);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    ListBox = new vcl::TListBox(this);
    ListBox->setGeometry(0, 0, 369, 153);
    ListBox->SetItemHeight(13);
    btnOK = new ChooserButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(56, 160, 75, 25);
    btnCancel = new ChooserButton(QStringLiteral("Zrušit"), this);
    btnCancel->setGeometry(240, 160, 75, 25);
    // ListFirst tabs list, OK, Cancel; ButtonsFirst tabs OK, Cancel, list.
    if (order == TabOrder::ListFirst) {
        setTabOrder(ListBox, btnOK);
        setTabOrder(btnOK, btnCancel);
    } else {
        setTabOrder(btnOK, btnCancel);
        setTabOrder(btnCancel, ListBox);
    }
    CenterOnDesktop();

    OnShow = [this] { FormShow(); };
    ListBox->OnDblClick = [this] { btnOKClick(); };
    ListBox->OnKeyDown = [this](uint16_t& Key) { ListBoxKeyDown(Key); };
    connect(btnOK, &QPushButton::clicked, this, [this] { vcl::Dispatch([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { vcl::Dispatch([this] { btnCancelClick(); }); });
}

void TChooserForm::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    // After the base show the focus goes to the list whatever the tab order, so its Enter and Esc
    // reach ListBoxKeyDown at once.
    ListBox->setFocus(Qt::OtherFocusReason);
}

void TChooserForm::BuildList(const std::string& pattern, bool (*keep)(const std::string& entry))
{
    // 1. Empty the list.
    ListBox->Clear();
    // 2. Search, accepting entries of every kind, folders included.
    rtl::TSearchRec rec;
    if (rtl::FindFirst(pattern, rec) == 0) {
        // 3. Every name found, in the order of the search, less its extension.
        do {
            // The extension is stripped before keep sees the name, so two files that differ only
            // in extension give two equal entries.
            const std::string entry = misc::StripExtension(rec.Name);
            if (keep(entry))
                ListBox->Add(entry);
        } while (rtl::FindNext(rec) == 0);
    }
    // 4. Close the search, also when nothing was found.
    rtl::FindClose(rec);
}

bool TChooserForm::SelectedEntry(std::string& entry) const
{
    const int index = ListBox->ItemIndex();
    // A negative ItemIndex means nothing is selected, and entry is then left as it was.
    if (index < 0)
        return false;
    entry = ListBox->Item(index);
    return true;
}

void TChooserForm::btnCancelClick()
{
    Close();
}

void TChooserForm::ListBoxKeyDown(uint16_t& Key)
{
    // Enter in the list acts as OK and Esc as Cancel, both called directly rather than through
    // Dispatch.
    if (Key == vcl::VK_RETURN)
        btnOKClick();
    else if (Key == vcl::VK_ESCAPE)
        btnCancelClick();
}
