#pragma once
#include "YAF32U.h"

// A tour: the round a truck drives. Exchange form: a class item with version entry 1 under
// "y_tour" and the texts "tourname" and "tournr".
class Y_Tour : public Y_MemBase {
public:
    virtual ~Y_Tour() = default;

    const Y_LStringW& GetTourName() const { return m_name; }
    void SetTourName(const Y_LStringW& name) { m_name = name; }
    const Y_LStringW& GetTourNr() const { return m_nr; }
    void SetTourNr(const Y_LStringW& nr) { m_nr = nr; }
    virtual void Clear();

    virtual bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const;
    // Clears the tour, then reads the values present; false for a null item, no class item, a
    // version above 1 or a value of the wrong type.
    virtual bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr);

private:
    Y_LStringW m_name;
    Y_LStringW m_nr;
};

// The tour that delivers a document, with its delivery day (value "tourdatum").
class Y_AuslieferungTour : public Y_Tour {
public:
    const Y_Date& GetAuslieferDatum() const { return m_datum; }
    void SetAuslieferDatum(const Y_Date& d) { m_datum = d; }
    void Clear() override;

    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) override;

private:
    Y_Date m_datum;
};
