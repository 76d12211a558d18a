/*
 * Menu items add themselves to their menu and keep their own tick in checked. A click puts that
 * tick back and emits Click, leaving SetChecked to change it.
 */
#include "platform/PopupMenu.h"

TMenuItem::TMenuItem(QMenu* menu) : QAction(menu) {
    setCheckable(true);
    menu->addAction(this);
    connect(this, &QAction::triggered, this, [this] {
        // Qt ticks a checkable action on its own; the item's handler decides instead.
        setChecked(checked);
        emit Click();
    });
}

void TMenuItem::SetChecked(bool on) {
    checked = on;
    setChecked(on);
    auto* menu = qobject_cast<QMenu*>(parent());
    if (!on || !RadioItem || !menu)
        return;
    // Each item unticked here recurses with false, which returns before reaching this loop.
    for (QAction* action : menu->actions())
        if (auto* item = qobject_cast<TMenuItem*>(action);
            item && item != this && item->RadioItem && item->GroupIndex == GroupIndex)
            item->SetChecked(false);
}

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent) {}
