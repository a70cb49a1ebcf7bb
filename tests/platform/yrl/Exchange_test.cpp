/*
 * Tests the exchange tree: copying, comparing, lookups, typed reading, ownership and version
 * checks, and the forms in which id arrays and error logs write themselves into it. Many tests
 * start from SampleTree and follow pointers found by its names, so the tree and these tests have
 * to change together. The rule running through them is that a wrong kind, name or index gives
 * null, false or a neutral value, and a failed read leaves its target as it was.
 */
#include <gtest/gtest.h>

#include "YRL32U.h"
#include "platform/yrl/ExchangeSample.h"

TEST(ExchangeTree, CloneIsDeepAndEqual)
{
    auto tree = SampleTree();
    std::unique_ptr<Y_ExchangeItem> copy = tree->Clone();
    ASSERT_TRUE(copy->Equals(*tree));

    // Changing the copy leaves the original alone.
    copy->GetExchangeItemClass()->GetItemClass("anschrift")->GetItemValue("ort")->SetStringValue("Bern");
    EXPECT_FALSE(copy->Equals(*tree));
    EXPECT_EQ(tree->GetItemClass("anschrift")->GetItemValue("ort")->GetStringValue(), "Zürich");

    // A blob copy shares nothing mutable that the original could see change.
    auto blobCopy = tree->Clone();
    blobCopy->GetExchangeItemClass()->GetItemValue("imagedata")->SetBlobValue(std::vector<std::uint8_t>{9});
    // Still the four bytes from SampleTree, although the copy now has a blob of one byte.
    EXPECT_EQ(tree->GetItemValue("imagedata")->GetBlobValue()->GetBytes().size(), 4u);

    // Copy assignment replaces the children.
    Y_ExchangeItemClass assigned("x");
    assigned.AddStringValue("old", "1");
    assigned = *tree;
    // The comparison includes version entries, so the assignment has to bring those along with the
    // children.
    EXPECT_TRUE(assigned.Equals(*tree));
    EXPECT_FALSE(assigned.HasItem("old"));
}

TEST(ExchangeTree, EqualsSeesEveryDifference)
{
    auto base = SampleTree();
    struct Case {
        const char* what;
        std::function<void(Y_ExchangeItemClass&)> change;
    };
    // Each entry makes one small change. Storing -7 as a 64-bit value counts as different though
    // the number is the same, and moving the first child to the end counts although the set of
    // children stays the same.
    const Case cases[] = {
        {"value", [](Y_ExchangeItemClass& t) { t.GetItemValue("rang")->SetInt32Value(8); }},
        {"kind of value", [](Y_ExchangeItemClass& t) { t.GetItemValue("rang")->SetInt64Value(-7); }},
        {"null vs empty text", [](Y_ExchangeItemClass& t) { t.GetItemValue("leer")->SetNull(); }},
        {"unset vs null", [](Y_ExchangeItemClass& t) { t.GetItemValue("unset")->SetStringValue(X_String()); }},
        {"name case", [](Y_ExchangeItemClass& t) { t.GetItemValue("rang")->SetName("RANG"); }},
        {"version", [](Y_ExchangeItemClass& t) { t.AddVersionEntry(3); }},
        {"order", [](Y_ExchangeItemClass& t) { t.AddItem(t.DetachItemByIdx(0)); }},
        {"extra child", [](Y_ExchangeItemClass& t) { t.GetItemSequence("empty_seq")->AddItem(std::make_unique<Y_ExchangeValue>("v")); }},
        {"class vs sequence", [](Y_ExchangeItemClass& t) { t.RemoveItem("empty_seq"); t.AddClass("empty_seq"); }},
    };
    for (const Case& c : cases) {
        // A new tree per case, so a change cannot hide behind an earlier one.
        auto changed = SampleTree();
        c.change(*changed);
        EXPECT_FALSE(changed->Equals(*base)) << c.what;
        // Checked both ways round: with an extra child, a comparison walking only its own children
        // would notice it from one side alone.
        EXPECT_FALSE(base->Equals(*changed)) << c.what;
    }
}

