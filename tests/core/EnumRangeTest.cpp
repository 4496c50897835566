// Which integers name members of an enumeration, as the field reader refuses the others.
#include "engine/core/EnumRange.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace engine {
namespace {

// The gap at 2 and the negative member mean that a plain check between the lowest and highest
// value would wrongly accept 2 and -1.
enum class Shape { Box = 0, Sphere = 1, Mesh = 3, Hidden = -2 };
enum class Small : std::uint8_t { A = 0, B = 200 };
enum class Flags : std::uint32_t { None = 0, X = 1u << 1, Y = 1u << 2, XY = X | Y };
enum class Key : std::int16_t {};
struct Holder {
    enum class Inner { First = 1, Second = 2 };
};

} // namespace

// An explicit specialization cannot be declared inside the nested unnamed namespace, so that
// namespace is closed here and reopened below. It must also come before the first use that would
// instantiate it.
template <>
inline constexpr bool IS_FLAG_SET<Flags> = true;
template <>
inline constexpr bool IS_OPEN_SET<Key> = true;

namespace {

TEST(EnumRangeTest, OnlyMembersAreMembers) {
    struct Case {
        long long value;
        bool member;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}, Case{-2, true}, Case{-1, false},
                         Case{4, false}, Case{1000, false}, Case{-1000, false}})
        EXPECT_EQ(IsEnumMember<Shape>(c.value), c.member) << c.value;
    EXPECT_TRUE(IsEnumMember<Holder::Inner>(2));
    EXPECT_FALSE(IsEnumMember<Holder::Inner>(0));
}

// The members cover the bits worth 2 and 4, so 0, 4 and 6 pass, while 1 and 8 each carry a bit
// that no member has.
TEST(EnumRangeTest, FlagSetsTakeAnyCombinationOfTheirBits) {
    EXPECT_TRUE(IsEnumMember<Flags>(0));
    EXPECT_TRUE(IsEnumMember<Flags>(6));
    EXPECT_TRUE(IsEnumMember<Flags>(4));
    EXPECT_FALSE(IsEnumMember<Flags>(1));
    EXPECT_FALSE(IsEnumMember<Flags>(8));
    EXPECT_FALSE(IsEnumMember<Flags>(-2));
}

TEST(EnumRangeTest, OneByteTypesAreScannedWhole) {
    EXPECT_TRUE(IsEnumMember<Small>(0));
    EXPECT_TRUE(IsEnumMember<Small>(200));
    EXPECT_FALSE(IsEnumMember<Small>(-1));
    EXPECT_FALSE(IsEnumMember<Small>(5));
    // Cut down to one byte, 256 would become 0, which is A, so the range has to be checked before
    // any narrowing.
    EXPECT_FALSE(IsEnumMember<Small>(256));
}

TEST(EnumRangeTest, OpenSetsTakeEveryValueOfTheirType) {
    EXPECT_TRUE(IsEnumMember<Key>(1));
    EXPECT_TRUE(IsEnumMember<Key>(-32768));
    EXPECT_TRUE(IsEnumMember<Key>(32767));
    EXPECT_FALSE(IsEnumMember<Key>(32768)) << "beyond the type, a value cannot be held";
}

} // namespace
} // namespace engine
