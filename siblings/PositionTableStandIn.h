#pragma once
#include <atomic>

#include "YCS32U.h"
#include "siblings/ScriptedServiceProvider.h"

// Stand-in of the position-table module ("qtel"): it gives the field definitions of its works-order
// split object "ba_aufteilung_obj", the fields of a works-order position that split rules filter,
// group and sort on. At the top level of the definition:
//   POS_NR (text 20), POS_TYP (text 30: construction, article, text), POS_ARTIKELNR (text 20),
//   POS_KURZBEZ (text 50), POS_WARENGRUPPE (text 20), POS_SORTKZ (text 1), POS_STUECK (number),
//   POS_BREITE and POS_HOEHE (numbers, millimetres), POS_SYSTEM (text 40: profile system),
//   POS_MATERIAL (text 20: plastic, wood, aluminium), POS_LIEFERDATUM (date);
// and the container BELEG of the works order the position belongs to:
//   BELEG_NR (text 20), BELEG_VORGANGNR (text 20), BELEG_TOUR (text 30).
// A test can make the fill fail; every fill asked for is counted. The module offers no services yet.
class Y_PositionTableStandIn : public Y_ScriptedServiceProvider, public IFieldContainerDefProvider {
public:
    static constexpr const char* ModuleKey = "qtel";
    static constexpr const char* ObjectBaAufteilung = "ba_aufteilung_obj";
    static constexpr const char* KeyUnknownObject = "SIBLING_ERR_UNKNOWN_OBJECT";

    Y_PositionTableStandIn() : Y_ScriptedServiceProvider(ModuleKey) {}

    bool FillFieldContainerDef(const Y_LStringW& objectName, Y_FieldContainerDef& def,
                               const Y_FieldContainerDefInfo& info, Y_Error& error) override;

    // From now on every fill fails with the scripted-failure key (or works again).
    void ScriptFillFailure(bool fail) { m_failFill = fail; }
    int CountFills() const { return m_fills; }

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;

private:
    std::atomic<bool> m_failFill{false};
    std::atomic<int> m_fills{0};
};
