#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/services/YFertigungsRueckMeldungDatenErsteller.h"
#include "YUI32U.h"

Y_Uc_DorvFAuftragBearbeiten::Y_Uc_DorvFAuftragBearbeiten(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    Init();
}

Y_Uc_DorvFAuftragBearbeiten::Y_Uc_DorvFAuftragBearbeiten(const Y_Uc_DorvFAuftragBearbeiten& other)
    : Y_Uc_DorvBasis(other)
{
}

Y_Uc_DorvFAuftragBearbeiten& Y_Uc_DorvFAuftragBearbeiten::operator=(const Y_Uc_DorvFAuftragBearbeiten& other)
{
    if (this != &other) Y_Uc_DorvBasis::operator=(other);
    return *this;
}

Y_Uc_DorvFAuftragBearbeiten::~Y_Uc_DorvFAuftragBearbeiten() { Destroy(); }

Y_Uc_Basis* Y_Uc_DorvFAuftragBearbeiten::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFAuftragBearbeiten(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragBearbeiten::Clone() const
{
    return std::make_unique<Y_Uc_DorvFAuftragBearbeiten>(GetWorkSpace());
}

bool Y_Uc_DorvFAuftragBearbeiten::Init()
{
    RegisterTables({Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()});
    return true;
}

void Y_Uc_DorvFAuftragBearbeiten::Destroy() { m_model = nullptr; }

bool Y_Uc_DorvFAuftragBearbeiten::IsInValid() const { return Y_Uc_DorvBasis::IsInValid(); }

bool Y_Uc_DorvFAuftragBearbeiten::Start() { return !IsInValid() && ReloadData(); }

bool Y_Uc_DorvFAuftragBearbeiten::ReloadData()
{
    if (!m_fAuftrag) return true;   // nothing is being edited
    bool changed = false;
    if (!GetWorkSpace() || !GetWorkSpace()->ReloadObject(m_fAuftrag, changed)) {
        Y_Error error;
        error.AddTailErrKey(KeyFAuftragNotFound);
        error.AddTailDetailError("Reload FAuftrag failed!");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    if (changed) RefreshData();
    return true;
}

bool Y_Uc_DorvFAuftragBearbeiten::RefreshData() { return m_fAuftrag != nullptr; }

void Y_Uc_DorvFAuftragBearbeiten::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

bool Y_Uc_DorvFAuftragBearbeiten::GetFAuftragDataForNupaService(Y_ExchangeItemClass& item,
                                                                Y_DorvFertigungsAuftrag* fAuftrag)
{
    Y_FertigungsRueckMeldungDatenErsteller ersteller(&item, nullptr);
    if (!ersteller.CreateServiceData(fAuftrag)) {
        Y_Error error;
        error.AddTailErrKey(KeyInsertFailed);
        error.AddTailErrKey(KeyServiceDataCreation);
        if (!ersteller.GetError().IsEmpty()) error.AddTailDetailError(ersteller.GetError().ToText());
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    // A failed call is reported by the base; its reply, if any, goes with the processor.
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    if (!GetPositionsDataFromYPM(processor, ServiceRueckmeldungPosData, fAuftrag->GetFAuftragNr(),
                                 fAuftrag->GetPositionsSelectionList()))
        return false;
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    if (reply) item.AdoptChildsFrom(*reply);
    return true;
}

Y_DorvFertigungsPosition* Y_Uc_DorvFAuftragBearbeiten::GetFPosition(const Y_ID& positionId)
{
    const Y_DorvFertigungsPosition prototype(positionId);
    auto* position =
        GetWorkSpace() ? dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->FindAndReload(&prototype)) : nullptr;
    if (!position) {
        Y_Error error;
        error.AddTailErrKey(KeyPositionNotFound, {positionId.ToString()});
        YGetActiveErrorHandler()->ReportError(error);
    }
    return position;
}

std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvFAuftragBearbeiten::LoadFPositionListe(const Y_ID& fAuftragId)
{
    if (!GetWorkSpace()) return nullptr;
    Y_WaitIndicator wait(0);
    Y_DorvFertigungsPosition prototype(GetWorkSpace());
    prototype.SetFAuftragId(fAuftragId);
    prototype.SetSortByFAuftragRang(true);
    std::unique_ptr<IStorableSequenz> found = GetWorkSpace()->MultiFind(&prototype, PositionFetchSize, true);
    auto* liste = dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get());
    if (!liste) return nullptr;
    found.release();
    return std::unique_ptr<Y_DorvFertigungsPositionListe>(liste);
}
