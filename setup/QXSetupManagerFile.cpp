// Reading and writing the settings file.

#include "QXSetupManager.h"

#include "QXLibFileSys.h"
#include "QXWinTypes.h"
#include "XmlFile.h"
#include "XmlNodeFactory.h"
#include "XmlSetupItem.h"
#include "XmlSetupSet.h"
#include "XmlSetupVisitor.h"

#include <new>

namespace {

// Registers the prototypes for the life of one Load or Save.
class XmlPrototypeScope {
public:
    // Each Load or Save registers prototypes built against its own file. The destructor sets them
    // back to null on every return path, including the early failures in ReadFile and WriteFile.
    explicit XmlPrototypeScope(XmlFile& file) { QXSetupManager::RegisterXmlPrototypes(file); }
    ~XmlPrototypeScope() { QXSetupManager::UnregisterXmlPrototypes(); }
    XmlPrototypeScope(const XmlPrototypeScope&) = delete;
    XmlPrototypeScope& operator=(const XmlPrototypeScope&) = delete;
};

} // namespace

void QXSetupManager::RegisterXmlPrototypes(XmlFile& file)
{
    QXLOG(0, "Registering XML prototypes");
    // Maps the tags SETUP and ITEM to the node types that CreateNode answers for them while this
    // file is being read or written.
    XmlNodeFactory::Instance()->RegisterPrototype(L"SETUP", new (std::nothrow) XmlSetupSet(nullptr, file));
    XmlNodeFactory::Instance()->RegisterPrototype(L"ITEM", new (std::nothrow) XmlSetupItem(nullptr, file));
}

void QXSetupManager::UnregisterXmlPrototypes()
{
    QXLOG(0, "Unregistering XML prototypes");
    XmlNodeFactory::Instance()->RegisterPrototype(L"SETUP", nullptr);
    XmlNodeFactory::Instance()->RegisterPrototype(L"ITEM", nullptr);
}

void QXSetupManager::Clear()
{
    QXLOG(0, "Clearing setup items");
    // The tree is deleted before the file it refers to. The load flags stay, so Clear alone does
    // not make Load read again.
    delete m_pRoot;
    m_pRoot = nullptr;
    m_pFile.reset();
    m_items.clear();
}

bool QXSetupManager::Load()
{
    // Later calls get the first result. A missing file stays a failed load until Reload, even if
    // the file appears afterwards.
    if (m_bLoadAttempted)
        return m_bLoaded;
    m_bLoadAttempted = true;
    // Any items already in memory are discarded. The visitor in ReadFile then refills m_items from
    // the file.
    Clear();
    m_bLoaded = ReadFile();
    return m_bLoaded;
}

bool QXSetupManager::Reload()
{
    Clear();
    // Resetting the flag after Clear makes Load read the file again instead of answering the
    // cached result.
    m_bLoadAttempted = false;
    return Load();
}

bool QXSetupManager::Save()
{
    // An empty store writes nothing, so the file on disk keeps its items. Clear followed by Save
    // therefore does not empty the file.
    if (m_items.empty()) {
        QXLOG(0, "No items to save, done already!");
        return true;
    }
    return WriteFile();
}

bool QXSetupManager::ReadFile()
{
    // A missing file is a failed load. The store stays empty, and typed getters then create items
    // with their defaults.
    if (!QXLib::FileSys::Exists(k_szSetupFile)) {
        QXLOG(0, L"Setup file not present: %s", k_szSetupFile);
        return false;
    }
    QXLOG(0, L"Opening setup file '%s'", k_szSetupFile);
    m_pFile = std::make_unique<XmlFile>(k_szSetupFile);
    XmlFile& file = *m_pFile;
    XmlPrototypeScope prototypes(file);

    QXLib::Str tag;
    // A negative status is a read error, and 1 means a tag was found in `tag`. Any other value
    // counts as no tag.
    const int status = file.SeekNextTag(tag);
    if (status < 0) {
        QXLOG(2, L"Error %#x opening / reading XML setup file %s", file.GetCause(), k_szSetupFile);
        return false;
    }
    if (status != 1) {
        QXLOG(2, "No tag found in XML file");
        return false;
    }
    QXLOG(0, L"Found '%s' tag to start the XML file", (const wchar_t*)tag);
    // The root's type comes from the first tag, through the prototypes registered above. A null
    // root is caught by the next check.
    m_pRoot = XmlNodeFactory::Instance()->CreateNode(tag, nullptr);
    if (!m_pRoot || !m_pRoot->Parse()) {
        QXLOG(2, "Error %#x parsing root node @%p", static_cast<unsigned>(GetLastError()), static_cast<void*>(m_pRoot));
        file.Close();
        return false;
    }
    QXLOG(0, "Parsed root node");
    // An invalid root still has its items visited and loaded; only the verify hook fires.
    if (!m_pRoot->IsValid())
        QXLOG_VERIFY();

    // The visitor passes each ITEM to SetItem, so the loaded items land in m_items with name, body
    // and type as parsed.
    XmlSetupVisitor visitor(*this);
    m_pRoot->Accept(visitor);
    file.Close();
    return true;
}

bool QXSetupManager::WriteFile()
{
    auto newFile = std::make_unique<XmlFile>(k_szSetupFile);
    XmlFile& file = *newFile;
    XmlPrototypeScope prototypes(file);

    // The old tree still refers to the old file: drop it before the file.
    delete m_pRoot;
    m_pRoot = XmlNodeFactory::Instance()->CreateNode(L"SETUP", nullptr);
    m_pFile = std::move(newFile);
    // Items are added to the root below, so it must be a set. A wrong type fails before the file
    // is touched.
    if (!dynamic_cast<XmlSet*>(m_pRoot)) {
        QXLOG(2, "Factory created bad Xml type");
        delete m_pRoot;
        m_pRoot = nullptr;
        return false;
    }
    // m_items is a std::map, so items are written in the sorted order of their normalised names.
    for (const auto& [name, item] : m_items) {
        XmlNode* node = XmlNodeFactory::Instance()->CreateNode(L"ITEM", m_pRoot);
        auto* setupItem = dynamic_cast<XmlSetupItem*>(node);
        if (setupItem) {
            setupItem->SetName(name);
            setupItem->SetBody(item.value);
            setupItem->SetType(item.type);
        }
        // A file without one of the items would lose that setting: write nothing instead.
        if (!setupItem || !m_pRoot->Add(setupItem)) {
            // StartWrite has not run yet, so returning here leaves the old file unchanged.
            QXLOG(2, L"Cannot save setup item '%s'", (const wchar_t*)name);
            delete node;
            file.Close();
            return false;
        }
        QXLOG(0, L"Saving '%s' = '%s' (type %d)", (const wchar_t*)name, (const wchar_t*)item.value, item.type);
    }
    QXLOG(0, L"Root XML %s has %d children now", (const wchar_t*)m_pRoot->ToString(), m_pRoot->GetNumChildren());

    // The calls short-circuit: a failed StartWrite skips Write and FinishWrite.
    const bool bWritten = file.StartWrite() && m_pRoot->Write() && file.FinishWrite();
    if (!bWritten)
        QXLOG(2, L"Error %#x opening / writing XML setup file %s", file.GetCause(), k_szSetupFile);
    file.Close();
    return bWritten;
}
