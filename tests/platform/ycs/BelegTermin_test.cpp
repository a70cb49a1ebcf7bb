#include <gtest/gtest.h>

#include "YCS32U.h"

TEST(BelegTerminListe, ExchangeRoundTripOfEveryKind)
{
    Y_BelegTerminListe list;
    for (int i = 0; i < Y_BelegTerminListe::KindCount; ++i) {
        Y_Termin t(Y_Date(2027, 1, 1 + i));
        t.SetBemerkung(Y_LStringW("Bemerkung ") + Y_LStringW::FromInt(i) + " ä");
        t.SetState(static_cast<std::uint32_t>(i));   // kind 0 unmarked
        list.Set(static_cast<Y_TerminArt>(i), t);
    }
    Y_ExchangeItemSequence seq("techniktermine");
    ASSERT_TRUE(list.ToExchangeItem(&seq));
    EXPECT_EQ(seq.GetCount(), 10);

    Y_BelegTerminListe back;
    back.SetMontageTermin(Y_Termin(Y_Date(2000, 1, 1)));
    ASSERT_TRUE(back.FromExchangeItem(&seq));
    EXPECT_TRUE(back == list);
    EXPECT_FALSE(back.GetLieferTermin().IsSet());
    EXPECT_TRUE(back.GetNupaLieferTermin().IsSet());
    EXPECT_EQ(back.GetZerpaMontageTermin().GetDatum(), Y_Date(2027, 1, 10));
}

TEST(BelegTerminListe, ReaderSkipsUnknownKindsAndReportsMalformedEntries)
{
    Y_ExchangeItemSequence seq;
    Y_ExchangeItemClass* future = seq.AddItem(std::make_unique<Y_ExchangeItemClass>("termin"));
    future->AddStringValue("art", "mondlandung");
    Y_ExchangeItemClass* good = seq.AddItem(std::make_unique<Y_ExchangeItemClass>("termin"));
    good->AddStringValue("art", "MontageTermin");
    good->AddDateValue("start_datum", Y_Date(2027, 3, 4));
    Y_ExchangeItemClass* bad = seq.AddItem(std::make_unique<Y_ExchangeItemClass>("termin"));
    bad->AddStringValue("art", "liefertermin");
    bad->AddStringValue("start_datum", "morgen");
    seq.AddItem(std::make_unique<Y_ExchangeValue>("termin", "lose"));

    Y_BelegTerminListe list;
    EXPECT_FALSE(list.FromExchangeItem(&seq));
    EXPECT_EQ(list.GetCount(), 1);
    ASSERT_TRUE(list.ContainsMontageTermin());
    EXPECT_EQ(list.GetMontageTermin().GetEndDatum(), Y_Date(2027, 3, 4));
    EXPECT_FALSE(list.GetMontageTermin().IsSet());   // no state word: not fixed

    Y_ExchangeItemClass notASequence;
    EXPECT_FALSE(list.FromExchangeItem(&notASequence));
    EXPECT_FALSE(list.FromExchangeItem(nullptr));
    EXPECT_FALSE(list.ToExchangeItem(&notASequence));
}

TEST(Termin, BuiltFromADayCountsAsSetOnlyWithAValidDay)
{
    EXPECT_TRUE(Y_Termin(Y_Date(2027, 2, 28)).IsSet());
    EXPECT_TRUE(Y_Termin(Y_Date(2027, 2, 28)).HasDate());
    EXPECT_FALSE(Y_Termin(Y_Date()).IsSet());
    EXPECT_FALSE(Y_Termin(Y_Date()).HasDate());
}

TEST(Tour, ExchangeRoundTripAndRefusals)
{
    Y_AuslieferungTour tour;
    tour.SetTourName("Nord 3 – Ä");
    tour.SetTourNr("N3");
    tour.SetAuslieferDatum(Y_Date(2027, 5, 6));
    Y_ExchangeItemClass item("tourinfo");
    ASSERT_TRUE(tour.ToExchangeItem(&item));

    Y_AuslieferungTour back;
    ASSERT_TRUE(back.FromExchangeItem(&item));
    EXPECT_EQ(back.GetTourName(), "Nord 3 – Ä");
    EXPECT_EQ(back.GetTourNr(), "N3");
    EXPECT_EQ(back.GetAuslieferDatum(), Y_Date(2027, 5, 6));

    Y_Tour plain;   // a plain tour reads the same item
    ASSERT_TRUE(plain.FromExchangeItem(&item));
    EXPECT_EQ(plain.GetTourName(), "Nord 3 – Ä");

    Y_ExchangeItemClass wrong;
    wrong.AddInt32Value("tourname", 4);
    EXPECT_FALSE(back.FromExchangeItem(&wrong));
    EXPECT_TRUE(back.GetTourName().IsEmpty());
    Y_ExchangeItemClass newer;
    newer.AddVersionEntry(2, "y_tour");
    EXPECT_FALSE(back.FromExchangeItem(&newer));
    Y_ExchangeItemSequence seq;
    EXPECT_FALSE(back.FromExchangeItem(&seq));
    EXPECT_FALSE(back.ToExchangeItem(&seq));
}

TEST(DateValue, AnswersSubFieldsOfADateAndEmptyValuesWithout)
{
    Y_FieldContainerDef def("FAB_LIEFERDATUM");
    ASSERT_TRUE(Y_VeltoPrinting::Y_DateValue::CreateFieldDef(&def));
    Y_VeltoPrinting::Y_DateValue date(Y_Date(2027, 1, 3));   // a Sunday of ISO week 53 of 2026
    struct Case { const char* key; const char* text; };
    const Case cases[] = {{"DATUM", "03.01.2027"}, {"iso", "2027-01-03"}, {"TAG", "3"}, {"MONAT", "1"},
                          {"JAHR", "2027"}, {"KW", "53"}, {"KWJAHR", "2026"}, {"WOCHENTAG", "Sonntag"}};
    Y_VeltoPrinting::Y_DateValue empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_NE(def.FindField(c.key), nullptr);
        Y_FieldContainerItem item(c.key);
        ASSERT_TRUE(date.FillFieldContainer(c.key, item, nullptr));
        EXPECT_EQ(item.GetValue().GetString(), c.text);
        Y_FieldContainerItem none(c.key);
        ASSERT_TRUE(empty.FillFieldContainer(c.key, none, nullptr));
        EXPECT_TRUE(none.GetValue().IsEmpty());
    }
    Y_FieldContainerItem other("UHRZEIT");
    EXPECT_FALSE(date.FillFieldContainer("UHRZEIT", other, nullptr));
}
