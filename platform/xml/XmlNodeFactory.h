#pragma once
// XmlNodeFactory: the program-wide table of prototype nodes by tag. CreateNode clones the
// prototype registered for a tag; registering null removes it.

#include "QXLibStr.h"

#include <map>
#include <memory>
#include <mutex>

class XmlNode;

class XmlNodeFactory {
public:
    static XmlNodeFactory* Instance();

    // Installs `prototype` for `tag` (taking charge of it, and deleting any earlier one), or
    // removes the tag's prototype when `prototype` is null.
    void RegisterPrototype(const wchar_t* tag, XmlNode* prototype);
    // A clone of the tag's prototype on `parent`; null when no prototype is registered or
    // the clone cannot be made.
    XmlNode* CreateNode(const wchar_t* tag, XmlNode* parent);

private:
    XmlNodeFactory() = default;

    std::mutex m_mutex;
    std::map<std::wstring, std::unique_ptr<XmlNode>> m_prototypes;
};
