// The reference-counting pointer: references taken and dropped, release with the last one,
// and arrays of smart pointers.

#include <gtest/gtest.h>

#include "QXLibBuf.h"
#include "QXLibSmartPtr.h"

namespace {

// Counts its own destruction through the given int, so a test can see exactly when the last
// reference let go.
class Counted : public QXLib::SmartPtrEnabled {
public:
    explicit Counted(int* deleted) : m_pDeleted(deleted) {}
    ~Counted() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// Lets a SmartPtr to a derived type be converted to one to the base.
class Derived : public Counted {
public:
    using Counted::Counted;
};

} // namespace

TEST(SmartPtr, HoldsAndReleasesWithTheLastReference)
{
    int deleted = 0;
    {
        QXLib::SmartPtr<Counted> empty;
        EXPECT_TRUE(empty.IsNull());
    }
    // Each SmartPtr that holds the object adds to the count kept inside the object itself.
    Counted* object = new Counted(&deleted);
    {
        QXLib::SmartPtr<Counted> first(object);
        EXPECT_EQ(object->GetSmartPtrRefCnt(), 1);
        QXLib::SmartPtr<Counted> second = first;
        EXPECT_EQ(object->GetSmartPtrRefCnt(), 2);
        second = object; // the same pointee: count unchanged
        EXPECT_EQ(object->GetSmartPtrRefCnt(), 2);
        const QXLib::SmartPtr<Counted>& self = second; // a self-assignment the compiler lets pass
        second = self;
        EXPECT_EQ(object->GetSmartPtrRefCnt(), 2);
        // Dropping one of two references leaves the object alive with a count of 1.
        second = nullptr;
        EXPECT_TRUE(second.IsNull());
        EXPECT_EQ(object->GetSmartPtrRefCnt(), 1);
        EXPECT_EQ(first.Get(), object);
        EXPECT_EQ(deleted, 0);
    }
    // Leaving the scope released first, the last reference, and the object was deleted exactly
    // once.
    EXPECT_EQ(deleted, 1);
}

TEST(SmartPtr, AssigningAnotherObjectDropsTheOld)
{
    int deleted = 0;
    QXLib::SmartPtr<Counted> holder(new Counted(&deleted));
    // Pointing holder at a new object releases the old one, which had no other reference.
    holder = new Counted(&deleted);
    EXPECT_EQ(deleted, 1);
    QXLib::SmartPtr<Derived> derived(new Derived(&deleted));
    // The conversion shares the single count kept in the object, so it reads 2.
    QXLib::SmartPtr<Counted> base(derived);
    EXPECT_EQ(derived->GetSmartPtrRefCnt(), 2);
    // Releasing holder deletes the second Counted; the Derived lives on until derived and base
    // leave scope.
    holder = nullptr;
    EXPECT_EQ(deleted, 2);
}

TEST(SmartPtr, ArraysOfSmartPointers)
{
    int deleted = 0;
    QXLib::Array<QXLib::SmartPtr<Counted>> list;
    ASSERT_TRUE(list.SetNumElements(2));
    // Growing the array leaves the new slots null.
    EXPECT_TRUE(list[0].IsNull());
    list[0] = new Counted(&deleted);
    list[1] = new Counted(&deleted);
    {
        QXLib::Array<QXLib::SmartPtr<Counted>> copy(list);
        EXPECT_EQ(list[0]->GetSmartPtrRefCnt(), 2);
        // Growing the array while copy exists must not change the counts of the elements already
        // held.
        ASSERT_TRUE(list.SetNumElements(4));
        EXPECT_TRUE(list[3].IsNull());
        EXPECT_EQ(list[1]->GetSmartPtrRefCnt(), 2);
    }
    EXPECT_EQ(list[1]->GetSmartPtrRefCnt(), 1);
    // Shrinking to one element releases list[1], which now holds its last reference.
    ASSERT_TRUE(list.SetNumElements(1));
    EXPECT_EQ(deleted, 1);
    // RemoveAll releases list[0], the last object.
    list.RemoveAll();
    EXPECT_EQ(deleted, 2);
}
