// Trees of nodes: the factory's prototypes, children of a set, deep copies and visitors.

#include "TestSupport.h"
#include "XmlElement.h"
#include "XmlFile.h"
#include "XmlNodeFactory.h"
#include "XmlSet.h"
#include "XmlVisitor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what it visits, sets as "[tag" and elements as their tag.
class RecordingVisitor : public XmlVisitor {
public:
    // No closing mark is recorded, so the string gives the order of the walk but not where a set
    // ends.
    void VisitSet(const XmlSet& set) override { m_seen += L"[" + set.GetTag().W(); }
    void VisitElement(const XmlElement& element) override { m_seen += element.GetTag().W(); }
    std::wstring m_seen;
};

// The element is created with the given parent; the caller keeps it until a set accepts it.
XmlElement* MakeElement(XmlNode* parent, XmlFile& file, const wchar_t* tag)
{
    auto* e = new XmlElement(parent, file);
    e->SetTag(tag);
    return e;
}

TEST(XmlTreeTest, FactoryClonesRegisteredPrototypesOnly)
{
    XmlFile file(L"\\Internal Disk\\unused.xml");
    auto* prototype = MakeElement(nullptr, file, L"P");
    prototype->SetAttribute(L"k", L"v");
    // From here on CreateNode for "P" returns copies of this prototype.
    XmlNodeFactory::Instance()->RegisterPrototype(L"P", prototype);

    XmlSet parent(nullptr, file);
    // The node is a new copy, distinct from the prototype, carrying its attribute and the parent
    // passed here.
    std::unique_ptr<XmlNode> node(XmlNodeFactory::Instance()->CreateNode(L"P", &parent));
    ASSERT_NE(nullptr, node);
    EXPECT_NE(prototype, node.get());
    EXPECT_EQ(&parent, node->GetParent());
    QXLib::Str value;
    EXPECT_TRUE(dynamic_cast<XmlElement&>(*node).GetAttribute(L"k", value));
    EXPECT_EQ(QXLib::Str(L"v"), value);

    EXPECT_EQ(nullptr, XmlNodeFactory::Instance()->CreateNode(L"p", nullptr)); // tags are exact
    XmlNodeFactory::Instance()->RegisterPrototype(L"P", nullptr);
    // After null is registered the tag yields no node.
    EXPECT_EQ(nullptr, XmlNodeFactory::Instance()->CreateNode(L"P", nullptr));
}

TEST(XmlTreeTest, SetChildrenKeepTheirOrder)
{
    XmlFile file(L"\\Internal Disk\\unused.xml");
    XmlSet set(nullptr, file);
    XmlElement* a = MakeElement(nullptr, file, L"A");
    XmlElement* c = MakeElement(nullptr, file, L"C");
    ASSERT_TRUE(set.Add(a));
    ASSERT_TRUE(set.Add(c));
    // InsertAfter puts B right after A, and Insert at index 0 puts Z first, giving Z A B C.
    ASSERT_TRUE(set.InsertAfter(MakeElement(nullptr, file, L"B"), a));
    ASSERT_TRUE(set.Insert(MakeElement(nullptr, file, L"Z"), 0));
    EXPECT_FALSE(set.Add(a)); // already a child
    XmlElement stranger(nullptr, file);
    std::unique_ptr<XmlElement> x(MakeElement(nullptr, file, L"X"));
    EXPECT_FALSE(set.InsertAfter(x.get(), &stranger)); // the caller keeps x

    std::wstring order;
    for (XmlNode* n = set.GetFirstChild(); n; n = set.GetNextChild(n))
        order += dynamic_cast<XmlElement*>(n)->GetTag().W();
    EXPECT_EQ(L"ZABC", order);
    // GetChild(2) is B, and the child before it is A.
    EXPECT_EQ(a, set.GetPreviousChild(set.GetChild(2)));
    // Adding sets the parent, although A was created with none.
    EXPECT_EQ(&set, a->GetParent());

    // Removing the first child, Z, leaves three; GetChild past the last one returns null.
    ASSERT_TRUE(set.Remove(set.GetFirstChild()));
    EXPECT_EQ(3, set.GetNumChildren());
    EXPECT_EQ(c, set.GetLastChild());
    EXPECT_EQ(nullptr, set.GetChild(3));
}

TEST(XmlTreeTest, CopyIsDeepAndVisitorsSeeDocumentOrder)
{
    XmlFile file(L"\\Internal Disk\\unused.xml");
    XmlSet root(nullptr, file);
    root.SetTag(L"R");
    auto* inner = new XmlSet(&root, file);
    inner->SetTag(L"S");
    ASSERT_TRUE(inner->Add(MakeElement(inner, file, L"a")));
    ASSERT_TRUE(root.Add(inner));
    ASSERT_TRUE(root.Add(MakeElement(&root, file, L"b")));

    // The clone is taken before the change and does not see it, so children are copied, not
    // shared.
    std::unique_ptr<XmlNode> copy(root.Clone(nullptr));
    dynamic_cast<XmlElement*>(inner->GetChild(0))->SetTag(L"changed");

    RecordingVisitor original;
    root.Accept(original);
    EXPECT_EQ(L"[R[Schangedb", original.m_seen);
    RecordingVisitor copied;
    copy->Accept(copied);
    EXPECT_EQ(L"[R[Sab", copied.m_seen);
    // Cloned children point to the cloned parent, not to the original root.
    EXPECT_EQ(copy.get(), copy->GetChild(0)->GetParent());
}

TEST(XmlTreeTest, ParsingSkipsChildrenWithoutPrototype)
{
    QXTest::TempDeviceRoot root;
    // The inner 'a' sits inside the unknown element and is skipped with it, so R keeps only two
    // children.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\t.xml", "<R><a/><unknown><a/></unknown><a x=\"1\"/></R>"));
    XmlFile file(L"\\Internal Disk\\t.xml");
    XmlNodeFactory::Instance()->RegisterPrototype(L"R", new XmlSet(nullptr, file));
    XmlNodeFactory::Instance()->RegisterPrototype(L"a", new XmlElement(nullptr, file));

    QXTest::LogCapture log;
    QXLib::Str tag;
    ASSERT_EQ(1, file.SeekNextTag(tag));
    std::unique_ptr<XmlNode> set(XmlNodeFactory::Instance()->CreateNode(tag, nullptr));
    // Parse reads the rest of R; a child with no prototype is logged and skipped together with its
    // contents.
    ASSERT_TRUE(set->Parse());
    EXPECT_EQ(2, set->GetNumChildren());
    EXPECT_TRUE(log.Contains("No node for tag <unknown> in <R>, skipped"));
    EXPECT_EQ(0, file.SeekNextTag(tag)); // the whole tree was read

    // Removed because these prototypes refer to this test's file.
    XmlNodeFactory::Instance()->RegisterPrototype(L"R", nullptr);
    XmlNodeFactory::Instance()->RegisterPrototype(L"a", nullptr);
}

} // namespace
