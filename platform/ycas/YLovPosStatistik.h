#pragma once
#include "YAF32U.h"
#include "yaf/YTechnikInfos.h"

// Statistics of one sales position as the split rules see it: its outer size and the technical
// information (feature record) the technical module computed for it. The sales-document module
// sends it with each position as the class item "statistik".
class Y_LovPosStatistik : public IObject {
    Y_DECLARE_CLASSNAME(Y_LovPosStatistik)
public:
    static constexpr int ExchangeVersion = 1;

    const X_Int32& GetBreite() const { return m_breite; }    // width in mm
    const X_Int32& GetHoehe() const { return m_hoehe; }      // height in mm
    void SetBreite(int v) { m_breite = v; }
    void SetHoehe(int v) { m_hoehe = v; }
    const Y_TechnikInfos& GetTechnikInfos() const { return m_technikInfos; }
    void SetTechnikInfos(const Y_TechnikInfos& infos) { m_technikInfos = infos; }

    void Clear();

    // Writes the version entry, "breite", "hoehe" and the sequence "technikinfos" into the item.
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;
    // Clears the statistics, then reads them from the item. False for a null item or a version
    // outside the accepted range; missing values stay null (sizes) or empty (infos).
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info);

private:
    X_Int32 m_breite;
    X_Int32 m_hoehe;
    Y_TechnikInfos m_technikInfos;
};
