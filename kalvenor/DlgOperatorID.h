#pragma once
// DlgOperatorID: who takes the measurements of a job. Lists the operator IDs of the edition's
// "OperatorID.txt", adds one through the text entry, deletes the selected one or the whole
// list, and takes the selected ID into the current results before the results page.

#include "CListCtrl.h"
#include "KlvOperatorList.h"
#include "ToolDialog.h"

namespace Kalvenor {

class DlgOperatorID : public ToolDialog {
public:
    enum Key : int { eKeyBack = 0, eKeyDeleteList = 1, eKeyAdd = 2, eKeyDeleteSelected = 3, eKeySelect = 4,
                     eKeyBrighter = 5, eKeyDarker = 6 };
    static constexpr UINT k_nTemplateId = 2028;
    static constexpr int k_nListId = 2057;

    explicit DlgOperatorID(CWnd* parent);
    ~DlgOperatorID() override;

    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
    void OnFire() override;
    void OnSkey(KeyID key) override;
    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;

    virtual void AddItem(const QXLib::Str& text);
    virtual void FillList();
    virtual void ClearList();
    virtual QXLib::Str GetListFile();

    virtual void AddOperator();
    virtual void DeleteSelected();
    virtual void DeleteList();

    CListCtrl& GetList() { return m_list; }
    int GetItemCount() const { return m_nItems; }

private:
    KlvOperatorList GetOperatorList() { return KlvOperatorList(GetListFile()); }
    QXLib::Str GetSelectedText();

    CListCtrl m_list;
    int m_nItems = 0;
};

} // namespace Kalvenor
