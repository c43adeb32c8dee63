#pragma once
// What a page implements to hear about the current item of its icon list.

class QXCListCtrlCustomDrawHandler {
public:
    virtual ~QXCListCtrlCustomDrawHandler() = default;
    // The item that has become current (focused or selected).
    virtual void OnItemChanged(int item) = 0;
};
