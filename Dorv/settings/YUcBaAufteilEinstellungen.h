#pragma once
#include "Dorv/model/YDorvBaAufteilEinstellungen.h"
#include "Dorv/settings/YUcBelegAufteilEinstellungen.h"

class Y_Pac_Model_BaAufteilEinstellungen;

// The rule set by which works orders are split (row 32913). Sibling modules fetch it with the
// service "$get_ba_split_ruleset".
class DORV_EXPORT Y_Uc_BaAufteilEinstellungen : public Y_Uc_BelegAufteilEinstellungen {
    Y_DECLARE_USECASE(Y_Uc_BaAufteilEinstellungen)
public:
    static constexpr const char* MsgChanged = "aBaAufteilEinstellungenChanged";
    static constexpr const char* ServiceSplitRuleset = "$get_ba_split_ruleset";
    static constexpr const char* KeyFillFailed = "ERR_FILL_EXCHANGE_CONT";

    explicit Y_Uc_BaAufteilEinstellungen(IWorkSpace* workSpace);
    ~Y_Uc_BaAufteilEinstellungen() override;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_BaAufteilEinstellungen(workSpace); }

    bool Init();
    Y_DorvBaAufteilEinstellungen* GibBaAufteilEinstellungen(Y_Uc_Basis* caller);
    Y_Pac_Model_BaAufteilEinstellungen* GetModel() const;

    // The service entry: for "$get_ba_split_ruleset" (any letter case) a new "service_data" item
    // holding the rule set, which the caller owns; null for any other name, and null with
    // "ERR_FILL_EXCHANGE_CONT" reported when the reply cannot be built.
    std::unique_ptr<Y_ExchangeItemClass> FillExchangeContainer(const Y_LStringW& service,
                                                               const Y_ExchangeItemClass* request,
                                                               Y_ExchangeContainerInfo* info);

    Y_LStringW GetBelegArtForAufteilung() const override;
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

protected:
    std::unique_ptr<Y_DorvBaAufteilEinstellungen> LoadBaAufteilEinstellungen() const;
    Y_DorvBaAufteilEinstellungen* CreateDefaultBaAufteilEinstellungen();
    std::unique_ptr<Y_ExchangeItemClass> GetBaAufteilungsData(const Y_ExchangeItemClass* request,
                                                              Y_ExchangeContainerInfo* info);

    Y_ID GetRecordYid() const override { return Y_DorvBaAufteilEinstellungen::GetBasicYid(); }
    std::unique_ptr<Y_DorvAufteilEinstellungenBasis> CreateRecord() const override;
    void SetzeStartWerte(Y_DorvAufteilEinstellungenBasis& record) const override;
    const char* GetChangedMsg() const override { return MsgChanged; }
};
