/*
 * Checks Flags, a set of enum values stored in an array in the order each was first set. The tests
 * cover copying and what happens when growing that array fails. They then check VarSaver, which
 * puts a variable back to its saved value when the guard leaves scope, including during exception
 * unwinding.
 */
#include "QXLibFlags.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using QXLib::Array;
using QXLib::Flags;
using QXLib::VarSaver;

namespace {

enum class Band { A, B, C, D };

std::vector<Band> SetValues(const Flags<Band>& flags)
{
    Array<Band> out;
    // GetSetFlags fills the array in the order the values were first set.
    flags.GetSetFlags(out);
    std::vector<Band> v;
    for (int i = 0; i < out.GetNumElements(); ++i) v.push_back(out[i]);
    return v;
}

} // namespace

TEST(FlagsTest, SetKeepsEachValueOnceInOrderOfFirstSet)
{
    Flags<Band> flags;
    EXPECT_TRUE(flags.IsNoneSet());
    EXPECT_TRUE(SetValues(flags).empty());

    // Set returns the set itself, so calls chain, and the repeated C is not stored twice.
    flags.Set(Band::C).Set(Band::A).Set(Band::C);
    EXPECT_FALSE(flags.IsNoneSet());
    EXPECT_TRUE(flags.IsSet(Band::A));
    EXPECT_TRUE(flags.IsSet(Band::C));
    EXPECT_FALSE(flags.IsSet(Band::D));
    EXPECT_EQ(SetValues(flags), (std::vector<Band>{Band::C, Band::A}));
}

TEST(FlagsTest, CopiesAreIndependent)
{
    Flags<Band> flags;
    flags.Set(Band::B);
    Flags<Band> copy(flags);
    copy.Set(Band::D);
    EXPECT_FALSE(flags.IsSet(Band::D));
    EXPECT_EQ(SetValues(copy), (std::vector<Band>{Band::B, Band::D}));
    flags = copy;
    EXPECT_TRUE(flags.IsSet(Band::D));
}

TEST(FlagsTest, SetWithoutMemoryLogsAndLeavesTheSet)
{
    QXTest::LogCapture log;
    Flags<Band> flags;
    flags.Set(Band::A);
    // The set already holds A. Growing its array to two elements fails, the failing call is
    // logged, and A is left alone.
    QXLib::Mem::Instance()->FailAllocationAfter(1);
    flags.Set(Band::B);
    QXLib::Mem::Instance()->FailAllocationAfter(0);
    EXPECT_FALSE(flags.IsSet(Band::B));
    EXPECT_EQ(SetValues(flags), (std::vector<Band>{Band::A}));
    EXPECT_TRUE(log.Contains("m_arrFlags.SetNumElements(2)"));
}

TEST(VarSaverTest, RestoresUnlessCancelledOrKept)
{
    struct Case { const char* name; bool cancel; int keep; bool expected; }; // keep: -1 none, 0 false, 1 true
    const Case cases[] = {
        {"plain", false, -1, false},
        {"cancelled", true, -1, true},
        {"keep true", false, 1, true},
        {"keep false", false, 0, false},
    };
    for (const Case& c : cases) {
        bool variable = false;
        bool keep = c.keep == 1;
        {
            // A null pointer means nothing is consulted and the value is restored. Otherwise the
            // new value is kept when the pointed-to flag is true, and Cancel keeps it in every
            // case.
            VarSaver<bool> guard(variable, c.keep < 0 ? nullptr : &keep);
            variable = true;
            if (c.cancel) guard.Cancel();
        }
        EXPECT_EQ(variable, c.expected) << c.name;
    }
}

TEST(VarSaverTest, RestoresWhenLeftByException)
{
    int channel = 1;
    try {
        // The guard's destructor runs during unwinding, so channel is back to 1 before the
        // handler.
        VarSaver<int> guard(channel);
        channel = 3;
        throw 0;
    } catch (int) {
    }
    EXPECT_EQ(channel, 1);
}
