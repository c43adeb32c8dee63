/*
 * Tests QXLib::Array: resizing and its tag, element lifetimes, leaving the array unchanged when an
 * allocation fails or an element throws, out-of-range access, copying, appending (also from the
 * array's own buffer) and EnsureNumElements. Tracked counts live objects and throws on a chosen
 * construction or assignment. The fixture clears Tracked's counters and records Mem's block count
 * before each test; TearDown turns off failure injection and checks that every array block was
 * released.
 */
#include "QXLibBuf.h"

#include "QXLibStr.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using QXLib::Array;
using QXLib::Mem;
using QXLib::Str;

// Every operation must compile for the kinds of element the system stores.
enum class SampleEnum { eA, eB };
template class QXLib::Array<bool>;
template class QXLib::Array<char>;
template class QXLib::Array<short>;
template class QXLib::Array<long>;
template class QXLib::Array<unsigned long>;
template class QXLib::Array<double>;
template class QXLib::Array<void*>;
template class QXLib::Array<SampleEnum>;
template class QXLib::Array<QXLib::Str>;
template class QXLib::Array<QXLib::Array<long>>;

namespace {

// Counts live objects so that construction and destruction in place can be checked; can be
// told to throw on its n-th construction or copy.
struct Tracked {
    // Constructions minus destructions, including the dummy element each array holds.
    static int s_live;
    static int s_throwAfter; // 0: never
    int value = 0;

    static void MaybeThrow()
    {
        // Counts down only while positive and throws when it reaches zero: 3 lets two calls pass
        // and throws on the third, after which nothing throws.
        if (s_throwAfter > 0 && --s_throwAfter == 0)
            throw std::runtime_error("element failure");
    }
    Tracked() { MaybeThrow(); ++s_live; }
    explicit Tracked(int v) : value(v) { MaybeThrow(); ++s_live; }
    Tracked(const Tracked& o) : value(o.value) { MaybeThrow(); ++s_live; }
    // Assignment can throw too, so resizes that assign kept elements are covered.
    Tracked& operator=(const Tracked& o) { MaybeThrow(); value = o.value; return *this; }
    ~Tracked() { --s_live; }
};
int Tracked::s_live = 0;
int Tracked::s_throwAfter = 0;

class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tracked::s_live = 0;
        Tracked::s_throwAfter = 0;
        m_nBlocksBefore = Mem::Instance()->GetNumAllocations();
    }
    void TearDown() override
    {
        Mem::Instance()->FailAllocationAfter(0);
        EXPECT_EQ(Mem::Instance()->GetNumAllocations(), m_nBlocksBefore) << "array blocks leaked";
    }
    int m_nBlocksBefore = 0;
};

Array<int> MakeInts(std::initializer_list<int> values)
{
    Array<int> a;
    for (int v : values) EXPECT_TRUE(a.Append(v));
    return a;
}

std::vector<int> ToVector(const Array<int>& a)
{
    std::vector<int> v;
    for (int i = 0; i < a.GetNumElements(); ++i) v.push_back(a[i]);
    return v;
}

} // namespace

TEST_F(ArrayTest, ResizeKeepsElementsAndTagUntilEmptied)
{
    Array<int> a;
    EXPECT_TRUE(a.SetNumElements(3));
    for (int i = 0; i < 3; ++i) a[i] = 10 + i;
    a.SetTag(42);

    EXPECT_TRUE(a.SetNumElements(5));
    EXPECT_EQ(ToVector(a), (std::vector<int>{10, 11, 12, 0, 0})); // new slots start at zero
    EXPECT_EQ(a.GetTag(), 42u);

    // Same count: no allocation (the next one would fail).
    Mem::Instance()->FailAllocationAfter(1);
    EXPECT_TRUE(a.SetNumElements(5));
    Mem::Instance()->FailAllocationAfter(0);

    EXPECT_TRUE(a.SetNumElements(2));
    EXPECT_EQ(ToVector(a), (std::vector<int>{10, 11}));
    EXPECT_EQ(a.GetTag(), 42u);

    // A negative count is refused, and elements and tag stay.
    EXPECT_FALSE(a.SetNumElements(-1));
    EXPECT_EQ(ToVector(a), (std::vector<int>{10, 11}));
    EXPECT_EQ(a.GetTag(), 42u);

    // Emptying the array frees its buffer, clears the tag and leaves it invalid.
    EXPECT_TRUE(a.SetNumElements(0));
    EXPECT_EQ(a.GetNumElements(), 0);
    EXPECT_EQ(a.GetTag(), 0u);
    EXPECT_EQ(a.GetBufferPtr(), nullptr);
    EXPECT_EQ(a.GetBufferPtrRO(), nullptr);
    EXPECT_FALSE(a.IsValid());
}

