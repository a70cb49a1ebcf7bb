/*
 * Checks that moving children from one exchange node to another keeps their order and leaves the
 * source empty, and that adding under a name already in use leaves the existing value alone. Both
 * concern ownership: a child has exactly one parent.
 */
#include <gtest/gtest.h>

#include "YRL32U.h"

TEST(ExchangeTree, AdoptedChildrenMoveBehindInTheirOrder)
{
    Y_ExchangeItemClass target("target");
    target.AddStringValue("a", "1");
    Y_ExchangeItemClass source("source");
    source.AddStringValue("b", "2");
    source.AddSequence("c");
    target.AdoptChildsFrom(source);
    ASSERT_EQ(target.GetCount(), 3);
    // b and c line up behind the existing a, so b is at index 1.
    EXPECT_EQ(target.GetItemByIdx(1)->GetName(), "b");
    EXPECT_NE(target.GetItemSequence("c"), nullptr);
    EXPECT_TRUE(source.IsEmpty());

    // From itself, and from its own parent: nothing becomes its own child.
    target.AdoptChildsFrom(target);
    EXPECT_EQ(target.GetCount(), 3);
    Y_ExchangeItemClass parent("parent");
    Y_ExchangeItemClass* child = parent.AddClass("child");
    parent.AddStringValue("d", "4");
    // parent holds child and d. Only d moves; child has to stay, or it would own itself and hang
    // from no tree.
    child->AdoptChildsFrom(parent);
    ASSERT_EQ(parent.GetCount(), 1);
    EXPECT_EQ(parent.GetItemByIdx(0), child);
    EXPECT_EQ(child->GetItemValue("d")->GetStringValue(), "4");
}

TEST(ExchangeTree, AddItemIfNewKeepsTheValueAlreadyThere)
{
    Y_ExchangeItemClass item("item");
    item.AddStringValue("nr", "old");
    // Names are compared without case, so NR meets nr and null tells the caller that nothing was
    // added.
    EXPECT_EQ(item.AddItemIfNew(std::make_unique<Y_ExchangeValue>("NR", "new")), nullptr);
    EXPECT_NE(item.AddItemIfNew(std::make_unique<Y_ExchangeValue>("other", "x")), nullptr);
    ASSERT_EQ(item.GetCount(), 2);
    EXPECT_EQ(item.GetItemValue("nr")->GetStringValue(), "old");
}
