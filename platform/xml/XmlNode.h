#pragma once
// XmlNode: the base of every node of an XML tree. A node belongs to the XmlFile it is read
// from or written to, and to its parent (null for a root). Nodes without children answer
// the child operations with "none"; XmlSet overrides them.

#include "QXLibStr.h"

class XmlFile;
class XmlVisitor;

class XmlNode {
public:
    XmlNode(XmlNode* parent, XmlFile& file) : m_pParent(parent), m_pFile(&file) {}
    virtual ~XmlNode() = default;
    XmlNode(const XmlNode&) = delete;

    // A new node of the same kind and content on `parent` and this node's file; null when
    // it cannot be made.
    virtual XmlNode* Clone(XmlNode* parent) const = 0;
    // Reads this node from the current element of its file.
    virtual bool Parse() = 0;

    // Children. Add, Insert and InsertAfter take charge of the child when they return true;
    // when they return false the caller keeps it. Remove deletes the child.
    virtual bool Add(XmlNode* child);
    virtual bool Remove(XmlNode* child);
    virtual bool Insert(XmlNode* child, int index);
    virtual bool InsertAfter(XmlNode* child, const XmlNode* after);
    virtual int GetNumChildren() const { return 0; }
    virtual XmlNode* GetChild(int index) const;

    virtual void Accept(XmlVisitor& visitor);
    // Writes the node and its children to its file (between StartWrite and FinishWrite).
    virtual bool Write() = 0;
    // A one-line text form for logs.
    virtual QXLib::Str ToString() const = 0;
    virtual bool IsValid() const = 0;

    virtual XmlNode* GetFirstChild() const { return nullptr; }
    virtual XmlNode* GetNextChild(const XmlNode* child) const;
    virtual XmlNode* GetLastChild() const { return nullptr; }
    virtual XmlNode* GetPreviousChild(const XmlNode* child) const;

    XmlNode* GetParent() const { return m_pParent; }
    XmlFile& GetFile() const { return *m_pFile; }

protected:
    // Assignment copies content only: parent and file stay.
    XmlNode& operator=(const XmlNode&) { return *this; }
    void SetParent(XmlNode* parent) { m_pParent = parent; }
    friend class XmlSet;

private:
    XmlNode* m_pParent;
    XmlFile* m_pFile;
};