TEST_F(ArrayTest, FailedResizeLeavesArrayAsItWas)
{
    Array<Str> a;
    ASSERT_TRUE(a.Append(Str(L"one")));
    a.SetTag(3);
    Mem::Instance()->FailAllocationAfter(1);
    // The grow fails on allocation, and the Str element and the tag stay.
    EXPECT_FALSE(a.SetNumElements(4));
    ASSERT_EQ(a.GetNumElements(), 1);
    EXPECT_EQ(a[0], Str(L"one"));
    EXPECT_EQ(a.GetTag(), 3u);
}

TEST_F(ArrayTest, StringsSurviveGrowAndShrink)
{
    Array<Str> a(2);
    a[0] = L"alpha";
    a[1] = L"beta";
    ASSERT_TRUE(a.SetNumElements(4));
    EXPECT_EQ(a[0], Str(L"alpha"));
    EXPECT_EQ(a[1], Str(L"beta"));
    // New Str slots are default strings, which are not valid.
    EXPECT_FALSE(a[2].IsValid());
    EXPECT_FALSE(a[3].IsValid());
    ASSERT_TRUE(a.SetNumElements(1));
    EXPECT_EQ(a[0], Str(L"alpha"));
}

TEST_F(ArrayTest, ElementsAreConstructedAndDestroyedOnceEach)
{
    {
        Array<Tracked> a;
        EXPECT_EQ(Tracked::s_live, 1); // the dummy
        // Four elements plus the dummy.
        ASSERT_TRUE(a.SetNumElements(4));
        EXPECT_EQ(Tracked::s_live, 5);
        ASSERT_TRUE(a.SetNumElements(1)); // the three dropped elements go
        EXPECT_EQ(Tracked::s_live, 2);
        // The temporary Tracked(7) is gone by the end of the statement, leaving the dummy and two
        // elements.
        ASSERT_TRUE(a.Append(Tracked(7)));
        EXPECT_EQ(Tracked::s_live, 3);
        a.RemoveAll();
        EXPECT_EQ(Tracked::s_live, 1);
        // These three and the dummy are destroyed with the array at the closing brace, bringing
        // the count to zero.
        ASSERT_TRUE(a.SetNumElements(3));
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

TEST_F(ArrayTest, ThrowingElementLeavesArrayUnchanged)
{
    Array<Tracked> a(2);
    a[0].value = 1;
    a[1].value = 2;
    const int live = Tracked::s_live;

    for (int failAt : {1, 3, 6}) { // a new slot, a later slot, an assignment of a kept element
        Tracked::s_throwAfter = failAt;
        // After each throw, the live count and both values are as before, so any element built by
        // the failed resize was destroyed.
        EXPECT_THROW(a.SetNumElements(5), std::runtime_error);
        Tracked::s_throwAfter = 0;
        EXPECT_EQ(Tracked::s_live, live);
        ASSERT_EQ(a.GetNumElements(), 2);
        EXPECT_EQ(a[0].value, 1);
        EXPECT_EQ(a[1].value, 2);
    }
}

TEST_F(ArrayTest, OutOfRangeIndexLogsAndSharesTheDummy)
{
    QXTest::LogCapture log;
    Array<int> a(3);
    // Index -1 writes the shared dummy, so every out-of-range index on this array reads back 99.
    a[-1] = 99;
    EXPECT_EQ(a[3], 99);
    EXPECT_EQ(a[99], 99);
    EXPECT_EQ(&a[3], &a[-1]);
    const Array<int>& ca = a;
    EXPECT_EQ(ca[100], 99);
    EXPECT_EQ(log.Count("Array<T>::operator[] Index[-1] out of range, Elements[3]"), 2);
    EXPECT_EQ(log.Count("Array<T>::operator[] Index[3] out of range, Elements[3]"), 2);
    // Six out-of-range accesses: -1, 3, 99, 3 and -1 again, and 100 through the const overload.
    EXPECT_EQ(log.CountErrors(), 6);

    Array<int> empty;
    EXPECT_EQ(empty[0], 0); // the dummy of a new array is zero
    EXPECT_TRUE(log.Contains("Index[0] out of range, Elements[0]"));
}

TEST_F(ArrayTest, SizedConstructorFailureLogsVerify)
{
    QXTest::LogCapture log;
    Mem::Instance()->FailAllocationAfter(1);
    // The failed allocation leaves the array empty and is logged as a VERIFY.
    Array<double> a(8);
    EXPECT_EQ(a.GetNumElements(), 0);
    EXPECT_TRUE(log.Contains("VERIFY (0x"));
}

TEST_F(ArrayTest, AssignmentCopiesTagEvenWhenResizeFails)
{
    Array<int> src = MakeInts({1, 2, 3});
    src.SetTag(7);

    Array<int> dst = MakeInts({9});
    Mem::Instance()->FailAllocationAfter(1);
    // The resize fails, so the elements stay {9}, but the tag has already been taken from src.
    dst = src;
    Mem::Instance()->FailAllocationAfter(0);
    EXPECT_EQ(ToVector(dst), (std::vector<int>{9}));
    EXPECT_EQ(dst.GetTag(), 7u);

    dst = src;
    EXPECT_EQ(ToVector(dst), (std::vector<int>{1, 2, 3}));

    // The copy constructor takes both elements and tag.
    Array<int> copied(src);
    EXPECT_EQ(ToVector(copied), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copied.GetTag(), 7u);

    Array<int> viaCopy = MakeInts({5});
    viaCopy.SetTag(1);
    // Copy takes the elements but keeps the target's own tag.
    EXPECT_TRUE(viaCopy.Copy(src));
    EXPECT_EQ(ToVector(viaCopy), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(viaCopy.GetTag(), 1u);

    const Array<int> longer = MakeInts({4, 5, 6, 7});
    Mem::Instance()->FailAllocationAfter(1);
    // A failed Copy leaves the old elements.
    EXPECT_FALSE(viaCopy.Copy(longer));
    EXPECT_EQ(ToVector(viaCopy), (std::vector<int>{1, 2, 3}));
}

TEST_F(ArrayTest, AssignmentKeepsLabelAndStrategyOfTarget)
{
    Array<int> src = MakeInts({1});
    src.SetDebugLabel("Src::m_arr");
    Array<int> dst;
    dst.SetDebugLabel("Dst::m_arr");
    // Assignment keeps the target's label, and a copy-constructed array has none.
    dst = src;
    EXPECT_STREQ(dst.GetDebugLabel(), "Dst::m_arr");
    Array<int> copied(src);
    EXPECT_EQ(copied.GetDebugLabel(), nullptr);
}

TEST_F(ArrayTest, NestedArraysCopyDeeply)
{
    Array<Array<double>> outer(2);
    ASSERT_TRUE(outer[0].Append(1.5));
    outer[0].SetTag(5);
    Array<Array<double>> copy(outer);
    // Changing the copy's inner array leaves the original alone, so inner arrays are copied, tag
    // included.
    copy[0][0] = 2.5;
    EXPECT_EQ(outer[0][0], 1.5);
    EXPECT_EQ(copy[0].GetTag(), 5u);
    // The source element sits in the buffer being grown and still arrives intact.
    ASSERT_TRUE(outer.Append(outer[0])); // an element of the same array
    EXPECT_EQ(outer[2][0], 1.5);
}

TEST_F(ArrayTest, SetFromBufferTakesWholeElements)
{
    const int source[3] = {4, 5, 6};
    Array<int> a;
    // With 4-byte ints, 10 bytes hold two whole elements; the leftover 2 bytes are ignored.
    EXPECT_TRUE(a.SetFromBuffer(source, 10));
    EXPECT_EQ(ToVector(a), (std::vector<int>{4, 5}));

    // A negative size and a null source are both refused, leaving the contents as they were.
    EXPECT_FALSE(a.SetFromBuffer(source, -4));
    EXPECT_EQ(a.GetNumElements(), 2);
    EXPECT_FALSE(a.SetFromBuffer(nullptr, 8));

    // From its own buffer, which the resize replaces.
    Array<int> b = MakeInts({1, 2, 3, 4});
    // Two ints from index 1 of its own buffer give {2, 3}, even though the resize replaces that
    // buffer.
    EXPECT_TRUE(b.SetFromBuffer(b.GetBufferPtr() + 1, 2 * sizeof(int)));
    EXPECT_EQ(ToVector(b), (std::vector<int>{2, 3}));

    // Zero bytes succeeds and empties the array.
    EXPECT_TRUE(a.SetFromBuffer(source, 0));
    EXPECT_EQ(a.GetNumElements(), 0);

    const Str texts[2] = {Str(L"x"), Str(L"y")};
    Array<Str> s;
    // sizeof(texts) covers two Str objects, so both are taken.
    EXPECT_TRUE(s.SetFromBuffer(texts, sizeof(texts)));
    ASSERT_EQ(s.GetNumElements(), 2);
    EXPECT_EQ(s[1], Str(L"y"));
}

TEST_F(ArrayTest, AppendForms)
{
    Array<int> a = MakeInts({1});
    const int items[2] = {2, 3};
    // A zero count with a real pointer succeeds, but a null pointer fails even with zero.
    EXPECT_TRUE(a.Append(items, 0));
    EXPECT_FALSE(a.Append(static_cast<const int*>(nullptr), 0));
    EXPECT_TRUE(a.Append(items, 2));
    EXPECT_TRUE(a += 4);
    EXPECT_EQ(ToVector(a), (std::vector<int>{1, 2, 3, 4}));

    // Sources inside the array itself.
    EXPECT_TRUE(a.Append(a[0]));
    EXPECT_TRUE(a.Append(a.GetBufferPtr(), 2));
    EXPECT_EQ(ToVector(a), (std::vector<int>{1, 2, 3, 4, 1, 1, 2}));
    Array<Str> texts;
    ASSERT_TRUE(texts.Append(Str(L"a long text that lives on the heap")));
    // A heap-held Str is duplicated from its own buffer, then element 1 is set back as the only
    // element, and the text survives both.
    EXPECT_TRUE(texts.Append(texts.GetBufferPtr(), 1));
    EXPECT_TRUE(texts.SetFromBuffer(texts.GetBufferPtr() + 1, sizeof(Str)));
    ASSERT_EQ(texts.GetNumElements(), 1);
    EXPECT_EQ(texts[0], Str(L"a long text that lives on the heap"));
    Array<int> b = MakeInts({7, 8});
    EXPECT_TRUE(b += b);
    EXPECT_EQ(ToVector(b), (std::vector<int>{7, 8, 7, 8}));

    // A failure stops the appends; those before it stay.
    Array<int> c;
    const Array<int> src = MakeInts({1, 2, 3});
    // The third allocation fails, so the first two appends keep 1 and 2 and the third stops the
    // copy.
    Mem::Instance()->FailAllocationAfter(3);
    EXPECT_FALSE(c.Append(src));
    Mem::Instance()->FailAllocationAfter(0);
    EXPECT_EQ(ToVector(c), (std::vector<int>{1, 2}));
}

TEST_F(ArrayTest, EnsureNumElements)
{
    struct Case { int size, start, count, spare; bool ok; int expected; };
    // Fields are the initial size, start, count, spare, the expected result and the resulting
    // size. Size 10, start 9 and count 3 need 12 elements, so with spare 1 the array becomes 13; a
    // range that already fits leaves the size alone and adds no spare, and start -1 grows by the
    // spare alone.
    const Case cases[] = {
        {10, -1, 0, 0, true, 10}, // nothing beyond the end
        {10, -1, 0, 4, true, 14}, // grows by the spare
        {10, 0, 2, 5, true, 10},  // fits below the count
        {10, 9, 1, 0, true, 10},  // ends exactly at the count, no spare
        {10, 9, 3, 1, true, 13},
        {0, -1, 0, 1, true, 1},   // grows by one at the end
        {10, 0, -20, 0, true, 10},
        {3, 5, -10, 0, true, 3},  // ends below the count
        {1, 0, 2, -10, false, 1}, // a negative size
        {3, 0x7FFFFFF0, 0x7FFFFFF0, 0, false, 3},
    };
    for (const Case& c : cases) {
        Array<int> a(c.size);
        EXPECT_EQ(a.EnsureNumElements(c.start, c.count, c.spare), c.ok) << c.start << "," << c.count << "," << c.spare;
        EXPECT_EQ(a.GetNumElements(), c.expected) << c.start << "," << c.count << "," << c.spare;
    }
}

TEST_F(ArrayTest, FillWithAssignsEveryElement)
{
    Array<Str> a(3);
    // Every element is assigned the value.
    a.FillWith(Str(L"z"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], Str(L"z"));
    ASSERT_NE(a.GetBufferPtrRO(), nullptr);
    EXPECT_EQ(a.GetBufferPtrRO(), a.GetBufferPtr());
    EXPECT_TRUE(a.IsValid());
}
