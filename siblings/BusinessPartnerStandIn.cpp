/*
 * Plays the business partner module with a fixed list of five partners. Other code gets at them in
 * two ways: through a chooser object for one role, or through a service request that looks up the
 * id for a key. Each chooser hands its call back to the module, which records it and then follows
 * the scripted answer or asks the person through the responder. The script and the record share
 * one mutex; the partner list is filled in the constructor and only read here.
 */
#include "siblings/BusinessPartnerStandIn.h"

// Ties a role to the module. It holds the module by reference, so the module must outlive each
// chooser it creates.
class Y_BusinessPartnerStandIn::Chooser final : public INolvChooser, public Y_MemBase {
public:
    Chooser(Y_BusinessPartnerStandIn& module, Y_LStringW role) : m_module(module), m_role(std::move(role)) {}
    bool Choose(Y_Pac_Basis* parent, std::unique_ptr<Y_ExchangeItem>& result, int choiceMode,
                const Y_String_Array& keys) override
    {
        return m_module.Choose(m_role, parent, result, choiceMode, keys);
    }

private:
    Y_BusinessPartnerStandIn& m_module;
    Y_LStringW m_role;
};

Y_BusinessPartnerStandIn::Y_BusinessPartnerStandIn()
    : Y_ScriptedServiceProvider(ModuleKey),
      // The customers of the sales-document stand-in's sample documents, one more, and a supplier.
      m_partners{
          {"K-10023", "Jürgen Weiß", "München", RoleKunde, Y_ID(710023)},
          {"K-10057", "Anna und Jörg Schneider", "Köln", RoleKunde, Y_ID(710057)},
          {"K-10102", "Hoffmann & Söhne Bau KG", "Leipzig", RoleKunde, Y_ID(710102)},
          {"K-10140", "Wohnbau Elbtal eG", "Dresden", RoleKunde, Y_ID(710140)},
          {"L-20007", "Profilwerk Nord GmbH", "Bremen", RoleLieferant, Y_ID(720007)},
      }
{
}

// Ignores case but not the role, so customers and suppliers are both found. The pointer leads into
// m_partners and must not outlive the module.
const Nolv_Partner* Y_BusinessPartnerStandIn::FindPartner(const Y_LStringW& key) const
{
    for (const Nolv_Partner& partner : m_partners)
        if (partner.key.EqualsNoCase(key)) return &partner;
    return nullptr;
}

// The answer holds for every later chooser call until it is set again; it is not used up like a
// queue entry.
void Y_BusinessPartnerStandIn::ScriptChooser(ChooserAnswer answer, const Y_LStringW& key)
{
    std::lock_guard lock(m_chooserMutex);
    m_answer = answer;
    m_scriptedKey = key;
}

std::vector<Y_BusinessPartnerStandIn::ShownChooser> Y_BusinessPartnerStandIn::GetShownChoosers() const
{
    std::lock_guard lock(m_chooserMutex);
    return m_shown;
}

void Y_BusinessPartnerStandIn::ClearShownChoosers()
{
    std::lock_guard lock(m_chooserMutex);
    m_shown.clear();
}

std::unique_ptr<INolvChooser> Y_BusinessPartnerStandIn::CreateChooser(const Y_LStringW& role, Y_Error& error)
{
    // Refused here rather than when choosing, so a chooser exists only for one of the two roles.
    if (!role.EqualsNoCase(RoleKunde) && !role.EqualsNoCase(RoleLieferant)) {
        error.AddTailErrKey(KeyUnknownRole, {GetModuleKey(), role});
        return nullptr;
    }
    return std::make_unique<Chooser>(*this, role);
}

std::unique_ptr<Y_ExchangeItem> Y_BusinessPartnerStandIn::Result(const Nolv_Partner& partner)
{
    auto result = std::make_unique<Y_ExchangeItemClass>("geschaeftspartner");
    result->AddStringValue("key", partner.key);
    result->AddStringValue("name", partner.name);
    result->AddStringValue("ort", partner.ort);
    result->AddStringValue("rolle", partner.rolle);
    return result;
}

