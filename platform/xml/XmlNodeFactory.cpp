/*
 * Keeps one prototype per tag behind a mutex; registering installs, replaces or removes it, and
 * creating clones it onto the requested parent.
 */
#include "XmlNodeFactory.h"

#include "XmlNode.h"

XmlNodeFactory* XmlNodeFactory::Instance()
{
    static XmlNodeFactory factory;
    return &factory;
}

void XmlNodeFactory::RegisterPrototype(const wchar_t* tag, XmlNode* prototype)
{
    // Taken into a unique_ptr first, so a null tag still deletes the prototype on return.
    std::unique_ptr<XmlNode> owned(prototype);
    if (!tag)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (owned)
        m_prototypes[tag] = std::move(owned);
    else
        m_prototypes.erase(tag);
}

XmlNode* XmlNodeFactory::CreateNode(const wchar_t* tag, XmlNode* parent)
{
    if (!tag)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_prototypes.find(tag);
    if (it == m_prototypes.end())
        return nullptr;
    // Clone runs with the non-recursive mutex held, so a Clone must not call back into this
    // factory.
    return it->second->Clone(parent);
}
