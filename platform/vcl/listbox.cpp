/*
 * Wraps a single-selection list of byte-string entries. Each item shows the bytes converted to
 * system text and keeps the original bytes under its own role, so Item returns exactly what Add
 * received. Row height comes from a delegate that reads the list's itemHeight_ by reference, so
 * SetItemHeight needs only a relayout. A key press goes first to OnKeyDown through the dispatcher,
 * then to the handling for an empty selection, then to Qt.
 */
#include "platform/vcl/listbox.h"

#include "platform/rtl/qcp1250.h"
#include "platform/vcl/application.h"
#include "platform/vcl/virtualkey.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace vcl {

namespace {

// The role under which each item keeps its original bytes, apart from the text it displays.
constexpr int BytesRole = Qt::UserRole;

// Every line as high as the list says, whatever the font would give.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const int& height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    // Refers to the owning list's itemHeight_, so the delegate must not outlive the list; the
    // constructor parents it to that list.
    const int& height_;
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(itemHeight_, this));
}

void TListBox::Clear()
{
    clear();
    setCurrentRow(-1);
}

void TListBox::Add(const std::string& entry)
{
    auto* item = new QListWidgetItem(rtl::SystemTextToQString(entry));
    item->setData(BytesRole, QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    addItem(item);
}

int TListBox::Count() const
{
    return count();
}

std::string TListBox::Item(int index) const
{
    const QListWidgetItem* entry = item(index);
    if (!entry)
        return {};
    return entry->data(BytesRole).toByteArray().toStdString();
}

int TListBox::ItemIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // Reads the selection rather than the current row, since a current row can exist with nothing
    // selected.
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::SetItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TListBox::SetItemHeight(int pixels)
{
    itemHeight_ = pixels;
    doItemsLayout();
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    uint16_t key = static_cast<uint16_t>(VirtualKeyOf(*event));
    if (key != 0 && OnKeyDown)
        Dispatch([&] { OnKeyDown(key); });
    // A handler that set the key to 0 swallows it. Keys without a virtual-key code, for which
    // VirtualKeyOf gives 0, skip the handler and go on to the list.
    if (key == 0 && VirtualKeyOf(*event) != 0) {
        event->accept();
        return;
    }
    if (SelectFirstFromNone(event->key())) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// With nothing selected, the first arrow or paging key selects the first entry (End the last),
// rather than moving on from an entry that only has the focus frame.
bool TListBox::SelectFirstFromNone(int qtKey)
{
    if (count() == 0 || ItemIndex() >= 0)
        return false;
    switch (qtKey) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        SetItemIndex(0);
        return true;
    case Qt::Key_End:
        SetItemIndex(count() - 1);
        return true;
    default:
        return false;
    }
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        Dispatch(OnDblClick);
}

} // namespace vcl
