/*
 * Holds the current client and the list of goods groups, each in its own process-wide singleton
 * slot. The client service starts with a standard client, while the goods groups start empty and
 * are filled by callers. Group lookups scan the list and hand out pointers into it.
 */
#include "ycs/YMandanten.h"

namespace {

void ReleaseMandanten(bool byManager);
constinit Y_SingletonSlot<Y_UC_Mandanten> s_mandanten(&ReleaseMandanten, "YCS32U");
void ReleaseMandanten(bool byManager) { s_mandanten.Release(byManager); }

void ReleaseWarenGruppen(bool byManager);
constinit Y_SingletonSlot<Y_UC_WarenGruppen> s_warenGruppen(&ReleaseWarenGruppen, "YCS32U");
void ReleaseWarenGruppen(bool byManager) { s_warenGruppen.Release(byManager); }

}  // namespace

Y_UC_Mandanten::Y_UC_Mandanten() : m_mandant(CreateStandardMandant()) {}

std::unique_ptr<Y_Mandant> Y_UC_Mandanten::CreateStandardMandant()
{
    return std::make_unique<Y_Mandant>("1", "Standard", "de_DE");
}

Y_UC_Mandanten* YGetMandantenServer()
{
    return s_mandanten.Get();
}

bool Y_UC_WarenGruppen::AddWarenGruppe(const Y_ID& id, const Y_LStringW& text)
{
    // Both id and text must be new, so either one identifies a single group.
    if (text.IsEmpty() || !id.IsValid() || FindById(id) || FindByText(text)) return false;
    // Growing the vector may move its elements, so pointers from earlier FindById or FindByText
    // calls must not be kept across an add.
    m_groups.push_back({id, text});
    return true;
}

const Y_UC_WarenGruppen::WarenGruppe* Y_UC_WarenGruppen::FindByText(const Y_LStringW& text) const
{
    for (const WarenGruppe& g : m_groups)
        if (g.text == text) return &g;
    return nullptr;
}

const Y_UC_WarenGruppen::WarenGruppe* Y_UC_WarenGruppen::FindById(const Y_ID& id) const
{
    for (const WarenGruppe& g : m_groups)
        if (g.id == id) return &g;
    return nullptr;
}

Y_UC_WarenGruppen* YGetWarenGruppenServer()
{
    return s_warenGruppen.Get();
}
