#pragma once
#include <vector>

#include "YCS32U.h"
#include "siblings/ScriptedServiceProvider.h"

// A business partner of the stand-in: its key, name, town, role ("KUNDE", "LIEFERANT") and id.
struct Nolv_Partner {
    Y_LStringW key;
    Y_LStringW name;
    Y_LStringW ort;
    Y_LStringW rolle;
    Y_ID id;
};

// Stand-in of the business-partner module ("nolv"): the customers and a supplier of a window and
// door maker, and a chooser of them per role. Unless a test scripts its answer the chooser asks the
// installed responder to pick a row (key, name, town); a responder that cannot show lists closes it
// without a choice. Every chooser shown is recorded. The service "gp_exists" answers whether a
// partner of the number ("key") exists: with its "id", or without one when there is none.
class Y_BusinessPartnerStandIn : public Y_ScriptedServiceProvider, public INolvChooserFactory {
public:
    static constexpr const char* ModuleKey = "nolv";
    static constexpr const char* RoleKunde = "KUNDE";
    static constexpr const char* RoleLieferant = "LIEFERANT";
    static constexpr const char* KeyUnknownRole = "SIBLING_ERR_UNKNOWN_ROLE";
    static constexpr const char* KeyChooserCaption = "SIBLING_NOLV_CHOOSE_PARTNER";
    static constexpr const char* ServiceGpExists = "gp_exists";

    // How the next choosers answer.
    enum class ChooserAnswer {
        AskPerson,    // the responder picks a row
        Choose,       // the scripted key is chosen
        Cancel,       // closed without a choice
        WithoutKey,   // a choice whose result holds no "key"
    };
    // One chooser shown: its role, its parent, the choice mode and the keys it was limited to.
    struct ShownChooser {
        Y_LStringW role;
        const Y_Pac_Basis* parent = nullptr;
        int choiceMode = 0;
        Y_String_Array keys;
    };

    Y_BusinessPartnerStandIn();

    const std::vector<Nolv_Partner>& GetPartners() const { return m_partners; }
    // The partner of the key; null when there is none.
    const Nolv_Partner* FindPartner(const Y_LStringW& key) const;

    // From now on the choosers answer so (the key for Choose), until scripted anew.
    void ScriptChooser(ChooserAnswer answer, const Y_LStringW& key = {});
    std::vector<ShownChooser> GetShownChoosers() const;
    void ClearShownChoosers();

    // A chooser of the partners of the role; it must not outlive this stand-in.
    std::unique_ptr<INolvChooser> CreateChooser(const Y_LStringW& role, Y_Error& error) override;

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;

private:
    class Chooser;
    bool Choose(const Y_LStringW& role, Y_Pac_Basis* parent, std::unique_ptr<Y_ExchangeItem>& result, int choiceMode,
                const Y_String_Array& keys);
    // The result of a choice: "key", "name", "ort" and "rolle" of the partner.
    static std::unique_ptr<Y_ExchangeItem> Result(const Nolv_Partner& partner);

    std::vector<Nolv_Partner> m_partners;
    mutable std::mutex m_chooserMutex;
    ChooserAnswer m_answer = ChooserAnswer::AskPerson;
    Y_LStringW m_scriptedKey;
    std::vector<ShownChooser> m_shown;
};