bool Y_BusinessPartnerStandIn::Choose(const Y_LStringW& role, Y_Pac_Basis* parent,
                                      std::unique_ptr<Y_ExchangeItem>& result, int choiceMode,
                                      const Y_String_Array& keys)
{
    // Cleared first, so a caller never finds an old item after a cancelled choice.
    result.reset();
    ChooserAnswer answer;
    Y_LStringW scriptedKey;
    {
        // Records the call and copies the script in one locked step. The lock ends before the
        // person is asked, so other threads can still script or read the record meanwhile.
        std::lock_guard lock(m_chooserMutex);
        m_shown.push_back({role, parent, choiceMode, keys});
        answer = m_answer;
        scriptedKey = m_scriptedKey;
    }
    switch (answer) {
    case ChooserAnswer::Cancel:
        return false;
    // Delivers a successful choice whose item has a name but no key, which lets a caller's
    // handling of that case be exercised.
    case ChooserAnswer::WithoutKey: {
        auto item = std::make_unique<Y_ExchangeItemClass>("geschaeftspartner");
        item->AddStringValue("name", "ohne Schlüssel");
        result = std::move(item);
        return true;
    }
    // The scripted key is checked against neither the role nor the offered keys. An unknown one
    // still succeeds, with an item that carries the key alone.
    case ChooserAnswer::Choose:
        if (const Nolv_Partner* partner = FindPartner(scriptedKey)) {
            result = Result(*partner);
        } else {
            auto item = std::make_unique<Y_ExchangeItemClass>("geschaeftspartner");
            item->AddStringValue("key", scriptedKey);
            result = std::move(item);
        }
        return true;
    case ChooserAnswer::AskPerson:
        break;
    }

    // The partners of the role, limited to the keys when any are given.
    std::vector<const Nolv_Partner*> offered;
    // For the customer role with keys K-10057 and L-20007, the supplier is dropped by its role and
    // one row remains. With no keys, all four customers are offered.
    for (const Nolv_Partner& partner : m_partners) {
        if (!partner.rolle.EqualsNoCase(role)) continue;
        bool listed = keys.GetSize() == 0;
        for (int i = 0; !listed && i < keys.GetSize(); ++i) listed = keys.GetAt(i).EqualsNoCase(partner.key);
        if (listed) offered.push_back(&partner);
    }
    // With nothing to offer, the call ends as if cancelled and no empty list is shown.
    if (offered.empty()) return false;
    Y_ChoiceQuestion question;
    question.caption = YGetResource()->GetText(KeyChooserCaption);
    for (const Nolv_Partner* partner : offered) question.rows.push_back({partner->key, partner->name, partner->ort});
    const int row = YGetResponder()->AskChoice(question);
    // Covers both a closed dialog (-1) and a row outside the list, since a responder's answer may
    // be any number.
    if (row < 0 || row >= static_cast<int>(offered.size())) return false;
    result = Result(*offered[static_cast<std::size_t>(row)]);
    return true;
}

bool Y_BusinessPartnerStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                      std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    if (!service.EqualsNoCase(ServiceGpExists)) return RefuseUnknown(service, error);
    const Y_ExchangeValue* key = request.GetItemValueNotNull("key");
    if (!key || !key->HasKind(X_TypeKind::String)) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {"key"});
        return false;
    }
    reply = CreateServiceData();
    // An unknown key is no error: the reply succeeds without an id, and that absence tells the
    // caller the partner does not exist. Key "k-10023" yields 710023, as case is ignored.
    if (const Nolv_Partner* partner = FindPartner(key->GetStringValue())) reply->AddYidValue("id", partner->id);
    AppendReturn(*reply, true);
    return true;
}
