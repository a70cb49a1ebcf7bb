#pragma once
// Positions, incoming position items and JPEG bytes shared by the position tests.
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFertigungsPosition.h"
#include "YCAS32U.h"

using Position = Y_DorvFertigungsPosition;

// JPEG bytes of a flat picture of the given size.
inline std::vector<std::uint8_t> JpegBytes(int w, int h)
{
    Y_Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.SetPixel(x, y, {200, 40, 40});
    std::vector<std::uint8_t> bytes;
    Y_Error error;
    EXPECT_TRUE(p.EncodeJpeg(bytes, error));
    return bytes;
}

inline Y_TechnikInfos SampleMerkmale()
{
    Y_TechnikMerkmalInfo m;
    m.SetCount(Y_TechnikMerkmalInfo::Rahmen, 1);
    m.SetCount(Y_TechnikMerkmalInfo::Fluegel, 2);
    m.SetList(Y_TechnikMerkmalInfo::Beschlagsarten, "|DK#2|");
    Y_TechnikInfos infos;
    infos.SetTechnikMerkmalInfo(m);
    return infos;
}

// The position item of a sales document with every key set.
inline std::unique_ptr<Y_ExchangeItemClass> IncomingItem()
{
    auto item = std::make_unique<Y_ExchangeItemClass>("position");
    item->AddYidValue("lovposid", Y_ID(5001));
    item->AddYidValue("belegid", Y_ID(900001));
    item->AddStringValue("belegnr", "BA'10023");
    item->AddStringValue("belegart", Y_AtVKBelegArt::KeyBetriebsAuftrag);
    item->AddStringValue("auftragnr", "A-10023");
    item->AddStringValue("posnummer", "10");
    item->AddStringValue("posnummerarchitekt", "F-Süd-1");
    item->AddStringValue("postype", "konstruktion");
    item->AddInt32Value("stueck", 3);
    item->AddStringValue("menge", "3 Stk");
    item->AddStringValue("nummer", "IV68-2F");
    item->AddStringValue("nummerintern", "int-77");
    item->AddStringValue("kurzbezeichnung", "Fenster 2-flg.");
    item->AddStringValue("sortierkennzeichen", "S1");
    item->AddStringValue("warengruppe_key", "WG-FE");
    item->AddStringValue("technikkey", "veltoro|holz|IV68");
    item->AddStringValue("tteckey", "Holz IV68");
    item->AddStringValue("dorv_positionstext", "Fenster mit Oberlicht – Wärmeschutzglas");
    auto picture = std::make_unique<Y_ExchangeValue>("imagedata");
    picture->SetBlobValue(JpegBytes(24, 16));
    item->AddItem(std::move(picture));
    Y_LovPosStatistik statistik;
    statistik.SetTechnikInfos(SampleMerkmale());
    statistik.ToExchangeItem(item->AddClass("statistik"), nullptr);
    Y_ExchangeItemSequence* numbers = item->AddSequence("baunummernliste");
    numbers->AddItem(std::make_unique<Y_ExchangeValue>("baunummer", "BN-1"));
    numbers->AddItem(std::make_unique<Y_ExchangeValue>("baunummer", "BN-2"));
    return item;
}

// A position with every field set: built from the incoming item, then given a process number,
// a status and its three order references.
inline void Fill(Position& p)
{
    Y_Error error;
    ASSERT_TRUE(p.InitFromExchangeData(IncomingItem().get(), 4, error)) << error.ToText().str();
    p.SetVorgangNr("V-2027-001");
    p.SetFPosStatus(Y_AtDorvPositionStatus::InFremdProduktion());
    p.SetFAuftragId(Y_ID(7001));
    p.SetFAuftragNr("FA-1");
    p.SetFAuftragRang(1);
    p.SetGlasFAuftragId(Y_ID(7002));
    p.SetGlasFAuftragNr("GA-1");
    p.SetGlasFAuftragRang(2);
    p.SetSonstFAuftragId(Y_ID(7003));
    p.SetSonstFAuftragNr("SA-1");
    p.SetSonstFAuftragRang(3);
}

// The row a position writes.
inline Y_DataContainer RowOf(const Position& p)
{
    Y_DataContainer row;
    p.ToDataContainer(&row);
    return row;
}

// The modification columns (1 and 2) are left out: the workspace fills them on every write.
inline void ExpectSameRow(const Position& a, const Position& b)
{
    Y_DataContainer ra = RowOf(a), rb = RowOf(b);
    ASSERT_EQ(ra.GetCount(), rb.GetCount());
    for (int i = 0; i < ra.GetCount(); ++i) {
        if (i == 1 || i == 2) continue;
        EXPECT_TRUE(ra.GetAt(i)->Equals(*rb.GetAt(i))) << "column " << i << ": " << ra.GetAt(i)->ToString().str()
                                                       << " / " << rb.GetAt(i)->ToString().str();
    }
}
