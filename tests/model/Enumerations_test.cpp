/*
 * Checks the enumeration types of the model against their expected value tables: key texts, stored
 * numbers, pictures and order. ExpectTable does this for one type after another, while the other
 * tests cover what a table does not show, such as predicates, display texts, query lists and date
 * kinds. The expected rows are written out by hand, so a changed key or number fails here before
 * it meets stored data. The last test releases and rebuilds the shared tables, so no pointer to a
 * table may be kept across it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "Dorv/model/YAtDorvAuftragDruckStatus.h"
#include "yrl/YReport.h"
#include "Dorv/model/YAtDorvAuftragStatus.h"
#include "Dorv/model/YAtDorvBelegStatus.h"
#include "Dorv/model/YAtDorvDataRequester.h"
#include "Dorv/model/YAtDorvDatumsAuswahl.h"
#include "Dorv/model/YAtDorvFAuftragTerminArt.h"
#include "Dorv/model/YAtDorvPositionStatus.h"
#include "Dorv/model/YAtDorvTechnikPosType.h"
#include "Dorv/model/YAtFAuftragArt.h"
#include "Dorv/model/YAtFPlanungsEinheiten.h"
#include "Dorv/model/YAtFieldDorvBelegArt.h"

namespace {

// One expected value. db stays empty for types that have no stored number, and picture is -1 where
// there is none. key is a bare pointer, so its text has to outlive the row.
struct Row {
    const char* key;
    std::optional<int> db;
    int picture;
};

// Checks a type's whole value table: order, DB keys, pictures, both conversions and that an
// unknown key and the cleared value stand apart from every listed value.
template <class E>
void ExpectTable(const std::vector<Row>& rows, const char* dataClassName)
{
    SCOPED_TRACE(E::StaticClassName().str());
    // A value that was never set is enough to ask for what belongs to the type, such as its names
    // and its table.
    const E none;
    EXPECT_EQ(none.ClassName(), E::StaticClassName());
    EXPECT_EQ(none.LowerClassName(), E::StaticClassName().ToLower());
    ASSERT_NE(none.GetEnumData(), nullptr);
    EXPECT_EQ(none.GetEnumData()->ClassName(), dataClassName);
    EXPECT_EQ(none.GetEnumData()->LowerClassName(), Y_LStringW(dataClassName).ToLower());

    Y_String_Array keys;
    ASSERT_TRUE(none.GetEnumValues(keys));
    // Has to stop the helper on a mismatch, since the loop uses the same index for keys and rows.
    ASSERT_EQ(keys.GetSize(), static_cast<int>(rows.size()));
    // A value can be made from any text; an unknown key is not refused but only reported as not
    // listed.
    const E unknown(Y_LStringW("NO_SUCH_KEY"));
    for (int i = 0; i < keys.GetSize(); ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(r.key);
        EXPECT_EQ(keys.GetAt(i), r.key);
        const E v{Y_LStringW(r.key)};
        EXPECT_TRUE(v.IsListed());
        EXPECT_EQ(v.GetPictureID(), r.picture);
        EXPECT_FALSE(v == unknown);
        EXPECT_FALSE(v == E());
        // Decided at compile time: a type with stored numbers can be built from an int, the others
        // cannot. The branch not taken is not compiled for E, so types without DBKeyToEnumValue
        // still work here.
        if constexpr (std::is_constructible_v<E, int>) {
            // Reading an empty optional is undefined, so a row without a number has to end the
            // helper before the lines below use it.
            ASSERT_TRUE(r.db.has_value());
            // The number is checked both ways, through the value and through the static functions.
            // For FAUFTRAGDRUCK_5_GEDRUCKT the key gives 1, and 1 gives the key again.
            EXPECT_EQ(v.GetDBKey(), X_Int32(*r.db));
            EXPECT_EQ(E(*r.db).Get(), r.key);
            EXPECT_EQ(E::EnumValueToDBKey(X_String(r.key)), X_Int32(*r.db));
            EXPECT_EQ(E::DBKeyToEnumValue(X_Int32(*r.db)).Get(), r.key);
        } else {
            // A number in the row of a type that stores none is a mistake in the expected table.
            EXPECT_FALSE(r.db.has_value());
            EXPECT_TRUE(v.GetDBKey().IsNull());
        }
    }
    EXPECT_FALSE(unknown.IsListed());
    EXPECT_TRUE(unknown.GetDBKey().IsNull());
    EXPECT_TRUE(E() == E());
    if constexpr (std::is_constructible_v<E, int>) {
        // Null stays null in both directions, and the text UNKNOWN also becomes null instead of a
        // number.
        EXPECT_TRUE(E::EnumValueToDBKey(X_String()).IsNull());
        EXPECT_TRUE(E::DBKeyToEnumValue(X_Int32()).IsNull());
        EXPECT_TRUE(E::EnumValueToDBKey(X_String("UNKNOWN")).IsNull());
    }
    // The cleared value does have a text, UNKNOWN, so a check for an empty text does not recognise
    // it. It is not listed and equals no row.
    const E empty = E::EmptyValue();
    EXPECT_EQ(empty.Get(), "UNKNOWN");
    EXPECT_FALSE(empty.IsListed());
    for (const Row& r : rows) EXPECT_FALSE(empty == E(Y_LStringW(r.key)));
}

}  // namespace

TEST(Enumerations, ValueTablesInTableOrderWithDBKeysAndPictures)
{
    // The rows must stand in the order in which the type lists its values, as they are compared by
    // position.
    ExpectTable<Y_AtDorvAuftragStatus>({{"FAUFTRAGSTATUS_0_ERFASST", 0, 0}, {"FAUFTRAGSTATUS_9_FERTIG", 9, 1}},
                                       "Y_AtDorvAuftragStatusData");
    ExpectTable<Y_AtDorvAuftragDruckStatus>({{"FAUFTRAGDRUCK_0_OHNE", 0, 0}, {"FAUFTRAGDRUCK_5_GEDRUCKT", 1, 1}},
                                            "Y_AtDorvAuftragDruckStatusData");
    ExpectTable<Y_AtDorvBelegStatus>({{"DORV_0_VERFUEGBAR", 0, 0},
                                      {"DORV_5_INPRODUKTION", 5, 1},
                                      {"DORV_7_TEILFERTIG", 7, 2},
                                      {"DORV_9_FERTIG", 9, 3}},
                                     "Y_AtDorvBelegStatusData");
    ExpectTable<Y_AtDorvPositionStatus>(
        {{"DORV_0_VERFUEGBAR", 0, 0}, {"DORV_4_INFREMDPRODUKTION", 4, 4}, {"DORV_9_FERTIG", 9, 1}},
        "Y_AtDorvPositionStatusData");
    ExpectTable<Y_AtFAuftragArt>(
        {{"FAUFTRAGART_00_AV", 0, 0}, {"FAUFTRAGART_10_GLAS", 1, 1}, {"FAUFTRAGART_90_SONSTIGE", 2, 2}},
        "Y_AtFAuftragArtData");
    ExpectTable<Y_AtDorvTechnikPosType>({{"DORV_POSTYPE_KONSTRUKTION", 1, -1},
                                         {"DORV_POSTYPE_ARTIKEL", 2, -1},
                                         {"DORV_POSTYPE_FREIERARTIKEL", 3, -1},
                                         {"DORV_POSTYPE_TECHNIKARTIKEL", 4, -1},
                                         {"DORV_POSTYPE_VERMASSARTIKEL", 5, -1},
                                         {"DORV_POSTYPE_TECMASSARTIKEL", 6, -1}},
                                        "Y_AtDorvTechnikPosTypeData");
    std::vector<Row> units;
    for (const char* k : {"STCKPOS", "STCKRAHMEN", "STCKFELDER", "STCKFLUEGEL", "STCKFIB", "STCKAUFDOPP", "STCKPFOSTEN",
                          "STCKRIEGEL", "STCKBASIS", "STCKKOPPL", "STCKSTULP", "STCKSPRGLAS", "STCKSPRAUF", "STCKTZUB",
                          "STCKBESART", "STCKBESTYP", "STCKSISTUFE", "STCKGLASP", "STCKFLGSYS1", "STCKFLGSYS2"}) {
        static std::vector<std::string> keep;
        keep.push_back(std::string("FPLANEINHEIT_") + k);
        // The size is read before the row is added, so the numbers run from 1:
        // FPLANEINHEIT_STCKPOS gets 1 and FPLANEINHEIT_STCKFLGSYS2, the last of the twenty, gets
        // 20.
        units.push_back({keep.back().c_str(), static_cast<int>(units.size()) + 1, -1});
    }
    ExpectTable<Y_AtFPlanungsEinheiten>(units, "Y_AtFPlanungsEinheitenData");
    // The empty braces leave db without a value, which matches the branch for types without stored
    // numbers.
    ExpectTable<Y_AtDorvDataRequester>({{"Hub2D", {}, -1}, {"NUPA", {}, -1}, {"TARX", {}, -1}},
                                       "Y_AtDorvDataRequesterData");
    ExpectTable<Y_AtDorvDatumsAuswahl>({{"DATUMSAUSWAHL_AUTOMATISCH", {}, -1}, {"DATUMSAUSWAHL_MANUELL", {}, -1}},
                                       "Y_AtDorvDatumsAuswahlData");
}

TEST(Enumerations, StoredKeysThatDifferFromTheirKeyTexts)
{
    // The digit in the key text is not the stored number: the key says 5, the table holds 1.
    // Deriving one from the other would break stored data.
    EXPECT_EQ(Y_AtDorvAuftragDruckStatus::Gedruckt().GetDBKey(), X_Int32(1));
    // 5 is no stored print status: it gives no listed value, and writing it back keeps the 5.
    const X_String five = Y_AtDorvAuftragDruckStatus::DBKeyToEnumValue(X_Int32(5));
    EXPECT_NE(five.Get(), "FAUFTRAGDRUCK_5_GEDRUCKT");
    EXPECT_FALSE(Y_AtDorvAuftragDruckStatus(five.Get()) == Y_AtDorvAuftragDruckStatus::Gedruckt());
    EXPECT_FALSE(Y_AtDorvAuftragDruckStatus(five.Get()).IsListed());
    EXPECT_EQ(Y_AtDorvAuftragDruckStatus::EnumValueToDBKey(five), X_Int32(5));
    // The same holds here: 90 in the key text, 2 in the table.
    EXPECT_EQ(Y_AtFAuftragArt::EnumValueToDBKey(X_String("FAUFTRAGART_90_SONSTIGE")), X_Int32(2));
    // The picture follows neither the position nor the text: the second value has picture 4 and
    // the third has picture 1.
    EXPECT_EQ(Y_AtDorvPositionStatus::InFremdProduktion().GetPictureID(), 4);
    EXPECT_EQ(Y_AtDorvPositionStatus::Fertig().GetPictureID(), 1);
}

TEST(Enumerations, FactoriesAndPredicatesCompareKeyTextsExactly)
{
    EXPECT_TRUE(Y_AtDorvAuftragStatus::Erfasst().IstErfasst());
    EXPECT_FALSE(Y_AtDorvAuftragStatus::Erfasst().IstFertig());
    // With an argument the predicate judges the given text and not the object, which is unset
    // here.
    EXPECT_TRUE(Y_AtDorvBelegStatus().IstTeilFertig("DORV_7_TEILFERTIG"));
    EXPECT_FALSE(Y_AtDorvBelegStatus().IstTeilFertig("dorv_7_teilfertig"));
    EXPECT_TRUE(Y_AtDorvAuftragDruckStatus::Ohne().IstOhne());
    EXPECT_TRUE(Y_AtFAuftragArt::GlasFertigung().IstGlasFertigung());
    EXPECT_TRUE(Y_AtDorvDataRequester::Tarx().IstTarx("TARX"));
    EXPECT_FALSE(Y_AtDorvDataRequester::Hub2D().IstNupa());
    EXPECT_TRUE(Y_AtDorvTechnikPosType::TechnikVermassungsArtikel().IstTechnikVermassungsArtikel());
    EXPECT_TRUE(Y_AtFPlanungsEinheiten::StueckFlgSystem2().IstStueckFlgSystem2());
    // This factory gives the fourth unit, FPLANEINHEIT_STCKFLUEGEL, whose stored number is 4.
    EXPECT_EQ(Y_AtFPlanungsEinheiten::StueckFuegel().GetDBKey(), X_Int32(4));
    EXPECT_TRUE(Y_AtDorvDatumsAuswahl::Manuell().IstManuell());
    EXPECT_FALSE(Y_AtDorvDatumsAuswahl::Automatisch().IstManuell());
    EXPECT_TRUE(Y_AtDorvBelegStatus::Fertig() != Y_AtDorvBelegStatus::Verfuegbar());
    // The display text comes from the resources; a value without a value shows nothing.
    EXPECT_EQ(Y_AtDorvBelegStatus::Verfuegbar().GetT(), "Verfügbar");
    EXPECT_EQ(Y_AtDorvAuftragDruckStatus::Gedruckt().GetT(), "Gedruckt");
    EXPECT_TRUE(Y_AtDorvBelegStatus().GetT().IsEmpty());
    // A value copied or assigned keeps its key text.
    Y_AtDorvPositionStatus s = Y_AtDorvPositionStatus::Fertig();
    Y_AtDorvPositionStatus t;
    t = s;
    EXPECT_TRUE(t == Y_AtDorvPositionStatus::Fertig());
}

TEST(Enumerations, QueryListsBeginWithARowForAllValues)
{
    // The list function has a different name in each type, so every case wraps its call in a
    // lambda and the loop below can treat them alike.
    struct Case {
        const char* allKey;
        std::function<bool(Y_ListItemList&)> fill;
        std::vector<const char*> keys;
    };
    const std::vector<Case> cases = {
        {"DORV_ALLESTATI", [](Y_ListItemList& l) { return Y_AtDorvAuftragStatus().GetFAuftragStatusListeForQuery(l); },
         {"FAUFTRAGSTATUS_0_ERFASST", "FAUFTRAGSTATUS_9_FERTIG"}},
        {"DORV_ALLESTATI", [](Y_ListItemList& l) { return Y_AtDorvAuftragDruckStatus().GetDruckStatusListeForQuery(l); },
         {"FAUFTRAGDRUCK_0_OHNE", "FAUFTRAGDRUCK_5_GEDRUCKT"}},
        {"DORV_ALLESTATI", [](Y_ListItemList& l) { return Y_AtDorvBelegStatus().GetFBelegStatusListeForQuery(l); },
         {"DORV_0_VERFUEGBAR", "DORV_5_INPRODUKTION", "DORV_7_TEILFERTIG", "DORV_9_FERTIG"}},
        {"DORV_ALLESTATI", [](Y_ListItemList& l) { return Y_AtDorvPositionStatus().GetFPositionStatusListeForQuery(l); },
         {"DORV_0_VERFUEGBAR", "DORV_4_INFREMDPRODUKTION", "DORV_9_FERTIG"}},
        {"DORV_ALLEFAUFTRAGARTEN", [](Y_ListItemList& l) { return Y_AtFAuftragArt().GetFAuftragArtListeForQuery(l); },
         {"FAUFTRAGART_00_AV", "FAUFTRAGART_10_GLAS", "FAUFTRAGART_90_SONSTIGE"}},
    };
    for (const Case& c : cases) {
        Y_ListItemList list;
        list.AddTail(std::make_unique<Y_ListItem>("schon da"));   // the list is appended to
        ASSERT_TRUE(c.fill(list));
        // The two extra entries are the one added above at index 0 and the row for all values at
        // index 1. For the document status that makes 4 + 2 = 6, with the values at 2 to 5.
        ASSERT_EQ(list.GetSize(), static_cast<int>(c.keys.size()) + 2);
        EXPECT_EQ(list.GetAt(1)->GetText(0), YGetResource()->GetText(c.allKey));
        EXPECT_EQ(list.GetAt(1)->GetPicture(0), -1);
        for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(list.GetAt(static_cast<int>(i) + 2)->GetKey(), c.keys[i]);
    }
}

TEST(Enumerations, DateKindsOfTheFilters)
{
    // getter points to the member function that returns the key of one date kind; week tells
    // whether that kind means a calendar week and not a day.
    struct Case {
        Y_LStringW (Y_AtDorvFAuftragTerminArt::*getter)() const;
        bool week;
    };
    const Case cases[] = {
        {&Y_AtDorvFAuftragTerminArt::GetOhneDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetErfassungsDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetStatusDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetDruckDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetLieferDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetLieferWocheKey, true},
        {&Y_AtDorvFAuftragTerminArt::GetGlasLieferDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetGlasLieferWocheKey, true},
        {&Y_AtDorvFAuftragTerminArt::GetRolladenLieferDatumKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetRolladenLieferWocheKey, true},
        {&Y_AtDorvFAuftragTerminArt::GetFertigungsBeginnKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetFertigungsWocheKey, true},
        {&Y_AtDorvFAuftragTerminArt::GetMontageBeginnKey, false},
        {&Y_AtDorvFAuftragTerminArt::GetMontageWocheKey, true},
    };
    const Y_AtDorvFAuftragTerminArt none;
    Y_String_Array keys;
    ASSERT_TRUE(none.GetEnumValues(keys));
    // The cases follow the order of the type's own table, and this check keeps the fixed loop
    // below within both. A new date kind needs a new case and a new count here.
    ASSERT_EQ(keys.GetSize(), 14);
    for (int i = 0; i < 14; ++i) {
        const Case& c = cases[i];
        const Y_LStringW key = (none.*c.getter)();
        SCOPED_TRACE(key.str());
        EXPECT_EQ(keys.GetAt(i), key);
        EXPECT_EQ(Y_AtDorvFAuftragTerminArt(key).IstTerminArtWoche(), c.week);
        // Only the first kind stands for no date at all.
        EXPECT_EQ(Y_AtDorvFAuftragTerminArt(key).IstOhneDatum(), i == 0);
    }
    // This list is also appended to, and it holds display texts, not keys. One entry was there and
    // eleven are added, three fewer than the fourteen kinds. The delivery date follows directly
    // after the entry for no date, so the entry, status and print dates that stand between them in
    // the full table are left out.
    Y_String_Array texts{"vorher"};
    ASSERT_TRUE(none.GetTerminArtenForBelege(texts));
    ASSERT_EQ(texts.GetSize(), 12);
    EXPECT_EQ(texts.GetAt(0), "vorher");
    EXPECT_EQ(texts.GetAt(1), YGetResource()->GetText("FATERMINART_OHNE"));
    EXPECT_EQ(texts.GetAt(2), YGetResource()->GetText("FATERMINART_LIEFERDATUM"));
}

TEST(Enumerations, FieldDocumentKindOffersOrderAndWorksOrderOnly)
{
    const Y_AtFieldDorvBelegArt kind;
    EXPECT_EQ(kind.ClassName(), "Y_AtFieldDorvBelegArt");
    EXPECT_EQ(kind.LowerClassName(), "y_atfielddorvbelegart");
    EXPECT_EQ(kind.GetEnumData()->ClassName(), "Y_AtFieldDorvBelegArtData");
    Y_String_Array keys;
    ASSERT_TRUE(kind.GetEnumValues(keys));
    // The order of the two keys is part of the check.
    EXPECT_EQ(keys, (Y_String_Array{"VKBELEGART_20_AUFTRAG", "VKBELEGART_30_BETRIEBSAUFTRAG"}));
    Y_AtFieldDorvBelegArt works;
    works.Set("VKBELEGART_30_BETRIEBSAUFTRAG");
    // The picture does not come from the position in this short list, where the works order is at
    // index 1.
    EXPECT_EQ(works.GetPictureID(), 2);
    EXPECT_EQ(works.GetDBKey(), X_Int32(30));
    EXPECT_TRUE(works.IstBetriebsAuftrag());
}

TEST(Enumerations, ValueTablesAreBuiltOnceAndAgainAfterRelease)
{
    // Tests that ran earlier in the same process may already have built tables. Without this
    // release the counts of 1 and 2 below would depend on which tests ran before.
    Y_SingletonManager::ReleaseModule(GetDorvModulName());
    ASSERT_EQ(Y_SingletonManager::GetCount(GetDorvModulName()), 0);

    // The vector has its full size before the threads start, and each thread writes only its own
    // slot, so no lock is needed. An unfilled slot would stay null.
    std::vector<Y_EnumData*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Y_AtDorvBelegStatus().GetEnumData(); });
    // The results may be read only after all threads have ended.
    for (auto& t : threads) t.join();
    for (Y_EnumData* d : seen) EXPECT_EQ(d, seen[0]);
    // Eight threads asked at once, yet one table is registered: all others got the one that was
    // built first.
    EXPECT_EQ(Y_SingletonManager::GetCount(GetDorvModulName()), 1);
    EXPECT_TRUE(Y_SingletonManager::IsRegistered(seen[0]));

    EXPECT_EQ(Y_AtDorvBelegStatus().GetEnumData(), seen[0]);
    Y_Report report;
    Y_SingletonManager::ReportSingletons(report);
    EXPECT_NE(report.RenderHtml().str().find("Y_AtDorvBelegStatusData"), std::string::npos);
    // A second type adds one table, however often it is asked for, which brings the count to 2.
    EXPECT_EQ(Y_AtFAuftragArt().GetEnumData(), Y_AtFAuftragArt().GetEnumData());
    EXPECT_EQ(Y_SingletonManager::GetCount(GetDorvModulName()), 2);

    // The return value is the number of tables released. The pointers in seen are out of date from
    // here on.
    EXPECT_EQ(Y_SingletonManager::ReleaseModule(GetDorvModulName()), 2);
    // Asking again builds the table anew. It is checked by its four values and not against the old
    // pointer, since a new object may well get the same address.
    Y_EnumData* rebuilt = Y_AtDorvBelegStatus().GetEnumData();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetCount(), 4);
    EXPECT_EQ(Y_SingletonManager::GetCount(GetDorvModulName()), 1);
}