TEST(ExchangeTree, LookupsIgnoreCaseAndAnswerNullForOtherKinds)
{
    auto tree = SampleTree();
    EXPECT_EQ(tree->GetItemValue("BelegNr"), tree->GetItemValue("belegnr"));
    // Without this, the line above would also pass if both lookups returned null.
    ASSERT_NE(tree->GetItemValue("BELEGNR"), nullptr);
    EXPECT_NE(tree->GetItemClass("ANSCHRIFT"), nullptr);
    EXPECT_NE(tree->GetItemSequence("BauNummernListe"), nullptr);

    // Each lookup answers only for its own kind.
    EXPECT_EQ(tree->GetItemClass("belegnr"), nullptr);
    EXPECT_EQ(tree->GetItemSequence("anschrift"), nullptr);
    EXPECT_EQ(tree->GetItemValue("baunummernliste"), nullptr);
    EXPECT_EQ(tree->GetItem("missing"), nullptr);
    // GetItem finds a child of whatever kind; the accessors below then answer for the sequence
    // only.
    const Y_ExchangeItem* seqItem = tree->GetItem("baunummernliste");
    ASSERT_NE(seqItem, nullptr);
    EXPECT_EQ(seqItem->GetExchangeItemClass(), nullptr);
    EXPECT_EQ(seqItem->GetExchangeValue(), nullptr);
    EXPECT_EQ(seqItem->GetKind(), Y_ExchangeItemKind::Sequence);

    // Index access: out of range and wrong kind are null.
    const Y_ExchangeItemSequence* seq = seqItem->GetExchangeItemSequence();
    ASSERT_EQ(seq->GetCount(), 3);
    EXPECT_EQ(seq->GetItemValueByIdx(1)->GetStringValue(), "B2");
    // The index counts all elements, not just values: position 2 exists but holds a class, so it
    // is null here and found by the class lookup.
    EXPECT_EQ(seq->GetItemValueByIdx(2), nullptr);
    EXPECT_NE(seq->GetItemClassByIdx(2), nullptr);
    EXPECT_EQ(seq->GetItemByIdx(3), nullptr);
    EXPECT_EQ(seq->GetItemByIdx(-1), nullptr);

    // Not-null lookup.
    EXPECT_EQ(tree->GetItemValueNotNull("null_string"), nullptr);
    EXPECT_EQ(tree->GetItemValueNotNull("unset"), nullptr);
    // An empty text is a value. Only a null and an unset item are treated as missing.
    EXPECT_NE(tree->GetItemValueNotNull("leer"), nullptr);
}

TEST(ExchangeTree, TypedReadersRefuseOtherKinds)
{
    auto tree = SampleTree();
    const Y_ExchangeValue* rang = tree->GetItemValue("rang");
    X_Int32 i;
    EXPECT_TRUE(rang->GetInt32Value(i));
    EXPECT_EQ(i.Get(), -7);
    X_String s("keep");
    EXPECT_FALSE(rang->GetStringValue(s));
    EXPECT_EQ(s.Get(), "keep");   // untouched on a mismatch
    // The forms that return the value directly give a neutral default on a mismatch, which looks
    // the same as a real empty value. Use the bool form where the difference matters.
    EXPECT_EQ(rang->GetStringValue(), "");
    EXPECT_EQ(rang->GetYidValue(), Y_ID());
    X_Int64 wide;
    EXPECT_TRUE(rang->GetInt64Value(wide));   // widening is lossless
    EXPECT_EQ(wide.Get(), -7);
    // 2^53 + 1 does not fit into 32 bits; the answer is 0 and not the low half of the number.
    EXPECT_EQ(tree->GetItemValue("gross")->GetInt32Value(), 0);   // narrowing is refused

    // A null value reads as null into an X_ value of its kind.
    X_Date d(Y_Date(2000, 1, 1));
    // True although the value is null, because the kind matches. d starts with a date to show that
    // it is cleared.
    EXPECT_TRUE(tree->GetItemValue("null_date")->GetDateValue(d));
    EXPECT_TRUE(d.IsNull());
    // A value built with its name only holds nothing: null, and no typed reader answers.
    const Y_ExchangeValue* unset = tree->GetItemValue("unset");
    EXPECT_TRUE(unset->IsNull());
    EXPECT_EQ(unset->GetValue(), nullptr);
    X_Bool b;
    EXPECT_FALSE(unset->GetBoolValue(b));

    EXPECT_EQ(tree->GetItemValue("lovposid")->GetYidValue(), Y_ID(123456789012345LL));
    EXPECT_EQ(tree->GetItemValue("liefer")->GetDateValue(), Y_Date(2024, 2, 29));
    EXPECT_TRUE(tree->GetItemValue("return")->GetBoolValue());
    // The pointer form answers null for a null blob, so callers have to check before using it.
    EXPECT_EQ(tree->GetItemValue("null_blob")->GetBlobValue(), nullptr);
    X_Blob blob;
    EXPECT_TRUE(tree->GetItemValue("imagedata")->GetBlobValue(blob));
    EXPECT_EQ(blob.GetBytes(), (std::vector<std::uint8_t>{0, 1, 0xFF, '<'}));
}

