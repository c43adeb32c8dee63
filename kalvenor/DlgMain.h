#pragma once
// The acceptance-check program's main menu: an icon list of the stored measurements, the job
// information (Rotavik edition only) and one entry per setup group (a sub-folder of the
// edition's base folder, with the group's own icon when it has one). Each initialisation
// empties the current results, so every job starts afresh.

#include "AfxGdi.h"
#include "QXCListCtrlCustomDraw.h"
#include "QXLibStr.h"
#include "ToolDialog.h"

namespace Kalvenor {

class DlgMain : public ToolDialog {
public:
    enum Command { eCmdHelp = 0, eCmdStored = 1, eCmdExit = 2, eCmdBrighter = 3, eCmdDarker = 4 };

    explicit DlgMain(CWnd* parent);
    ~DlgMain() override;

    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
    void OnFire() override;
    void OnSkey(KeyID command) override;
    bool ToolOnInitDialog() override;

    virtual void OpenStoredMeasurements();
    virtual void CreateImageList();
    virtual int AddBitmap(CBitmap& bitmap);
    virtual void AddItem(const QXLib::Str& text, CBitmap& bitmap);
    virtual void FillList();
    virtual void ClearList();
    virtual bool CreateBlankBitmap(int size, CBitmap& bitmap);
    virtual bool ResizeBitmap(CBitmap& source, int size, CBitmap& target);
    virtual int GetIconSize();
    virtual void AddStoredMeasurementsItem();
    virtual void AddJobInfoItem();
    virtual void AddDefaultItem(const QXLib::Str& name);
    virtual QXLib::Str TranslatePreDefIconName(const QXLib::Str& name);
    virtual QXLib::Str UntranslatePreDefIconName(const QXLib::Str& name);

    int GetItemCount() const { return m_nItemCount; }
    QXCListCtrlCustomDraw& GetList() { return m_ctlList; }

private:
    void AddResourceItem(unsigned textId, unsigned smallBitmapId, unsigned largeBitmapId);
    void OpenSetupGroup(const QXLib::Str& folder);

    int m_nItemCount = 0;
    CImageList m_imageList;
    bool m_bImageListCreated = false;
    QXCListCtrlCustomDraw m_ctlList;
};

} // namespace Kalvenor
