/*
 * Exercises field definitions, key paths, choosers and the copying of object data. A definition
 * holds fields and nested definitions under case-insensitive keys, and paths such as NP/MENGE lead
 * from one level to the next, with the splitting of keys tested on its own. The last test is about
 * ownership: an identity must keep its own copy of the data it was given.
 */
#include <gtest/gtest.h>

#include "YAF32U.h"

TEST(FieldContainer, DefinitionTreeWithPathsAndRefusedKeys)
{
    Y_FieldContainerDef def("FAUFTRAG");
    ASSERT_NE(def.AddStringField("NR", 20, "Nummer"), nullptr);
    EXPECT_EQ(def.AddStringField("nr", 20, "again"), nullptr);   // keys ignore case
    EXPECT_EQ(def.AddStringField("", 20, "empty"), nullptr);
    EXPECT_EQ(def.AddStringField("A/B", 20, "separator"), nullptr);
    auto nested = std::make_unique<Y_FieldContainerDef>("NP", 0);
    ASSERT_NE(nested->AddInt32Field("MENGE", "Menge"), nullptr);
    ASSERT_NE(nested->AddBoolField("GEDRUCKT", false), nullptr);
    ASSERT_TRUE(def.AddFieldContainerDef("NP", std::move(nested)));
    // NR already names a string field, so fields and nested definitions share one set of keys.
    EXPECT_FALSE(def.AddFieldContainerDef("NR", std::make_unique<Y_FieldContainerDef>("NR")));
    EXPECT_FALSE(def.AddFieldContainerDef("X", nullptr));

    Y_String_Array paths;
    def.GetFieldPaths(paths);
    // Paths come in the order of adding, and the nested definition contributes its fields but no
    // entry of its own. In the same way NP alone yields null further down, because it names a
    // container and not a field.
    EXPECT_EQ(paths, (Y_String_Array{"NR", "NP/MENGE", "NP/GEDRUCKT"}));
    const Y_FieldDef* menge = def.FindFieldByPath("np/menge");
    ASSERT_NE(menge, nullptr);
    EXPECT_EQ(menge->GetKind(), Y_FieldKind::Int32);
    EXPECT_EQ(def.FindField("NR")->GetLength(), 20);
    EXPECT_EQ(def.FindField("NR")->GetLabel(), "Nummer");
    EXPECT_EQ(def.FindFieldByPath("NP"), nullptr);
    EXPECT_EQ(def.FindFieldByPath("XX/MENGE"), nullptr);
}

TEST(FieldContainer, KeyPathsSplitAtTheFirstSeparator)
{
    Y_LStringW first, rest;
    EXPECT_TRUE(Y_FieldContainerItem::SplitKey("Ä/B/C", first, rest));
    EXPECT_EQ(first, "Ä");
    // Only the first separator splits: from Ä/B/C the rest stays B/C and can be split again one
    // level down.
    EXPECT_EQ(rest, "B/C");
    EXPECT_FALSE(Y_FieldContainerItem::SplitKey("ABC", first, rest));
    EXPECT_EQ(first, "ABC");
    EXPECT_TRUE(rest.IsEmpty());
    EXPECT_TRUE(Y_FieldContainerItem::IsKeyForChild("A/B"));
    EXPECT_FALSE(Y_FieldContainerItem::IsKeyForChild("AB"));
    EXPECT_TRUE(Y_FieldContainerItem::CompareKeys("fab_belegnr", "FAB_BELEGNR"));
    EXPECT_EQ(Y_FieldContainerItem::JoinKeys("A", "B"), "A/B");
}

TEST(FieldContainer, EnumChooserOffersTheDisplayTextsOnTheField)
{
    Y_FieldContainerDef def;
    Y_FieldDef* f = def.AddStringField("ART", 30, "Art");
    ASSERT_NE(f, nullptr);
    f->SetChooser(IObjectChooser_SC(CreateEnumChooser(Y_AtVKBelegArt()), false));
    ASSERT_TRUE(static_cast<bool>(f->GetChooser()));
    Y_String_Array texts;
    ASSERT_TRUE(f->GetChooser().Get()->GetChoices(texts));
    EXPECT_EQ(texts.GetSize(), 6);
    EXPECT_EQ(texts.GetAt(1), YGetResource()->GetText(Y_AtVKBelegArt::KeyAuftrag));
}

TEST(VeltoObjInfo, CopiesOwnTheirAdditionalData)
{
    Y_VeltoObjInfo info;
    info.SetObjId(Y_ID(7));
    info.SetNr("B-1");
    auto extra = std::make_unique<Y_ExchangeItemClass>("anschrift");
    extra->AddStringValue("ort", "Ulm");
    info.AddAdditionalData(std::move(extra));
    info.AddAdditionalData(nullptr);

    Y_VeltoIdentity identity;
    identity.SetKind(Y_AtVeltoIdentity::Fertigung());
    identity.SetObjInfo(info);
    // Overwriting the source drops what it owned. The checks that follow read through the
    // identity, so they hold only if SetObjInfo copied the additional data itself and not a
    // pointer to it.
    info = Y_VeltoObjInfo();
    ASSERT_EQ(identity.GetObjInfo().GetAdditionalDataCount(), 1);
    ASSERT_NE(identity.GetObjInfo().FindAdditionalData("ANSCHRIFT"), nullptr);
    EXPECT_EQ(identity.GetObjInfo().FindAdditionalData("anschrift")->GetItemValue("ort")->GetStringValue(), "Ulm");
    EXPECT_EQ(identity.GetObjInfo().GetNr(), "B-1");
    EXPECT_TRUE(identity.GetKind().IstFertigung());
    EXPECT_EQ(identity.GetKind().GetDBKey().Get(), 2);
}