TEST(ExchangeTree, OwnershipAndRemoval)
{
    Y_ExchangeItemClass root("root");
    EXPECT_EQ(root.AddItem(std::unique_ptr<Y_ExchangeValue>()), nullptr);   // nothing added
    EXPECT_EQ(root.GetCount(), 0);
    root.AddStringValue("a", "1");
    root.AddStringValue("b", "2");
    root.AddStringValue("a", "3");   // names may repeat; lookups find the first
    EXPECT_EQ(root.GetItemValue("A")->GetStringValue(), "1");
    EXPECT_TRUE(root.RemoveItem("a"));
    // Only the first match was removed, so the later a with "3" is now the one found.
    EXPECT_EQ(root.GetItemValue("a")->GetStringValue(), "3");
    EXPECT_FALSE(root.RemoveItem("zz"));
    EXPECT_FALSE(root.RemoveItemByIdx(5));
    // The children are now b and the second a, so index 0 is b. Detaching passes ownership to the
    // caller and closes the gap.
    std::unique_ptr<Y_ExchangeItem> b = root.DetachItemByIdx(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_EQ(root.GetCount(), 1);
}

TEST(ExchangeTree, AValueReplacedFromItselfKeepsItsValue)
{
    Y_ExchangeValue v("ort", Y_LStringW("Zürich an der Limmat, Schweiz"));
    // The argument lives inside the value being replaced, so the setter has to copy it before it
    // lets go of the old one.
    v.SetValue(*v.GetValue());
    EXPECT_EQ(v.GetStringValue(), "Zürich an der Limmat, Schweiz");
    // The same with a reference to the text itself. The cast is valid only because v holds a text
    // at this point.
    v.SetStringValue(static_cast<const X_String&>(*v.GetValue()).Get());
    EXPECT_EQ(v.GetStringValue(), "Zürich an der Limmat, Schweiz");

    // Another kind, then a value handed over as owned, then copies of both.
    v.SetInt32Value(7);
    EXPECT_TRUE(v.HasKind(X_TypeKind::Int32));
    EXPECT_EQ(v.GetStringValue(), "");
    v.SetValue(std::make_unique<X_Date>(Y_Date(2027, 1, 11)));
    Y_ExchangeValue copy(v);
    v.SetBlobValue(std::vector<std::uint8_t>{1, 2});
    // The copy was made before v turned into a blob and keeps its date.
    EXPECT_EQ(copy.GetDateValue(), Y_Date(2027, 1, 11));
    // Assignment also changes the kind, here from date to blob.
    copy = v;
    EXPECT_EQ(copy.GetBlobValue()->GetBytes().size(), 2u);
    EXPECT_TRUE(copy.Equals(v));
}

TEST(ExchangeTree, VersionCheckReportsOutsideTheRange)
{
    Y_RecordingErrorHandler rec;
    IErrorHandler* old = YGetActiveErrorHandler()->SetSink(&rec);

    Y_ExchangeItemClass item("fauftrag");
    item.AddVersionEntry(2);
    item.AddVersionEntry(1, "y_dorvbaaufteileinstellungen");
    // In range, the version found is returned and nothing is reported. The entry without a name is
    // the item's own.
    EXPECT_EQ(item.CheckVersionRange(1, 2, "Dorv\\Src", 10), 2);
    // The longer form checks the entry recorded under a name, again without regard to case.
    EXPECT_EQ(item.CheckVersionRange(1, 1, "y_DorvBaAufteilEinstellungen", "Dorv\\Src", 11), 1);
    EXPECT_TRUE(rec.Errors().empty());

    // Version 2 lies above the maximum of 1, so the result is -1 and one error is reported. Its
    // parameters are item name, source, line, found version, minimum and maximum.
    EXPECT_EQ(item.CheckVersionRange(1, 1, "Dorv\\Src", 12), -1);
    const std::vector<Y_Error> errors = rec.Errors();
    ASSERT_EQ(errors.size(), 1u);
    const Y_ErrorEntry* e = errors[0].GetAt(0);
    EXPECT_EQ(e->text, "YRL_ERR_EXCHANGE_VERSION");
    EXPECT_EQ(e->params, (std::vector<Y_LStringW>{"fauftrag", "Dorv\\Src", "12", "2", "1", "1"}));

    // Re-recording replaces; a missing entry counts as version 0.
    item.AddVersionEntry(1);
    EXPECT_EQ(item.GetVersion(), 1);
    Y_ExchangeItemClass bare("bare");
    // Version 0 is accepted only where the range begins at 0; with a minimum of 1 the same item is
    // refused and reported.
    EXPECT_EQ(bare.CheckVersionRange(0, 1, "s", 1), 0);
    EXPECT_EQ(bare.CheckVersionRange(1, 1, "s", 2), -1);
    EXPECT_EQ(rec.Errors().size(), 2u);

    YGetActiveErrorHandler()->SetSink(old);
}

TEST(ExchangeTree, IdArrayWritesAndReadsItsOwnForm)
{
    // Unsorted and with a repeated id, so order and duplicates have to survive. The last id needs
    // more than 32 bits, and the LL keeps the shift from overflowing int.
    const Y_Yid_Array ids{Y_ID(5), Y_ID(1), Y_ID(5), Y_ID(1LL << 40)};
    Y_ExchangeItemClass envelope("service_data");
    ASSERT_TRUE(ids.ToExchangeItem(&envelope));
    // The old id 99 has to be gone afterwards: reading replaces the contents and does not append.
    Y_Yid_Array back{Y_ID(99)};
    ASSERT_TRUE(back.FromExchangeItem(&envelope));
    EXPECT_EQ(back, ids);

    // A sequence given directly receives the ids itself.
    Y_ExchangeItemSequence seq("ids");
    ASSERT_TRUE(ids.ToExchangeItem(&seq));
    EXPECT_EQ(seq.GetCount(), 4);

    // A foreign element refuses the whole item and leaves the array as it was.
    seq.AddItem(std::make_unique<Y_ExchangeValue>("yid", "7"));
    // The last element holds the text "7" and not an id. It is not converted, and the four good
    // ids before it do not save the item.
    EXPECT_FALSE(back.FromExchangeItem(&seq));
    EXPECT_EQ(back, ids);
    // A null pointer, a plain value as target and a class without ids all answer false.
    EXPECT_FALSE(back.FromExchangeItem(nullptr));
    Y_ExchangeValue leaf("x");
    EXPECT_FALSE(ids.ToExchangeItem(&leaf));
    const Y_ExchangeItemClass noIds("no_ids");
    EXPECT_FALSE(back.FromExchangeItem(&noIds));
}

TEST(ExchangeTree, ErrorLogWritesAndReadsItsOwnForm)
{
    Y_ErrorLog log;
    log.AddError("DORV_ERR_A", {"4711", "Größe"});
    log.AddWarning("DORV_WARN_B");
    // One log entry can hold several error entries, here a key and a detail, and they have to stay
    // together.
    Y_Error mixed;
    mixed.AddTailErrKey("UXE_ERR_STORING_LOVPOS_KEY");
    mixed.AddTailDetailError("disk full; 'quoted' <tag>");
    log.AddError(mixed);
    // One empty parameter is not the same as no parameter, and the comparison of errors below
    // would show the loss.
    log.AddHint("DORV_HINT_C", {""});

    Y_ExchangeItemClass reply("service_data");
    ASSERT_TRUE(log.ToExchangeItem(&reply));
    ASSERT_NE(reply.GetItemSequence("error_log"), nullptr);

    Y_ErrorLog back;
    back.AddHint("OLD");
    ASSERT_TRUE(back.FromExchangeItem(&reply));
    // Four entries on both sides, so the OLD hint was replaced and not kept in front.
    ASSERT_EQ(back.GetCount(), log.GetCount());
    for (int i = 0; i < log.GetCount(); ++i) {
        EXPECT_EQ(back.GetAt(i)->kind, log.GetAt(i)->kind) << i;
        EXPECT_EQ(back.GetAt(i)->error, log.GetAt(i)->error) << i;
    }

    // A damaged entry refuses the whole log.
    reply.GetItemSequence("error_log")->GetItemClassByIdx(1)->GetItemValue("kind")->SetStringValue("fatal");
    Y_ErrorLog untouched;
    untouched.AddHint("KEEP");
    // The entry at index 0 is still good, but nothing is taken over once a later one has an
    // unknown kind, and KEEP stays.
    EXPECT_FALSE(untouched.FromExchangeItem(&reply));
    ASSERT_EQ(untouched.GetCount(), 1);
    EXPECT_TRUE(untouched.GetAt(0)->error.ContainsKey("KEEP"));
}
