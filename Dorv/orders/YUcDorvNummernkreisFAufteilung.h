#pragma once
#include <memory>

#include "Dorv/orders/YUcDorvNummernkreis.h"

// Order numbers from the range of a production split rule set, given by id. The range's form may
// use the split key (process number) and the split identification (document number).
class DORV_EXPORT Y_Uc_DorvNummernkreis_FAufteilung : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_Uc_DorvNummernkreis_FAufteilung)
public:
    explicit Y_Uc_DorvNummernkreis_FAufteilung(IWorkSpace* workSpace);
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_DorvNummernkreis_FAufteilung(workSpace); }

    bool Init() { return true; }

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool Stop() override { return true; }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    Y_LStringW GenerateNKNummer(const Y_ID& nkId, Y_LStringW& aufteilKey, Y_LStringW& aufteilIdent, int offset,
                                bool& fest);
    Y_LStringW ReturnOrGenerateNextNr(const Y_ID& nkId, Y_LStringW& aufteilKey, Y_LStringW& aufteilIdent);
    bool IsValidFAuftragNr(const Y_LStringW& number, const Y_ID& nkId, bool checkRange);
    std::unique_ptr<Y_Validator> CreateNkValidator(const Y_ID& nkId, bool checkRange);
    bool SollNKNummerGenerieren(const Y_ID& nkId);
    bool SollNKNummerHochzaehlen(const Y_ID& nkId);
    bool UpdateNummernKreis(const Y_ID& nkId, Y_LStringW& number);
    // Whether the number is the one this use case last made from the range.
    bool IsProposal(const Y_LStringW& number, const Y_ID& nkId) const
    {
        return !number.IsEmpty() && number == m_lastNumber && nkId == m_lastNkId;
    }
    bool ResetNummernKreisZaehler(const Y_ID& nkId);
    // The range's key; false when the range does not exist.
    bool GetNKreisKey(const Y_ID& nkId, Y_LStringW& key);

    const Y_LStringW& GetLastNumber() const { return m_lastNumber; }

protected:
    INummernkreis* GetNummernkreis_FAufteilung(const Y_ID& nkId);

private:
    Y_LStringW m_lastNumber;
    Y_ID m_lastNkId;   // the range that made it
};
