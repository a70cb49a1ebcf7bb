/*
 * Supplies the component's windows with shared choice lists, the customer chooser and the field
 * definitions of positions. Calls to sibling modules go through a service call processor created
 * for the one call on the use case's workspace, and its error is reported when the call fails.
 * Field definitions take another path: they are looked up by name in the field-container server
 * and built here only when that server has none. The server owns them afterwards, so callers get
 * plain pointers they must not delete.
 */
#include "Dorv/frame/YPacModelDorvBasis.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

Y_Pac_Model_DorvBasis::Y_Pac_Model_DorvBasis(Y_Uc_DorvBasis* useCase) : Y_YCSModel_Basis(useCase), m_useCase(useCase) {}

Y_Pac_Model_DorvBasis::~Y_Pac_Model_DorvBasis() { m_useCase = nullptr; }

bool Y_Pac_Model_DorvBasis::ActivateModul() { return m_useCase && m_useCase->ActivateModul(); }

bool Y_Pac_Model_DorvBasis::HasToActivateModule() { return m_useCase && m_useCase->HasToActivateModule(); }

bool Y_Pac_Model_DorvBasis::GetBelegArtListe(Y_ListItemList& list) const
{
    // Emptied before anything can fail, so a false return never leaves old entries behind.
    list.RemoveAll();
    const Y_AtQueryDorvBelegArt kinds;
    Y_String_Array keys;
    if (!kinds.GetEnumValues(keys)) return false;
    return kinds.FillListItems(keys, list, true);
}

bool Y_Pac_Model_DorvBasis::GetLaenderListe(Y_ListItemList& list) const
{
    list.RemoveAll();
    if (!YGetLandServer()->FillListItems(list)) return false;
    // The server's items carry the name first and the code second; swapping gives callers the code
    // in column 0.
    for (int i = 0; i < list.GetCount(); ++i) list.GetAt(i)->SwapColumns(0, 1);
    auto all = std::make_unique<Y_ListItem>(YGetResource()->GetText("TAMV_ALLELAENDER"));
    all->SetData(Y_YidFactory::GetYidAlleEintraege());
    // Added after the swap loop, so the entry for all countries keeps its columns as built.
    list.AddHead(std::move(all));
    return true;
}

bool Y_Pac_Model_DorvBasis::ChooseGPService(Y_LStringW& key, Y_Pac_Basis* parent)
{
    if (!m_useCase) return false;
    Y_DorvServiceCallProcessor processor(m_useCase->GetWorkSpace());
    std::unique_ptr<INolvChooser> chooser = processor.CreateNolvChooser(RoleKunde);
    if (!chooser) {
        YGetActiveErrorHandler()->ReportError(processor.m_Error);
        return false;
    }
    std::unique_ptr<Y_ExchangeItem> result;
    // Leaving the chooser without a choice is no error: nothing is reported, unlike the missing
    // chooser above.
    if (!chooser->Choose(parent, result, INolvChooser::ChooseOne, Y_String_Array())) return false;
    const Y_ExchangeItemClass* node = result ? result->GetExchangeItemClass() : nullptr;
    if (!node) return false;
    // A null key is no key: it must not wipe out the key the caller had.
    if (const Y_ExchangeValue* chosen = node->GetItemValueNotNull("key")) key = chosen->GetStringValue();
    return true;
}

const Y_FieldContainerDef* Y_Pac_Model_DorvBasis::GetSharedFieldContainerDef(const Y_LStringW& name,
                                                                             DefBuilder build) const
{
    Y_FieldContainerDefServer* server = YGetFieldContainerDefServer();
    if (const Y_FieldContainerDef* def = server->GetFieldContainerDef(name)) return def;
    // The builder is a pointer to a const member function, hence the call on this; it runs only
    // when the name is not registered yet.
    std::unique_ptr<Y_FieldContainerDef> def = (this->*build)();
    if (!def) return nullptr;
    // Two models may build it at once; the server keeps the first and both use that one.
    server->RegisterFieldContainerDef(name, std::move(def));
    return server->GetFieldContainerDef(name);
}

const Y_FieldContainerDef* Y_Pac_Model_DorvBasis::GetFieldContainerDefBaPos() const
{
    return GetSharedFieldContainerDef(BaPosDefName, &Y_Pac_Model_DorvBasis::CreateFieldContainerDefBaPos);
}

const Y_FieldContainerDef* Y_Pac_Model_DorvBasis::GetFieldContainerDefFertPos() const
{
    return GetSharedFieldContainerDef(FertPosDefName, &Y_Pac_Model_DorvBasis::CreateFieldContainerDefFertPos);
}

std::unique_ptr<Y_FieldContainerDef> Y_Pac_Model_DorvBasis::CreateFieldContainerDefBaPos() const
{
    auto def = std::make_unique<Y_FieldContainerDef>("POSITION");
    const Y_FieldContainerDefInfo info;
    // Without a use case the processor takes the host's workspace.
    Y_DorvServiceCallProcessor processor(m_useCase ? m_useCase->GetWorkSpace() : nullptr);
    // A failure is reported, yet the definition is still returned, so it is registered and later
    // callers get it without another service call.
    if (!processor.CreateQTelFieldContainerDef(def.get(), BaPosObjectName, info))
        YGetActiveErrorHandler()->ReportError(processor.m_Error);
    return def;
}

std::unique_ptr<Y_FieldContainerDef> Y_Pac_Model_DorvBasis::CreateFieldContainerDefFertPos() const
{
    auto def = std::make_unique<Y_FieldContainerDef>("FERTIGUNGSPOSITION");
    // Null keeps the name unregistered, so the next request tries to build the definition again.
    if (!Y_DorvFertigungsPosition::CreateFieldContainerDef(def.get(), nullptr)) return nullptr;
    return def;
}
