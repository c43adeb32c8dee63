#pragma once
// The main menu's icon list: the last measurement's setup, every stored setup file, a new
// measurement with the default setup, and the review of stored results. Each item carries a
// record (type and setup name) owned by the list; its image index equals its position.

#include <cstdint>
#include <memory>
#include <vector>

#include "AfxGdi.h"
#include "QXCListCtrlCustomDraw.h"
#include "QXLibStr.h"

// The type of a main-menu item.
enum MainSetupItemType : std::int32_t {
    eMainSetupItemNone = 0, // no item, or an item without a record
    eMainSetupItemLastMeas = 1,
    eMainSetupItemNewMeas = 2,
    eMainSetupItemReview = 3,
    eMainSetupItemStoredSetup = 4
};

class ToolDialogMainSetupItemList : public QXCListCtrlCustomDraw {
public:
    static constexpr int k_nSmallIconSize = 32;
    static constexpr int k_nLargeIconSize = 48;
    static constexpr UINT k_nFirstPreDefNameId = 20000;
    static constexpr int k_nPreDefNameCount = 16;
    static constexpr int k_nMaxPreDefNameChars = 64;

    ToolDialogMainSetupItemList() = default;
    ~ToolDialogMainSetupItemList() override;

    // Empties the list and adds its items: the last measurement, the stored setups (sorted),
    // the new measurement and the review.
    virtual void FillList(const QXLib::Str& setupPrefix, const QXLib::Str& extension, const QXLib::Str& lastMeasName,
                          const QXLib::Str& defaultSetupName, const QXLib::Str& reviewName);
    virtual MainSetupItemType GetItemType(int index);
    virtual MainSetupItemType GetSelectedItemType();
    // The file name of the item's setup without folder and extension; empty when none.
    virtual QXLib::Str GetItemName(int index);
    virtual QXLib::Str GetSelectedItemName();
    // The text shown under the item's icon.
    virtual QXLib::Str GetItemText(int index);
    virtual QXLib::Str GetSelectedItemText();
    // "$nn rest" gives the prefix "$nn " and answers "rest"; any other text has no prefix.
    virtual QXLib::Str SplitPrefix(const QXLib::Str& text, QXLib::Str& prefix);
    // The user's language's name of a predefined setup; other names stay as they are.
    virtual QXLib::Str TranslatePreDefIconName(const QXLib::Str& name);

    using CListCtrl::GetItemText;

    // The first selected item, or 0 when none is.
    int GetSelectedIndex() const;

    // Test seam: the translation table is built again on its next use.
    static void ResetTranslationTable();

private:
    struct ItemRecord {
        MainSetupItemType eType;
        QXLib::Str strName;
    };

    void ClearList();
    void AddStoredSetups(const QXLib::Str& setupPrefix, const QXLib::Str& extension);
    // Adds one item. A fixed item whose icons cannot be loaded gets blank images; a stored
    // setup without its icons is left out.
    bool AddItem(MainSetupItemType type, const QXLib::Str& text, const QXLib::Str& name, const QXLib::Str& largeIcon,
                 const QXLib::Str& smallIcon, bool bIconsRequired);
    bool CreateImageLists();
    const ItemRecord* GetRecord(int index) const;

    CImageList m_smallImages;
    CImageList m_largeImages;
    int m_nItemCount = 0;
    bool m_bImageListsCreated = false;
    std::vector<std::unique_ptr<ItemRecord>> m_records; // the item data points into these
};
